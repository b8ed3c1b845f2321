#include "library/librarysearch.h"

#include "library/libraryplace.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/libraryfinddialog.h"
#include "ui/searchcommands.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace kraeved {

LibrarySearch::LibrarySearch(QWidget &window, const LibraryPage &libraryPage,
                             LibraryFindDialog &dialog, LibraryPlace &place)
    : m_window(window), m_libraryPage(libraryPage), m_dialog(dialog), m_place(place)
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
    m_stop = true;
    m_dialog.close();
}

void LibrarySearch::onScopeChanged()
{
    LibraryFindDialog &d = m_dialog;
    const bool directions = !d.currentScopeOption->isChecked();
    d.upOption->setEnabled(directions);
    d.downOption->setEnabled(directions);
}

void LibrarySearch::findNext()
{
    // A second start from inside the walk (Enter or the button pressed again) is ignored.
    if (m_walking)
        return;
    LibraryFindDialog &d = m_dialog;
    m_stop = false;
    int result = 1;
    QString ending;
    {
        m_walking = true;
        const auto done = qScopeGuard([this] { m_walking = false; });
        if (d.currentScopeOption->isChecked()) {
            result = findInArticle();
            ending = QStringLiteral("в текущем тексте не найден");
        } else if (d.groupScopeOption->isChecked()) {
            result = findInBook();
            ending = QStringLiteral("в данной книге не найден");
        } else if (d.everywhereOption->isChecked()) {
            result = findInLibrary();
            ending = QStringLiteral("в библиотеке не найден");
        }
    }
    Q_EMIT walkEnded();
    if (result == -1)
        showMessage(&d, QMessageBox::NoIcon, QString::fromUtf8(uitexts::ApplicationTitle),
                    d.missMessage(ending));
}

int LibrarySearch::findInArticle()
{
    LibraryFindDialog &d = m_dialog;
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    if (m_stop)
        return 1;
    const QString pattern = d.patternField->text();
    if (pattern.isEmpty())
        return 1;
    RichPane *pane = m_libraryPage.articlePane;
    const int p = pane->find(pattern, pane->searchStart(), d.matchCaseOption->isChecked());
    if (p < 0)
        return -1;
    pane->setFocus();
    // The match's line becomes the eleventh visible line.
    pane->showMatch(p, int(pattern.size()), 10);
    d.close();
    return p;
}

int LibrarySearch::findInBook()
{
    LibraryFindDialog &d = m_dialog;
    const bool down = d.downOption->isChecked();
    if (!down && !d.upOption->isChecked())
        return -1;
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
