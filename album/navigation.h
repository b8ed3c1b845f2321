#pragma once

#include <QObject>

#include <Qt>

class QPoint;

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
struct SharedControls;
struct ContentsControls;
struct AlbumControls;

// The album's navigation handlers: theme and section choice, stepping through a section,
// variants, neighbouring sections, the viewer and the slide show.
class Navigation : public QObject {
    Q_OBJECT
public:
    Navigation(QWidget &window, const SharedControls &shared, const ContentsControls &contentsPage,
               const AlbumControls &albumPage, AlbumPlace &place, AlbumCursor &cursor);

    // Contents page.
    void ComboBox1Change();
    void ListBox1Click();
    void ListBox1DblClick();

    // Stepping through the section: first, previous, next, last.
    void BitBtn3Click();
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn4Click();

    // Variants of the photograph on display: old, new, plan-scheme.
    void SpeedButton1Click();
    void SpeedButton2Click();
    void SpeedButton3Click();

    // Previous and next section.
    void Button1Click();
    void Button2Click();

    // A mouse button pressed on the photograph: the left one opens the full-size viewer.
    void Image1MouseDown(Qt::MouseButton button);

    // The slide show: switched on and off, and its one-second tick. When the countdown runs
    // out the show moves on as Page Down would: to the next photograph through the cursor.
    void CheckBox9Click();
    void Timer5Timer();

    // Seconds left until the slide show moves on; meaningful while the show runs.
    int slideCountdown() const { return m_slideCountdown; }

    // Gives the keyboard focus to the photograph's frame, which leaves the paging keys to the
    // window: used when the album page comes to the front by a double click and when the
    // viewer closes.
    void focusPhotograph();

Q_SIGNALS:
    // The left mouse button on the photograph asks for the full-size viewer.
    void viewerRequested();

private:
    void moveSection(int delta);
    int slideInterval() const;
    // A Page Down would go to a focused description or date pane instead of the album.
    bool slideKeyTakenByPane() const;
    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsControls &m_contentsPage;
    const AlbumControls &m_albumPage;
    AlbumPlace &m_place;
    AlbumCursor &m_cursor;
    int m_slideCountdown = 0;
};

} // namespace kraeved
