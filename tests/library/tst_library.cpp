// The library page (book and article lists with their icons, the reading pane, the event sound,
// the statistics) and the About page, on the running program.

#include "tests/library/libraryfixture.h"

#include "media/soundservice.h"

#include <QSignalSpy>
#include <QTimer>

using namespace kraeved;
using kraeved::test::LibraryRun;
using kraeved::test::paneText;

namespace {

// The icons of a list as image-list positions (-1: none).
QList<int> iconsOf(const QComboBox *list)
{
    // Positions are found by comparing QIcon::cacheKey, so a match needs the list item to hold a
    // copy of the very icon that libraryIcons() returns. An icon built separately from the same
    // pixels has another key and is not recognised.
    const QList<QIcon> images = libraryIcons();
    QList<int> icons;
    for (int i = 0; i < list->count(); ++i) {
        const QIcon icon = list->itemIcon(i);
        int found = -1;
        for (int k = 0; k < images.size() && !icon.isNull(); ++k)
            if (images.at(k).cacheKey() == icon.cacheKey())
                found = k;
        // An icon that is present but not among the library's own becomes -2, which keeps it apart
        // from "no icon" at -1. An expected list holding -1 therefore fails on a foreign icon as
        // well.
        icons.append(icon.isNull() ? -1 : found == -1 ? -2 : found);
    }
    return icons;
}

QStringList itemsOf(const QComboBox *list)
{
    QStringList items;
    for (int i = 0; i < list->count(); ++i)
        items.append(list->itemText(i));
    return items;
}

} // namespace

// Every test function, and every data row, builds its own LibraryRun: a new temporary disc and a
// newly started program. Selections, options and recorded sounds therefore never carry over from
// one test to the next, at the price of one program start each time.
class TestLibrary : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void listsAfterStart()
    {
        LibraryRun r;
        MainWindow &f = r.form();
        QCOMPARE(f.library.bookList->count(), test::BookCount);
        QCOMPARE(f.library.bookFrame->title(), QStringLiteral(" Выберите книгу (всего 13 книг): "));
        // Each character of the icon line "1250" belongs to one book in order, so books 0 to 3 get
        // 1, 2, 5 and 0 and the other nine stay at -1. The 0 of book 3 is a real icon, not a
        // missing one.
        QList<int> bookIcons(test::BookCount, -1);
        bookIcons[0] = 1;
        bookIcons[1] = 2;
        bookIcons[2] = 5;
        bookIcons[3] = 0;
        QCOMPARE(iconsOf(f.library.bookList), bookIcons);
        // Book 0 restored at start: its three articles, icons from "12x4".
        QCOMPARE(f.library.bookList->currentIndex(), 0);
        // Article 2 counts although its file was removed from the disc: the list is filled from
        // the titles, not from the files.
        QCOMPARE(itemsOf(f.library.articleList).size(), 3);
        // From "12x4" the x leaves article 2 without an icon, and the 4 has no fourth article to
        // belong to, so it must have no effect.
        QCOMPARE(iconsOf(f.library.articleList), (QList<int>{1, 2, -1}));
        QCOMPARE(f.library.articleFrame->title(),
                 QStringLiteral(" Содержание данной книги (всего 3 статей): "));
        // The tooltip carries the disc path of the article, book and article each padded to two
        // digits. The other tests read it to learn which file was asked for.
        QCOMPARE(f.library.articleList->toolTip(), QStringLiteral("TEXT\\00\\00.RTF"));
        QVERIFY(paneText(f.library.articlePane).contains(QStringLiteral("Текст первой статьи.")));
    }

    void articlePaths_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<int>("article");
        QTest::addColumn<int>("result");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("text");
        // Article 11 is the only one of book 7's twelve that is on the disc, so the expected text
        // cannot come from a neighbour loaded by mistake.
        QTest::newRow("book 7 article 11") << 7 << 11 << 1 << QStringLiteral("TEXT\\07\\11.RTF")
                                           << QStringLiteral("Статья семь-одиннадцать.");
        QTest::newRow("book 12 article 3") << 12 << 3 << 1 << QStringLiteral("TEXT\\12\\03.RTF")
                                           << QStringLiteral("Статья двенадцать-три.");
        // For a missing file the pane shows the path itself, so path and text are the same string
        // and the result is -1.
        QTest::newRow("a missing article shows its path")
            << 0 << 2 << -1 << QStringLiteral("TEXT\\00\\02.RTF")
            << QStringLiteral("TEXT\\00\\02.RTF");
    }
    void articlePaths()
    {
        QFETCH(int, book);
        QFETCH(int, article);
        QFETCH(int, result);
        QFETCH(QString, path);
        QFETCH(QString, text);
        LibraryRun r;
        // openArticle gives 0 when the book or the article lies outside its list, so comparing
        // with 1 or -1 also proves that both selections were accepted.
        QCOMPARE(r.openArticle(book, article), result);
        QCOMPARE(r.form().library.articleList->toolTip(), path);
        // The path must be all that the pane holds for a missing file, hence the exact comparison;
        // a loaded article only has to contain its paragraph.
        if (result < 0)
            QCOMPARE(paneText(r.form().library.articlePane), text);
        else
            QVERIFY2(paneText(r.form().library.articlePane).contains(text),
                     qPrintable(paneText(r.form().library.articlePane)));
        QCOMPARE(r.form().library.articlePane->textCursor().position(), 0);
    }

    void userChoiceSelectsBookAndArticle()
    {
        LibraryRun r;
        MainWindow &f = r.form();
        // Qt emits activated only for a choice made by the user, and setCurrentIndex alone does
        // not count as one. The test therefore sets the index and then emits the signal itself,
        // index first so that the list already agrees with the signal's argument.
        f.library.bookList->setCurrentIndex(12);
        Q_EMIT f.library.bookList->activated(12);
        QCOMPARE(f.library.articleList->count(), 4);
        QCOMPARE(f.library.articleList->currentIndex(), 0);
        // A new book starts on its first article. The file of article 0 is not on the disc here,
        // yet its path is shown all the same.
        QCOMPARE(f.library.articleList->toolTip(), QStringLiteral("TEXT\\12\\00.RTF"));
        f.library.articleList->setCurrentIndex(3);
        Q_EMIT f.library.articleList->activated(3);
        QCOMPARE(f.library.articleList->toolTip(), QStringLiteral("TEXT\\12\\03.RTF"));
        QVERIFY(paneText(f.library.articlePane).contains(QStringLiteral("двенадцать-три")));
    }

    void choiceMadeWhileLoadingIsShown()
    {
        // Loading an article or an About entry lets pending events run; a choice in the list
        // made meanwhile is what the panes end up showing, not what was asked for first.
        LibraryRun r;
        MainWindow &f = r.form();
        QVERIFY(r.place().selectBook(0));
        // A zero timer fires only when events are processed. It is set after selectBook and just
        // before selectArticle, so the choice of article 1 lands inside the loading of article 0;
        // without event processing there, the index would still be 0 below.
        QTimer::singleShot(0, &f, [&f] {
            f.library.articleList->setCurrentIndex(1);
            Q_EMIT f.library.articleList->activated(1);
        });
        r.place().selectArticle(0);
        QCOMPARE(f.library.articleList->currentIndex(), 1);
        QCOMPARE(f.library.articleList->toolTip(), QStringLiteral("TEXT\\00\\01.RTF"));
        // Compared exactly, so that any text of article 0 added by the interrupted load would show
        // up.
        QCOMPARE(paneText(f.library.articlePane), QStringLiteral("Вторая статья."));

        QTimer::singleShot(0, &f, [&f] {
            f.about.aboutEntryList->setCurrentIndex(4);
            Q_EMIT f.about.aboutEntryList->activated(4);
        });
        // The call still reports success although the entry finally shown is 4, not the 2 it was
        // given.
        QVERIFY(r.openAbout(2));
        QCOMPARE(f.about.aboutEntryList->currentIndex(), 4);
        QCOMPARE(f.about.aboutEntryList->toolTip(), QStringLiteral("ABOUT\\04.JPG"));
        QCOMPARE(paneText(f.about.aboutTextPane), QStringLiteral("Основной текст 4."));
        // Both panes are checked because an entry has two texts: a main text from entry 4 beside a
        // side text from entry 2 would be a mixed result.
        QCOMPARE(paneText(f.about.aboutSummaryPane), QStringLiteral("Боковой текст 4."));
    }

    void soundOnlyOnTheLibraryPage_data()
    {
        QTest::addColumn<bool>("option");
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("sounds");
        QTest::newRow("library page, option on") << true << Page::Library << 1;
        QTest::newRow("library page, option off") << false << Page::Library << 0;
        QTest::newRow("another page, option on") << true << Page::Contents << 0;
    }
    void soundOnlyOnTheLibraryPage()
    {
        QFETCH(bool, option);
        QFETCH(Page, page);
        QFETCH(int, sounds);
        LibraryRun r;
        r.form().settings.eventSoundOption->setChecked(option);
        showPage(*r.form().shared.pages, page);
        // Article 0 is opened before the spy exists, so a sound it causes is not counted; the spy
        // sees just the selections that follow.
        r.openArticle(0, 0);
        QSignalSpy spy(&r.run->parts().sound(), &SoundService::soundRequested);
        QCOMPARE(r.place().selectArticle(1), 1);
        QCOMPARE(spy.size(), sounds);
        // The guard keeps at(0) from reading an empty spy in the rows that expect silence.
        if (sounds)
            QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("INI\\LIST.WAV"));
        // A missing article plays nothing.
        QCOMPARE(r.place().selectArticle(2), -1);
        QCOMPARE(spy.size(), sounds);
    }

    void statisticsKeepTheSelection()
    {
        LibraryRun r;
        MainWindow &f = r.form();
        // A place far from the start is used, so a selection that fell back to book 0 or article 0
        // would be noticed.
        r.openArticle(7, 11);
        const QStringList articles = itemsOf(f.library.articleList);
        const QString caption = f.library.articleFrame->title();
        f.library.libraryStatisticsAction->trigger();
        // The total is 3 + 12 + 4 for books 0, 7 and 12 plus ten books of one article, 29 in all.
        // Titles are counted, including those whose files are missing. The empty strings are the
        // blank lines between the entries; blank lines at the end are already cut by paneText.
        QCOMPARE(paneText(f.library.articlePane).split(u'\n'),
                 (QStringList{QStringLiteral("Статистика библиотеки"), QString(),
                              QStringLiteral("Всего книг: 13"), QString(),
                              QStringLiteral("Всего документов: %1").arg(test::ArticleTotal)}));
        QCOMPARE(f.library.bookList->currentIndex(), 7);
        QCOMPARE(f.library.articleList->currentIndex(), 11);
        QCOMPARE(itemsOf(f.library.articleList), articles);
        QCOMPARE(f.library.articleFrame->title(), caption);
        // The figures go to the reading pane and not to a message. The list was emptied when the
        // run started, so anything in it would come from this test.
        QVERIFY(r.run->messages.isEmpty());

        // Book 0's icons come back too.
        r.openArticle(0, 1);
        f.library.libraryStatisticsAction->trigger();
        QCOMPARE(f.library.articleList->currentIndex(), 1);
        QCOMPARE(iconsOf(f.library.articleList), (QList<int>{1, 2, -1}));
    }

    void aboutEntries_data()
    {
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("main");
        QTest::addColumn<QString>("side");
        QTest::addColumn<bool>("picture");
        QTest::newRow("entry 3: text, side text and picture")
            << 3 << QStringLiteral("Основной текст 3.") << QStringLiteral("Боковой текст 3.")
            << true;
        // Entry 5 has no side text on the disc, so its side pane is expected to show the path of
        // that file, as the reading pane does for a missing article.
        QTest::newRow("entry 5: no side text, no picture")
            << 5 << QStringLiteral("Основной текст 5.") << QStringLiteral("ABOUT\\05A.RTF")
            << false;
    }
    void aboutEntries()
    {
        QFETCH(int, entry);
        QFETCH(QString, main);
        QFETCH(QString, side);
        QFETCH(bool, picture);
        LibraryRun r;
        MainWindow &f = r.form();
        QCOMPARE(f.about.aboutEntryList->count(), 7);
        QCOMPARE(f.about.aboutFrame->title(), QStringLiteral(" Содержание (всего 7 статей): "));
        r.openAbout(entry);
        // The tooltip names the picture file even for entry 5, which has no picture; the number is
        // padded, so 3 gives ABOUT\03.JPG.
        QCOMPARE(f.about.aboutEntryList->toolTip(),
                 QStringLiteral("ABOUT\\%1.JPG").arg(entry, 2, 10, QLatin1Char('0')));
        QVERIFY2(paneText(f.about.aboutTextPane).contains(main),
                 qPrintable(paneText(f.about.aboutTextPane)));
        QVERIFY2(paneText(f.about.aboutSummaryPane).contains(side),
                 qPrintable(paneText(f.about.aboutSummaryPane)));
        // isVisibleTo asks whether the picture would show if its frame were shown. The test never
        // switches to the About page, so isVisible could be false for a picture that is there.
        QCOMPARE(f.about.aboutPicture->isVisibleTo(f.about.aboutPictureFrame), picture);
        QCOMPARE(f.about.aboutPicture->hasPicture(), picture);
        // The caption is the same with and without a picture. The label is looked up by its object
        // name, which must stay Panel3Caption: for an unknown name findChild returns null.
        QCOMPARE(
            f.about.aboutPictureFrame->findChild<QLabel *>(QStringLiteral("Panel3Caption"))->text(),
            QStringLiteral("800x600"));
    }

    void aboutUserChoice()
    {
        LibraryRun r;
        MainWindow &f = r.form();
        showPage(*f.shared.pages, Page::About);
        QSignalSpy spy(&r.run->parts().sound(), &SoundService::soundRequested);
        // The option is switched on so that the silence checked at the end comes from the page and
        // not from the setting.
        f.settings.eventSoundOption->setChecked(true);
        f.about.aboutEntryList->setCurrentIndex(3);
        Q_EMIT f.about.aboutEntryList->activated(3);
        QCOMPARE(f.about.aboutEntryList->toolTip(), QStringLiteral("ABOUT\\03.JPG"));
        QVERIFY(f.about.aboutPicture->hasPicture());
        QCOMPARE(spy.size(), 0); // no event sound on this page
    }
};

// The moc include after this line is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the meta-object code would not be linked.
QTEST_MAIN(TestLibrary)
#include "tst_library.moc"
