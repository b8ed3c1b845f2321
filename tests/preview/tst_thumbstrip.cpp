// The thumbnail strip of the contents page, driven through the real main window: paging,
// slot contents and hints, the size limit and thumbnails, slot clicks and the preview switch.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "media/soundservice.h"
#include "platform/rtf/richpane.h"
#include "preview/thumbstrip.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

// The literals hold Cyrillic text in UTF-8, so they are decoded explicitly.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Sections of theme 0 in the fixture disc.
enum Section {
    // The values are used as section indexes, so their order must match the names given to
    // b.sections() in makeDisc(). Some tests also spell the index out in a path: Fifteen is 2 and
    // gives 00\02, Hints is 5 and gives 00\05.
    Five,       // 192001 … 192005
    Fourteen,   // 192101 … 192114
    Fifteen,    // 192201 … 192215
    TwentyFive, // 192301 … 192325
    Sizes,      // size limit, thumbnails, a damaged thumbnail
    Hints,      // descriptions of several shapes
    Fitting,    // pictures of several proportions
};

// Photos of the paging sections carry their number as the date, so a slot's hint names the
// photograph it shows: "192003 - Место".
void pagingSection(DiscBuilder &b, int section, int first, int count)
{
    // The end is exclusive: first 192201 and count 15 give 192201 to 192215.
    for (int n = first; n < first + count; ++n)
        b.photo(
            0, section, n, "S",
            {.size = {60, 40}, .description = QStringLiteral("Место"), .date = QString::number(n)});
}

// Must stay long enough to wrap in the 476-pixel hint box: the hint test wants at least three
// lines, the date among them.
const QString LongParagraph = u("Вид на торговые ряды с колокольни собора: слева гостиный двор, "
                                "справа лавки купцов второй гильдии, на переднем плане "
                                "извозчики ожидают седоков у коновязи.");

void makeDisc(const QString &root)
{
    // Content is added by section index, and the expected values in the tests are worked out from
    // the numbers, sizes and texts used here, so a change here has to be carried over to the data
    // rows.
    DiscBuilder b(root);
    b.defaultSettings();
    b.themes({u("Улицы")});
    b.sections(0, {u("Пять"), u("Четырнадцать"), u("Пятнадцать"), u("Двадцать пять"), u("Размеры"),
                   u("Подсказки"), u("Вписывание")});
    b.iniPictures(); // INI\NONE.JPG is 600x400
    // The four counts lie around the page of 14 slots: well below it, exactly on it, one above it,
    // and a second page partly filled.
    pagingSection(b, Five, 192001, 5);
    pagingSection(b, Fourteen, 192101, 14);
    pagingSection(b, Fifteen, 192201, 15);
    pagingSection(b, TwentyFive, 192301, 25);

    // Sizes: 640x480 photographs, so that the placeholder (600x400) is told apart.
    const QString d = u("Место");
    // This photograph and the next stand on the two sides of the preview limit, 300000 and 300001
    // bytes, and have no thumbnail, so the photograph itself is judged.
    b.photo(0, Sizes, 192401, "S",
            {.size = {640, 480}, .fileBytes = 300000, .description = d, .date = u("1901 год")});
    b.photo(0, Sizes, 192402, "S",
            {.size = {640, 480}, .fileBytes = 300001, .description = d, .date = u("1902 год")});
    b.photo(0, Sizes, 192403, "SI",
            {.size = {640, 480},
             .fileBytes = 500000,
             .description = d,
             .date = u("1903 год"),
             .thumbSize = {60, 40}});
    // Here the photograph would be small enough to preview, which shows that a thumbnail is
    // preferred even then.
    b.photo(0, Sizes, 192404, "SI",
            {.size = {640, 480}, .description = d, .date = u("1904 год"), .thumbSize = {60, 40}});
    b.photo(0, Sizes, 192405, "S", {.size = {640, 480}});
    // A thumbnail that exists but cannot be decoded: the strip finds the file and fails only on
    // reading it.
    b.file(DiscBuilder::photoName(0, Sizes, 192405, 'I'), "not a picture");

    b.photo(0, Hints, 192501, "S",
            {.size = {60, 40}, .description = u("Первая строка"), .date = u("Последняя строка")});
    b.photo(0, Hints, 192502, "S", {.size = {60, 40}});
    // With an empty date the description has a single line, which is then both the first and the
    // last.
    b.description(0, Hints, 192502, 'S', {u("Одна строка")}, QString());
    // No description is given, so the hint falls back to its text for an unknown photograph.
    b.photo(0, Hints, 192503, "S", {.size = {60, 40}});
    b.photo(0, Hints, 192504, "S",
            {.size = {60, 40}, .description = LongParagraph, .date = u("1905 год")});
    b.photo(0, Hints, 192505, "S", {.size = {60, 40}});
    // A description file that exists but has no paragraphs, as opposed to 192503, which has none
    // at all.
    b.richText(u"00\\05\\192505S.RTF", {});

    // The position in the list is the slot. A row has seven columns, so the three 60x40 pictures
    // only fill slots 4 to 6 and the last entry lands in slot 7, the first of the lower row.
    const QList<QSize> fitting = {{600, 400}, {400, 600}, {50, 30}, {800, 600},
                                  {60, 40},   {60, 40},   {60, 40}, {120, 80}};
    for (int i = 0; i < fitting.size(); ++i)
        b.photo(0, Fitting, 192601 + i, "S", {.size = fitting[i]});
    // The library's and the About page's lists, which the loading sequence reads.
    b.books({QStringLiteral("Книга")});
    b.articles(0, {QStringLiteral("Статья")});
    b.aboutList({QStringLiteral("О диске")});
    b.infoBase();
}

} // namespace

// One disc and one running stage serve all the tests. A test chooses a section with loadSection(),
// which fills the strip, and then reads the slots through visibleSlots() and slotHints(). init()
// restores the contents page, the preview and its hints before each test, so a test may leave
// those switched; a changed grid it has to put back itself.
class TestThumbStrip : public QObject {
    Q_OBJECT
private:
    // Both directories are declared before m_run and so outlive it, since members are destroyed in
    // reverse order.
    QTemporaryDir m_disc;
    QTemporaryDir m_system;
    std::unique_ptr<StageRun> m_run;
    // Raised by the sound service's beepRequested signal. Filling slots raises it too, so a test
    // that counts beeps sets it to 0 just before the step it measures or relies on init().
    int m_beeps = 0;

    MainWindow &form() const { return m_run->stage().form1(); }
    ThumbStrip &strip() const { return m_run->parts().strip(); }

    // Chooses a section as the user does and waits for the strip's first page.
    void loadSection(int section)
    {
        m_run->parts().place().selectSection(section, AlbumPlace::Load::Normal,
                                             AlbumPlace::FirstPhoto::Leave);
    }

    // Gives the slot numbers in ascending order, counted from 0, while the widgets are numbered
    // from 1: slot 4 is thumbnail5. isHidden() is used because isVisible() would also be false
    // when another page is in front.
    QList<int> visibleSlots() const
    {
        QList<int> shown;
        const QList<PictureBox *> slots = form().contents.thumbnailSlots();
        for (int s = 0; s < slots.size(); ++s)
            if (!slots[s]->isHidden())
                shown.append(s);
        return shown;
    }

    // Hidden slots are left out, so a hint's position equals its slot number only when the page
    // has no gaps.
    QStringList slotHints() const
    {
        QStringList hints;
        for (int s : visibleSlots())
            hints.append(form().contents.thumbnailSlots()[s]->toolTip());
        return hints;
    }

    // Builds the hints of a run of paging photographs: 192315 and 11 give "192315 - Место" to
    // "192325 - Место".
    static QStringList pagingHints(int first, int count)
    {
        QStringList hints;
        for (int n = first; n < first + count; ++n)
            hints.append(QString::number(n) + u(" - Место"));
        return hints;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The environment variable and the disc both have to be there before the stage is built
        // and started.
        qputenv("KRAEVED_WINDIR", m_system.path().toLocal8Bit());
        makeDisc(m_disc.path());
        m_run = std::make_unique<StageRun>(m_disc.path(), m_system.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        // Connected after the start, so beeps made while loading are not counted.
        connect(&m_run->parts().sound(), &SoundService::beepRequested, this, [this] { ++m_beeps; });
    }

    void init()
    {
        // Every test starts with the preview and its hints on, on the contents page.
        showPage(*form().shared.pages, Page::Contents);
        // The hints go on before the preview, because switching the preview on fills the strip,
        // and the slots take their hints while they are filled.
        form().settings.previewHintsOption->setChecked(true);
        // click() toggles, so it is called only when the preview is off.
        if (!form().settings.previewOption->isChecked())
            form().settings.previewOption->click();
        // Cleared last: switching the preview on can itself beep or report a picture.
        m_run->messages.clear();
        m_beeps = 0;
    }

    void cleanupTestCase() { m_run.reset(); }

    void firstPageOfASection_data()
    {
        QTest::addColumn<int>("section");
        QTest::addColumn<QStringList>("hints");
        QTest::addColumn<bool>("down");
        QTest::newRow("5 photos: slots 0-4, no paging")
            << int(Five) << pagingHints(192001, 5) << false;
        QTest::newRow("14 photos: one full page")
            << int(Fourteen) << pagingHints(192101, 14) << false;
        // Only 14 of the 15 hints are expected; the photograph left over is what enables the
        // button.
        QTest::newRow("15 photos: \"Вниз\" enabled")
            << int(Fifteen) << pagingHints(192201, 14) << true;
    }

    void firstPageOfASection()
    {
        QFETCH(int, section);
        QFETCH(QStringList, hints);
        QFETCH(bool, down);
        loadSection(section);
        QCOMPARE(slotHints(), hints);
        QCOMPARE(visibleSlots().size(), hints.size());
        // The slot numbers ascend without repeats, so n of them ending in n - 1 must be exactly 0
        // to n - 1: the page is filled from the first slot without a gap.
        QCOMPARE(visibleSlots().last(), hints.size() - 1);
        QVERIFY(!form().contents.stripUpButton->isEnabled());
        QCOMPARE(form().contents.stripDownButton->isEnabled(), down);
        // The cursor moves on by a whole page whatever the section holds, so it is 14 even for 5
        // photographs.
        QCOMPARE(strip().previewCursor(), 14);
        QVERIFY(form().contents.previewOffLabel->isHidden());
    }

    void pagingThroughFifteenWithTheButtons()
    {
        loadSection(Fifteen);
        QTest::mouseClick(form().contents.stripDownButton, Qt::LeftButton);
        QCOMPARE(visibleSlots(), QList<int>{0});
        // The first page took 192201 to 192214, so one photograph is left and the other 13 slots
        // must be hidden again.
        QCOMPARE(slotHints(), pagingHints(192215, 1));
        QVERIFY(form().contents.stripUpButton->isEnabled());
        QVERIFY(!form().contents.stripDownButton->isEnabled());
        // The cursor stands behind the page on display: 28 for the second one. Paging up brings it
        // back to 14, not to 0.
        QCOMPARE(strip().previewCursor(), 28);

        QTest::mouseClick(form().contents.stripUpButton, Qt::LeftButton);
        QCOMPARE(slotHints(), pagingHints(192201, 14));
        QVERIFY(!form().contents.stripUpButton->isEnabled());
        QVERIFY(form().contents.stripDownButton->isEnabled());
        QCOMPARE(strip().previewCursor(), 14);
    }

    void pagingThroughTwentyFive()
    {
        loadSection(TwentyFive);
        QTest::mouseClick(form().contents.stripDownButton, Qt::LeftButton);
        // 25 - 14 leaves 11 photographs, starting at 192301 + 14 = 192315.
        QCOMPARE(slotHints(), pagingHints(192315, 11));
        QVERIFY(form().contents.stripUpButton->isEnabled());
        QVERIFY(!form().contents.stripDownButton->isEnabled());
        // A slot of the second page stands for index 14 + s.
        QCOMPARE(strip().previewCursor() - 14 + 10, 24);
    }

    void slotClickOpensThePhotoOnTheAlbumPage_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("left button") << Qt::LeftButton;
        QTest::newRow("right button") << Qt::RightButton;
    }

    void slotClickOpensThePhotoOnTheAlbumPage()
    {
        QFETCH(Qt::MouseButton, button);
        loadSection(TwentyFive);
        QTest::mouseClick(form().contents.stripDownButton, Qt::LeftButton);
        // Slot 10: the fourth slot of the lower row, thumbnail11.
        PictureBox *slot = form().contents.thumbnail11;
        // Slots 0 to 10 are in use on this page, so this is the last one filled.
        QVERIFY(!slot->isHidden());
        QTest::mouseClick(slot, button, {}, QPoint(slot->width() / 2, slot->height() / 2));
        // Index 24 and not 10: the click has to take the page into account.
        QCOMPARE(m_run->parts().cursor().currentIndex(), 24);
        QCOMPARE(form().shared.pages->currentWidget(), form().shared.albumSheet);
        QVERIFY(m_run->messages.isEmpty());
    }

    void sizeLimitAndThumbnails_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("hints");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<int>("beeps");
        const QString tooLarge = u("Размер файла превышает допустимый для предпросмотра предел");
        // A beep is expected where the slot has no thumbnail to use, whether the photograph or the
        // placeholder is then shown; the thumbnail rows expect none.
        QTest::newRow("300000 bytes: the photo itself, beep")
            << 0 << true << QSize(640, 480) << u("1901 год - Место") << 1;
        QTest::newRow("300001 bytes: the placeholder and the size hint, beep")
            << 1 << true << QSize(600, 400) << tooLarge << 1;
        QTest::newRow("thumbnail of a 500000-byte photo: no beep")
            << 2 << true << QSize(60, 40) << u("1903 год - Место") << 0;
        QTest::newRow("thumbnail of a small photo: no beep")
            << 3 << true << QSize(60, 40) << u("1904 год - Место") << 0;
        QTest::newRow("hints off: no hint") << 0 << false << QSize(640, 480) << QString() << 1;
        // Switching the hints off removes descriptions only; the notice about the size is still
        // shown.
        QTest::newRow("hints off: the size hint stays")
            << 1 << false << QSize(600, 400) << tooLarge << 1;
        QTest::newRow("hints off, thumbnail") << 2 << false << QSize(60, 40) << QString() << 0;
    }

    void sizeLimitAndThumbnails()
    {
        QFETCH(int, index);
        QFETCH(bool, hints);
        QFETCH(QSize, natural);
        QFETCH(QString, hint);
        QFETCH(int, beeps);
        loadSection(Sizes);
        // Set after the section is loaded, so the option acts on the single fill below. init()
        // switches it on again.
        form().settings.previewHintsOption->setChecked(hints);
        // Loading the section has already beeped for its own slots.
        m_beeps = 0;
        // Fills slot 4 with whichever photograph the row names, overwriting the damaged thumbnail
        // that loading put there. Each row thus tests one photograph in the same cell.
        QCOMPARE(strip().previewFillSlot(4, index), 1);
        PictureBox *slot = form().contents.thumbnail5;
        QVERIFY(!slot->isHidden());
        QCOMPARE(slot->naturalSize(), natural);
        QCOMPARE(slot->toolTip(), hint);
        QCOMPARE(m_beeps, beeps);
        // Decoded straight to the cell: never a full decode of a picture larger than it.
        QVERIFY2(slot->image().width() < 2 * 99,
                 qPrintable(QString::number(slot->image().width())));
    }

    void wholePageOfSizesBeepsOncePerSlotWithoutThumbnail()
    {
        loadSection(Sizes);
        // 192401 and 192402 have no thumbnail, 192405's thumbnail is damaged (it is used, not
        // the photo, so there is no beep for it).
        QCOMPARE(visibleSlots(), (QList<int>{0, 1, 2, 3, 4}));
        QCOMPARE(m_beeps, 2);
    }

    void damagedThumbnailIsReportedOnceAndTheOthersAreFilled()
    {
        loadSection(Sizes);
        // One message for five photographs: the failure is reported once and doesn't stop the
        // page.
        QCOMPARE(m_run->messages.size(), 1);
        QVERIFY2(m_run->messages[0].text.contains(u"192405I.JPG"),
                 qPrintable(m_run->messages[0].text));
        // The slot keeps its cell, so the photograph can still be opened from it.
        QVERIFY(!form().contents.thumbnail5->isHidden());
        // With no picture to fit, the slot takes the whole cell: the fifth column's left edge 426,
        // the upper row's top 24, size 99x66.
        QCOMPARE(form().contents.thumbnail5->geometry(), QRect(426, 24, 99, 66));
        QCOMPARE(form().contents.thumbnail4->naturalSize(), QSize(60, 40));
    }

    void hints_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<QString>("hint");
        QTest::newRow("two lines A, B: \"B - A\"")
            << 192501 << u("Последняя строка - Первая строка");
        QTest::newRow("one line: that line twice") << 192502 << u("Одна строка - Одна строка");
        QTest::newRow("no description file") << 192503 << u("Неизвестно");
        // An empty file still yields a first and a last line, both empty, so only the separator is
        // left; the fixed text of the row above is for a missing file.
        QTest::newRow("empty description") << 192505 << u(" - ");
    }

    void hints()
    {
        QFETCH(int, number);
        QFETCH(QString, hint);
        // previewHint() works from the photograph's name alone, so the section need not be loaded
        // into the strip.
        QCOMPARE(strip().previewHint(DiscBuilder::photoName(0, Hints, number, 'S')), hint);
        // With the option off the same call must give an empty hint.
        form().settings.previewHintsOption->setChecked(false);
        QCOMPARE(strip().previewHint(DiscBuilder::photoName(0, Hints, number, 'S')), QString());
    }

    void hintTakesLinesAsLaidOutAt476Pixels()
    {
        const QString hint = strip().previewHint(DiscBuilder::photoName(0, Hints, 192504, 'S'));
        const QString prefix = u("1905 год - ");
        QVERIFY2(hint.startsWith(prefix), qPrintable(hint));
        const QString firstLine = hint.mid(prefix.size());
        // The paragraph wraps in the 476-pixel box: its first line is a part of it, and a
        // fair part of it (not a line of a narrow box).
        QVERIFY2(LongParagraph.startsWith(firstLine.trimmed()), qPrintable(firstLine));
        QVERIFY2(firstLine.trimmed().size() < LongParagraph.size(), qPrintable(firstLine));
        // A length over 40 characters rules out a layout in a much narrower box.
        QVERIFY2(firstLine.size() > 40, qPrintable(firstLine));

        // The same lines as the hidden box hintLayoutPane lays out.
        const QString path = m_disc.filePath(QStringLiteral("00/05/192504S.RTF"));
        // Loads the same file into the pane directly, to get reference lines that don't pass
        // through previewHint().
        form().contents.hintLayoutPane->loadFile(path);
        const QList<TextLine> lines = form().contents.hintLayoutPane->lines();
        // At least two lines of the paragraph and the date, so the first and last lines are really
        // apart.
        QVERIFY(lines.size() >= 3);
        QCOMPARE(hint, form().contents.hintLayoutPane->lineText(int(lines.size()) - 1) + u(" - ") +
                           form().contents.hintLayoutPane->lineText(0));
    }

    void picturesAreFittedAndCentredInTheirCells_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<bool>("stretched");
        // The width decides: 99 wide makes the height 400 * 99 / 600 = 66, which is exactly the
        // cell.
        QTest::newRow("600x400 fills the 99x66 cell") << 0 << QRect(10, 24, 99, 66) << true;
        // The height decides: 66 high makes the width 44. The cell begins at 114, and half of the
        // spare 55 pixels, rounded down, is 27: 114 + 27 = 141.
        QTest::newRow("400x600 to 44x66, centred") << 1 << QRect(141, 24, 44, 66) << true;
        // Smaller than the cell, so it isn't enlarged. In the cell at 218, 24 it moves by (99 -
        // 50) / 2 = 24 and (66 - 30) / 2 = 18, to 242, 42.
        QTest::newRow("50x30 keeps its size, centred") << 2 << QRect(242, 42, 50, 30) << false;
        // Fitting the width to 99 would make the height 74, more than 66, so the height decides
        // and the width becomes 88. The cell begins at 322, and (99 - 88) / 2 = 5 gives 327.
        QTest::newRow("800x600: width first, then height") << 3 << QRect(327, 24, 88, 66) << true;
        QTest::newRow("lower row") << 7 << QRect(10, 96, 99, 66) << true;
    }

    void picturesAreFittedAndCentredInTheirCells()
    {
        QFETCH(int, slot);
        QFETCH(QRect, geometry);
        QFETCH(bool, stretched);
        loadSection(Fitting);
        PictureBox *box = form().contents.thumbnailSlots()[slot];
        QCOMPARE(box->geometry(), geometry);
        QCOMPARE(box->stretch(), stretched);
    }

    void rearrangedGridMovesSlotsThenTheNextFillCentres()
    {
        loadSection(Fitting);
        // Kept so that the grid can be put back for the tests that follow, which expect the
        // original cells.
        const ThumbGrid design = strip().grid();
        ThumbGrid grid = design;
        grid.cellWidth = 127;
        grid.cellHeight = 85;
        // Seven columns and two rows still make the 14 cells the slots need.
        grid.columnLeft = {10, 144, 278, 412, 546, 680, 814};
        grid.rowTop = {32, 140};
        // Setting the grid only moves the slots; nothing is decoded or fitted until the next fill.
        strip().setGrid(grid);
        // Moved to the cell origins, not centred, sizes kept.
        QCOMPARE(form().contents.thumbnail2->geometry(), QRect(144, 32, 44, 66));
        QCOMPARE(form().contents.thumbnail8->geometry(), QRect(10, 140, 99, 66));
        // Filling the page again fits the pictures to the new 127x85 cells.
        strip().previewReset();
        // 127 wide makes the height 84.67, cut to 84. The one spare pixel halves to 0, so the top
        // stays at 32.
        QCOMPARE(form().contents.thumbnail1->geometry(), QRect(10, 32, 127, 84));
        // 85 high makes the width 56.67, cut to 56, and (127 - 56) / 2 = 35 is the shift from the
        // cell's left edge.
        QCOMPARE(form().contents.thumbnail2->geometry(), QRect(144 + 35, 32, 56, 85));
        strip().setGrid(design);
    }

    void gapsInTheListLeaveSlotsHidden()
    {
        loadSection(Fifteen);
        const QStringList names = m_run->parts().cursor().photos().names();
        SectionPhotoList photos;
        // The name put in at 1 and 14 belongs to no photograph on the disc. Index 1 makes a gap
        // inside the first page, index 14 one at the very start of the second.
        for (int i = 0; i < names.size(); ++i)
            photos.append(i == 1 || i == 14 ? u("00\\02\\199999S.JPG") : names[i]);
        // A sixteenth entry with a real photograph, so that something can be shown after the gap
        // at 14.
        photos.append(names.last());
        // Replaces the cursor's list directly; the strip takes it up only at the reset below.
        m_run->parts().cursor().setSection(photos);
        strip().previewReset();
        // Slot 1 stays empty and the later photographs keep their places, so a slot still stands
        // for its own index in the list.
        QCOMPARE(visibleSlots(), (QList<int>{0, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13}));
        // The entry after the page's last slot names nothing, though one after it does.
        QVERIFY(!form().contents.stripDownButton->isEnabled());
    }

    void switchingThePreview_data()
    {
        QTest::addColumn<QString>("control");
        // The strip's button and the option on the settings page are two controls for one switch.
        // Each row clicks one of them and checks that both follow.
        QTest::newRow("SpeedButton4") << u("SpeedButton4");
        QTest::newRow("CheckBox2") << u("CheckBox2");
    }

    void switchingThePreview()
    {
        QFETCH(QString, control);
        MainWindow &f = form();
        QAbstractButton *button = f.findChild<QAbstractButton *>(control);
        QVERIFY(button);
        loadSection(Fifteen);
        // Starts from the second page, so that the return to the first one after switching on can
        // be seen.
        QTest::mouseClick(f.contents.stripDownButton, Qt::LeftButton);
        QVERIFY(f.contents.previewButton->isChecked());

        button->click();
        QVERIFY(!f.contents.previewButton->isChecked());
        QVERIFY(!f.settings.previewOption->isChecked());
        QVERIFY(visibleSlots().isEmpty());
        // While the preview is off, this label and the two contact fields below are shown.
        QVERIFY(!f.contents.previewOffLabel->isHidden());
        QVERIFY(!f.contents.contactLabel->isHidden());
        QVERIFY(!f.contents.authorMailLink->isHidden());
        QVERIFY(!f.contents.stripUpButton->isEnabled());
        QVERIFY(!f.contents.stripDownButton->isEnabled());
        // The hint names what the next click does, so it offers switching on while the preview is
        // off, and the reverse at the end.
        QCOMPARE(f.contents.previewButton->toolTip(), u("Вкл. предпросмотр"));

        // A section chosen while the preview is off leaves the strip alone.
        loadSection(Five);
        QVERIFY(visibleSlots().isEmpty());
        // Back to the section of 15, whose first page is expected after switching on.
        loadSection(Fifteen);

        m_beeps = 0;
        button->click();
        QVERIFY(f.contents.previewButton->isChecked());
        QVERIFY(f.settings.previewOption->isChecked());
        QVERIFY(f.contents.previewOffLabel->isHidden());
        QVERIFY(f.contents.contactLabel->isHidden());
        QVERIFY(f.contents.authorMailLink->isHidden());
        // The first page, filled once.
        QCOMPARE(slotHints(), pagingHints(192201, 14));
        // The photographs of this section have no thumbnails, so each filled slot beeps once: 14
        // means one filling of the page, 28 would mean two.
        QCOMPARE(m_beeps, 14);
        QVERIFY(!f.contents.stripUpButton->isEnabled());
        QVERIFY(f.contents.stripDownButton->isEnabled());
        QCOMPARE(f.contents.previewButton->toolTip(), u("Выкл. предпросмотр"));
    }
};

QTEST_MAIN(TestThumbStrip)
#include "tst_thumbstrip.moc"
