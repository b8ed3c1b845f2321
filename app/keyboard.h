#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

class QWidget;

namespace kraeved {

class FindCommands;
class RichPane;
struct SharedControls;
struct AlbumPage;
struct LibraryPage;
struct AboutPage;

// The main window's key preview and wheel: navigation keys and F3/F4 act by clicking the
// buttons of the pages; the wheel scrolls the main text pane of a page by one line.
//
// An application-wide event filter sees every key press aimed at a widget of the main window
// before that widget does, and lets it through; the wheel likewise.
class KeyboardDispatch : public QObject {
    Q_OBJECT
public:
    // `find`: the album's and the library's search, which F3 opens and F4 continues.
    KeyboardDispatch(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                     const LibraryPage &libraryPage, const AboutPage &aboutPage,
                     FindCommands &find);
    ~KeyboardDispatch() override;

    // The key table of the main window. `focus` is the control the key press is aimed at (the
    // one with the keyboard focus). The key is never consumed here.
    void onKeyPressed(int key, QWidget *focus);
    // The Menu key or Shift+F10: the context menu of `focus` (or of the nearest control around
    // it that has one), beside its current row or in its middle. Returns whether a menu was
    // asked for; the photograph opens its own.
    bool openContextMenu(QWidget *focus);
    // One wheel notch towards the end of the text, and towards its beginning.
    void onWheelDown();
    void onWheelUp();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool handleWheel(QWidget *receiver, int angleDelta);
    // The main text pane of the active page, or nothing.
    RichPane *wheelPane() const;
    void scrollByWheel(int lines);

    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const LibraryPage &m_libraryPage;
    const AboutPage &m_aboutPage;
    FindCommands &m_find;
    int m_wheelRemainder = 0;
    // The key press or wheel event acted on last, so that its propagation from a child that
    // ignored it to the child's parents is not taken for a new press.
    const QEvent *m_lastEvent = nullptr;
    QEvent::Type m_lastType = QEvent::None;
    QPointer<QWidget> m_lastReceiver;
};

} // namespace kraeved
