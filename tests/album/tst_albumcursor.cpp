// The album cursor without a window: moves, refusals, a missing variant, a move made while the
// page is showing another, and what its signals tell.

#include "album/albumcursor.h"

#include <QSignalSpy>
#include <QTest>

#include <functional>
#include <optional>

using namespace kraeved;

namespace {

// Stands in for the album page: "shows" the cursor's slot when its file is in `files`.
class FakePage : public PhotoPresenter {
public:
    explicit FakePage(const AlbumCursor &cursor) : m_cursor(cursor) {}

    // Reads the slot from the cursor itself, since the call brings only the kind, and does so
    // after the hook has run. An empty optional is the page's refusal; moveTo turns it into -1.
    std::optional<QString> presentPhoto(PhotoKind kind) override
    {
        if (beforeReading) {
            // Pending events run before the slot is read; one of them may move the cursor.
            auto once = std::move(beforeReading);
            // The hook's own moveTo enters presentPhoto again, so the member has to be empty
            // before the call or the hook would run without end. A moved-from std::function is not
            // guaranteed to be empty, hence the explicit reset.
            beforeReading = nullptr;
            once();
        }
        const QString name =
            photoname::withKind(m_cursor.photos().at(m_cursor.currentIndex()), kind);
        ++presented;
        if (name.isEmpty() || !files.contains(name))
            return std::nullopt;
        return name;
    }
    void photoPresented() override { ++finished; }

    // Full names, kind letter included: leaving one out plays a missing file for that variant
    // alone.
    QStringList files;
    std::function<void()> beforeReading;
    // Counts every request, refused ones too, whereas `finished` counts the calls the cursor makes
    // after a photograph was shown.
    int presented = 0;
    int finished = 0;

private:
    const AlbumCursor &m_cursor;
};

SectionPhotoList section(const QStringList &names)
{
    SectionPhotoList list;
    for (const QString &n : names)
        list.append(n);
    return list;
}

// Theme folder, section folder, then number and kind letter: S is the Old variant and N the New
// one, so BNew is B with only the letter changed.
const QString A = QStringLiteral("00\\00\\192005S.JPG");
const QString B = QStringLiteral("00\\00\\193000S.JPG");
const QString C = QStringLiteral("00\\00\\194000S.JPG");
const QString BNew = QStringLiteral("00\\00\\193000N.JPG");

} // namespace

class TestAlbumCursor : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void workWaitsUntilTheCursorSettles()
    {
        AlbumCursor cursor;
        FakePage page(cursor);
        page.files = {A, B, C};
        cursor.setPresenter(&page);
        cursor.setSection(section({A, B, C}));
        QCOMPARE(cursor.moveTo(0, PhotoKind::Old), 1);

        // Asked for in the middle of a move (the index moved, the name not yet): it runs once
        // the move has ended, and sees the photograph the move ended on.
        QStringList seen;
        bool movingThen = false;
        page.beforeReading = [&] {
            movingThen = cursor.isMoving();
            cursor.whenSettled([&] { seen << cursor.currentName(); });
            QVERIFY(seen.isEmpty());
        };
        QCOMPARE(cursor.moveTo(2, PhotoKind::Old), 1);
        QVERIFY(movingThen);
        QVERIFY(!cursor.isMoving());
        QCOMPARE(seen, QStringList{C});

        // Asked for at rest: at once.
        cursor.whenSettled([&] { seen << QStringLiteral("at once"); });
        QCOMPARE(seen.last(), QStringLiteral("at once"));

        // A walk of many moves holds it until the walk ends.
        {
            const AlbumCursor::Walk walk(cursor);
            cursor.whenSettled([&] { seen << cursor.currentName(); });
            QCOMPARE(cursor.moveTo(0, PhotoKind::Old), 1);
            QCOMPARE(cursor.moveTo(1, PhotoKind::Old), 1);
            QCOMPARE(seen.size(), 2);
        }
        QCOMPARE(seen.last(), B);
    }

    void movesShowAndSignal()
    {
        AlbumCursor cursor;
        FakePage page(cursor);
        page.files = {A, B, C, BNew};
        cursor.setPresenter(&page);
        QSignalSpy changed(&cursor, &AlbumCursor::sectionChanged);
        cursor.setSection(section({A, B, C}));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(cursor.photoCount(), 3);
        QCOMPARE(cursor.currentIndex(), 0);
        // Setting a section puts the cursor on slot 0 but shows nothing; there is a photograph
        // only after a successful move.
        QVERIFY(!cursor.hasPhoto());

        QSignalSpy shown(&cursor, &AlbumCursor::photoShown);
        QCOMPARE(cursor.moveTo(1, PhotoKind::Old), 1);
        QCOMPARE(cursor.currentName(), B);
        QCOMPARE(cursor.currentKind(), PhotoKind::Old);
        // Changes the kind and keeps the slot: the index stays 1 while the name goes from B to
        // BNew.
        QCOMPARE(cursor.showVariant(PhotoKind::New), 1);
        QCOMPARE(cursor.currentName(), BNew);
        QCOMPARE(cursor.currentKind(), PhotoKind::New);
        QCOMPARE(shown.count(), 2);
        QCOMPARE(shown.last().at(0).toInt(), 1);
        QCOMPARE(shown.last().at(1).toString(), BNew);
        QCOMPARE(page.finished, 2);
        QVERIFY(!cursor.isFirst());
        QCOMPARE(cursor.moveTo(2, PhotoKind::Old), 1);
        QVERIFY(cursor.isLast());
    }

    void missingVariantMovesTheSlotButKeepsTheName()
    {
        AlbumCursor cursor;
        FakePage page(cursor);
        page.files = {A, B};
        cursor.setPresenter(&page);
        cursor.setSection(section({A, B, C}));
        QCOMPARE(cursor.moveTo(0, PhotoKind::Old), 1);
        // Created after the successful move to A, so the count of 0 below speaks of the failed
        // move alone.
        QSignalSpy shown(&cursor, &AlbumCursor::photoShown);
        QCOMPARE(cursor.moveTo(2, PhotoKind::Old), -1); // C's file is missing
        QCOMPARE(cursor.currentIndex(), 2);
        // Slot and name now disagree on purpose: the index is where the user went, the name is
        // what is still on display.
        QCOMPARE(cursor.currentName(), A);
        QCOMPARE(shown.count(), 0);
        // The 1 comes from the move to A; a refused photograph never reaches photoPresented.
        QCOMPARE(page.finished, 1);
    }

    void slotsOutsideTheSectionAreRefused_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("result");
        QTest::newRow("before the first") << 3 << -1 << -1;
        // Three photographs have slots 0 to 2, so 3 is the first index past the end.
        QTest::newRow("after the last") << 3 << 3 << -1;
        QTest::newRow("empty section, slot 0") << 0 << 0 << -1;
        QTest::newRow("empty section, slot 1") << 0 << 1 << -1;
    }

    void slotsOutsideTheSectionAreRefused()
    {
        QFETCH(int, count);
        QFETCH(int, index);
        QFETCH(int, result);
        AlbumCursor cursor;
        FakePage page(cursor);
        page.files = {A, B, C};
        cursor.setPresenter(&page);
        cursor.setSection(section(QStringList{A, B, C}.mid(0, count)));
        // Starting from the middle slot makes a wrongly clamped move visible: -1 would end on 0
        // and 3 on 2, both different from 1.
        if (count > 0)
            QCOMPARE(cursor.moveTo(1, PhotoKind::Old), 1);
        const int before = cursor.currentIndex();
        // The move to slot 1 has already asked the page once, so the check below compares the
        // difference.
        const int presented = page.presented;
        QCOMPARE(cursor.moveTo(index, PhotoKind::Old), result);
        QCOMPARE(cursor.currentIndex(), before);
        // Slot 0 of an empty section is asked of the page (it hides the photograph).
        QCOMPARE(page.presented - presented, count == 0 && index == 0 ? 1 : 0);
    }

    void aMoveDuringShowingWins()
    {
        AlbumCursor cursor;
        FakePage page(cursor);
        page.files = {A, B, C};
        cursor.setPresenter(&page);
        cursor.setSection(section({A, B, C}));
        // The outer move sets slot 1 and asks the page; the hook then moves to slot 2 and shows C;
        // back in the outer call the page reads slot 2 and returns C as well.
        page.beforeReading = [&] { cursor.moveTo(2, PhotoKind::Old); };
        QCOMPARE(cursor.moveTo(1, PhotoKind::Old), 1);
        // The outer move reads the slot after the inner one moved it.
        QCOMPARE(cursor.currentIndex(), 2);
        QCOMPARE(cursor.currentName(), C);
    }

    void newSectionForgetsThePhotograph()
    {
        AlbumCursor cursor;
        FakePage page(cursor);
        page.files = {A, B};
        cursor.setPresenter(&page);
        cursor.setSection(section({A, B}));
        QCOMPARE(cursor.moveTo(1, PhotoKind::Old), 1);
        cursor.clearSection();
        QCOMPARE(cursor.photoCount(), 0);
        QCOMPARE(cursor.currentIndex(), 0);
        QVERIFY(!cursor.hasPhoto());
        // B was the last photograph shown and is in the new section too, yet the name stays empty
        // until a move shows it again.
        cursor.setSection(section({B}));
        QCOMPARE(cursor.currentIndex(), 0);
        QVERIFY(cursor.currentName().isEmpty());
    }
};

QTEST_MAIN(TestAlbumCursor)
#include "tst_albumcursor.moc"
