#pragma once

#include <QObject>
#include <QStringList>

class QComboBox;
class QWidget;

namespace kraeved {

class DiscPaths;
class Library;
struct AboutPage;
struct IconList;
struct LibraryPage;

// Where the library and About pages stand: the book (bookList), the article (articleList)
// and the About entry (aboutEntryList), and those lists' contents. The only code that selects in
// them: the start, the lists' clicks, the restored settings, the searches and the tests all go
// through it; the library shows what it selects.
//
// A selection outside its list is refused (false) and nothing moves; reload… loads the current
// entry again, as a click on the selected entry does. `focus` gives the pane the keyboard
// focus once the text is loaded (the user's own choice).
class LibraryPlace : public QObject {
    Q_OBJECT
public:
    LibraryPlace(QWidget &window, const LibraryPage &libraryPage, const AboutPage &aboutPage,
                 const DiscPaths &disc, Library &library);

    int book() const;
    int article() const;
    int aboutEntry() const;
    int bookCount() const;
    int articleCount() const;
    int aboutEntryCount() const;
    // The book list as shown.
    QStringList bookTitles() const;

    // Reads the book list (with its icon line) and selects the first book. No article is read.
    void loadBookList();
    // Reads the About list and selects its first entry. Nothing is shown yet.
    void loadAboutList();

    // Whether choosing a book loads its first article, or leaves the loading to a choice of
    // article that follows (the restored settings: one article read, one error if it fails).
    enum class FirstArticle { Load, Leave };

    // Selects book `index`, reads its article list, selects its first article and loads it
    // (unless `first` is Leave).
    bool selectBook(int index, bool focus = false, FirstArticle first = FirstArticle::Load);
    // Selects article `index` of the current book and loads it: 1, or -1 when its file is
    // missing (the pane shows the path); 0 outside the list, where nothing moves.
    int selectArticle(int index, bool focus = false);
    // Selects About entry `index` and shows it.
    bool selectAboutEntry(int index, bool focus = false);

    // The current book's article list read again, its first article selected and loaded
    // (unless `first` is Leave); nothing without a book.
    void reloadBook(bool focus = false, FirstArticle first = FirstArticle::Load);
    // Loads the current article: 1, or -1 when its file is missing (the pane shows the path).
    int reloadArticle(bool focus = false);
    void reloadAboutEntry(bool focus = false);

Q_SIGNALS:
    // A book was selected (and its first article loaded, unless that was left).
    void bookChanged(int book);
    // An article was loaded (selected, or loaded again).
    void articleChanged(int book, int article);
    // An About entry was shown.
    void aboutEntryChanged(int entry);

private:
    // Reads TEXT\BB\TITLE.INI of the current book into the article list with its icons and
    // caption, selecting nothing.
    void fillArticleList();
    static void fill(QComboBox &list, const IconList &items);
    static void selectQuietly(QComboBox &list, int index);

    const LibraryPage &m_libraryPage;
    const AboutPage &m_aboutPage;
    const DiscPaths &m_disc;
    Library &m_library;
};

} // namespace kraeved
