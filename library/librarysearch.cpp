#include "library/librarysearch.h"

#include "library/libraryplace.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/searchcommands.h"
#include "ui/tform4.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QScopeGuard>

namespace kraeved {

LibrarySearch::LibrarySearch(QWidget &window, const LibraryControls &libraryPage, TForm4 &dialog,
                             LibraryPlace &place)
    : m_window(window), m_libraryPage(libraryPage), m_dialog(dialog), m_place(place)
{
    connect(m_libraryPage.BitBtn8, &QPushButton::clicked, this,
            guard(&m_window, [this] { OpenLibrarySearch(); }));
    new SearchCommands(m_dialog,
                       {[this] { LibraryFindNext(); }, [this] { Button2Click(); },
                        [this] { LibraryFindScopeChanged(); }},
                       this);
    LibraryFindScopeChanged();
}

LibrarySearch::~LibrarySearch() = default;

void LibrarySearch::OpenLibrarySearch()
{
    LibraryFindScopeChanged();
    m_dialog.openModal();
}

void LibrarySearch::FindNextCommand()
{
    m_dialog.showForFindNext();
    LibraryFindNext();
}

void LibrarySearch::Button2Click()
{
    m_stop = true;
    m_dialog.close();
}

void LibrarySearch::LibraryFindScopeChanged()
{
    TForm4 &d = m_dialog;
    const bool directions = !d.RadioButton5->isChecked();
    d.RadioButton1->setEnabled(directions);
    d.RadioButton2->setEnabled(directions);
}

void LibrarySearch::LibraryFindNext()
{
    // A second start from inside the walk (Enter or the button pressed again) is ignored.
    if (m_walking)
        return;
    TForm4 &d = m_dialog;
    m_stop = false;
    int result = 1;
    QString ending;
    {
        m_walking = true;
        const auto done = qScopeGuard([this] { m_walking = false; });
        if (d.RadioButton5->isChecked()) {
            result = LibraryFindInArticle();
            ending = QStringLiteral("в текущем тексте не найден");
        } else if (d.RadioButton4->isChecked()) {
            result = LibraryFindInBook();
            ending = QStringLiteral("в данной книге не найден");
        } else if (d.RadioButton3->isChecked()) {
            result = LibraryFindInLibrary();
            ending = QStringLiteral("в библиотеке не найден");
        }
    }
    if (result == -1)
        showMessage(&d, QMessageBox::NoIcon, QString::fromUtf8(uitexts::ApplicationTitle),
                    d.missMessage(ending));
}

int LibrarySearch::LibraryFindInArticle()
{
    TForm4 &d = m_dialog;
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    if (m_stop)
        return 1;
    const QString pattern = d.Edit1->text();
    if (pattern.isEmpty())
        return 1;
    RichPane *pane = m_libraryPage.RichEdit1;
    const int p = pane->find(pattern, pane->searchStart(), d.CheckBox1->isChecked());
    if (p < 0)
        return -1;
    pane->setFocus();
    // The match's line becomes the eleventh visible line.
    pane->showMatch(p, int(pattern.size()), 10);
    d.close();
    return p;
}

int LibrarySearch::LibraryFindInBook()
{
    TForm4 &d = m_dialog;
    const bool down = d.RadioButton2->isChecked();
    if (!down && !d.RadioButton1->isChecked())
        return -1;
    int i = m_place.article();
    while (down ? i < m_place.articleCount() : i >= 0) {
        if (i != m_place.article())
            m_place.selectArticle(i, true);
        QCoreApplication::processEvents();
        i += down ? 1 : -1;
        if (LibraryFindInArticle() != -1)
            return 1;
    }
    return -1;
}

int LibrarySearch::LibraryFindInLibrary()
{
    TForm4 &d = m_dialog;
    const bool down = d.RadioButton2->isChecked();
    if (!down && !d.RadioButton1->isChecked())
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
        if (LibraryFindInBook() == 1)
            return 1;
    }
    return -1;
}

} // namespace kraeved
