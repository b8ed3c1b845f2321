// The contents page of the main window: its controls, made, named and placed.

#include "platform/widgets/cursors.h"
#include "ui/formkit.h"
#include "ui/formwidgets.h"
#include "ui/uitexts.h"

namespace kraeved {

using namespace formkit;

namespace {

// Decodes a UTF-8 literal into a QString, so the encoding of the Cyrillic captions below is
// settled in one place.
QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

// The order is part of the contract: index i stands for column i % 7 and row i / 7, just as
// build() places the slots, and describeMainWindow() makes its Tab order from this list. Before
// build() has run every entry is null.
QList<PictureBox *> ContentsPage::thumbnailSlots() const
{
    return {thumbnail1,  thumbnail2,  thumbnail3,  thumbnail4, thumbnail5,
            thumbnail6,  thumbnail7,  thumbnail8,  thumbnail9, thumbnail10,
            thumbnail11, thumbnail12, thumbnail13, thumbnail14};
}

// Each rectangle is relative to the control's parent, so a frame has to exist before what stands
// in it: themeList at (8, 17) inside themeFrame at (0, 2) comes to (8, 19) on the page.
void ContentsPage::build(QWidget *page)
{
    themeFrame = named(groupBox(page, s(" Выберите тему: "), {0, 2, 249, 46}), "GroupBox5");
    themeList = named(dropDownList(themeFrame, {8, 17, 233, 21}), "ComboBox1");
    // Taken as a copy and used again for sectionList, so both lists share one family and size, in
    // bold.
    QFont bold = themeList->font();
    bold.setBold(true);
    themeList->setFont(bold);

    themeArrowLabel = named(label(page, s(">>"), QPoint(254, 20)), "Label12");
    themeArrowLabel->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 13, true));
    // The font changes after the label is made, so its size has to be worked out again or the text
    // could be clipped.
    themeArrowLabel->adjustSize();

    sectionPictureFrame = named(panel(page, {2, 52, 273, 254}, true), "Panel2");
    sectionPicture = named(picture(sectionPictureFrame, {2, 2, 269, 250}, true), "Image2");

    sectionFrame = named(groupBox(page,
                                  s(" Выберите раздел: ( двойной щелчок - переход к первой "
                                    "фотографии выбранного раздела ) "),
                                  {280, 2, 503, 304}),
                         "GroupBox3");
    sectionList = named(new QListWidget(sectionFrame), "ListBox1");
    sectionList->setGeometry(8, 16, 487, 280);
    sectionList->setFont(bold);
    // With this policy the list only emits customContextMenuRequested on a right click; showing
    // the menu is left to whoever connects to it.
    sectionList->setContextMenuPolicy(Qt::CustomContextMenu);
    showListFocus(sectionList);

    stripFrame = named(groupBox(page,
                                s(" Фотографии в разделе отсортированы по годам. Для начала "
                                  "просмотра выберите любую из них: "),
                                {0, 320, 783, 173}),
                       "GroupBox4");
    // Design cells: 99x66, columns 104 pixels apart from 10, rows at 24 and 96.
    struct Slot {
        // The address of the page's own field, through which the loop below stores the new
        // picture.
        PictureBox **member;
        const char *objectName;
    };
    // Object names run two ahead of the fields, because Image2 is already the section picture:
    // thumbnail1 is Image3 and thumbnail14 is Image16.
    const Slot slots[] = {
        {&thumbnail1, "Image3"},   {&thumbnail2, "Image4"},   {&thumbnail3, "Image5"},
        {&thumbnail4, "Image6"},   {&thumbnail5, "Image7"},   {&thumbnail6, "Image8"},
        {&thumbnail7, "Image9"},   {&thumbnail8, "Image10"},  {&thumbnail9, "Image11"},
        {&thumbnail10, "Image12"}, {&thumbnail11, "Image13"}, {&thumbnail12, "Image14"},
        {&thumbnail13, "Image15"}, {&thumbnail14, "Image16"}};
    // The bound must match the table above. For i = 9 the column is 2 and the row 1, which puts
    // the slot at (218, 96); the last column ends at 733, short of the buttons at 752.
    for (int i = 0; i < 14; ++i) {
        const int column = i % 7;
        const int row = i / 7;
        PictureBox *slot =
            named(picture(stripFrame, {10 + column * 104, row == 0 ? 24 : 96, 99, 66}, false),
                  slots[i].objectName);
        slot->setCursor(screenCursor(ScreenCursor::Hand));
        slot->setKeyboardReachable(true);
        // Hidden explicitly, so showing the page does not bring up an empty slot; each one has to
        // be shown by itself.
        slot->setVisible(false);
        *slots[i].member = slot;
    }

    stripUpButton = named(bitBtn(stripFrame, Glyph::Up, {752, 19, 25, 52}, s("Вверх")), "BitBtn5");
    previewButton = named(new QToolButton(stripFrame), "SpeedButton4");
    previewButton->setCheckable(true);
    previewButton->setIcon(glyphIcon(Glyph::Preview));
    previewButton->setGeometry(752, 75, 25, 24);
    previewButton->setToolTip(s("Вкл. предпросмотр"));
    stripDownButton =
        named(bitBtn(stripFrame, Glyph::Down, {752, 101, 25, 52}, s("Вниз")), "BitBtn6");

    // This label and the contact lines below stand where the thumbnails are. Being made later,
    // they are stacked above them if both are visible.
    previewOffLabel =
        named(label(stripFrame, s("Предпросмотр выключен."), QPoint(189, 41)), "Label1");
    previewOffLabel->setFont(pixelFont(QStringLiteral("Arial"), 28, true, true, true));
    previewOffLabel->adjustSize();
    contactLabel =
        named(label(stripFrame, s("Вы можете связаться с автором по адресу:"), QPoint(89, 105)),
              "Label2");
    contactLabel->setFont(pixelFont(QStringLiteral("Arial"), 16));
    contactLabel->adjustSize();
    authorMailLink = named(label(stripFrame, s(uitexts::AuthorEmail), QPoint(489, 105)), "Label5");
    makeLink(authorMailLink, 16);
    authorMailLink->setToolTip(s("Написать письмо автору"));

    // Lays out descriptions for the thumbnails' hints at the width of a 476-pixel pane.
    hintLayoutPane = named(richPane(page, {0, 0, 476, 100}), "RichEdit7");
    hintLayoutPane->setLineWrapMode(QTextEdit::FixedPixelWidth);
    // The frame takes its width from both sides: with a frame 2 pixels thick, lines wrap at 472.
    hintLayoutPane->setLineWrapColumnOrWidth(476 - 2 * hintLayoutPane->frameWidth());
    hintLayoutPane->setVisible(false);

    // The qualifier is needed because the member statusBar hides the function of that name here.
    // There are ten widths but nine texts: the empty ones keep cells for values, and the tenth
    // cell is given no text.
    statusBar = named(formkit::statusBar(page, {170, 40, 50, 40, 60, 40, 50, 140, 80, 60},
                                         {s("Фотографий в разделе, старых:"),
                                          {},
                                          s("новых:"),
                                          {},
                                          s("план-схем:"),
                                          {},
                                          s("Файл:"),
                                          {},
                                          s("Обновление:")}),
                      "StatusBar2");
    dockBottom(statusBar, StatusBarHeight);
}

} // namespace kraeved
