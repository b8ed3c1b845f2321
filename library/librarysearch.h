#pragma once

#include "ui/findwalk.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kraeved {

class LibraryPlace;
struct LibraryPage;
class LibraryFindDialog;

// The search in the library's articles (the dialog LibraryFindDialog). It reads no article itself:
// it walks the library article by article through the library's place (selectArticle, selectBook),
// which puts each article into the reading pane, and searches that pane from its caret. The scope
// is the current article, the current book or the whole library; the book and library scopes walk
// up or down from the current article (going up, an earlier book is entered at its last article). A
// hit selects the match with its line as the eleventh visible line and closes the dialog; a miss
// names the scope in a message and leaves the dialog open.
//
// Pending events run before each article is searched: the lists and the pane visibly move and
// "Отмена" stops the walk.
class LibrarySearch : public QObject {
    Q_OBJECT
public:
    LibrarySearch(QWidget &window, const LibraryPage &libraryPage, LibraryFindDialog &dialog,
                  LibraryPlace &place);
    ~LibrarySearch() override;

    // The library page's search button (F3, "Найти..."): the direction choice brought up to
    // date, then the dialog, modal.
    void openSearchDialog();
    // The library page's find-next command (F4, "Найти далее"): the dialog shown without being
    // modal, and the search goes on from where it stands.
    void findNextCommand();

    // "Найти далее" and Enter in the dialog.
    void findNext();
    // 1 when the search ended (a hit, a stop, an empty pattern), -1 when the walk reached the
    // end of its scope without a hit.
    int findInLibrary();
    int findInBook();
    // -1 when the pattern is not in the rest of the article; otherwise the position of the hit,
    // or 1 on a stop request or for an empty pattern.
    int findInArticle();
    // No direction for the current article alone.
    void onScopeChanged();
    // "Отмена": stops a walk under way at its next article, and closes the dialog.
    void cancelSearch();

    bool isWalking() const { return m_walk.isWalking(); }

Q_SIGNALS:
    // A search's walk ended where the library now stands (a hit, a miss or a stop).
    void walkEnded();

private:
    QWidget &m_window;
    const LibraryPage &m_libraryPage;
    LibraryFindDialog &m_dialog;
    LibraryPlace &m_place;
    // The walk of one "Найти далее"; its stop request is LibraryFindStop.
    FindWalk m_walk;
};

} // namespace kraeved
