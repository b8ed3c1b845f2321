#pragma once

#include "settings/bookmarks.h"

#include <QIcon>
#include <QObject>

#include <memory>

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
class Cinema;
class DiscPaths;
class LibraryPlace;
class ReaderHistory;
struct AboutPage;
struct AlbumPage;
struct LibraryPage;
struct SharedControls;
namespace search {
class FormBookmarks;
}

// The reader's bookmarks and recent places: Ctrl+D ("Добавить закладку") keeps the place on
// display with its title, Ctrl+B ("Закладки...") opens the bookmarks window, and every place
// the reader arrives at joins the recent places. Kept in the system folder, one file per disc
// (BookmarkStore), written after every change of the bookmarks and at the end of the run; a
// file that cannot be written is reported and the bookmarks stay in memory, to be written with
// the next change.
class BookmarkCommands : public QObject {
    Q_OBJECT
public:
    BookmarkCommands(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                     const LibraryPage &libraryPage, const AboutPage &aboutPage,
                     const DiscPaths &disc, const QString &systemDir, const AlbumPlace &place,
                     const AlbumCursor &cursor, const LibraryPlace &libraryPlace,
                     const Cinema &cinema, ReaderHistory &history);
    ~BookmarkCommands() override;

    // The disc is loaded: its file is read.
    void load();
    // Keeps the place on display and opens the window on it, its note ready for typing.
    void addBookmark();
    void showBookmarks();
    // Opens a bookmark's place; a place the disc lacks opens the nearest and says what is missing.
    // `bookmark` may be an entry of the store's lists, which opening changes.
    void openBookmark(const Bookmark &bookmark);
    // Writes the file: true when written (or there is nothing to write to); a failure is
    // reported.
    bool save();
    // The close step: the recent places of this run written with the bookmarks. A failure is
    // reported only when bookmarks are still unwritten (an earlier failure): the recent places
    // alone are no loss worth a box at the end.
    void saveAtClose();

    BookmarkStore &store() { return m_store; }
    const QString &filePath() const { return m_path; }
    search::FormBookmarks &bookmarksWindow() const { return *m_bookmarksWindow; }

    // The bookmark of `place`, the place on display: its title, and a photograph's file.
    Bookmark describe(const ReaderPlace &place) const;

private:
    QIcon thumbnail(const QString &photoName) const;

    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const LibraryPage &m_libraryPage;
    const AboutPage &m_aboutPage;
    const DiscPaths &m_disc;
    QString m_systemDir;
    const AlbumPlace &m_place;
    const AlbumCursor &m_cursor;
    const LibraryPlace &m_libraryPlace;
    const Cinema &m_cinema;
    ReaderHistory &m_history;
    BookmarkStore m_store;
    QString m_path;
    bool m_unsaved = false; // a change of the bookmarks is not in the file yet
    std::unique_ptr<search::FormBookmarks> m_bookmarksWindow;
};

} // namespace kraeved
