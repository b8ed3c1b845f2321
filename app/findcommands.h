#pragma once

#include <QObject>

class QWidget;

namespace kraeved {

class AlbumSearch;
class LibrarySearch;
struct SharedControls;
struct AlbumControls;
struct LibraryControls;

// The find items of the text panes' menu: "Найти..." opens the search of the page in front
// (album or library), "Найти далее" goes on with it. The main window's F3 and F4 do the same.
class FindCommands : public QObject {
    Q_OBJECT
public:
    FindCommands(QWidget &window, const SharedControls &shared, const AlbumControls &albumPage,
                 const LibraryControls &libraryPage, AlbumSearch &albumSearch,
                 LibrarySearch &librarySearch);

    void FindAtClick();
    void FindNextClick();

private:
    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumControls &m_albumPage;
    const LibraryControls &m_libraryPage;
    AlbumSearch &m_albumSearch;
    LibrarySearch &m_librarySearch;
};

} // namespace kraeved
