#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QFrame>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QPalette>
#include <QPushButton>
#include <QRadioButton>
#include <QRect>
#include <QString>
#include <QStringList>
#include <QToolButton>

#include "platform/rtf/richpane.h"
#include "platform/widgets/panelstatusbar.h"
#include "platform/widgets/picturebox.h"

class QAbstractItemView;

// Small builders shared by the forms: controls at absolute places, fonts in pixels, glyphs.
namespace kraeved::formkit {

// Gives a freshly made control the object name that tests and screen readers find it by, and
// returns it: `nextPhotoButton = named(bitBtn(...), "BitBtn2")`. Each object name is written
// once, where its control is made.
template <typename T> T *named(T *object, const char *objectName)
{
    object->setObjectName(QString::fromLatin1(objectName));
    return object;
}

// Fonts are given in pixels so that the forms look the same at any screen density.
QFont pixelFont(const QString &family, int pixels, bool bold = false, bool italic = false,
                bool underline = false);
// The forms' default font: 11-pixel "MS Sans Serif" (a sans-serif substitute where missing).
QFont formFont();
// The font of the windows that keep Qt's own layout (message boxes, the comparison, the search
// window): the forms' family, at the desktop's size.
QFont applicationFont(const QFont &desktopFont);

// Pictures drawn on the buttons.
enum class Glyph {
    First,
    Previous,
    Next,
    Last,
    Up,
    Down,
    Play,
    Pause,
    Stop,
    Search,
    Save,
    Preview,
};
QIcon glyphIcon(Glyph glyph);

QLabel *label(QWidget *parent, const QString &text, QPoint at);
QLabel *label(QWidget *parent, const QString &text, const QRect &rect, Qt::Alignment align);
QGroupBox *groupBox(QWidget *parent, const QString &caption, const QRect &rect);
// A panel: lowered draws a sunken bevel, otherwise the panel has no border.
QFrame *panel(QWidget *parent, const QRect &rect, bool lowered);
QPushButton *button(QWidget *parent, const QString &caption, const QRect &rect,
                    const QString &hint = {});
QPushButton *bitBtn(QWidget *parent, Glyph glyph, const QRect &rect, const QString &hint,
                    const QString &caption = {});
QCheckBox *checkBox(QWidget *parent, const QString &caption, const QRect &rect);
QRadioButton *radioButton(QWidget *parent, const QString &caption, const QRect &rect);
// A drop-down list that cannot be edited.
QComboBox *dropDownList(QWidget *parent, const QRect &rect, const QStringList &items = {});
// A one-line, read-only, right-aligned, bold field that shows one value.
QLineEdit *valueField(QWidget *parent, const QRect &rect, const QString &text = {});
// A read-only rich-text pane.
RichPane *richPane(QWidget *parent, const QRect &rect);
// Gives a pane the button-face background (the panes that look printed on the window).
void useButtonFace(QWidget *pane);
PictureBox *picture(QWidget *parent, const QRect &rect, bool stretch);

// A checkable tool button whose caption may change colour often (the album's variant buttons
// blink by setting the button-text colour of their palette). Styles cache a button's bevel by
// palette, so a new caption colour would draw the bevel afresh on every step; this button draws
// its bevel with one palette that leaves the button-text colour out, and only the caption with
// its own palette. It looks exactly like a plain QToolButton.
class ToggleButton : public QToolButton {
public:
    explicit ToggleButton(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
    // A button of a group takes the others out of the Tab chain when it gets the focus (the
    // radio-button habit, arrows between them); these look like push buttons, so each stays
    // a Tab stop.
    void focusInEvent(QFocusEvent *event) override;

private:
    QPalette m_bevel;
};

// Shows the keyboard focus of a list: a dotted frame in the selection's text colour around
// its current row while the list has the focus (the style's own focus frame is lost on the
// selection's colour).
void showListFocus(QAbstractItemView *list);

// A link label: blue, bold, underlined, with the hand cursor; a Tab stop whose focus shows.
void makeLink(QLabel *link, int pixels);
// Sets the colour of a control's text (its window text and text roles).
void setTextColour(QWidget *widget, const QColor &colour);
// A checkable, text-only ToggleButton at `rect`.
QToolButton *toggleButton(QWidget *parent, const QString &caption, const QRect &rect);

// The height of the pages' status bars.
inline constexpr int StatusBarHeight = 19;

// A status bar with fixed panel widths; captions.value(i), where present, is the fixed text
// of panel i, shown right-aligned.
PanelStatusBar *statusBar(QWidget *parent, const QList<int> &widths,
                          const QList<QString> &captions);
// Keeps a widget at the bottom of its parent at the parent's full width, whatever the
// parent's size (as a status bar docked to the bottom edge).
void dockBottom(QWidget *widget, int height);

} // namespace kraeved::formkit
