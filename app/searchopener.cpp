#include "app/searchopener.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "library/libraryplace.h"
#include "platform/rtf/richpane.h"
#include "search/searchtext.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QSignalBlocker>
#include <QTextBlock>

namespace kraeved {

SearchOpener::SearchOpener(QWidget &window, SharedControls &shared, AlbumPage &albumPage,
                           LibraryPage &libraryPage, AboutPage &aboutPage, AlbumPlace &place,
                           const AlbumCursor &cursor, LibraryPlace &libraryPlace)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_aboutPage(aboutPage), m_place(place), m_cursor(cursor), m_libraryPlace(libraryPlace)
{
}

// The match offset counts within its block: a block at position 120 with a match at 5 gives 125. A
// phrase that runs across two paragraphs is not found.
bool SearchOpener::selectFirstMatch(RichPane &pane, const search::QueryMatcher &match,
                                    int linesAbove)
{
    // Block by block, so that positions are the document's own (tables and frames included).
    for (QTextBlock b = pane.document()->begin(); b.isValid(); b = b.next()) {
        if (const std::optional<search::WordSpan> w = match.firstMatch(b.text())) {
            pane.showMatch(b.position() + w->start, w->length, linesAbove);
            return true;
        }
    }
    return false;
}

// Raising alone does not restore a minimized window.
void SearchOpener::toFront()
{
    if (m_window.isMinimized())
        m_window.showNormal();
    m_window.raise();
    m_window.activateWindow();
}

// The first photograph is shown only by the last move needed. From theme 1, standIn(2, 3, true)
// selects theme 2 with Leave and then section 3 with Show; for section 0 the theme change shows it
// itself.
void SearchOpener::standIn(int theme, int section, bool showFirstPhoto)
{
    // Loaded as the user's own choice of theme and section would be.
    using First = AlbumPlace::FirstPhoto;
    if (m_place.theme() != theme)
        m_place.selectTheme(theme, AlbumPlace::Load::Normal,
                            showFirstPhoto && section == 0 ? First::Show : First::Leave);
    if (m_place.section() != section)
        m_place.selectSection(section, AlbumPlace::Load::Normal,
                              showFirstPhoto ? First::Show : First::Leave);
}

void SearchOpener::openPhoto(int theme, int section, int number, PhotoKind kind,
                             const search::QueryMatcher &match, bool inDating)
{
    standIn(theme, section, false);
    const QString name =
        photoname::make(photoname::sectionFolder(theme, section), number, PhotoKind::Old);
    int slot = -1;
    const QStringList &names = m_cursor.photos().names();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            slot = i;
    if (slot >= 0)
        m_place.showPhoto(theme, section, slot, kind);
    showPage(*m_shared.pages, Page::Album);
    toFront();
    // The album's find shows a match with one line above it. The focus goes where the found
    // words are, so that the keyboard and a screen reader start there.
    RichPane *found = m_albumPage.descriptionPane;
    if (inDating || !selectFirstMatch(*m_albumPage.descriptionPane, match, 1))
        if (selectFirstMatch(*m_albumPage.datingPane, match, 0))
            found = m_albumPage.datingPane;
    found->setFocus(Qt::OtherFocusReason);
}

void SearchOpener::openSection(int theme, int section)
{
    standIn(theme, section, true);
    if (m_cursor.photoCount() > 0 && m_cursor.currentIndex() != 0)
        m_place.showPhoto(theme, section, 0, PhotoKind::Old);
    showPage(*m_shared.pages, Page::Album);
    toFront();
    // The section's first photograph, as a double click on the section opens it.
    m_albumPage.photoFrame->setFocus(Qt::OtherFocusReason);
}

void SearchOpener::openArticle(int book, int article, const search::QueryMatcher &match)
{
    LibraryPage &lib = m_libraryPage;
    if (m_libraryPlace.book() != book && !m_libraryPlace.selectBook(book))
        m_libraryPlace.reloadBook();
    if (!m_libraryPlace.selectArticle(article))
        m_libraryPlace.reloadArticle();
    showPage(*m_shared.pages, Page::Library);
    toFront();
    // Placed as the library's own search places a match: ten lines above it.
    selectFirstMatch(*lib.articlePane, match, 10);
    lib.articlePane->setFocus(Qt::OtherFocusReason);
}

void SearchOpener::openAbout(int entry, const search::QueryMatcher &match)
{
    if (!m_libraryPlace.selectAboutEntry(entry))
        m_libraryPlace.reloadAboutEntry();
    showPage(*m_shared.pages, Page::About);
    toFront();
    selectFirstMatch(*m_aboutPage.aboutTextPane, match, 1);
    m_aboutPage.aboutTextPane->setFocus(Qt::OtherFocusReason);
}

} // namespace kraeved
