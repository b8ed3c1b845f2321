#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace kraeved {

class CatalogueView;
class ContentsReport;
class DiscPaths;
class InfoBase;
struct SharedControls;
struct ContentsPage;
struct LibraryPage;

// The album statistics of the section list's menu: the counts of the current theme or of the
// whole album in the contents page's status bar, and the extended statistics, the disc's whole
// table of contents written into the library's reading pane (also from the library lists'
// menu).
//
// The counts are read from the disc directly (catalogue/albumcount.h, one directory read per
// section), not by loading every section into the album: the theme, the section and the
// photograph on display stay as they were, so the viewer, the exports and the editing
// commands keep working on the photograph the user sees.
class AlbumStatistics : public QObject {
    Q_OBJECT
public:
    // What the table of contents lists from the other pages, handed over by their owners: the
    // library's book titles, a book's article titles as the library lists them (read from the
    // disc; the library's own lists stay as they are), the cinema's film titles.
    struct ListSources {
        std::function<QStringList()> books;
        std::function<QStringList(int book)> articles;
        std::function<QStringList()> films;
    };

    AlbumStatistics(QWidget &window, const SharedControls &shared, const ContentsPage &contentsPage,
                    const LibraryPage &libraryPage, const DiscPaths &disc, const InfoBase &infoBase,
                    const CatalogueView &catalogue, ListSources lists);

    // Counts every section of the theme selected in themeList (its section list read afresh).
    void showThemeStatistics();
    // Counts every section of every theme.
    void showAllStatistics();
    // Brings the library page to the front and writes the table of contents into articlePane.
    void showWideStatistics();

private:
    void showTotals(int old, int news, int plans);
    // Appends the report's paragraphs from `from` on to the pane; returns the new count.
    int render(const ContentsReport &report, int from);

    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsPage &m_contentsPage;
    const LibraryPage &m_libraryPage;
    const DiscPaths &m_disc;
    const InfoBase &m_infoBase;
    const CatalogueView &m_catalogue;
    ListSources m_lists;
};

} // namespace kraeved
