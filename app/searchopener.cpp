#include "app/searchopener.h"

#include "album/albumcursor.h"
#include "catalogue/catalogueview.h"
#include "library/library.h"
#include "platform/rtf/richpane.h"
#include "search/searchtext.h"
#include "ui/pages.h"
#include "ui/tform1.h"

#include <QSignalBlocker>
#include <QTextBlock>

namespace kraeved {

SearchOpener::SearchOpener(TForm1 &form, CatalogueView &catalogue, AlbumCursor &cursor,
                           Library &library)
    : m_form(form), m_catalogue(catalogue), m_cursor(cursor), m_library(library)
{
}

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

void SearchOpener::toFront()
{
    if (m_form.isMinimized())
        m_form.showNormal();
    m_form.raise();
    m_form.activateWindow();
}

void SearchOpener::standIn(int theme, int section, bool showFirstPhoto)
{
    TForm1 &f = m_form;
    // The program's own choices of theme and section, loaded as the user's would be.
    bool load = false;
    if (f.ComboBox1->currentIndex() != theme) {
        const QSignalBlocker quiet(f.ComboBox1);
        f.ComboBox1->setCurrentIndex(theme);
        m_catalogue.LoadTheme(true, showFirstPhoto && section == 0);
        load = section != 0;
    } else {
        load = f.ListBox1->currentRow() != section;
    }
    if (load) {
        {
            const QSignalBlocker quiet(f.ListBox1);
            f.ListBox1->setCurrentRow(section);
        }
        m_catalogue.LoadSection(true, showFirstPhoto);
    }
}

void SearchOpener::openPhoto(int theme, int section, int number, PhotoKind kind,
                             const search::QueryMatcher &match, bool inDating)
{
    TForm1 &f = m_form;
    standIn(theme, section, false);
    const QString name =
        photoname::make(photoname::sectionFolder(theme, section), number, PhotoKind::Old);
    int slot = -1;
    const QStringList &names = m_cursor.photos().names();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            slot = i;
    if (slot >= 0)
        m_cursor.moveTo(slot, kind);
    showPage(*f.PageControl1, Page::Album);
    toFront();
    // The album's find shows a match with one line above it.
    if (inDating || !selectFirstMatch(*f.RichEdit4, match, 1))
        selectFirstMatch(*f.RichEdit6, match, 0);
}

void SearchOpener::openSection(int theme, int section)
{
    standIn(theme, section, true);
    if (m_cursor.photoCount() > 0 && m_cursor.currentIndex() != 0)
        m_cursor.moveTo(0, PhotoKind::Old);
    showPage(*m_form.PageControl1, Page::Album);
    toFront();
}

void SearchOpener::openArticle(int book, int article, const search::QueryMatcher &match)
{
    TForm1 &f = m_form;
    if (f.ComboBoxEx1->currentIndex() != book) {
        {
            const QSignalBlocker quiet(f.ComboBoxEx1);
            f.ComboBoxEx1->setCurrentIndex(book);
        }
        m_library.SelectBook(false);
    }
    {
        const QSignalBlocker quiet(f.ComboBoxEx2);
        f.ComboBoxEx2->setCurrentIndex(article);
    }
    m_library.LoadArticle(false);
    showPage(*f.PageControl1, Page::Library);
    toFront();
    // Placed as the library's own search places a match: ten lines above it.
    selectFirstMatch(*f.RichEdit1, match, 10);
}

void SearchOpener::openAbout(int entry, const search::QueryMatcher &match)
{
    TForm1 &f = m_form;
    {
        const QSignalBlocker quiet(f.ComboBox4);
        f.ComboBox4->setCurrentIndex(entry);
    }
    m_library.ShowAboutEntry(false);
    showPage(*f.PageControl1, Page::About);
    toFront();
    selectFirstMatch(*f.RichEdit3, match, 1);
}

} // namespace kraeved
