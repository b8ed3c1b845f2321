#pragma once

#include <QObject>

class QComboBox;

namespace kraeved {

class DiscPaths;
class SoundService;
class TForm1;
struct IconList;

// The library and About pages: the book and article lists with their icons, the reading pane,
// the library statistics, and the About entries.
class Library : public QObject {
    Q_OBJECT
public:
    Library(TForm1 &form, const DiscPaths &disc, SoundService &sound);

    // Reads the book list (with its icon line) and selects the first book. No article is read.
    void LoadBookList();
    // Reads the article list of the selected book, selects its first article and loads it.
    void SelectBook(bool focus);
    // Loads the selected article into the reading pane: 1, or -1 when its file is missing (the
    // pane then shows the path).
    int LoadArticle(bool focus);
    // Fills the article list with the titles of `book`, without icons, selection or caption:
    // the counting walk of the statistics.
    void ReadArticleList(int book);
    // The library statistics in the reading pane; the lists are left as they were.
    void ShowLibraryStatistics();

    void LoadAboutList();
    void ShowAboutEntry(bool focus);

private:
    // Reads TEXT\BB\TITLE.INI of the selected book into the article list with its icons and
    // caption, selecting nothing.
    void fillArticleList();
    static void fill(QComboBox &list, const IconList &items);

    TForm1 &m_form;
    const DiscPaths &m_disc;
    SoundService &m_sound;
};

} // namespace kraeved
