/*
 * Routes the two find actions, and the direct calls the keyboard handler makes for F3 and F4, to
 * the search of the page in front. The page is read from the shared page control at each call, so
 * nothing here has to be told of a page change.
 */
#include "app/findcommands.h"

#include "library/librarysearch.h"
#include "platform/widgets/messages.h"
#include "preview/albumsearch.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QAction>

namespace kraeved {

FindCommands::FindCommands(QWidget &window, const SharedControls &shared,
                           const AlbumPage &albumPage, const LibraryPage &libraryPage,
                           AlbumSearch &albumSearch, LibrarySearch &librarySearch)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_albumSearch(albumSearch), m_librarySearch(librarySearch)
{
    connect(m_shared.findAction, &QAction::triggered, this,
            guard(&m_window, [this] { findText(); }));
    connect(m_shared.findNextAction, &QAction::triggered, this,
            guard(&m_window, [this] { findNextText(); }));
}

void FindCommands::findText()
{
    // Clicking the page's own button keeps one path into the search, and a disabled button ignores
    // the click.
    switch (Page(m_shared.pages->currentIndex())) {
    case Page::Album:
        m_albumPage.descriptionSearchButton->click();
        return;
    case Page::Library:
        m_libraryPage.librarySearchButton->click();
        return;
    default:
        return;
    }
}

void FindCommands::findNextText()
{
    // Continuing bypasses the button and asks the page's search object directly.
    switch (Page(m_shared.pages->currentIndex())) {
    case Page::Album:
        m_albumSearch.findNextCommand();
        return;
    case Page::Library:
        m_librarySearch.findNextCommand();
        return;
    default:
        return;
    }
}

} // namespace kraeved
