#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kraeved {

class PanelStatusBar;

// What a screen reader is told of the program's own drawn controls, which Qt alone reports as
// empty fillers: a status bar's panels become named texts, a picture an image with a name and,
// where it is clicked, a press action (and a menu action where it has a menu), and a label
// marked as a link a link with a press action. Installed once, before the first window is shown.
void installAccessibleInterfaces();

// Marks `widget` (a label or a frame that opens something when clicked) as a link: a screen
// reader hears it as a link, named by its accessible name, else its text, else its hint, and can
// press it, which clicks it as the mouse does (a press and a release in its middle).
void markAsLink(QWidget *widget);
bool isMarkedAsLink(const QWidget *widget);

// Makes Qt ask the factory again for `widget`'s accessible interface: for a control whose kind
// was settled after Qt first made one (a label marked as a link, a button put into a group).
void renewAccessibleInterface(QWidget *widget);

// A status bar's panels as a reader hears them: one text per caption (a right-aligned panel, as
// "Ширина:") and the values that follow it ("Ширина: 600"); values before any caption stand
// alone. Empty captions and values are left out.
QList<QString> spokenPanels(const PanelStatusBar &bar);

} // namespace kraeved
