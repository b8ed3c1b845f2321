// The library page of the main window: its controls, made, named and placed.

#include "ui/formkit.h"
#include "ui/formwidgets.h"

namespace kraeved {

using namespace formkit;

namespace {

QString s(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

} // namespace

void LibraryPage::build(QWidget *page)
{
    const QSize iconSize(16, 16);

    bookFrame = named(groupBox(page, s(" Выберите книгу: "), {0, 2, 330, 46}), "GroupBox6");
    // Positions are relative to the parent: (8, 17) inside a frame at (0, 2) is (8, 19) on the
    // page.
    bookList = named(dropDownList(bookFrame, {8, 17, 315, 22}), "ComboBoxEx1");
    bookList->setIconSize(iconSize);
    bookList->setMaxVisibleItems(8);
    // Qt then emits customContextMenuRequested instead of letting the control open a menu itself.
    bookList->setContextMenuPolicy(Qt::CustomContextMenu);

    librarySearchButton =
        named(bitBtn(page, Glyph::Search, {335, 12, 36, 32}, s("Поиск - F3 / Найти далее - F4")),
              "BitBtn8");

    // The top row adds up to the pane's width: 330, gap 5, button 36, gap 5, frame 407, in total
    // 783.
    articleFrame =
        named(groupBox(page, s(" Содержание данной книги: "), {376, 2, 407, 46}), "GroupBox7");
    articleList = named(dropDownList(articleFrame, {8, 17, 392, 22}), "ComboBoxEx2");
    articleList->setIconSize(iconSize);
    articleList->setMaxVisibleItems(8);
    articleList->setContextMenuPolicy(Qt::CustomContextMenu);

    articlePane = named(richPane(page, {0, 52, 783, 456}), "RichEdit1");
    articlePane->setFont(pixelFont(QStringLiteral("Arial"), 16));
    // A bar that is always there keeps the text width constant, so lines don't rewrap when a
    // longer article needs scrolling.
    articlePane->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    articlePane->setContextMenuPolicy(Qt::CustomContextMenu);
}

} // namespace kraeved
