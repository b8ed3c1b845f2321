// The album page of the main window: its controls, made, named and placed.

#include <QTextOption>

#include "platform/widgets/accessibleparts.h"
#include "platform/widgets/cursors.h"
#include "platform/widgets/magnifierlens.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/thinprogressbar.h"
#include "ui/formkit.h"
#include "ui/formwidgets.h"

namespace kraeved {

using namespace formkit;

namespace {

// Decodes the UTF-8 literals of the Russian captions. The unnamed namespace keeps it apart from
// the helpers of the same name in other pages.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// The up/down arrows of a number field: a spin box that shows only its arrows; the number is
// shown by the field it is attached to.
class ArrowsOnlySpinBox : public QSpinBox {
public:
    // QAbstractSpinBox::lineEdit() is protected, so hiding the inner field takes a subclass.
    explicit ArrowsOnlySpinBox(QWidget *parent) : QSpinBox(parent)
    {
        lineEdit()->setVisible(false);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        // The base class lays out its parts first; the field is then hidden again, so a resize
        // cannot bring it back.
        QSpinBox::resizeEvent(event);
        lineEdit()->setVisible(false);
    }
};

} // namespace

// Builds the controls from top to bottom at fixed pixel places and sets their starting state. A
// frame is made before its contents, since it is their parent and their rectangles count from its
// corner. The window serves as the parent of the button group and is passed to the guard around
// the interval handler.
void AlbumPage::build(QWidget *page, QWidget &window)
{
    photoFrame = named(panel(page, {1, 4, 602, 402}, true), "Panel1");
    // The 600x400 picture at 1,1 leaves one pixel of the 602x402 panel free on every side.
    photo = named(picture(photoFrame, {1, 1, 600, 400}, false), "Image1");
    photo->setCursor(screenCursor(ScreenCursor::MagnifierPlus));
    // Right clicks arrive as the customContextMenuRequested signal instead of opening a menu of
    // the widget's own.
    photo->setContextMenuPolicy(Qt::CustomContextMenu);
    photo->setKeyboardReachable(true);
    // Over the page, so that it may reach beyond the photograph's frame.
    photoMagnifier = named(new MagnifierLens(page), "PhotoMagnifier");
    // Only the size is fixed here; no position is given.
    photoMagnifier->resize(180, 180);

    descriptionPane = named(richPane(page, {1, 410, 602, 87}), "RichEdit4");
    descriptionPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    descriptionPane->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
    useButtonFace(descriptionPane);
    descriptionPane->setContextMenuPolicy(Qt::CustomContextMenu);

    // The caption is only a starting text in the form the group box title takes.
    sectionHeaderFrame =
        named(groupBox(page, s(" Тема 1, раздел 1: "), {608, 2, 174, 126}), "GroupBox2");
    sectionTitlePane = named(richPane(sectionHeaderFrame, {8, 16, 158, 74}), "RichEdit5");
    sectionTitlePane->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    // The two section buttons span 8 to 86 and 88 to 166, so together they end level with the
    // title pane above, 8 + 158 = 166.
    previousSectionButton =
        named(button(sectionHeaderFrame, s("<- Раздел"), {8, 94, 78, 24}, s("Предыдущий раздел")),
              "Button1");
    nextSectionButton =
        named(button(sectionHeaderFrame, s("Раздел ->"), {88, 94, 78, 24}, s("Следующий раздел")),
              "Button2");

    // Position in the section and the navigation buttons.
    positionPanel = named(panel(page, {603, 131, 181, 86}, false), "Panel7");
    const QFont boldSmall = pixelFont(QStringLiteral("MS Sans Serif"), 11, true);
    // The three numbers share one row above the bar: the last label ends at 120 + 56 = 176, the
    // same right edge as the bar, 5 + 171.
    firstNumberLabel = named(
        label(positionPanel, s("1"), {5, 2, 40, 13}, Qt::AlignLeft | Qt::AlignVCenter), "Label3");
    currentNumberLabel =
        named(label(positionPanel, s("0"), {60, 2, 60, 13}, Qt::AlignCenter), "Label6");
    countLabel =
        named(label(positionPanel, s("0"), {120, 2, 56, 13}, Qt::AlignRight | Qt::AlignVCenter),
              "Label4");
    for (QLabel *l : {firstNumberLabel, currentNumberLabel, countLabel})
        l->setFont(boldSmall);
    positionBar = named(new ThinProgressBar(positionPanel), "ProgressBar1");
    positionBar->setGeometry(5, 17, 171, 7);
    positionBar->setTextVisible(false);
    // The bar runs over 0 to 100 whatever the number of photographs, so a position has to be
    // scaled to that range before it is set.
    positionBar->setRange(0, 100);
    positionBar->setValue(0);
    // Disabled until a photograph is shown: the display enables the moves that are possible.
    firstPhotoButton =
        named(bitBtn(positionPanel, Glyph::First, {5, 28, 40, 25}, s("Первое фото")), "BitBtn3");
    // The four buttons step by 43 pixels, 40 of button and 3 of gap: 5, 48, 91, 134. This one and
    // the next get no hint here, unlike the first and last.
    previousPhotoButton =
        named(bitBtn(positionPanel, Glyph::Previous, {48, 28, 40, 25}, {}), "BitBtn1");
    nextPhotoButton = named(bitBtn(positionPanel, Glyph::Next, {91, 28, 40, 25}, {}), "BitBtn2");
    lastPhotoButton = named(
        bitBtn(positionPanel, Glyph::Last, {134, 28, 40, 25}, s("Последнее фото")), "BitBtn4");
    for (QPushButton *b : {firstPhotoButton, previousPhotoButton, nextPhotoButton, lastPhotoButton})
        b->setEnabled(false);
    // The caption takes all the room up to the interval field; the field holds two digits.
    slideShowOption =
        named(checkBox(positionPanel, s("Слайд-шоу; интервал:"), {2, 60, 139, 17}), "CheckBox9");
    // The starting text must match the arrows' setValue(10) below: the signal is connected only
    // after that call, so the first number is not copied over.
    slideIntervalField = named(new QLineEdit(s("10"), positionPanel), "Edit1");
    slideIntervalField->setGeometry(141, 58, 22, 21);
    // Read-only, so the number changes through the arrows and stays within their range.
    slideIntervalField->setReadOnly(true);
    slideIntervalField->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    slideIntervalField->setToolTip(s("Секунды"));
    slideIntervalArrows = named(new ArrowsOnlySpinBox(positionPanel), "UpDown1");
    // Caption, field and arrows touch: 2 + 139 = 141 and 141 + 22 = 163. Moving or widening one
    // means shifting the others.
    slideIntervalArrows->setGeometry(163, 58, 16, 21);
    // The interval stays between 2 and 99 seconds; 99 is also the largest number the two-digit
    // field has room for.
    slideIntervalArrows->setRange(2, 99);
    slideIntervalArrows->setSingleStep(1);
    // At 99 the up arrow stops instead of jumping back to 2, and at 2 the down arrow stops as
    // well.
    slideIntervalArrows->setWrapping(false);
    slideIntervalArrows->setValue(10);
    slideIntervalArrows->setToolTip(s("Секунды"));
    // The arrows write their number into the field they are attached to.
    QObject::connect(slideIntervalArrows, &QSpinBox::valueChanged, slideIntervalField,
                     guard(&window, [edit = slideIntervalField](int value) {
                         // The lambda holds its own copy of the field pointer, and the field is
                         // the connection's context object, so the connection ends when the field
                         // is destroyed.
                         edit->setText(QString::number(value));
                     }));

    oldVariantButton =
        named(toggleButton(page, s("Старая фотография"), {608, 219, 174, 25}), "SpeedButton1");
    newVariantButton =
        named(toggleButton(page, s("Новое фото этого места"), {608, 246, 174, 25}), "SpeedButton2");
    planVariantButton =
        named(toggleButton(page, s("План - схема"), {608, 273, 174, 25}), "SpeedButton3");
    // The group is no widget and has no place on the page; it belongs to the window.
    variantButtons = named(new QButtonGroup(&window), "VariantButtons");
    variantButtons->setExclusive(true);
    // The ids 0, 1 and 2 stand for old photograph, new photograph and plan. Code that asks the
    // group for the checked id depends on them, so a reordering here must be carried over there.
    variantButtons->addButton(oldVariantButton, 0);
    variantButtons->addButton(newVariantButton, 1);
    variantButtons->addButton(planVariantButton, 2);
    // An exclusive group may start with nothing checked; this gives it a choice from the outset,
    // and from then on checking one button releases another.
    oldVariantButton->setChecked(true);
    // One choice of three: said as radio buttons now that they are a group.
    for (QWidget *b : {oldVariantButton, newVariantButton, planVariantButton})
        renewAccessibleInterface(b);

    gramophoneFrame =
        named(groupBox(page, s(" Старый граммофон "), {608, 309, 174, 80}), "GroupBox11");
    songList = named(dropDownList(gramophoneFrame, {8, 18, 158, 21}), "ComboBox6");
    songList->setToolTip(s("Название песни"));
    songPlayButton =
        named(bitBtn(gramophoneFrame, Glyph::Play, {8, 46, 50, 25}, s("Играть")), "BitBtn9");
    songPauseButton =
        named(bitBtn(gramophoneFrame, Glyph::Pause, {62, 46, 50, 25}, s("Пауза")), "BitBtn10");
    songStopButton =
        named(bitBtn(gramophoneFrame, Glyph::Stop, {116, 46, 50, 25}, s("Стоп")), "BitBtn11");
    // Pause and stop start disabled while play stays available.
    songPauseButton->setEnabled(false);
    songStopButton->setEnabled(false);

    datingFrame =
        named(groupBox(page, s(" Фотография датируется: "), {608, 405, 174, 58}), "GroupBox1");
    datingPane = named(richPane(datingFrame, {6, 17, 162, 35}), "RichEdit6");
    datingPane->setFont(pixelFont(QStringLiteral("Arial"), 19, true));
    // With both bars off, text that does not fit the 162x35 pane gets no bar to scroll by.
    datingPane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    datingPane->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document option centres paragraphs that have no alignment of their own; setAlignment()
    // below sets it on the current paragraph.
    datingPane->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    datingPane->setAlignment(Qt::AlignHCenter);
    useButtonFace(datingPane);

    descriptionSearchButton =
        named(bitBtn(page, Glyph::Search, {608, 466, 28, 28}, s("Поиск - F3 / Найти далее - F4")),
              "BitBtn12");
    saveDescriptionButton = named(
        bitBtn(page, Glyph::Save, {639, 466, 143, 28}, {}, s("Сохранить описание")), "BitBtn7");
    // Starts disabled, so there is nothing to save until other code enables it.
    saveDescriptionButton->setEnabled(false);

    // Captions and values alternate: parts 0, 2, 4, 6 and 8 hold captions, and the part after each
    // is for its value. Ten widths meet nine texts, so the last part has none. The formkit::
    // prefix is needed because the member statusBar hides the helper's name.
    statusBar = named(formkit::statusBar(page, {50, 50, 50, 50, 50, 60, 50, 180, 130, 60},
                                         {s("Ширина:"),
                                          {},
                                          s("Высота:"),
                                          {},
                                          s("Размер:"),
                                          {},
                                          s("Файл:"),
                                          {},
                                          s("Фото занесено в базу:")}),
                      "StatusBar1");
    dockBottom(statusBar, StatusBarHeight);
}

} // namespace kraeved
