/*
 * Sends the two find actions to the search of the album or library page in front; on other pages
 * they do nothing. Opening a search presses that page's own button, while find-next calls the
 * search object directly.
 */
#include "library/findcommands.h"

#include "library/librarysearch.h"
#include "platform/widgets/messages.h"
#include "preview/albumsearch.h"
#include "ui/pages.h"
#include "ui/tform1.h"

#include <QAction>

namespace kraeved {

FindCommands::FindCommands(TForm1 &form, AlbumSearch &albumSearch, LibrarySearch &librarySearch)
    : m_form(form), m_albumSearch(albumSearch), m_librarySearch(librarySearch)
{
    TForm1 &f = m_form;
    connect(f.FindAt, &QAction::triggered, this, guard(&f, [this] { FindAtClick(); }));
    connect(f.FindNext, &QAction::triggered, this, guard(&f, [this] { FindNextClick(); }));
}

void FindCommands::FindAtClick()
{
    TForm1 &f = m_form;
    switch (Page(f.PageControl1->currentIndex())) {
    case Page::Album:
        // QAbstractButton::click() does nothing on a disabled button, so the command follows the
        // button's state here and for the library.
        f.BitBtn12->click();
        return;
    case Page::Library:
        f.BitBtn8->click();
        return;
    default:
        return;
    }
}

void FindCommands::FindNextClick()
{
    TForm1 &f = m_form;
    switch (Page(f.PageControl1->currentIndex())) {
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
