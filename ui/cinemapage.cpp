// The cinema page of the main window: its controls, made, named and placed.

#include <QVBoxLayout>

#include "platform/widgets/cursors.h"
#include "platform/widgets/thinprogressbar.h"
#include "ui/formkit.h"
#include "ui/formwidgets.h"
#include "ui/uitexts.h"

namespace kraeved {

using namespace formkit;

namespace {

// Decodes the UTF-8 literals used for captions and hints on this page.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// Builds the screen, the second-disc notice inside it, the seek bar and the row of film controls.
// The window is used only for its palette.
void CinemaPage::build(QWidget *page, QWidget &window)
{
    screenPanel = named(panel(page, {85, 5, 617, 468}, true), "Panel5");
    // Without this a plain child widget does not paint its own background, and the grey set below
    // would not show.
    screenPanel->setAutoFillBackground(true);
    {
        QPalette pal = screenPanel->palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        screenPanel->setPalette(pal);
    }
    // The panel's own caption, seen while no picture covers it.
    auto *caption =
        label(screenPanel, s(uitexts::VideoCodecCaption), {2, 2, 613, 464}, Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("Panel5Caption"));
    caption->setWordWrap(true);
    // Puts the caption beneath its siblings in the panel, so whatever is shown there covers it.
    caption->lower();
    // The caption stays centred in the panel when the window arrangement resizes the panel;
    // the other children of the panel keep their own places.
    auto *captionLayout = new QVBoxLayout(screenPanel);
    // Margins of 2 give the caption the same rectangle as its starting one: 617 - 4 = 613 wide and
    // 468 - 4 = 464 high.
    captionLayout->setContentsMargins(2, 2, 2, 2);
    captionLayout->addWidget(caption);

    // Centred across the screen: (617 - 420) / 2 is 98.5, taken as 98. It is not added to the
    // caption's layout, so a resize of the screen does not move it.
    secondDiscPanel = named(panel(screenPanel, {98, 294, 420, 100}, false), "Panel6");
    secondDiscPanel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    secondDiscPanel->setAutoFillBackground(true);
    {
        QPalette pal = secondDiscPanel->palette();
        // The colour is read once, while building; a later palette change of the window is not
        // followed by this line.
        pal.setColor(QPalette::Window, window.palette().color(QPalette::Button));
        secondDiscPanel->setPalette(pal);
    }
    secondDiscTitleLabel =
        named(label(secondDiscPanel, s("Видеофрагменты находятся на другом диске!"),
                    {4, 8, 412, 18}, Qt::AlignCenter),
              "Label13");
    secondDiscTitleLabel->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    secondDiscPromptLabel =
        named(label(secondDiscPanel,
                    s("Пожалуйста, вставьте CD#2 \"Video\" и нажмите кнопку [Проверить]."),
                    {4, 32, 412, 18}, Qt::AlignCenter),
              "Label29");
    checkDiscButton = named(button(secondDiscPanel, s("Проверить"), {170, 64, 80, 25}), "Button3");
    // Hidden together with its labels and button until the other disc has to be asked for.
    secondDiscPanel->setVisible(false);

    seekBar = named(new ThinProgressBar(page), "ProgressBar2");
    // Same left edge and width as the screen, 4 pixels below its end at 5 + 468 = 473.
    seekBar->setGeometry(85, 477, 617, 10);
    seekBar->setTextVisible(false);
    seekBar->setRange(0, 100);
    seekBar->setValue(0);
    seekBar->setToolTip(s("Полоса поиска"));
    seekBar->setCursor(screenCursor(ScreenCursor::Hand));
    // A disabled widget takes no mouse input, so clicks cannot seek until the bar is enabled.
    seekBar->setEnabled(false);

    filmStartLabel = named(label(page, s("Начало"), QPoint(21, 473)), "Label22");
    filmEndLabel = named(label(page, s("Конец"), QPoint(708, 473)), "Label23");
    codecLabel = named(label(page, s("DivX ®"), QPoint(21, 8)), "Label24");
    frameRateLabel = named(label(page, s("25 fps"), QPoint(708, 8)), "Label25");
    for (QLabel *l : {filmStartLabel, filmEndLabel, codecLabel, frameRateLabel}) {
        // These labels were placed by a point alone; a common width of 60 leaves room for a longer
        // text, and the height stays as made.
        l->resize(60, l->height());
        l->setEnabled(false);
    }

    filmList = named(dropDownList(page, {85, 492, 455, 21}), "ComboBox7");
    // Changes a copy of the list's own font, so its family and size are kept and only the weight
    // differs.
    QFont bold = filmList->font();
    bold.setBold(true);
    filmList->setFont(bold);

    filmPlayButton =
        named(bitBtn(page, Glyph::Play, {546, 490, 50, 25}, s("Воспроизведение")), "BitBtn13");
    filmPauseButton = named(bitBtn(page, Glyph::Pause, {598, 490, 50, 25}, s("Пауза")), "BitBtn14");
    filmStopButton = named(bitBtn(page, Glyph::Stop, {650, 490, 50, 25}, s("Стоп")), "BitBtn15");
    desktopPlayerButton = named(button(page, s("Win"), {716, 490, 50, 25},
                                       s("Использовать для просмотра стандартный видеоплеер")),
                                "BitBtn16");
    // All four start disabled, while the film list itself stays open for choosing.
    for (QPushButton *b : {filmPlayButton, filmPauseButton, filmStopButton, desktopPlayerButton})
        b->setEnabled(false);
}

} // namespace kraeved
