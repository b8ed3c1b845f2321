// The bookmarks file: every kind of place and the reader's texts kept byte for byte through a
// write and a read (tabs, line ends and backslashes in a note), lines that cannot be read
// skipped, the recent places once each and bounded, a full disc leaving the old file; the
// filter by the encyclopedia search's word rules.

#include "platform/files/error.h"
#include "search/bookmarkfilter.h"
#include "settings/bookmarks.h"
#include "tests/support/fulldisc.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

// The time is fixed and has whole seconds, the precision the file's text carries
// (2027-01-03T21:05:00), so a bookmark read back can be compared for equality. Each bookmark made
// here has the same time.
Bookmark bookmark(const ReaderPlace &place, const QString &title, const QString &note = {})
{
    return {place, title, note, QDateTime(QDate(2027, 1, 3), QTime(21, 5)), {}};
}

// An unreadable file and an empty one both give an empty array, so a caller comparing two readings
// must first check that the earlier one holds something.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// Each test builds its own store, so they can run alone or in any order. Only the full-disc test
// touches a file; the others work on bytes or lists in memory.
class TestBookmarkStore : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void everyPlaceAndTextSurvivesTheFile()
    {
        BookmarkStore store;
        store.bookmarks = {
            bookmark(ReaderPlace::contents(1, 2), QStringLiteral("Улицы — Заречье")),
            bookmark(ReaderPlace::photograph(0, 3, 12, PhotoKind::New),
                     QStringLiteral("Дворянская, 1912 г."),
                     QStringLiteral("дом прадеда\tвторой этаж\nокно слева \\ угловое")),
            bookmark(ReaderPlace::libraryArticle(2, 7, 340), QStringLiteral("История — Пожар")),
            bookmark(ReaderPlace::aboutEntry(1), QStringLiteral("О программе — Авторы")),
            bookmark(ReaderPlace::cinemaFilm(3), QStringLiteral("Кинозал — Хроника"))};
        // The helper takes no photo name, so it is set here on the photograph. Its backslashes
        // must survive the file just as the one in the note does.
        store.bookmarks[1].photoName = QStringLiteral("00\\03\\191203N.JPG");
        // This recent entry, the five bookmarks and the header line make up the seven line ends
        // counted at the end of the test.
        store.recent = {bookmark(ReaderPlace::aboutEntry(0), QStringLiteral("О диске"))};

        const BookmarkStore back = BookmarkStore::parse(BookmarkStore::serialise(store));
        QCOMPARE(back.bookmarks.size(), store.bookmarks.size());
        // The size comparison above leaves the test on a mismatch, so the index is valid in both
        // lists.
        for (int i = 0; i < store.bookmarks.size(); ++i) {
            const Bookmark &a = store.bookmarks[i];
            const Bookmark &b = back.bookmarks[i];
            QVERIFY2(a.place == b.place, qPrintable(a.title));
            QCOMPARE(b.title, a.title);
            QCOMPARE(b.note, a.note);
            QCOMPARE(b.added, a.added);
            QCOMPARE(b.photoName, a.photoName);
        }
        QCOMPARE(back.recent.size(), 1);
        QCOMPARE(back.recent[0].title, QStringLiteral("О диске"));
        // One line per entry: the note's tab and line end do not split it.
        QCOMPARE(BookmarkStore::serialise(store).count('\n'), 1 + 5 + 1);
    }

    void linesThatCannotBeReadAreSkipped()
    {
        // Fields are separated by tabs. The bad lines are, in order, a photograph with too few
        // numbers, an unknown kind of place, a number that is not one, and an empty line. The good
        // line stands last, so parsing has to carry on past all of them to find it.
        const QByteArray text = "KRAEVED-BOOKMARKS 1\n"
                                "bookmark\tphoto\t0 1\t2027-01-03T21:05:00\t\tкороткий\n"
                                "bookmark\tnowhere\t1\t2027-01-03T21:05:00\t\tневедомый\n"
                                "bookmark\tabout\tx\t2027-01-03T21:05:00\t\tне число\n"
                                "\n"
                                "bookmark\tabout\t1\t2027-01-03T21:05:00\t\tАвторы\tзаметка\n";
        const BookmarkStore store = BookmarkStore::parse(text);
        QCOMPARE(store.bookmarks.size(), 1);
        QCOMPARE(store.bookmarks[0].title, QStringLiteral("Авторы"));
        QCOMPARE(store.bookmarks[0].note, QStringLiteral("заметка"));
        // Another program's file is nothing of ours.
        QVERIFY(
            BookmarkStore::parse("[Settings]\nbookmark\tabout\t1\t\t\tx\n").bookmarks.isEmpty());
    }

    void recentPlacesOnceEachAndBounded()
    {
        BookmarkStore store;
        // Ten more places than the limit are added, numbered from 0 to RecentLimit + 9. The newest
        // goes to the front, hence the title expected first.
        for (int i = 0; i < BookmarkStore::RecentLimit + 10; ++i)
            store.addRecent(bookmark(ReaderPlace::aboutEntry(i), QString::number(i)));
        QCOMPARE(store.recent.size(), BookmarkStore::RecentLimit);
        QCOMPARE(store.recent.first().title, QString::number(BookmarkStore::RecentLimit + 9));
        // The place is already in the list but the title is new, so a repeat has to be recognised
        // by its place. This relies on entry 20 having outlived the overflow above, which dropping
        // the oldest ten allows while RecentLimit is above 10.
        store.addRecent(bookmark(ReaderPlace::aboutEntry(20), QStringLiteral("again")));
        QCOMPARE(store.recent.size(), BookmarkStore::RecentLimit);
        QCOMPARE(store.recent.first().title, QStringLiteral("again"));
        // The size alone cannot show a duplicate: adding a second entry 20 and dropping the last
        // one would also leave RecentLimit entries.
        const auto twenties = std::count_if(store.recent.begin(), store.recent.end(),
                                            [](const Bookmark &b) { return b.place.entry == 20; });
        QCOMPARE(twenties, 1);
    }

    void aFullDiscLeavesTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = BookmarkStore::filePath(dir.path(), QStringLiteral("abc"));
        BookmarkStore store;
        store.bookmarks = {bookmark(ReaderPlace::aboutEntry(0), QStringLiteral("первая"))};
        store.save(path);
        const QByteArray before = readAll(path);
        // Guards the later comparison, which two empty readings would also satisfy.
        QVERIFY(before.contains("первая"));
        store.bookmarks.append(bookmark(ReaderPlace::aboutEntry(1), QStringLiteral("вторая")));
        {
            // The limit lasts for this block only, so the reading and the second save below run
            // without it.
            FullDisc full;
            if (!full.active())
                QSKIP("the file-size limit cannot be set here");
            QVERIFY_THROWS_EXCEPTION(kraeved::Error, store.save(path));
        }
        QCOMPARE(readAll(path), before);
        // The failed save leaves both bookmarks in memory, so the same call now writes the two.
        store.save(path);
        QCOMPARE(BookmarkStore::load(path).bookmarks.size(), 2);
    }

    void filterByWordsOfTitleAndNote_data()
    {
        QTest::addColumn<QString>("filter");
        // The numbers are positions in the list built by the test function, in the order the
        // filter must return them.
        QTest::addColumn<QList<int>>("found");
        QTest::newRow("empty: all, newest first") << QString() << QList<int>{3, 2, 1, 0};
        QTest::newRow("a word of a title") << QStringLiteral("пожар") << QList<int>{1};
        QTest::newRow("another form of the word") << QStringLiteral("пожаре") << QList<int>{1};
        QTest::newRow("a word of a note") << QStringLiteral("прадеда") << QList<int>{0};
        QTest::newRow("the note's word in another form")
            << QStringLiteral("прадед") << QList<int>{0};
        // The prefix fits the titles at 0 and 2, and the later position comes first.
        QTest::newRow("the last word as a prefix") << QStringLiteral("Двор") << QList<int>{2, 0};
        // The first word alone would also find 2, but the second is only in the note of 0.
        QTest::newRow("every word, title and note together")
            << QStringLiteral("дворянская прадеда") << QList<int>{0};
        QTest::newRow("ё as е") << QStringLiteral("елочного") << QList<int>{3};
        QTest::newRow("nothing") << QStringLiteral("вокзал") << QList<int>{};
    }
    void filterByWordsOfTitleAndNote()
    {
        QFETCH(QString, filter);
        QFETCH(QList<int>, found);
        // The expected positions depend on this order: a bookmark inserted anywhere but at the end
        // shifts them. As the added times are all equal, "newest first" here can only come from
        // the position.
        const QList<Bookmark> all{
            bookmark(ReaderPlace::photograph(0, 0, 1, PhotoKind::Old),
                     QStringLiteral("Дворянская улица, 1912 г."), QStringLiteral("дом прадеда")),
            bookmark(ReaderPlace::libraryArticle(0, 1),
                     QStringLiteral("История — Пожар 1908 года")),
            bookmark(ReaderPlace::contents(0, 1), QStringLiteral("Улицы — Дворянская")),
            bookmark(ReaderPlace::aboutEntry(0), QStringLiteral("Ёлочный базар"))};
        QCOMPARE(search::matchingBookmarks(all, filter), found);
    }
};

// No GUI application is created, so the tests need no display.
QTEST_GUILESS_MAIN(TestBookmarkStore)
#include "tst_bookmarkstore.moc"
