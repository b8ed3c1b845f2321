#pragma once

#include "library/placehistory.h"

#include <QObject>

#include <optional>

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
class Cinema;
class LibraryPlace;
class LibrarySearch;
class PageGuard;
class Viewer;
struct AlbumPage;
struct CinemaPage;
struct LibraryPage;
struct SharedControls;

// The reader's way back: records every place the reader arrives at in the main window and the
// viewer (the album's section or photograph, the library's article and the position read to,
// the About entry, the film) and goes Back and Forward through them, through the places' own
// owners and with the page that showed the place in front.
//
// Nothing is recorded before start() (the place the settings restored is the first entry),
// during the steps of a running slide show (the place where it stops is), during a search's
// quiet walk (the place where it ends is) nor while Back or Forward restores a place.
// Back and Forward: shared.backAction and forwardAction (their keys and menu items) and the
// mouse's side buttons anywhere over the main window and the viewer.
class ReaderHistory : public QObject {
    Q_OBJECT
public:
    ReaderHistory(QWidget &window, QWidget &viewerWindow, const SharedControls &shared,
                  const AlbumPage &albumPage, const LibraryPage &libraryPage,
                  const CinemaPage &cinemaPage, AlbumPlace &place, AlbumCursor &cursor,
                  LibraryPlace &libraryPlace, const LibrarySearch &librarySearch, Cinema &cinema,
                  PageGuard &pageGuard, Viewer &viewer);
    ~ReaderHistory() override;

    // The loading has ended: the place on display becomes the history's first entry, and
    // the reader's roads are recorded from now on.
    void start();

    // The place on display, or nothing where the page in front shows none (the settings page,
    // an album section whose photograph is not on display yet).
    std::optional<ReaderPlace> placeOnDisplay() const;

    // One step back or forward: false when there is none, or the page in front may not be left.
    bool goBack();
    bool goForward();

    // Opens `place` as a new road (a bookmark, a recent place). A place the disc does not have
    // (another edition) opens the nearest one it has: the parts missing are returned, as
    // "раздела 5 темы 2", empty when the place was there. A photograph's new variant or plan
    // whose file is not there opens the place's old photograph.
    QStringList openPlace(const ReaderPlace &place);

    const PlaceHistory &history() const { return m_history; }

Q_SIGNALS:
    // The reader arrived at the place on display (by a road, Back or Forward).
    void placeVisited(const kraeved::ReaderPlace &place);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool go(int step);
    // Brings `place` onto the screen through its owner, with its page in front.
    void show(const ReaderPlace &place);
    void onPlaceChanged();
    void onPhotoShown();
    void onArticleScrolled(int position);
    void updateActions();

    QWidget &m_window;
    QWidget &m_viewerWindow;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const LibraryPage &m_libraryPage;
    const CinemaPage &m_cinemaPage;
    AlbumPlace &m_place;
    AlbumCursor &m_cursor;
    LibraryPlace &m_libraryPlace;
    const LibrarySearch &m_librarySearch;
    Cinema &m_cinema;
    PageGuard &m_pageGuard;
    Viewer &m_viewer;
    PlaceHistory m_history;
    bool m_started = false;
    bool m_restoring = false;
};

} // namespace kraeved
