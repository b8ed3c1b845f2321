// The photograph on the album page: fitting and decoding, the size limit, the file data, the
// description and its date, the variant and navigation buttons, the click sound, nested
// displays, and the attention effects (blinking variant buttons, description flash).

#include "album/picturegate.h"
#include "tests/album/albumfixture.h"

#include "catalogue/disclayout.h"
#include "frame/arrangement.h"
#include "media/soundservice.h"
#include "platform/files/discpaths.h"
#include "platform/jpeg/jpegdecoder.h"
#include "ui/albumfinddialog.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTextBlock>

using namespace kraeved;
using kraeved::test::AlbumRun;

namespace {

// Reads one panel of the album's status bar by index. The values sit at odd indices: 1 is the
// photograph's width, 3 its height, 5 the file size, 7 the file name and 9 the file date, as
// sizeLimitShowsPlaceholder() checks.
QString statusPanel(const MainWindow &f, int i)
{
    return f.album.statusBar->panelText(i);
}

// Takes the five value panels 1, 3, 5, 7 and 9 in one list. Tests compare it with the expected
// texts, or with an earlier copy to prove that a failed or skipped display left the status bar
// alone.
QStringList statusPanels(const MainWindow &f)
{
    QStringList panels;
    // The step of 2 passes over the even panels, whose texts no test here looks at.
    for (int i = 1; i <= 9; i += 2)
        panels.append(statusPanel(f, i));
    return panels;
}

// Enabled states of first, previous, next, last as "1101".
QString navigationStates(const MainWindow &f)
{
    QString s;
    // The order of the buttons fixes the order of the digits: on the first of several photographs
    // first and previous are off, next and last on, giving "0011".
    for (const QPushButton *b : {f.album.firstPhotoButton, f.album.previousPhotoButton,
                                 f.album.nextPhotoButton, f.album.lastPhotoButton})
        s += b->isEnabled() ? u'1' : u'0';
    return s;
}

// Enabled and down states of the variant buttons as "E+ E- D-" style text: one letter pair per
// button, E/d for enabled/disabled and + for down.
QString variantStates(const MainWindow &f)
{
    QString s;
    // Pairs come out in the order old, new, plan. With the old photograph shown, a new one present
    // and no plan, the result is "E+E-d-".
    for (const QToolButton *b :
         {f.album.oldVariantButton, f.album.newVariantButton, f.album.planVariantButton}) {
        s += b->isEnabled() ? u'E' : u'd';
        s += b->isChecked() ? u'+' : u'-';
    }
    return s;
}

// A pane's text without the empty lines at its end, which the panes show but never count.
QString paneText(const QTextEdit *pane)
{
    QString text = pane->toPlainText();
    // An empty text does not end with a line feed, so the loop also stops when nothing is left.
    // Line feeds inside the text stay and still count as line breaks in comparisons.
    while (text.endsWith(u'\n'))
        text.chop(1);
    return text;
}

// Text without any white space, to compare texts that wrapped differently.
QString squeezed(QString text)
{
    // The text is taken by value, so the removal changes a local copy and not the caller's string.
    // Line feeds count as white space and go too.
    text.remove(QRegularExpression(QStringLiteral("\\s")));
    return text;
}

// Grey is the "on" state of the description flash: the pane's Base colour equals the colour
// Effects uses for it.
bool isGrey(const QWidget *pane)
{
    return pane->palette().color(QPalette::Base) == Effects::flashColour();
}

// The resting state of a pane: its background matches its own palette's button face. Comparing two
// roles of one palette keeps the check independent of the desktop's colours.
bool isFace(const QWidget *pane)
{
    return pane->palette().color(QPalette::Base) == pane->palette().color(QPalette::Button);
}

// Caption colour of a variant button: 'Y' yellow, 'n' normal, '?' anything else.
QChar captionState(const QAbstractButton *b)
{
    // The blink colour is tested before the normal one. The '?' result matches neither pattern in
    // blinkingVariantButtons(), so an unexpected colour fails that test and shows up in its
    // message.
    const QColor c = Effects::captionColour(b);
    if (c == Effects::blinkColour())
        return u'Y';
    if (c == Effects::normalCaptionColour(b))
        return u'n';
    return u'?';
}

} // namespace

// Drives the album page through AlbumRun and checks what the widgets show afterwards. Apart from
// the pure arithmetic test, every test builds its own run, opens a section by theme and section
// index, shows a photograph by zero-based index, then reads the form. A result of 1 from show()
// means the display went through, even when the picture itself could not be decoded. Settings and
// files are changed before the show() call that is meant to see them. Slots ending in _data feed
// rows to the test of the same name.
class TestPhotoDisplay : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fittingArithmetic_data()
    {
        QTest::addColumn<QSize>("panel");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QRect>("shown");
        QTest::addColumn<bool>("scaled");
        // The picture frame at the window's design size. The rows show two different margins: a
        // picture up to 600x400 is left unscaled, one pixel under the frame on each side, while a
        // larger one is shrunk into 598x398, two pixels on each side.
        const QSize design(602, 402);
        QTest::newRow("600x400 unscaled at 1,1")
            << design << QSize(600, 400) << QRect(1, 1, 600, 400) << false;
        // The height is the tighter limit: 800 * 398 / 600 = 530.67, cut to 530. Centring gives x
        // = (602 - 530) / 2 = 36 and y = (402 - 398) / 2 = 2.
        QTest::newRow("800x600 shrinks to 530x398 at 36,2")
            << design << QSize(800, 600) << QRect(36, 2, 530, 398) << true;
        QTest::newRow("1200x800 shrinks to 598x398 at 2,2")
            << design << QSize(1200, 800) << QRect(2, 2, 598, 398) << true;
        // A single pixel over the 600 limit is enough to switch from unscaled to shrunk.
        QTest::newRow("601x400 shrinks to 598x397 at 2,2")
            << design << QSize(601, 400) << QRect(2, 2, 598, 397) << true;
        QTest::newRow("400x600 shrinks to 265x398 at 168,2")
            << design << QSize(400, 600) << QRect(168, 2, 265, 398) << true;
        // The width of 500 would fit by itself, so this row fails if only the width is tested. The
        // height decides: 500 * 398 / 700 = 284.29, cut to 284, and x = (602 - 284) / 2 = 159.
        QTest::newRow("narrow but tall 500x700 to height 398")
            << design << QSize(500, 700) << QRect(159, 2, 284, 398) << true;
        // Small pictures are just centred: x = (602 - 120) / 2 = 241 and y = (402 - 80) / 2 = 161.
        QTest::newRow("small picture is never enlarged")
            << design << QSize(120, 80) << QRect(241, 161, 120, 80) << false;
        // The limits follow the panel: 548 - 4 = 544 for the height, then 2400 * 544 / 1600 = 816
        // for the width, and x = (826 - 816) / 2 = 5.
        QTest::newRow("maximised panel 826x548, 2400x1600")
            << QSize(826, 548) << QSize(2400, 1600) << QRect(5, 2, 816, 544) << true;
    }

    void fittingArithmetic()
    {
        QFETCH(QSize, panel);
        QFETCH(QSize, picture);
        QFETCH(QRect, shown);
        QFETCH(bool, scaled);
        // fitInPanel() is called without a form, so a failure here points at the arithmetic, while
        // the next test covers the same sizes through real files and widgets.
        const PhotoPlacement place = PhotoDisplay::fitInPanel(panel, picture);
        QCOMPARE(place.rect, shown);
        QCOMPARE(place.scaled, scaled);
    }

    void photographIsFittedAndDecodedAtShownSize_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<QRect>("shown");
        QTest::addColumn<bool>("scaled");
        QTest::newRow("600x400 unscaled at 1,1")
            << 0 << QSize(600, 400) << QRect(1, 1, 600, 400) << false;
        QTest::newRow("800x600 at 530x398, 36,2")
            << 1 << QSize(800, 600) << QRect(36, 2, 530, 398) << true;
        QTest::newRow("1200x800 at 598x398, 2,2")
            << 2 << QSize(1200, 800) << QRect(2, 2, 598, 398) << true;
        QTest::newRow("601x400 at 598x397, 2,2")
            << 3 << QSize(601, 400) << QRect(2, 2, 598, 397) << true;
        QTest::newRow("400x600 at 265x398, 168,2")
            << 4 << QSize(400, 600) << QRect(168, 2, 265, 398) << true;
        QTest::newRow("500x700 narrow but tall")
            << 5 << QSize(500, 700) << QRect(159, 2, 284, 398) << true;
    }

    void photographIsFittedAndDecodedAtShownSize()
    {
        QFETCH(int, index);
        QFETCH(QSize, natural);
        QFETCH(QRect, shown);
        QFETCH(bool, scaled);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 1);
        // The expected places hold for a 602x402 frame, so a layout that gives another size is
        // reported here first rather than as a wrong picture place.
        QCOMPARE(f.album.photoFrame->size(), QSize(602, 402));
        QCOMPARE(r.show(index), 1);
        QVERIFY(f.album.photo->isVisibleTo(&f));
        QCOMPARE(f.album.photo->geometry(), shown);
        QCOMPARE(f.album.photo->stretch(), scaled);
        // The natural size is that of the file, even though a scaled picture is held in memory at
        // a smaller decoded size.
        QCOMPARE(f.album.photo->naturalSize(), natural);
        // Decoded with DCT scaling to the least size that still covers the shown size.
        const QSize decoded =
            scaled ? JpegDecoder::scaledSize(natural,
                                             JpegDecoder::scaleEighthsFor(natural, shown.size()))
                   : natural;
        // Example: 1200x800 shown at 598x398 needs 4/8, which decodes to 600x400; 3/8 would give a
        // width of 450, too small for the shown 598.
        QCOMPARE(f.album.photo->image().size(), decoded);
        // Guards the rule itself, independently of the decoder's own helper functions: the widget
        // may shrink the decoded image but must not have to enlarge it.
        QVERIFY(decoded.width() >= shown.width() && decoded.height() >= shown.height());
        // The status bar reports the size of the photograph in the file, not the decoded or shown
        // size.
        QCOMPARE(statusPanel(f, 1), QString::number(natural.width()));
        QCOMPARE(statusPanel(f, 3), QString::number(natural.height()));
    }

    // A window made larger (maximised) or back to the design size refits the photograph at
    // once, without a navigation: its place follows the panel, and a picture decoded for the
    // smaller panel is decoded again for the larger one. Back at the design size the form's
    // places return, the thumbnail cells included.
    void resizedWindowRefitsThePhotograph()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        // The window has to be really on screen before it is resized, so that the resize reaches
        // the layout and the frame at once.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        r.openSection(0, 1);
        QCOMPARE(r.show(2), 1); // 1200x800
        QCOMPARE(f.album.photo->geometry(), QRect(2, 2, 598, 398));
        // The decoded size at the design size is the base for proving later that a new decode took
        // place.
        const QSize designDecode = f.album.photo->image().size();
        const QRect designDescription = f.album.descriptionPane->geometry();

        f.resize(1067, 573);
        const QSize frame = f.album.photoFrame->size();
        // The height works out as 573 - 143 - 28 / 10 = 428, since the integer division gives 2,
        // and the width as 1067 - 190 = 877. A tenth of the added height therefore goes elsewhere
        // than to the photograph.
        QCOMPARE(frame, QSize(1067 - 190, 573 - 143 - (573 - 545) / 10));
        const QRect expected = PhotoDisplay::fitInPanel(frame, QSize(1200, 800)).rect;
        // The place must be right immediately after the resize, before the larger image has
        // arrived; until then the old image is stretched into it.
        QCOMPARE(f.album.photo->geometry(), expected);
        QVERIFY(f.album.photo->stretch());
        // The new decode may come later through the event loop, so this waits for it instead of
        // checking once. The shown width is now about 636, more than the 600 that a half-size
        // decode of 1200x800 gives.
        QTRY_VERIFY(f.album.photo->image().width() > designDecode.width());
        QVERIFY(f.album.photo->image().width() >= expected.width());
        // Replacing the image must not move the photograph, and the unchanged index below shows
        // that no navigation was involved.
        QCOMPARE(f.album.photo->geometry(), expected);
        QCOMPARE(r.cursor().currentIndex(), 2);

        f.resize(MainWindow::DesignClientWidth, MainWindow::DesignClientHeight);
        QCOMPARE(f.album.photoFrame->size(), QSize(602, 402));
        QCOMPARE(f.album.descriptionPane->geometry(), designDescription);
        QCOMPARE(f.album.photo->geometry(), QRect(2, 2, 598, 398));
        // Index 1 is the second column and, on the next line, the second row. Cells that kept
        // their places from the larger window would fail here.
        QCOMPARE(f.contents.thumbnail2->x(), ThumbGrid().columnLeft[1]);
        QCOMPARE(f.contents.thumbnail8->y(), ThumbGrid().rowTop[1]);
    }

    void sizeLimitShowsPlaceholder_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("placeholder");
        // The limit is inclusive: exactly 1,000,000 bytes still shows the photograph and one byte
        // more does not.
        QTest::newRow("1,000,000 bytes is shown") << 0 << false;
        QTest::newRow("1,000,001 bytes gets the placeholder") << 1 << true;
    }

    void sizeLimitShowsPlaceholder()
    {
        QFETCH(int, index);
        QFETCH(bool, placeholder);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 2);
        QCOMPARE(r.show(index), 1);
        const QString name = r.cursor().photos().at(index);
        const DiscPaths &disc = r.run->parts().disc();
        // Confirms that the disc really holds files on either side of the limit; without this the
        // rows could pass or fail for the wrong reason.
        QCOMPARE(disc.size(name), placeholder ? 1'000'001 : 1'000'000);
        // The placeholder is 600x400, the photograph 800x600.
        QCOMPARE(f.album.photo->naturalSize(), placeholder ? QSize(600, 400) : QSize(800, 600));
        QCOMPARE(f.album.photo->toolTip(),
                 placeholder ? QString::fromUtf8(uitexts::AlbumPlaceholderHint) : QString());
        // With the placeholder, width and height stay empty because 600x400 would describe the
        // placeholder and not the photograph. Size, name and date still describe the file that was
        // asked for.
        const QStringList expected{placeholder ? QString() : QStringLiteral("800"),
                                   placeholder ? QString() : QStringLiteral("600"),
                                   QString::number(disc.size(name)), name,
                                   fileDateText(disc.modified(name))};
        QCOMPARE(statusPanels(f), expected);
        // The cursor keeps the name of the oversized file, so commands that work on the current
        // photograph do not end up with the placeholder.
        QCOMPARE(r.cursor().currentName(), name);
    }

    void missingVariantLeavesDisplayAsItWas()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        QCOMPARE(r.show(3), 1); // 195000: old photograph only
        // Everything that the failed call has to leave alone is recorded first, while photograph 3
        // is properly shown.
        const QStringList panels = statusPanels(f);
        const QString navigation = navigationStates(f);
        const QString variants = variantStates(f);
        const QString name = r.cursor().currentName();
        QCOMPARE(name, QStringLiteral("00\\00\\195000S.JPG"));

        // A missing variant returns -1. The photograph is hidden and both text panes are emptied,
        // while the status bar, buttons, name and number still belong to the last photograph that
        // was shown.
        QCOMPARE(r.cursor().showVariant(PhotoKind::New), -1);
        QVERIFY(f.album.photo->isHidden());
        QVERIFY(f.album.descriptionPane->toPlainText().isEmpty());
        QVERIFY(f.album.datingPane->toPlainText().isEmpty());
        QCOMPARE(statusPanels(f), panels);
        QCOMPARE(navigationStates(f), navigation);
        QCOMPARE(variantStates(f), variants);
        QCOMPARE(r.cursor().currentName(), name);
        // The label counts from 1, so index 3 reads "4".
        QCOMPARE(f.album.currentNumberLabel->text(), QStringLiteral("4"));
    }

    void emptySectionHidesPhotograph()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        // The section is replaced by an empty one after a normal opening, so even index 0 is out
        // of range. The move must return -1 and hide whatever photograph was there.
        r.cursor().setSection({});
        QCOMPARE(r.cursor().moveTo(0, PhotoKind::Old), -1);
        QVERIFY(f.album.photo->isHidden());
    }

    void navigationButtonStates_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("states"); // first, previous, next, last
        QTest::addColumn<QString>("position");
        // The index counts from 0 and the position from 1, so index 0 of five photographs is
        // "1/5". Both backward buttons are off there.
        QTest::newRow("first of five") << 0 << 0 << 0 << "0011"
                                       << "1/5";
        QTest::newRow("middle of five") << 0 << 0 << 2 << "1111"
                                        << "3/5";
        QTest::newRow("last of five") << 0 << 0 << 4 << "1100"
                                      << "5/5";
        // One photograph is first and last at once, so both conditions apply together and all four
        // buttons are off.
        QTest::newRow("one-photo section") << 1 << 0 << 0 << "0000"
                                           << "1/1";
    }

    void navigationButtonStates()
    {
        QFETCH(int, theme);
        QFETCH(int, section);
        QFETCH(int, index);
        QFETCH(QString, states);
        QFETCH(QString, position);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(theme, section);
        QCOMPARE(r.show(index), 1);
        QCOMPARE(navigationStates(f), states);
        QCOMPARE(f.album.currentNumberLabel->text() + u'/' + f.album.countLabel->text(), position);
        QCOMPARE(f.album.firstNumberLabel->text(), QStringLiteral("1"));
        // The expected position serves the labels and the bar alike: for "3/5" the bar's maximum
        // is 5 and its value 3.
        const QStringList parts = position.split(u'/');
        QCOMPARE(f.album.positionBar->maximum(), parts[1].toInt());
        QCOMPARE(f.album.positionBar->value(), parts[0].toInt());
    }

    void variantButtonStates_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<char>("kind");
        QTest::addColumn<QString>("states"); // S, N, P: E/d enabled, +/- down
        // The four photographs of this section used here have different sets of variants, so the
        // index chooses which buttons are enabled and the kind chooses which one is down.
        QTest::newRow("old, new and plan exist; old shown") << 0 << 'S' << "E+E-E-";
        QTest::newRow("new shown") << 0 << 'N' << "E-E+E-";
        QTest::newRow("plan shown") << 0 << 'P' << "E-E-E+";
        QTest::newRow("old and new only") << 1 << 'S' << "E+E-d-";
        QTest::newRow("old and plan only") << 2 << 'S' << "E+d-E-";
        QTest::newRow("old only") << 3 << 'S' << "E+d-d-";
    }

    void variantButtonStates()
    {
        QFETCH(int, index);
        QFETCH(char, kind);
        QFETCH(QString, states);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        // The letter goes through char16_t to become a PhotoKind. The same letter is then looked
        // for in the current file name, so the pressed button and the file shown cannot disagree
        // unnoticed.
        QCOMPARE(r.show(index, PhotoKind(char16_t(kind))), 1);
        QCOMPARE(variantStates(f), states);
        QCOMPARE(photoname::kindOf(r.cursor().currentName()), QChar(kind));
        QCOMPARE(statusPanel(f, 7), r.cursor().currentName());
    }

    void descriptionAndDate_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("exists");
        QTest::newRow("description and date") << 0 << "Пристань\nВид с реки на пристань."
                                              << "1905 год" << true;
        // When the file has a single line, that line is taken as the date and nothing remains for
        // the description.
        QTest::newRow("one line: empty description, the line as date") << 3 << ""
                                                                       << "1920 год" << true;
        QTest::newRow("no description file") << 4 << "- Описание отсутствует -"
                                             << "Неизвестно" << false;
    }

    void descriptionAndDate()
    {
        QFETCH(int, index);
        QFETCH(QString, description);
        QFETCH(QString, date);
        QFETCH(bool, exists);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        // A marker left in the tooltip before the display. With a description file it must be
        // replaced by the edit date; without one it must survive, because the tooltip is then not
        // touched.
        f.album.descriptionPane->setToolTip(QStringLiteral("раньше"));
        QCOMPARE(r.show(index), 1);
        QCOMPARE(paneText(f.album.descriptionPane), description);
        // The pane's line count leaves out empty lines at the end: one line feed in the expected
        // text means two lines. An empty description is left out of this check.
        if (!description.isEmpty())
            QCOMPARE(f.album.descriptionPane->lineCount(), int(description.count(u'\n')) + 1);
        QCOMPARE(f.album.datingPane->toPlainText(), date);
        const QString descName = photoname::descriptionFor(r.cursor().currentName());
        QCOMPARE(f.album.descriptionPane->toolTip(),
                 exists ? QStringLiteral("Отредактировано: ") +
                              fileDateText(r.run->parts().disc().modified(descName))
                        : QStringLiteral("раньше"));
        // The caret after the placeholder: the description search passes it over.
        QCOMPARE(f.album.descriptionPane->textCursor().position(),
                 exists ? 0 : int(description.size()));
        // The view starts at the top even where the caret stands behind the placeholder text.
        QCOMPARE(f.album.descriptionPane->firstVisibleLine(), 0);
        QVERIFY(isFace(f.album.descriptionPane));
        QVERIFY(isFace(f.album.datingPane));
        QCOMPARE(f.album.datingPane->document()->defaultTextOption().alignment(), Qt::AlignHCenter);
        // Calls the loader directly to check its result: 1 when a description file was read, 0
        // when the placeholder was used.
        QCOMPARE(r.photo().loadDescription(r.cursor().currentName()), exists ? 1 : 0);
    }

    // The dating pane shows its whole date: one that does not fit the design's type on the
    // pane's line is shown smaller, one that fits keeps the design's type.
    void wholeDateIsShown_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("date");
        QTest::addColumn<bool>("designType");
        QTest::newRow("1905 год") << 0 << QStringLiteral("1905 год") << true;
        QTest::newRow("Около 1915 года") << 2 << QStringLiteral("Около 1915 года") << false;
        QTest::newRow("no description") << 4 << QStringLiteral("Неизвестно") << true;
    }

    void wholeDateIsShown()
    {
        QFETCH(int, index);
        QFETCH(QString, date);
        QFETCH(bool, designType);
        AlbumRun r;
        MainWindow &f = r.form();
        // Whether a date fits depends on the real viewport size, so the window must be shown
        // before the pane is measured.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        r.openSection(0, 0);
        // Read before this test shows a photograph, so it is the design's type and not one already
        // reduced for a long date.
        const int designPixels = f.album.datingPane->font().pixelSize();
        QCOMPARE(r.show(2), 1); // a long date first: the next one gets the design's type back
        QCOMPARE(r.show(index), 1);
        RichPane *pane = f.album.datingPane;
        QCOMPARE(pane->toPlainText(), date);
        QVERIFY2(pane->document()->size().height() <= pane->viewport()->height(),
                 qPrintable(QString::number(pane->document()->size().height())));
        // Height and width are both needed: the height catches a date wrapped onto further lines,
        // the width one that runs past the side of the pane.
        QVERIFY(pane->document()->idealWidth() <= pane->viewport()->width());
        QCOMPARE(pane->font().pixelSize() == designPixels, designType);
        // Read for the text commands as the pane's first line: the whole date.
        QCOMPARE(pane->lineText(0).trimmed(), date);
    }

    void dateIsLastLaidOutLine()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(1, 0);
        // A dating paragraph too long for one line of the pane: the date pane gets its last
        // line as laid out, the lines before it stay with the description.
        QString longDate;
        // Twelve copies of a 51-character sentence make a paragraph of about 600 characters, far
        // more than one line of the pane holds.
        for (int i = 0; i < 12; ++i)
            longDate += QStringLiteral("Фотография сделана около тысяча девятисотого года. ");
        longDate = longDate.trimmed();
        // The description is written to the run's disc before the photograph is shown, because the
        // display reads the file at that moment.
        DiscBuilder(r.disc.path())
            .description(1, 0, 192200, 'S', {QStringLiteral("Собор")}, longDate);
        QCOMPARE(r.show(0), 1);
        const QString date = f.album.datingPane->toPlainText();
        const QString description = paneText(f.album.descriptionPane);
        QVERIFY(!date.isEmpty());
        // The exact break depends on the font, so the test asks only that the date is a shorter,
        // non-empty tail of the paragraph.
        QVERIFY(date.size() < longDate.size());
        QVERIFY(longDate.endsWith(date));
        QVERIFY(description.startsWith(QStringLiteral("Собор\n")));
        // The first 6 characters are "Собор" and its line feed. The rest of the description joined
        // to the date must give back the whole paragraph, so no word is lost or doubled at the
        // cut. White space is ignored because wrapping changes it.
        QCOMPARE(squeezed(description.mid(6) + date), squeezed(longDate));
        QVERIFY(f.album.descriptionPane->lineCount() >= 2);
    }

    void clickSoundOnlyOnAlbumPage_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<bool>("option");
        QTest::addColumn<int>("sounds");
        QTest::newRow("album page, option on") << Page::Album << true << 1;
        QTest::newRow("album page, option off") << Page::Album << false << 0;
        QTest::newRow("contents page (thumbnail strip)") << Page::Contents << true << 0;
        QTest::newRow("settings page") << Page::Settings << true << 0;
    }

    void clickSoundOnlyOnAlbumPage()
    {
        QFETCH(Page, page);
        QFETCH(bool, option);
        QFETCH(int, sounds);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0, false);
        // The page is set after the section has been opened, so the row's page is the one in front
        // when the photograph is shown.
        showPage(*f.shared.pages, page);
        f.settings.eventSoundOption->setChecked(option);
        // The spy is attached last, so sounds requested during the preparation are not counted.
        QSignalSpy spy(&r.run->parts().sound(), &SoundService::soundRequested);
        QCOMPARE(r.show(1), 1);
        QCOMPARE(spy.count(), sounds);
        // The sound's name is read only when one is expected; with no recorded signal there would
        // be no first entry to read.
        if (sounds > 0)
            QCOMPARE(spy.at(0).at(0).toString(), disc::clickSound());
    }

    void closedPictureGateSkipsDecoding()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 1);
        QCOMPARE(r.show(1), 1);
        // The copy keeps the image's cache key. An equal key later means that the widget still
        // holds the very same image, not merely one that looks alike.
        const QImage before = f.album.photo->image();
        const QStringList panels = statusPanels(f);
        {
            // The album search closes the gate for its walk.
            PictureGate::Closed walk(r.run->parts().pictureGate());
            // The display still reports success with the gate closed: the cursor and the number
            // move on to the third photograph while the image and the status bar stay at the
            // second. The gate opens again at the end of this block.
            QCOMPARE(r.show(2), 1);
        }
        QCOMPARE(f.album.photo->image().cacheKey(), before.cacheKey());
        QCOMPARE(statusPanels(f), panels);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\01\\192200S.JPG"));
        QCOMPARE(f.album.currentNumberLabel->text(), QStringLiteral("3"));

        // A search dialog merely left open does not keep the album from showing its pictures.
        r.stage().form5().show();
        // Tells an open dialog from a running search: with the dialog visible but the gate open,
        // the picture must change and the status bar must catch up with it.
        QCOMPARE(r.show(3), 1);
        r.stage().form5().hide();
        QVERIFY(f.album.photo->image().cacheKey() != before.cacheKey());
        QCOMPARE(f.album.statusBar->panelText(7), QStringLiteral("00\\01\\192300S.JPG"));
    }

    void damagedPictureIsReportedAndDisplayStaysConsistent()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        // A good photograph comes first, so that a picture wrongly left over from it would be
        // noticed after the damaged one.
        QCOMPARE(r.show(0), 1);
        // The file keeps its name and its place in the section, but its bytes are no JPEG, so the
        // failure comes from decoding and not from a missing file.
        DiscBuilder(r.disc.path()).file(u"00\\00\\193000S.JPG", QByteArray("not a picture"));
        // Cleared just before the display, so the single message counted below belongs to the
        // damaged file.
        r.run->messages.clear();
        QCOMPARE(r.show(1), 1);
        QCOMPARE(r.run->messages.size(), 1);
        QVERIFY(r.run->messages[0].text.contains(QStringLiteral("00\\00\\193000S.JPG")));
        // The old picture must be gone, while name, number and date already belong to the damaged
        // photograph. The width panel is empty because no size could be read.
        QVERIFY(!f.album.photo->hasPicture());
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\193000S.JPG"));
        QCOMPARE(f.album.currentNumberLabel->text(), QStringLiteral("2"));
        QCOMPARE(f.album.datingPane->toPlainText(), QStringLiteral("1910 год"));
        QCOMPARE(statusPanel(f, 1), QString());
        QCOMPARE(statusPanel(f, 7), QStringLiteral("00\\00\\193000S.JPG"));
    }

    // A navigation key queued while a photograph is being shown runs a nested display at one of
    // the two pauses; when the outer display returns, picture, index and name agree.
    void nestedDisplayLeavesStateConsistent_data()
    {
        QTest::addColumn<bool>("atSecondPause");
        QTest::newRow("key queued before the first pause") << false;
        QTest::newRow("key queued before the second pause") << true;
    }

    void nestedDisplayLeavesStateConsistent()
    {
        QFETCH(bool, atSecondPause);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 1);
        // The key is posted, not sent: it waits in the queue until the display next processes
        // events, which is how it lands inside a pause. The event queue takes ownership of the new
        // event.
        const auto postPageDown = [&f] {
            QCoreApplication::postEvent(
                f.album.photoFrame,
                new QKeyEvent(QEvent::KeyPress, Qt::Key_PageDown, Qt::NoModifier));
        };
        // Declared before the connection is made, so that the lambda can refer to it and cut it
        // off.
        QMetaObject::Connection once;
        if (atSecondPause) {
            // The position indicator is set after the first pause and before the second.
            once = connect(f.album.positionBar, &QProgressBar::valueChanged, this, [&] {
                // Disconnecting before posting lets the signal act once. The nested display moves
                // the indicator too and would otherwise post another key, carrying the album past
                // the expected index 2.
                disconnect(once);
                postPageDown();
            });
        } else {
            postPageDown();
        }
        // Two steps in one call: the outer display goes from index 0 to 1, and the queued key
        // moves on to 2 while the outer one is still running.
        r.navigation().goToNextPhoto();
        disconnect(once);
        // The nested display must win. The outer one, on resuming, may not put back its own index,
        // name or picture; the 1200x800 size identifies the photograph at index 2.
        QCOMPARE(r.cursor().currentIndex(), 2);
        QCOMPARE(r.cursor().currentName(), r.cursor().photos().at(2));
        QCOMPARE(statusPanel(f, 7), r.cursor().photos().at(2));
        QCOMPARE(f.album.photo->naturalSize(), QSize(1200, 800));
        QCOMPARE(f.album.currentNumberLabel->text(), QStringLiteral("3"));
    }

    // ---- attention effects ----

    void blinkingVariantButtons_data()
    {
        QTest::addColumn<bool>("blinkNew");
        QTest::addColumn<bool>("blinkPlan");
        QTest::addColumn<int>("index");
        QTest::addColumn<char>("kind");
        // Per button: "alternate" (yellow and normal in turn), "normal" (stays normal).
        QTest::addColumn<QString>("newButton");
        QTest::addColumn<QString>("planButton");
        // True asks for identical sequences on both buttons. False means the phase is not
        // compared, not that the buttons must differ.
        QTest::addColumn<bool>("inPhase");
        QTest::newRow("new and plan, both options, old shown: together")
            << true << true << 0 << 'S' << "alternate"
            << "alternate" << true;
        QTest::newRow("new and plan, only the new-photo option")
            << true << false << 0 << 'S' << "alternate"
            << "normal" << false;
        QTest::newRow("new and plan, only the plan option") << false << true << 0 << 'S' << "normal"
                                                            << "alternate" << false;
        // The button of the variant already on screen has nothing to announce, so it stays normal
        // although its option is on.
        QTest::newRow("new photo shown: its button stays normal, the plan blinks alone")
            << true << true << 0 << 'N' << "normal"
            << "alternate" << false;
        QTest::newRow("plan shown: the new-photo button blinks alone")
            << true << true << 0 << 'P' << "alternate"
            << "normal" << false;
        QTest::newRow("both options off") << false << false << 0 << 'S' << "normal"
                                          << "normal" << true;
        // Both options are on, but this photograph has no plan, so the plan button must not blink.
        QTest::newRow("new photo only") << true << true << 1 << 'S' << "alternate"
                                        << "normal" << false;
    }

    void blinkingVariantButtons()
    {
        QFETCH(bool, blinkNew);
        QFETCH(bool, blinkPlan);
        QFETCH(int, index);
        QFETCH(char, kind);
        QFETCH(QString, newButton);
        QFETCH(QString, planButton);
        QFETCH(bool, inPhase);
        AlbumRun r;
        MainWindow &f = r.form();
        f.settings.blinkNewOption->setChecked(blinkNew);
        f.settings.blinkPlanOption->setChecked(blinkPlan);
        r.openSection(0, 0);
        QCOMPARE(r.show(index, PhotoKind(char16_t(kind))), 1);
        QString seen2;
        QString seen3;
        // Four steps cover two full cycles. Calling the step directly keeps the test free of timer
        // waits.
        for (int step = 0; step < 4; ++step) {
            r.effects().blinkVariantButtons();
            seen2 += captionState(f.album.newVariantButton);
            seen3 += captionState(f.album.planVariantButton);
        }
        const auto check = [](const QString &seen, const QString &expected) {
            if (expected == u"normal")
                return seen == u"nnnn";
            // Either colour may come first, since the starting phase is not part of the rule. A
            // colour that stays for two steps fails.
            return seen == u"YnYn" || seen == u"nYnY";
        };
        QVERIFY2(check(seen2, newButton), qPrintable(seen2));
        QVERIFY2(check(seen3, planButton), qPrintable(seen3));
        // Catches buttons that blink in opposite turns, such as "YnYn" beside "nYnY", which the
        // separate checks would both accept.
        if (inPhase)
            QCOMPARE(seen2, seen3);
    }

    void blinkOptionOffReturnsToNormal()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        f.settings.blinkNewOption->setChecked(true);
        f.settings.blinkPlanOption->setChecked(false);
        r.openSection(0, 0);
        QCOMPARE(r.show(1), 1);
        Effects &e = r.effects();
        // Steps on until the caption is yellow, so the option is switched off at the moment when
        // there is a colour to take back.
        while (captionState(f.album.newVariantButton) != u'Y')
            e.blinkVariantButtons();
        f.settings.blinkNewOption->setChecked(false);
        // The first step after the switch must restore the normal colour, and the second must not
        // start the blinking again.
        e.blinkVariantButtons();
        QCOMPARE(captionState(f.album.newVariantButton), u'n');
        e.blinkVariantButtons();
        QCOMPARE(captionState(f.album.newVariantButton), u'n');
    }

    void descriptionFlashSequence_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("flashes"); // per photograph shown: 1 flashes, 0 does not
        // Eight photographs are shown: five flash, the sixth reaches the limit, and the last two
        // check that it stays reached.
        QTest::newRow("Первые 5 раз: the sixth and later do not flash") << 0 << "11111000";
        QTest::newRow("Всегда") << 1 << "11111111";
    }

    void descriptionFlashSequence()
    {
        QFETCH(int, mode);
        QFETCH(QString, flashes);
        AlbumRun r;
        MainWindow &f = r.form();
        Effects &e = r.effects();
        r.openSection(0, 0);
        QCOMPARE(f.settings.flashModeList->itemText(0), QStringLiteral("Первые 5 раз"));
        f.settings.flashModeList->setCurrentIndex(mode);
        // Photographs shown with the option off are not counted.
        QVERIFY(!f.settings.flashDescriptionOption->isChecked());
        // Two displays with the option off. Were they counted, the first-five mode would stop
        // flashing after three photographs and the row's pattern would fail.
        r.show(1);
        r.show(2);
        QCOMPARE(e.descriptionFlashCount(), 0);
        QVERIFY(!f.shared.flashTimer->isActive());
        f.settings.flashDescriptionOption->setChecked(true);

        for (int i = 0; i < flashes.size(); ++i) {
            // The eighth photograph comes right after the option was switched off and on. In the
            // first-five mode a count started anew would make it flash, where the pattern expects
            // 0.
            if (i == 7) {
                // Switching the option off and on again does not start the count anew.
                f.settings.flashDescriptionOption->setChecked(false);
                f.settings.flashDescriptionOption->setChecked(true);
            }
            // The section has five photographs, so the eight displays run through indices 0 to 4
            // and then 0, 1 and 2 again.
            QCOMPARE(r.show(i % 5), 1);
            const bool flash = flashes[i] == u'1';
            if (flash) {
                // The flash starts with a wait: 600 ms with both panes in their normal colour. The
                // steps are then called by hand, and the interval after each shows how long that
                // state would last.
                QVERIFY(f.shared.flashTimer->isActive());
                QCOMPARE(f.shared.flashTimer->interval(), 600);
                QVERIFY(isFace(f.album.descriptionPane) && isFace(f.album.datingPane));
                e.flashStep();
                // First flash: both panes turn grey for 50 ms, then rest in the normal colour for
                // 550 ms.
                QVERIFY(isGrey(f.album.descriptionPane) && isGrey(f.album.datingPane));
                QCOMPARE(f.shared.flashTimer->interval(), 50);
                QVERIFY(f.shared.flashTimer->isActive());
                e.flashStep();
                QVERIFY(isFace(f.album.descriptionPane) && isFace(f.album.datingPane));
                QCOMPARE(f.shared.flashTimer->interval(), 550);
                e.flashStep();
                // Second flash: the dating pane alone turns grey, for 40 ms. The step after it
                // restores the colour and stops the timer, which ends the sequence.
                QVERIFY(isFace(f.album.descriptionPane) && isGrey(f.album.datingPane));
                QCOMPARE(f.shared.flashTimer->interval(), 40);
                e.flashStep();
                QVERIFY(isFace(f.album.descriptionPane) && isFace(f.album.datingPane));
                QVERIFY(!f.shared.flashTimer->isActive());
            } else {
                // The sixth start still arms the timer, but its first step shows nothing.
                if (f.shared.flashTimer->isActive())
                    e.flashStep();
                // Past the limit, at most one step may be needed to bring the timer to rest, and
                // neither pane may be left grey.
                QVERIFY(!f.shared.flashTimer->isActive());
                QVERIFY(isFace(f.album.descriptionPane) && isFace(f.album.datingPane));
            }
        }
        // In the first-five mode the count ends at 6: five real flashes and the sixth start, which
        // is counted but shows nothing. The seventh and eighth add nothing. In the other mode all
        // 8 are counted.
        QCOMPARE(e.descriptionFlashCount(), mode == 0 ? 6 : int(flashes.size()));
    }

    void newPhotographRestartsFlash()
    {
        AlbumRun r({{37, QStringLiteral("1")}, {39, QStringLiteral("1")}});
        MainWindow &f = r.form();
        Effects &e = r.effects();
        r.openSection(0, 0);
        // The option comes from the settings given to the run, not from a click, so this confirms
        // that they took effect before the flash is relied on.
        QVERIFY(f.settings.flashDescriptionOption->isChecked());
        QCOMPARE(r.show(0), 1);
        // One step brings the sequence to its grey phase, so the next photograph arrives in the
        // middle of a flash.
        e.flashStep();
        QVERIFY(isGrey(f.album.descriptionPane) && isGrey(f.album.datingPane));
        QCOMPARE(r.show(1), 1);
        // The interrupted flash must not leave its grey behind. The interval is back at the
        // opening 600 ms instead of the 50 ms of the grey phase, so the new photograph gets a
        // whole sequence of its own.
        QVERIFY(isFace(f.album.descriptionPane) && isFace(f.album.datingPane));
        QVERIFY(f.shared.flashTimer->isActive());
        QCOMPARE(f.shared.flashTimer->interval(), 600);
    }
};

// Supplies main() with an application object, which the widgets need. The moc include after it is
// required because a Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestPhotoDisplay)
#include "tst_photodisplay.moc"
