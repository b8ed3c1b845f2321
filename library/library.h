#pragma once

#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace kraeved {

class DiscPaths;
class SoundService;
struct LibraryPage;
struct AboutPage;

// The library and About pages' panes: the article in the reading pane, the library
// statistics, the About entry's texts and picture. What is selected is the library's place's
// (libraryplace.h), which asks for the showing.
class Library : public QObject {
    Q_OBJECT
public:
    Library(QWidget &window, const LibraryPage &libraryPage, const AboutPage &aboutPage,
            const DiscPaths &disc, SoundService &sound);

    // A book and an article of it, by list position.
    struct ArticleChoice {
        int book = 0;
        int article = 0;
    };
    // Loads the article `chosen` names into the reading pane: 1, or -1 when its file is missing
    // (the pane then shows the path). The choice is asked for after the pending events have
    // run: one of them may be a choice in the lists, and the article to show is then that one.
    int loadArticle(const std::function<ArticleChoice()> &chosen, bool focus);
    // The article titles of a book as its list file names them, read without touching the
    // lists (the statistics).
    QStringList articleTitles(int book) const;
    // The library statistics of `bookCount` books in the reading pane; the lists are left as
    // they were.
    void showLibraryStatistics(int bookCount);

    // Shows the About entry `chosen` names: its two texts and its picture. As with an article,
    // the choice is asked for after the pending events have run.
    void showAboutEntry(const std::function<int()> &chosen, bool focus);

private:
    QWidget &m_window;
    const LibraryPage &m_libraryPage;
    const AboutPage &m_aboutPage;
    const DiscPaths &m_disc;
    SoundService &m_sound;
};

} // namespace kraeved
