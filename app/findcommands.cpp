/*
 * Turns the two find actions of the menu into a command for the page in front. The page is looked
 * up on each call, so one action serves both the album and the library, and on other pages the
 * call returns without effect. KeyboardDispatch enters through the same two methods.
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
                           const AlbumControls &albumPage, const LibraryControls &libraryPage,
                           AlbumSearch &albumSearch, LibrarySearch &librarySearch)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_albumSearch(albumSearch), m_librarySearch(librarySearch)
{
    connect(m_shared.FindAt, &QAction::triggered, this,
            guard(&m_window, [this] { FindAtClick(); }));
    connect(m_shared.FindNext, &QAction::triggered, this,
            guard(&m_window, [this] { FindNextClick(); }));
}

void FindCommands::FindAtClick()
{
    switch (Page(m_shared.PageControl1->currentIndex())) {
    case Page::Album:
        // Going through the button keeps its enabled state in force: click() does nothing on a
        // disabled button.
        m_albumPage.BitBtn12->click();
        return;
    case Page::Library:
        m_libraryPage.BitBtn8->click();
        return;
    default:
        return;
    }
}

void FindCommands::FindNextClick()
{
    switch (Page(m_shared.PageControl1->currentIndex())) {
    case Page::Album:
        m_albumSearch.FindNextCommand();
        return;
    case Page::Library:
        m_librarySearch.FindNextCommand();
        return;
    default:
        return;
    }
}

} // namespace kraeved
