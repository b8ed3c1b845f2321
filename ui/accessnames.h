#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QWidget;

// What a screen reader says of the forms' controls, and the order the Tab key walks them in.
// The forms call these once their controls are built, naming the controls by their members.
namespace kraeved::accessnames {

// A control and the short Russian name a screen reader says for it.
using NameList = QList<QPair<QWidget *, const char *>>;

// Gives every control of `form` that a user can focus or click, and every pane and list, an
// accessible name: the name `names` lists for it; else its own caption (a button's text, a
// group box's title, a label's text), which Qt says by itself and which follows the caption
// when it changes; else its hint (tooltip) as it is now. Controls with a name of their own are
// left alone.
void nameControls(QWidget *form, const NameList &names);

// Makes the Tab key go through `controls` in the order given (the order of the page's layout):
// each one after the one before it.
void orderFocus(const QList<QWidget *> &controls);

// The controls nameControls() covers: shown or not, every descendant of `form` that is one of
// its own controls (not an inner part of a Qt widget) and that takes the focus, is clicked
// (a button, or a control with its own mouse cursor, as links, thumbnails and the seek bar
// have) or shows text or a list. Used by the tests too.
QList<QWidget *> namedControls(QWidget *form);

} // namespace kraeved::accessnames

namespace kraeved {

class MainWindow;
class SearchDialog;
class ViewerWindow;

// The names and the focus order of each form's controls (ui/formaccess.cpp), called at the end
// of the form's constructor.
void describeMainWindow(MainWindow &window);
void describeViewer(ViewerWindow &viewer);
void describeSearchDialog(SearchDialog &dialog);

} // namespace kraeved
