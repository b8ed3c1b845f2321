#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;

class QWidget;

namespace kraeved {

class DiscPaths;
class SoundService;
struct LibraryControls;
struct AboutControls;
struct IconList;

// The library and About pages: the book and article lists with their icons, the reading pane,
// the library statistics, and the About entries.
class Library : public QObject {
    Q_OBJECT
public:
    Library(QWidget &window, const LibraryControls &libraryPage, const AboutControls &aboutPage,
            const DiscPaths &disc, SoundService &sound);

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
    // The book list as shown, and the article titles of a book as ReadArticleList lists them,
    // read without touching the lists (the extended statistics).
    QStringList bookTitles() const;
    QStringList articleTitles(int book) const;
    // The library statistics in the reading pane; the lists are left as they were.
    void ShowLibraryStatistics();

    void LoadAboutList();
    void ShowAboutEntry(bool focus);

private:
    // Reads TEXT\BB\TITLE.INI of the selected book into the article list with its icons and
    // caption, selecting nothing.
    void fillArticleList();
    static void fill(QComboBox &list, const IconList &items);

    QWidget &m_window;
    const LibraryControls &m_libraryPage;
    const AboutControls &m_aboutPage;
    const DiscPaths &m_disc;
    SoundService &m_sound;
};

} // namespace kraeved
