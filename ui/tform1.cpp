/*
 * Assembles the main window in the constructor: a tab widget with six pages, the controls of each
 * page, four context menus, six timers and a few hidden editors that hold text. Cursors are
 * registered before the builders ask for them, the page pointers are set before the pages are
 * filled, and the hidden editors come after the pages because they sit inside them. Nearly
 * everything is placed by pixel coordinates worked out for the design size. The code is
 * construction only: it connects one signal, for the slide-show interval, and starts no timer.
 */
#include "ui/tform1.h"

#include <QGraphicsLayout>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTextOption>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QPieSlice>

#include "platform/widgets/cursors.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/thinprogressbar.h"
#include "ui/accessnames.h"
#include "ui/formkit.h"
#include "ui/uitexts.h"

namespace kraeved {

using namespace formkit;

namespace {

// The client area of a page at the design window size (what the tab widget gives once it
// is laid out); pages start at this size so that bottom-docked bars sit right before showing.
constexpr QSize kDesignPageSize(788, 517);
// On a page 517 pixels high a docked bar takes the strip from y = 498 down, so controls above it
// have to end by then. The album's text pane, for instance, ends at 410 + 87 = 497.
constexpr int kStatusBarHeight = 19;

// A tab page that paints its own background in the colour the style gives the tab widget's
// pane. It is opaque, so a control that changes on the page (a new photograph's picture, texts
// and counters) repaints the page alone, not the tab widget and the window beneath it too. When
// the style's pane is not one solid colour, the page stays transparent and the style paints it.
class TabPage : public QWidget {
public:
    // An invalid colour stands for "no solid pane". It leaves the opaque attribute off, so Qt goes
    // on painting what lies beneath the page before the page itself.
    explicit TabPage(const QColor &pane) : m_pane(pane)
    {
        setAttribute(Qt::WA_OpaquePaintEvent, m_pane.isValid());
    }

protected:
    // With the opaque attribute set, Qt draws nothing beneath the page first, so each exposed
    // pixel has to be painted here or it keeps old content. Filling the rectangles of the exposed
    // region does that without touching the rest of the page. With an invalid colour the attribute
    // is off and there is nothing to fill.
    void paintEvent(QPaintEvent *event) override
    {
        if (!m_pane.isValid())
            return;
        QPainter p(this);
        for (const QRect &r : event->region())
            p.fillRect(r, m_pane);
    }

private:
    // Sampled once, in the TForm1 constructor, and handed to all six pages; there is no setter, so
    // a page keeps the colour it was made with.
    QColor m_pane;
};

// The colour the style fills the pane of `tabs` with, when it is one solid colour.
QColor tabPaneColour(const QTabWidget *tabs)
{
    constexpr int Side = 48;
    QStyleOptionTabWidgetFrame option;
    option.initFrom(tabs);
    option.rect = QRect(0, 0, Side, Side);
    QImage sample(Side, Side, QImage::Format_ARGB32_Premultiplied);
    // Whatever the style does not paint stays at alpha 0, and the alpha test at the end then
    // rejects it.
    sample.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixels are read back.
        QPainter p(&sample);
        tabs->style()->drawPrimitive(QStyle::PE_FrameTabWidget, &option, &p, tabs);
    }
    // The inside, away from the frame's edges: one colour, fully opaque.
    const QColor colour = sample.pixelColor(Side / 2, Side / 2);
    // With Side = 48 the scan covers x and y from 12 to 35, which is 576 pixels, and leaves a
    // margin of 12 pixels for borders and rounded corners. A single pixel that differs from the
    // middle one, as in a gradient or a texture, gives an invalid colour.
    for (int y = Side / 4; y < Side * 3 / 4; ++y)
        for (int x = Side / 4; x < Side * 3 / 4; ++x)
            if (sample.pixelColor(x, y) != colour)
                return {};
    // One colour is not enough: a translucent or unpainted pane is refused as well, because a page
    // that claims to be opaque would hide what should show through it.
    return colour.alpha() == 255 ? colour : QColor();
}

// Decodes the Cyrillic literals and the shared texts. The bytes have to be UTF-8, so the source
// and the compiler's character set for narrow strings must stay UTF-8 too.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// A link label: blue, bold, underlined, with the hand cursor.
void makeLink(QLabel *l, int pixels)
{
    // Only the look of a link is made here; a click does nothing until other code handles it.
    l->setFont(pixelFont(QStringLiteral("MS Sans Serif"), pixels, true, false, true));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor(0, 0, 255));
    l->setPalette(pal);
    l->setCursor(screenCursor(ScreenCursor::Hand));
    // Comes last because changing the font does not resize the label, and the text could be cut
    // off in its old box.
    l->adjustSize();
}

void setTextColour(QWidget *w, const QColor &c)
{
    // Labels draw their text with the WindowText role and edit fields with Text, so setting both
    // lets the function serve either kind. palette() gives read access only, hence the copy that
    // is changed and written back.
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
}

QToolButton *toggleButton(QWidget *parent, const QString &caption, const QRect &rect)
{
    auto *b = new formkit::ToggleButton(parent);
    b->setText(caption);
    // Checkable alone lets each button be switched on and off by itself. That only one is down at
    // a time comes from the button group in buildAlbumPage.
    b->setCheckable(true);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setGeometry(rect);
    return b;
}

// The up/down arrows of a number field: a spin box that shows only its arrows; the number is
// shown by the field it is attached to.
class ArrowsOnlySpinBox : public QSpinBox {
public:
    explicit ArrowsOnlySpinBox(QWidget *parent) : QSpinBox(parent)
    {
        // An explicit hide lasts when the parent is shown later, since Qt then shows only those
        // children that were not hidden on purpose.
        lineEdit()->setVisible(false);
        setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QSpinBox::resizeEvent(event);
        // Repeated after the base class has arranged its parts for the new size, so the edit field
        // stays hidden whatever that step does with it.
        lineEdit()->setVisible(false);
    }
};

} // namespace

// The slots come in reading order, seven to a row: index i is the control named Image(i + 3), so
// index 9 is Image12, the third one in the second row. Keep this order equal to the slots array in
// buildContentsPage, and call the method only after that builder has set the pointers.
QList<PictureBox *> ContentsControls::thumbnailSlots() const
{
    return {Image3,  Image4,  Image5,  Image6,  Image7,  Image8,  Image9,
            Image10, Image11, Image12, Image13, Image14, Image15, Image16};
}

// The list mixes containers with controls that sit inside them, such as GroupBox5 with ComboBox1
// or Panel2 with Image2. Geometry taken from it is therefore relative to each control's own
// parent, not to the window. The fourteen thumbnails are not in it; thumbnailSlots() returns
// those. The pointers are set by the page builders, so they have to run first.
QList<QWidget *> TForm1::arrangedControls() const
{
    return {PageControl1, Panel2,       Image2,     GroupBox5,   Label12,      ComboBox1,
            GroupBox3,    ListBox1,     GroupBox4,  BitBtn5,     SpeedButton4, BitBtn6,
            Label1,       Label2,       Label5,     GroupBox2,   Panel7,       SpeedButton1,
            SpeedButton2, SpeedButton3, GroupBox11, RichEdit4,   GroupBox1,    BitBtn12,
            BitBtn7,      Panel1,       GroupBox6,  ComboBoxEx1, BitBtn8,      GroupBox7,
            ComboBoxEx2,  RichEdit1,    Panel5,     Label24,     Label25,      ProgressBar2,
            Label22,      Label23,      ComboBox7,  BitBtn13,    BitBtn14,     BitBtn15,
            BitBtn16,     Panel6,       GroupBox8,  ComboBox4,   RichEdit2,    Panel3,
            RichEdit3,    Panel8};
}

TForm1::TForm1(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TForm1"));
    setFont(formFont());
    setWindowTitle(s(uitexts::ApplicationTitle) + s(uitexts::RightsLine));
    // The builders place controls at coordinates meant for this size, so the window may grow but
    // not shrink below it.
    setMinimumSize(DesignClientWidth, DesignClientHeight);
    resize(DesignClientWidth, DesignClientHeight);
    // Done after resize() because rect().center() depends on the size. availableGeometry() leaves
    // out the space taken by task bars and docks; without a screen the position is left to the
    // system.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The thumbnails, links and the seek bar show the program's hand cursor.
    registerScreenCursors();

    NAMED(PageControl1, new QTabWidget(this));
    PageControl1->setGeometry(0, 0, DesignClientWidth, DesignClientHeight);
    // captions and pages run in parallel: index i picks the tab text, the member that receives the
    // page and the object name, so i = 2 gives TabSheet3 with the library caption. A new page
    // needs an entry in both arrays and a higher loop limit.
    const char *captions[] = {
        "Оглавление фотоальбома", "Фотоальбом:", "Библиотека", "Кинозал", "О программе",
        "Настройка и статистика"};
    QWidget **pages[] = {&TabSheet1, &TabSheet2, &TabSheet3, &TabSheet4, &TabSheet5, &TabSheet6};
    const QColor pane = tabPaneColour(PageControl1);
    for (int i = 0; i < 6; ++i) {
        // Created without a parent; addTab hands the page to the tab widget, which then deletes it
        // together with the window.
        auto *page = new TabPage(pane);
        page->setObjectName(QStringLiteral("TabSheet%1").arg(i + 1));
        page->resize(kDesignPageSize);
        PageControl1->addTab(page, s(captions[i]));
        *pages[i] = page;
    }

    // Each page builder reads its TabSheet pointer, so these calls have to follow the loop.
    // buildLineStores also needs GroupBox4 from buildContentsPage. describeMainWindow is called
    // last, when the controls, menus and timers exist.
    buildContentsPage();
    buildAlbumPage();
    buildLibraryPage();
    buildCinemaPage();
    buildAboutPage();
    buildSettingsPage();
    buildMenus();
    buildTimers();
    buildLineStores();
    describeMainWindow(this);
}

// Nothing is deleted by hand: widgets, menus and timers are children of the form, directly or
// through their containers, and Qt deletes children with their parent.
TForm1::~TForm1() = default;

void TForm1::buildContentsPage()
{
    QWidget *page = TabSheet1;

    NAMED(GroupBox5, groupBox(page, s(" Выберите тему: "), {0, 2, 249, 46}));
    NAMED(ComboBox1, dropDownList(GroupBox5, {8, 17, 233, 21}));
    // Starts from the box's own font and changes only the weight, so family and size stay the
    // same. ListBox1 below takes the same font.
    QFont bold = ComboBox1->font();
    bold.setBold(true);
    ComboBox1->setFont(bold);

    NAMED(Label12, label(page, s(">>"), QPoint(254, 20)));
    Label12->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    Label12->adjustSize();

    // The panel leaves two pixels around the picture on each side: 2 + 269 + 2 = 273 across and 2
    // + 250 + 2 = 254 down. Change both rectangles together.
    NAMED(Panel2, panel(page, {2, 52, 273, 254}, true));
    NAMED(Image2, picture(Panel2, {2, 2, 269, 250}, true));

    NAMED(GroupBox3, groupBox(page,
                              s(" Выберите раздел: ( двойной щелчок - переход к первой "
                                "фотографии выбранного раздела ) "),
                              {280, 2, 503, 304}));
    NAMED(ListBox1, new QListWidget(GroupBox3));
    ListBox1->setGeometry(8, 16, 487, 280);
    ListBox1->setFont(bold);
    // With this policy a right click only emits customContextMenuRequested. The menus made in
    // buildMenus appear only if other code connects to that signal and opens them.
    ListBox1->setContextMenuPolicy(Qt::CustomContextMenu);

    NAMED(GroupBox4, groupBox(page,
                              s(" Фотографии в разделе отсортированы по годам. Для начала "
                                "просмотра выберите любую из них: "),
                              {0, 320, 783, 173}));
    // Design cells: 99x66, columns 104 pixels apart from 10, rows at 24 and 96.
    PictureBox **slots[] = {&Image3,  &Image4,  &Image5,  &Image6,  &Image7,  &Image8,  &Image9,
                            &Image10, &Image11, &Image12, &Image13, &Image14, &Image15, &Image16};
    // For i = 9 the column is 2 and the row 1, so Image12 is placed at x = 10 + 2 * 104 = 218, y =
    // 96. The last column ends at 10 + 6 * 104 + 99 = 733, to the left of the scroll buttons at
    // 752.
    for (int i = 0; i < 14; ++i) {
        const int column = i % 7;
        const int row = i / 7;
        PictureBox *slot =
            picture(GroupBox4, {10 + column * 104, row == 0 ? 24 : 96, 99, 66}, false);
        slot->setObjectName(QStringLiteral("Image%1").arg(i + 3));
        slot->setCursor(screenCursor(ScreenCursor::Hand));
        // The slots share their area with Label1, Label2 and Label5. Those are created later and
        // so lie above the slots: showing both at once would put the text over the pictures.
        slot->setVisible(false);
        *slots[i] = slot;
    }

    NAMED(BitBtn5, bitBtn(GroupBox4, Glyph::Up, {752, 19, 25, 52}, s("Вверх")));
    NAMED(SpeedButton4, new QToolButton(GroupBox4));
    SpeedButton4->setCheckable(true);
    SpeedButton4->setIcon(glyphIcon(Glyph::Preview));
    SpeedButton4->setGeometry(752, 75, 25, 24);
    SpeedButton4->setToolTip(s("Вкл. предпросмотр"));
    NAMED(BitBtn6, bitBtn(GroupBox4, Glyph::Down, {752, 101, 25, 52}, s("Вниз")));

    NAMED(Label1, label(GroupBox4, s("Предпросмотр выключен."), QPoint(189, 41)));
    Label1->setFont(pixelFont(QStringLiteral("Arial"), 28, true, true, true));
    Label1->adjustSize();
    NAMED(Label2, label(GroupBox4, s("Вы можете связаться с автором по адресу:"), QPoint(89, 105)));
    Label2->setFont(pixelFont(QStringLiteral("Arial"), 16));
    Label2->adjustSize();
    NAMED(Label5, label(GroupBox4, s(uitexts::AuthorEmail), QPoint(489, 105)));
    makeLink(Label5, 16);
    Label5->setToolTip(s("Написать письмо автору"));

    // Lays out descriptions for the thumbnails' hints at the width of a 476-pixel pane.
    NAMED(RichEdit7, richPane(page, {0, 0, 476, 100}));
    RichEdit7->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The frame takes its width on both sides, so with a frame of 1 pixel the text wraps at 476 -
    // 2 = 474. Wrapping at a set pixel width does not depend on the size of the widget, which
    // matters because this pane stays hidden and no layout sizes it.
    RichEdit7->setLineWrapColumnOrWidth(476 - 2 * RichEdit7->frameWidth());
    RichEdit7->setVisible(false);

    // Widths and texts are matched by position: a caption, then the field for its value, which {}
    // leaves empty. Here width 170 belongs to the first caption and 40 to its value. There are ten
    // widths and nine texts, so the last field, 60 wide, gets no text.
    NAMED(StatusBar2, statusBar(page, {170, 40, 50, 40, 60, 40, 50, 140, 80, 60},
                                {s("Фотографий в разделе, старых:"),
                                 {},
                                 s("новых:"),
                                 {},
                                 s("план-схем:"),
                                 {},
                                 s("Файл:"),
                                 {},
                                 s("Обновление:")}));
    dockBottom(StatusBar2, kStatusBarHeight);
}

void TForm1::buildAlbumPage()
{
    QWidget *page = TabSheet2;

    // The panel is one pixel larger than the picture on each side: 1 + 600 + 1 = 602 and 1 + 400 +
    // 1 = 402.
    NAMED(Panel1, panel(page, {1, 4, 602, 402}, true));
    NAMED(Image1, picture(Panel1, {1, 1, 600, 400}, false));
    Image1->setCursor(screenCursor(ScreenCursor::MagnifierPlus));
    Image1->setContextMenuPolicy(Qt::CustomContextMenu);

    NAMED(RichEdit4, richPane(page, {1, 410, 602, 87}));
    RichEdit4->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit4->setFont(pixelFont(QStringLiteral("Arial"), 13, true));
    useButtonFace(RichEdit4);
    // Also keeps QTextEdit's own editing menu from opening on a right click.
    RichEdit4->setContextMenuPolicy(Qt::CustomContextMenu);

    NAMED(GroupBox2, groupBox(page, s(" Тема 1, раздел 1: "), {608, 2, 174, 126}));
    NAMED(RichEdit5, richPane(GroupBox2, {8, 16, 158, 74}));
    RichEdit5->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    NAMED(Button1, button(GroupBox2, s("<- Раздел"), {8, 94, 78, 24}, s("Предыдущий раздел")));
    NAMED(Button2, button(GroupBox2, s("Раздел ->"), {88, 94, 78, 24}, s("Следующий раздел")));

    // Position in the section and the navigation buttons.
    NAMED(Panel7, panel(page, {603, 131, 181, 86}, false));
    const QFont boldSmall = pixelFont(QStringLiteral("MS Sans Serif"), 11, true);
    NAMED(Label3, label(Panel7, s("1"), {5, 2, 40, 13}, Qt::AlignLeft | Qt::AlignVCenter));
    NAMED(Label6, label(Panel7, s("0"), {60, 2, 60, 13}, Qt::AlignCenter));
    NAMED(Label4, label(Panel7, s("0"), {120, 2, 56, 13}, Qt::AlignRight | Qt::AlignVCenter));
    for (QLabel *l : {Label3, Label6, Label4})
        l->setFont(boldSmall);
    NAMED(ProgressBar1, new ThinProgressBar(Panel7));
    ProgressBar1->setGeometry(5, 17, 171, 7);
    ProgressBar1->setTextVisible(false);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    // Disabled until a photograph is shown: the display enables the moves that are possible.
    NAMED(BitBtn3, bitBtn(Panel7, Glyph::First, {5, 28, 40, 25}, s("Первое фото")));
    NAMED(BitBtn1, bitBtn(Panel7, Glyph::Previous, {48, 28, 40, 25}, {}));
    NAMED(BitBtn2, bitBtn(Panel7, Glyph::Next, {91, 28, 40, 25}, {}));
    NAMED(BitBtn4, bitBtn(Panel7, Glyph::Last, {134, 28, 40, 25}, s("Последнее фото")));
    for (QPushButton *b : {BitBtn3, BitBtn1, BitBtn2, BitBtn4})
        b->setEnabled(false);
    // The caption takes all the room up to the interval field; the field holds two digits.
    NAMED(CheckBox9, checkBox(Panel7, s("Слайд-шоу; интервал:"), {2, 60, 139, 17}));
    NAMED(Edit1, new QLineEdit(s("10"), Panel7));
    Edit1->setGeometry(141, 58, 22, 21);
    Edit1->setReadOnly(true);
    Edit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Edit1->setToolTip(s("Секунды"));
    NAMED(UpDown1, new ArrowsOnlySpinBox(Panel7));
    // The arrows begin exactly where the field ends, 141 + 22 = 163, so the two look like one
    // control.
    UpDown1->setGeometry(163, 58, 16, 21);
    // The upper limit of 99 keeps the number within the two digits the field has room for. Without
    // wrapping the arrows stop at 2 and 99 and do not jump to the other end.
    UpDown1->setRange(2, 99);
    UpDown1->setSingleStep(1);
    UpDown1->setWrapping(false);
    // Set before the connection below is made, so this value does not reach Edit1. The field's own
    // starting text has to name the same number, and both must be changed together.
    UpDown1->setValue(10);
    UpDown1->setToolTip(s("Секунды"));
    // The arrows write their number into the field they are attached to.
    connect(UpDown1, &QSpinBox::valueChanged, Edit1,
            guard(this, [edit = Edit1](int value) { edit->setText(QString::number(value)); }));

    NAMED(SpeedButton1, toggleButton(page, s("Старая фотография"), {608, 219, 174, 25}));
    NAMED(SpeedButton2, toggleButton(page, s("Новое фото этого места"), {608, 246, 174, 25}));
    NAMED(SpeedButton3, toggleButton(page, s("План - схема"), {608, 273, 174, 25}));
    // The ids 0, 1 and 2 follow the order of the buttons from top to bottom: old photograph, new
    // photograph, plan. Code that asks the group for its checked id depends on this numbering.
    NAMED(VariantButtons, new QButtonGroup(this));
    VariantButtons->setExclusive(true);
    VariantButtons->addButton(SpeedButton1, 0);
    VariantButtons->addButton(SpeedButton2, 1);
    VariantButtons->addButton(SpeedButton3, 2);
    // An exclusive group starts with no button down. From here on a click can move the check to
    // another button but cannot clear it, so one variant stays selected.
    SpeedButton1->setChecked(true);

    NAMED(GroupBox11, groupBox(page, s(" Старый граммофон "), {608, 309, 174, 80}));
    NAMED(ComboBox6, dropDownList(GroupBox11, {8, 18, 158, 21}));
    ComboBox6->setToolTip(s("Название песни"));
    NAMED(BitBtn9, bitBtn(GroupBox11, Glyph::Play, {8, 46, 50, 25}, s("Играть")));
    NAMED(BitBtn10, bitBtn(GroupBox11, Glyph::Pause, {62, 46, 50, 25}, s("Пауза")));
    NAMED(BitBtn11, bitBtn(GroupBox11, Glyph::Stop, {116, 46, 50, 25}, s("Стоп")));
    // Before any song plays, Play is the only one of the three buttons that can be pressed. Code
    // that starts or stops the music has to switch these two.
    BitBtn10->setEnabled(false);
    BitBtn11->setEnabled(false);

    NAMED(GroupBox1, groupBox(page, s(" Фотография датируется: "), {608, 405, 174, 58}));
    NAMED(RichEdit6, richPane(GroupBox1, {6, 17, 162, 35}));
    RichEdit6->setFont(pixelFont(QStringLiteral("Arial"), 19, true));
    RichEdit6->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    RichEdit6->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The document default centres paragraphs that carry no alignment of their own, while the call
    // after it formats the paragraph that is there now.
    RichEdit6->document()->setDefaultTextOption(QTextOption(Qt::AlignHCenter));
    RichEdit6->setAlignment(Qt::AlignHCenter);
    useButtonFace(RichEdit6);

    NAMED(BitBtn12,
          bitBtn(page, Glyph::Search, {608, 466, 28, 28}, s("Поиск - F3 / Найти далее - F4")));
    NAMED(BitBtn7, bitBtn(page, Glyph::Save, {639, 466, 143, 28}, {}, s("Сохранить описание")));
    // Starts disabled, so saving is open only once other code enables the button.
    BitBtn7->setEnabled(false);

    NAMED(StatusBar1, statusBar(page, {50, 50, 50, 50, 50, 60, 50, 180, 130, 60},
                                {s("Ширина:"),
                                 {},
                                 s("Высота:"),
                                 {},
                                 s("Размер:"),
                                 {},
                                 s("Файл:"),
                                 {},
                                 s("Фото занесено в базу:")}));
    dockBottom(StatusBar1, kStatusBarHeight);
}

void TForm1::buildLibraryPage()
{
    QWidget *page = TabSheet3;
    const QSize iconSize(16, 16);

    NAMED(GroupBox6, groupBox(page, s(" Выберите книгу: "), {0, 2, 330, 46}));
    NAMED(ComboBoxEx1, dropDownList(GroupBox6, {8, 17, 315, 22}));
    ComboBoxEx1->setIconSize(iconSize);
    // Longer lists scroll after eight entries, so the open list does not cover the whole page.
    ComboBoxEx1->setMaxVisibleItems(8);
    ComboBoxEx1->setContextMenuPolicy(Qt::CustomContextMenu);

    NAMED(BitBtn8,
          bitBtn(page, Glyph::Search, {335, 12, 36, 32}, s("Поиск - F3 / Найти далее - F4")));

    NAMED(GroupBox7, groupBox(page, s(" Содержание данной книги: "), {376, 2, 407, 46}));
    NAMED(ComboBoxEx2, dropDownList(GroupBox7, {8, 17, 392, 22}));
    ComboBoxEx2->setIconSize(iconSize);
    ComboBoxEx2->setMaxVisibleItems(8);
    ComboBoxEx2->setContextMenuPolicy(Qt::CustomContextMenu);

    // No status bar is docked on this page, so the pane may run down to 52 + 456 = 508, past the
    // line at 498 where a bar would begin.
    NAMED(RichEdit1, richPane(page, {0, 52, 783, 456}));
    RichEdit1->setFont(pixelFont(QStringLiteral("Arial"), 16));
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::buildCinemaPage()
{
    QWidget *page = TabSheet4;

    NAMED(Panel5, panel(page, {85, 5, 617, 468}, true));
    // A panel paints its Window colour only with the automatic fill on, so the grey set below
    // depends on this line.
    Panel5->setAutoFillBackground(true);
    {
        QPalette pal = Panel5->palette();
        pal.setColor(QPalette::Window, QColor(128, 128, 128));
        Panel5->setPalette(pal);
    }
    // The panel's own caption, seen while no picture covers it.
    auto *caption = label(Panel5, s(uitexts::VideoCodecCaption), {2, 2, 613, 464}, Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("Panel5Caption"));
    caption->setWordWrap(true);
    // Puts the caption beneath its siblings, so a picture or Panel6 placed in the same panel
    // covers it.
    caption->lower();
    // The caption stays centred in the panel when the window arrangement resizes the panel;
    // the other children of the panel keep their own places.
    auto *captionLayout = new QVBoxLayout(Panel5);
    // From here the layout decides the caption's geometry. At the design size the margins give the
    // rectangle passed above: 617 - 4 = 613 by 468 - 4 = 464.
    captionLayout->setContentsMargins(2, 2, 2, 2);
    captionLayout->addWidget(caption);

    NAMED(Panel6, panel(Panel5, {98, 294, 420, 100}, false));
    // The message panel is centred across Panel5: (617 - 420) / 2 gives its x of 98. It is not in
    // the layout, so a resize of Panel5 does not move it.
    Panel6->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel6->setAutoFillBackground(true);
    {
        QPalette pal = Panel6->palette();
        // Panel6 would otherwise inherit the dark grey Window colour of Panel5. palette() without
        // an object is the form's own palette, so the panel gets the normal button colour.
        pal.setColor(QPalette::Window, palette().color(QPalette::Button));
        Panel6->setPalette(pal);
    }
    NAMED(Label13, label(Panel6, s("Видеофрагменты находятся на другом диске!"), {4, 8, 412, 18},
                         Qt::AlignCenter));
    Label13->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    NAMED(Label29,
          label(Panel6, s("Пожалуйста, вставьте CD#2 \"Video\" и нажмите кнопку [Проверить]."),
                {4, 32, 412, 18}, Qt::AlignCenter));
    NAMED(Button3, button(Panel6, s("Проверить"), {170, 64, 80, 25}));
    // Hidden at first; it asks for the other disc and lies over the video area, so it should be
    // visible only while that disc is needed.
    Panel6->setVisible(false);

    NAMED(ProgressBar2, new ThinProgressBar(page));
    ProgressBar2->setGeometry(85, 477, 617, 10);
    ProgressBar2->setTextVisible(false);
    ProgressBar2->setRange(0, 100);
    ProgressBar2->setValue(0);
    ProgressBar2->setToolTip(s("Полоса поиска"));
    ProgressBar2->setCursor(screenCursor(ScreenCursor::Hand));
    // The seek bar stays disabled along with the labels and buttons below. Code that opens a video
    // has to enable them all.
    ProgressBar2->setEnabled(false);

    NAMED(Label22, label(page, s("Начало"), QPoint(21, 473)));
    NAMED(Label23, label(page, s("Конец"), QPoint(708, 473)));
    NAMED(Label24, label(page, s("DivX ®"), QPoint(21, 8)));
    NAMED(Label25, label(page, s("25 fps"), QPoint(708, 8)));
    for (QLabel *l : {Label22, Label23, Label24, Label25}) {
        // A label made at a point is only as wide as its first text. A common width of 60 leaves
        // room for other texts, and the right-hand ones still end inside the page, at 708 + 60 =
        // 768 of 788.
        l->resize(60, l->height());
        l->setEnabled(false);
    }

    NAMED(ComboBox7, dropDownList(page, {85, 492, 455, 21}));
    QFont bold = ComboBox7->font();
    bold.setBold(true);
    ComboBox7->setFont(bold);

    NAMED(BitBtn13, bitBtn(page, Glyph::Play, {546, 490, 50, 25}, s("Воспроизведение")));
    NAMED(BitBtn14, bitBtn(page, Glyph::Pause, {598, 490, 50, 25}, s("Пауза")));
    NAMED(BitBtn15, bitBtn(page, Glyph::Stop, {650, 490, 50, 25}, s("Стоп")));
    NAMED(BitBtn16, button(page, s("Win"), {716, 490, 50, 25},
                           s("Использовать для просмотра стандартный видеоплеер")));
    for (QPushButton *b : {BitBtn13, BitBtn14, BitBtn15, BitBtn16})
        b->setEnabled(false);
}

void TForm1::buildAboutPage()
{
    QWidget *page = TabSheet5;

    NAMED(GroupBox8, groupBox(page, s(" Содержание: "), {0, 2, 366, 46}));
    NAMED(ComboBox4, dropDownList(GroupBox8, {8, 17, 349, 21}));

    // The side text looks printed on the page: no border, the page shows through.
    NAMED(RichEdit2, richPane(page, {0, 52, 366, 254}));
    RichEdit2->setFrameStyle(QFrame::NoFrame);
    // The viewport is the part of a text pane that paints the background, filling itself with the
    // Base colour. Switching off its fill and making Base transparent lets the page show through;
    // the palette change applies to this pane alone.
    RichEdit2->viewport()->setAutoFillBackground(false);
    {
        QPalette pal = RichEdit2->palette();
        pal.setColor(QPalette::Base, Qt::transparent);
        RichEdit2->setPalette(pal);
    }

    NAMED(Panel3, panel(page, {375, 2, 408, 305}, true));
    auto *caption = label(Panel3, s("800x600"), {2, 2, 404, 301}, Qt::AlignCenter);
    caption->setObjectName(QStringLiteral("Panel3Caption"));
    setTextColour(caption, QColor(192, 192, 192));
    // Keeps the text under Image17, so it is seen only where no picture covers it.
    caption->lower();
    NAMED(Image17, picture(Panel3, {3, 2, 402, 300}, true));

    NAMED(RichEdit3, richPane(page, {0, 314, 783, 194}));
    RichEdit3->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit3->setContextMenuPolicy(Qt::CustomContextMenu);
}

void TForm1::buildSettingsPage()
{
    // The group boxes stand in two columns of the panel: the left one spans x from 8 to 386, the
    // right one from 392 to 778. On the left each box starts four pixels below the previous one,
    // as in 6 + 78 = 84 and then 88, so a taller box means shifting those under it.
    NAMED(Panel8, panel(TabSheet6, {1, 1, 784, 499}, true));
    QWidget *p = Panel8;
    const QString optionHint = s("Выключение этой опции ускорит загрузку программы");

    NAMED(GroupBox9, groupBox(p, s(" Настройка параметров программы: "), {8, 6, 378, 78}));
    NAMED(CheckBox4,
          checkBox(GroupBox9, s("При запуске разворачивать на полный экран"), {10, 16, 360, 17}));
    NAMED(CheckBox2, checkBox(GroupBox9, s("Включить предпросмотр фотографий"), {10, 36, 360, 17}));
    CheckBox2->setToolTip(optionHint);
    NAMED(CheckBox7,
          checkBox(GroupBox9, s("Всплывающие подсказки в предпросмотре"), {10, 56, 360, 17}));
    CheckBox7->setToolTip(optionHint);

    NAMED(GroupBox10,
          groupBox(p, s(" Визуальные эффекты для привлечения внимания: "), {8, 88, 378, 82}));
    NAMED(CheckBox1, checkBox(GroupBox10, s("Мигание кнопки   [ Новое фото этого места ]"),
                              {10, 16, 360, 17}));
    NAMED(CheckBox5,
          checkBox(GroupBox10, s("Мигание кнопки   [ План - схема ]"), {10, 36, 360, 17}));
    NAMED(CheckBox8,
          checkBox(GroupBox10, s("Мигание описания и даты фотографии:"), {10, 58, 232, 17}));
    NAMED(ComboBox8,
          dropDownList(GroupBox10, {244, 56, 124, 21}, {s("Первые 5 раз"), s("Всегда")}));

    NAMED(GroupBox13, groupBox(p, s(" Звук: "), {8, 174, 378, 62}));
    NAMED(CheckBox6, checkBox(GroupBox13, s("Звуковая поддержка событий"), {10, 16, 360, 17}));
    NAMED(CheckBox3,
          checkBox(GroupBox13, s("Непрерывное воспроизведение музыки:"), {10, 38, 232, 17}));
    NAMED(ComboBox5,
          dropDownList(GroupBox13, {244, 36, 124, 21}, {s("Случайно"), s("По порядку")}));

    // Each statistics value: a bold right-aligned field and its caption to the right.
    auto row = [](QGroupBox *box, int index, QLineEdit **field, QLabel **caption,
                  const char *fieldName, const char *captionName, const char *text) {
        // Rows are 21 pixels apart. Index 6 gives y = 16 + 6 * 21 = 142, and its field ends at
        // 161, inside the 170-pixel box; an eighth row would not fit there. The addresses of the
        // form's members are passed in, so the helper fills those pointers directly and sets the
        // object names itself.
        const int y = 16 + index * 21;
        *field = valueField(box, {10, y, 90, 19});
        (*field)->setObjectName(QString::fromLatin1(fieldName));
        *caption = label(box, QString::fromUtf8(text), QPoint(106, y + 3));
        (*caption)->setObjectName(QString::fromLatin1(captionName));
    };

    NAMED(GroupBox12, groupBox(p, s(" Статистика информационной базы: "), {392, 6, 386, 170}));
    row(GroupBox12, 0, &Memo10, &Label14, "Memo10", "Label14", "- дата обновления");
    row(GroupBox12, 1, &Memo6, &Label15, "Memo6", "Label15",
        "- всего фотографий в Фотоальбоме, из них:");
    row(GroupBox12, 2, &Memo7, &Label16, "Memo7", "Label16", "- старых фотографий");
    row(GroupBox12, 3, &Memo8, &Label17, "Memo8", "Label17", "- новых");
    row(GroupBox12, 4, &Memo9, &Label18, "Memo9", "Label18", "- план-схем");
    row(GroupBox12, 5, &Memo12, &Label19, "Memo12", "Label19",
        "- текстовых документов в Библиотеке");
    row(GroupBox12, 6, &Memo11, &Label20, "Memo11", "Label20", "- видеофрагментов в Кинозале");

    auto *chart = new QChart;
    chart->setObjectName(QStringLiteral("Chart1Chart"));
    chart->setTitle(s("Графическое представление содержимого Фотоальбома"));
    chart->setTitleFont(pixelFont(QStringLiteral("Arial"), 12, true));
    chart->setTitleBrush(QBrush(Qt::black));
    chart->legend()->setVisible(false);
    chart->setMargins(QMargins(2, 2, 2, 2));
    // Removes the layout's outer spacing, which is separate from the chart margins set above;
    // together they leave more of the small view to the pie.
    chart->layout()->setContentsMargins(0, 0, 0, 0);
    chart->setBackgroundRoundness(0);
    QLinearGradient gradient(0, 0, 0, 1);
    // In this mode the coordinates run from 0 to 1 across the painted shape, so the gradient goes
    // from grey at the top to white at the bottom whatever the chart's size.
    gradient.setCoordinateMode(QGradient::ObjectBoundingMode);
    gradient.setColorAt(0, QColor(192, 192, 192));
    gradient.setColorAt(1, QColor(255, 255, 255));
    chart->setBackgroundBrush(gradient);
    chart->setBackgroundPen(Qt::NoPen);
    NAMED(Series1, new QPieSeries(chart));
    // The chart takes ownership of the series. No slices are added here, so the pie is empty until
    // the statistics are filled in.
    chart->addSeries(Series1);
    NAMED(Chart1, new QChartView(chart, p));
    // The view owns the chart; making it the chart's QObject parent as well puts the series
    // (held by the chart) among the form's descendants, so findChild reaches Series1.
    chart->setParent(Chart1);
    Chart1->setGeometry(392, 180, 389, 169);
    Chart1->setRenderHint(QPainter::Antialiasing);
    Chart1->setFrameStyle(QFrame::NoFrame);
    Chart1->setRubberBand(QChartView::NoRubberBand);

    NAMED(GroupBox14, groupBox(p, s(" Статистика программы-обработчика: "), {8, 240, 378, 104}));
    row(GroupBox14, 0, &Memo13, &Label21, "Memo13", "Label21", "- дата обновления");
    row(GroupBox14, 1, &Memo2, &Label26, "Memo2", "Label26", "- количество запусков");
    row(GroupBox14, 2, &Memo1, &Label27, "Memo1", "Label27", "- отработано времени");
    row(GroupBox14, 3, &Memo3, &Label28, "Memo3", "Label28", "- операций экспорта");
    // Starting texts, shown until other code writes the stored counters into the fields. The
    // fields hold plain text, so the time has to arrive already formatted.
    Memo13->setText(s(uitexts::ReleaseDate));
    Memo2->setText(s("0"));
    Memo1->setText(s("0:00:00"));
    Memo3->setText(s("0"));

    NAMED(Label30, label(p, s(uitexts::WebSite), QPoint(16, 354)));
    makeLink(Label30, 13);
    Label30->setToolTip(s("Сходить на сайт программы"));
    NAMED(Label10, label(p, s("Свои пожелания направляйте по адресу:"), QPoint(16, 380)));
    NAMED(Label11, label(p, s(uitexts::AuthorEmail), QPoint(16, 398)));
    makeLink(Label11, 13);
    Label11->setToolTip(s("Написать письмо автору"));

    NAMED(Panel4, panel(p, {392, 356, 386, 116}, true));
    Panel4->setCursor(screenCursor(ScreenCursor::Hand));
    Panel4->setToolTip(s("Написать письмо автору"));
    NAMED(Label7, label(Panel4, s(uitexts::CreditsHeadingEn), QPoint(12, 8)));
    Label7->setFont(pixelFont(QStringLiteral("Arial"), 14, true));
    NAMED(Label8, label(Panel4, s(uitexts::MakerName), QPoint(12, 32)));
    Label8->setFont(pixelFont(QStringLiteral("Arial"), 32, true, true));
    setTextColour(Label8, QColor(0, 0, 255));
    NAMED(Label9, label(Panel4, s(uitexts::CreditsRightsEn), QPoint(60, 88)));
    // Fitting comes after the fonts are set, since the large name needs a wider and taller box
    // than the one it was created with.
    for (QLabel *l : {Label7, Label8, Label9}) {
        l->setCursor(screenCursor(ScreenCursor::Hand));
        l->setToolTip(s("Написать письмо автору"));
        l->adjustSize();
    }

    NAMED(StatusBar4,
          statusBar(p, {90, 240, 150, 50, 50, 150, 30, 50},
                    {s("Настройки:"), {}, s("Размеры экрана:"), {}, {}, s("Разрешение, dpi:")}));
    // The bar is a child of Panel8, which is 499 pixels high, so it begins at 499 - 19 = 480.
    // Panel4 ends at 356 + 116 = 472 and stays clear of it.
    dockBottom(StatusBar4, kStatusBarHeight);
}

void TForm1::buildMenus()
{
    auto makeDefault = [](QMenu *menu, QAction *action) {
        // The bold font is set on the action itself, so the default entry stands out even if the
        // style does not mark it. Each menu calls this once, for one of its own actions.
        QFont f = action->font();
        f.setBold(true);
        action->setFont(f);
        menu->setDefaultAction(action);
    };
    // Shortcuts of the text menu act while the focus is inside a pane that carries the menu.
    auto shortcut = [](QAction *action, Qt::Key key) {
        action->setShortcut(QKeySequence(key));
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    };

    NAMED(PopupMenu1, new QMenu(this));
    NAMED(StatisticTheme, PopupMenu1->addAction(s("Статистика темы")));
    NAMED(StatisticAll, PopupMenu1->addAction(s("Статистика общая")));
    NAMED(StatisticWide, PopupMenu1->addAction(s("Статистика расширенная")));
    NAMED(N1, PopupMenu1->addSeparator());
    NAMED(Indeks, PopupMenu1->addAction(s("Индексировать")));
    // This entry and the two disabled ones in the text menu stay grey until code that can carry
    // them out enables them.
    Indeks->setEnabled(false);
    makeDefault(PopupMenu1, StatisticTheme);

    NAMED(PopupMenu2, new QMenu(this));
    NAMED(SaveTextAs, PopupMenu2->addAction(s("Сохранить весь текст в файл...")));
    NAMED(N2, PopupMenu2->addSeparator());
    NAMED(Copy, PopupMenu2->addAction(s("Копировать выделенное")));
    NAMED(CopyAll, PopupMenu2->addAction(s("Копировать весь текст")));
    NAMED(N3, PopupMenu2->addSeparator());
    NAMED(FindAt, PopupMenu2->addAction(s("Найти...")));
    shortcut(FindAt, Qt::Key_F3);
    NAMED(FindNext, PopupMenu2->addAction(s("Найти далее")));
    shortcut(FindNext, Qt::Key_F4);
    NAMED(N4, PopupMenu2->addSeparator());
    NAMED(PrintText, PopupMenu2->addAction(s("Печать...")));
    NAMED(N5, PopupMenu2->addSeparator());
    NAMED(Attributes, PopupMenu2->addAction(s("Атрибуты...")));
    shortcut(Attributes, Qt::Key_F9);
    Attributes->setEnabled(false);
    NAMED(Editor, PopupMenu2->addAction(s("Редактировать в WordPad")));
    Editor->setEnabled(false);
    NAMED(N9, PopupMenu2->addSeparator());
    NAMED(SearchEverywhere, PopupMenu2->addAction(s("Искать во всей энциклопедии...")));
    SearchEverywhere->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    // Wherever the focus is in the main window.
    SearchEverywhere->setShortcutContext(Qt::WindowShortcut);
    // A popup menu that is only opened on demand does not link its actions to the window. Adding
    // the action to the form as well is what lets Ctrl+F work while the menu is closed.
    addAction(SearchEverywhere);
    makeDefault(PopupMenu2, SaveTextAs);

    NAMED(PopupMenu3, new QMenu(this));
    NAMED(SaveFotoAs, PopupMenu3->addAction(s("Сохранить фото...")));
    NAMED(CopyToClipboard, PopupMenu3->addAction(s("Копировать в Буфер Обмена")));
    NAMED(EditPhotoshop, PopupMenu3->addAction(s("Редактировать в Photoshop")));
    NAMED(N6, PopupMenu3->addSeparator());
    NAMED(PrintFoto, PopupMenu3->addAction(s("Печать фотографии...")));
    NAMED(N8, PopupMenu3->addSeparator());
    NAMED(CompareThenNow, PopupMenu3->addAction(s("Сравнить: тогда и сейчас")));
    makeDefault(PopupMenu3, SaveFotoAs);

    NAMED(PopupMenu4, new QMenu(this));
    NAMED(LibStat, PopupMenu4->addAction(s("Статистика")));
    // A real menu entry, unlike the other N members, which are separators. Code that treats them
    // as a group has to leave this one out.
    NAMED(N7, PopupMenu4->addAction(s("Статистика расширенная")));
    makeDefault(PopupMenu4, LibStat);
}

void TForm1::buildTimers()
{
    // Intervals are in milliseconds. Each timer is a child of the form and is created stopped, so
    // it fires only after start(). Timer2 is the only single-shot one: it fires once, 100 ms after
    // its start, while the rest repeat until stopped.
    auto timer = [this](int interval, bool singleShot) {
        auto *t = new QTimer(this);
        t->setInterval(interval);
        t->setSingleShot(singleShot);
        return t;
    };
    NAMED(Timer1, timer(500, false));
    NAMED(Timer2, timer(100, true));
    NAMED(Timer4, timer(600, false));
    NAMED(Timer5, timer(1000, false));
    NAMED(Timer6, timer(2000, false));
    NAMED(Timer7, timer(1000, false));
}

void TForm1::buildLineStores()
{
    // Index-file buffer; its size is also the design thumbnail cell.
    NAMED(Memo4, new QPlainTextEdit(s("Строго 99x66"), GroupBox4));
    // The position matches too: this is exactly the rectangle of the first thumbnail slot, where
    // column and row are both 0.
    Memo4->setGeometry(10, 24, 99, 66);
    Memo4->setVisible(false);

    NAMED(Memo5, new QPlainTextEdit(TabSheet1));
    Memo5->setGeometry(0, 0, 100, 40);
    Memo5->setVisible(false);

    // The settings store: an empty list whose shown text tells what it is for.
    NAMED(ComboBox9, new QComboBox(TabSheet6));
    // Has to come before setEditText, which writes into the edit field, and that field exists only
    // in an editable box.
    ComboBox9->setEditable(true);
    // Without this, pressing Enter in the field could add its text as an item. setEditText changes
    // only the shown text, so the list itself starts with no entries.
    ComboBox9->setInsertPolicy(QComboBox::NoInsert);
    ComboBox9->setEditText(s("Загрузка файла текущих настроек"));
    ComboBox9->setGeometry(0, 0, 200, 21);
    ComboBox9->setVisible(false);
}

} // namespace kraeved
