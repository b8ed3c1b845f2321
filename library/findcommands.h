#pragma once

#include <QObject>

namespace kraeved {

class AlbumSearch;
class LibrarySearch;
class TForm1;

// The find items of the text panes' menu: "Найти..." opens the search of the page in front
// (album or library), "Найти далее" goes on with it. The main window's F3 and F4 do the same.
class FindCommands : public QObject {
    Q_OBJECT
public:
    FindCommands(TForm1 &form, AlbumSearch &albumSearch, LibrarySearch &librarySearch);

    void FindAtClick();
    void FindNextClick();

private:
    TForm1 &m_form;
    AlbumSearch &m_albumSearch;
    LibrarySearch &m_librarySearch;
};

} // namespace kraeved
