/*
 * Searches the library in three nested scopes: the library search calls the book search for each
 * book it reaches, and that calls the article search for each article. A result of -1 means "go
 * on" and passes outwards; another value ends the loops at once. The walk really moves the
 * library's place, so the reader is left where the search stopped.
 */
#include "library/librarysearch.h"

#include "library/libraryplace.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/libraryfinddialog.h"
#include "ui/searchcommands.h"

#include <QCoreApplication>

namespace kraeved {

LibrarySearch::LibrarySearch(QWidget &window, const LibraryPage &libraryPage,
                             LibraryFindDialog &dialog, LibraryPlace &place)
    : m_window(window), m_libraryPage(libraryPage), m_dialog(dialog), m_place(place),
      m_walk(dialog,
             {{[this] { return findInArticle(); }, QStringLiteral("в текущем тексте не найден")},
              {[this] { return findInBook(); }, QStringLiteral("в данной книге не найден")},
              {[this] { return findInLibrary(); }, QStringLiteral("в библиотеке не найден")}})
{
    connect(m_libraryPage.librarySearchButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { openSearchDialog(); }));
    new SearchCommands(
        m_dialog,
        {[this] { findNext(); }, [this] { cancelSearch(); }, [this] { onScopeChanged(); }}, this);
    onScopeChanged();
}

LibrarySearch::~LibrarySearch() = default;

void LibrarySearch::openSearchDialog()
{
    onScopeChanged();
    m_dialog.openModal();
}

void LibrarySearch::findNextCommand()
{
    m_dialog.showForFindNext();
    findNext();
}

void LibrarySearch::cancelSearch()
{
    m_walk.cancel();
}

void LibrarySearch::onScopeChanged()
{
    LibraryFindDialog &d = m_dialog;
    // The direction options count only when the book or library scope is chosen; their checked
    // state is kept while they are disabled.
    const bool directions = !d.currentScopeOption->isChecked();
    d.upOption->setEnabled(directions);
    d.downOption->setEnabled(directions);
}

void LibrarySearch::findNext()
{
    // A second start from inside the walk is ignored by the walk; a walk that ran has ended.
    if (m_walk.isWalking())
        return;
    // walkEnded follows when the walk returns. A nested start has left above, so listeners do not
    // hear of an end in the middle of a walk.
    m_walk.findNext();
    Q_EMIT walkEnded();
}

int LibrarySearch::findInArticle()
{
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    // A stop gives 1, not -1, so the book and library loops end instead of going on to the next
    // article.
    if (m_walk.stopRequested())
        return 1;
    // The match's line becomes the eleventh visible line.
    return m_walk.findInPane(*m_libraryPage.articlePane, 10);
}

int LibrarySearch::findInBook()
{
    LibraryFindDialog &d = m_dialog;
    const bool down = d.downOption->isChecked();
    if (!down && !d.upOption->isChecked())
        return -1;
    // The first pass finds the current article already in the pane and does not load it again,
    // which keeps the caret where the last hit left it. With three articles and article 1 current,
    // going down searches 1 and 2 and ends at 3; going up searches 1 and 0 and ends at -1.
    int i = m_place.article();
    while (down ? i < m_place.articleCount() : i >= 0) {
        if (i != m_place.article())
            m_place.selectArticle(i, true);
        QCoreApplication::processEvents();
        i += down ? 1 : -1;
        if (findInArticle() != -1)
            return 1;
    }
    return -1;
}

int LibrarySearch::findInLibrary()
{
    LibraryFindDialog &d = m_dialog;
    const bool down = d.downOption->isChecked();
    if (!down && !d.upOption->isChecked())
        return -1;
    int b = m_place.book();
    while (down ? b < m_place.bookCount() : b >= 0) {
        if (b != m_place.book()) {
            // Going down a book is entered at its first article, going up at its last.
            m_place.selectBook(b, true);
            // findInBook starts from the current article, so the last one has to be selected
            // before it is called. A book of 12 articles is entered at index 11; with a single
            // article, selectBook has already loaded the right one.
            if (!down && m_place.articleCount() > 1)
                m_place.selectArticle(m_place.articleCount() - 1, true);
        }
        QCoreApplication::processEvents();
        b += down ? 1 : -1;
        if (findInBook() == 1)
            return 1;
    }
    return -1;
}

} // namespace kraeved
