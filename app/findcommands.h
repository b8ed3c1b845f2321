#pragma once

#include <QObject>

class QWidget;

namespace kraeved {

class AlbumSearch;
class LibrarySearch;
struct SharedControls;
struct AlbumPage;
struct LibraryPage;

// The find items of the text panes' menu: "Найти..." opens the search of the page in front
// (album or library), "Найти далее" goes on with it. The main window's F3 and F4 do the same.
class FindCommands : public QObject {
    Q_OBJECT
public:
    FindCommands(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                 const LibraryPage &libraryPage, AlbumSearch &albumSearch,
                 LibrarySearch &librarySearch);

    void findText();
    void findNextText();

private:
    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const LibraryPage &m_libraryPage;
    AlbumSearch &m_albumSearch;
    LibrarySearch &m_librarySearch;
};

} // namespace kraeved
