#pragma once

#include "search/placeopener.h"

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
class LibraryPlace;
class RichPane;
struct AboutPage;
struct AlbumPage;
struct LibraryPage;
struct SharedControls;

// Opens the places of the whole-encyclopedia search in the main window: the album through its
// place (theme, section, then the photograph; the strip and the status bars follow as for any
// move), the library and About pages through their own loads. The first
// match is then selected in the pane that holds it and scrolled into view.
class SearchOpener : public search::SearchPlaceOpener {
public:
    SearchOpener(QWidget &window, SharedControls &shared, AlbumPage &albumPage,
                 LibraryPage &libraryPage, AboutPage &aboutPage, AlbumPlace &place,
                 const AlbumCursor &cursor, LibraryPlace &libraryPlace);

    void openPhoto(int theme, int section, int number, PhotoKind kind,
                   const search::QueryMatcher &match, bool inDating) override;
    void openSection(int theme, int section) override;
    void openArticle(int book, int article, const search::QueryMatcher &match) override;
    void openAbout(int entry, const search::QueryMatcher &match) override;

    // Selects the first match in a pane with `linesAbove` lines of context above it; false
    // when the pane holds none.
    static bool selectFirstMatch(RichPane &pane, const search::QueryMatcher &match, int linesAbove);

private:
    // Loads the theme and the section unless the album stands in them already.
    void standIn(int theme, int section, bool showFirstPhoto);
    void toFront();

    QWidget &m_window;
    SharedControls &m_shared;
    AlbumPage &m_albumPage;
    LibraryPage &m_libraryPage;
    AboutPage &m_aboutPage;
    AlbumPlace &m_place;
    const AlbumCursor &m_cursor;
    LibraryPlace &m_libraryPlace;
};

} // namespace kraeved
