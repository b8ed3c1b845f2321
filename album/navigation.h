#pragma once

#include <QObject>

#include <Qt>

class QPoint;

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
struct SharedControls;
struct ContentsPage;
struct AlbumPage;

// The album's navigation handlers: theme and section choice, stepping through a section,
// variants, neighbouring sections, the viewer and the slide show.
class Navigation : public QObject {
    Q_OBJECT
public:
    Navigation(QWidget &window, const SharedControls &shared, const ContentsPage &contentsPage,
               const AlbumPage &albumPage, AlbumPlace &place, AlbumCursor &cursor);

    // Contents page.
    void onThemeChosen();
    void onSectionChosen();
    void openSectionInAlbum();

    // Stepping through the section: first, previous, next, last.
    void goToFirstPhoto();
    void goToPreviousPhoto();
    void goToNextPhoto();
    void goToLastPhoto();

    // Variants of the photograph on display: old, new, plan-scheme.
    void showOldVariant();
    void showNewVariant();
    void showPlanVariant();

    // Previous and next section.
    void goToPreviousSection();
    void goToNextSection();

    // A mouse button pressed on the photograph: the left one opens the full-size viewer.
    void onPhotoPressed(Qt::MouseButton button);

    // The slide show: switched on and off, and its one-second tick. When the countdown runs
    // out the show moves on as Page Down would: to the next photograph through the cursor.
    void onSlideShowToggled();
    void slideShowTick();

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
    const ContentsPage &m_contentsPage;
    const AlbumPage &m_albumPage;
    AlbumPlace &m_place;
    AlbumCursor &m_cursor;
    int m_slideCountdown = 0;
};

} // namespace kraeved
