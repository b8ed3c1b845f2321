#pragma once

#include <QObject>

#include <functional>

namespace kraeved {

class CatalogueView;
class ContentsReport;
class DiscPaths;
class TForm1;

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
    // Loads the article list of a book into the library's article list (ComboBoxEx2). Without
    // one, the titles are read from the book's list file and the library's lists stay as
    // they are.
    using ArticleListReader = std::function<void(int book)>;

    AlbumStatistics(TForm1 &form, const DiscPaths &disc, const CatalogueView &catalogue,
                    ArticleListReader readArticleList);

    // Counts every section of the theme selected in ComboBox1 (its section list read afresh).
    void StatisticThemeClick();
    // Counts every section of every theme.
    void StatisticAllClick();
    // Brings the library page to the front and writes the table of contents into RichEdit1.
    void StatisticWideClick();

private:
    void showTotals(int old, int news, int plans);
    // Appends the report's paragraphs from `from` on to the pane; returns the new count.
    int render(const ContentsReport &report, int from);

    TForm1 &m_form;
    const DiscPaths &m_disc;
    const CatalogueView &m_catalogue;
    ArticleListReader m_readArticleList;
};

} // namespace kraeved
