#include "library/librarysearch.h"

#include "library/library.h"
#include "platform/widgets/keypreview.h"
#include "platform/widgets/messages.h"
#include "ui/tform1.h"
#include "ui/tform4.h"
#include "ui/uitexts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QScopeGuard>
#include <QSignalBlocker>

namespace kraeved {

LibrarySearch::LibrarySearch(TForm1 &form, TForm4 &dialog, Library &library)
    : m_form(form), m_dialog(dialog), m_library(library)
{
    TForm1 &f = m_form;
    TForm4 &d = m_dialog;
    connect(f.BitBtn8, &QPushButton::clicked, this, guard(&f, [this] { OpenLibrarySearch(); }));
    connect(d.Button1, &QPushButton::clicked, this, guard(&d, [this] { LibraryFindNext(); }));
    connect(d.Button2, &QPushButton::clicked, this, guard(&d, [this] { Button2Click(); }));
    for (QRadioButton *scope : {d.RadioButton3, d.RadioButton4, d.RadioButton5})
        connect(scope, &QRadioButton::toggled, this, guard(&d, [this](bool checked) {
                    if (checked)
                        LibraryFindScopeChanged();
                }));
    m_keys = new KeyPreview(d, [this](int key) { return keyPressed(key); });
    LibraryFindScopeChanged();
}

LibrarySearch::~LibrarySearch()
{
    // The dialog outlives this object; its key preview must not call into it.
    delete m_keys;
}

bool LibrarySearch::keyPressed(int key)
{
    TForm4 &d = m_dialog;
    if (key == Qt::Key_Escape) {
        // Only the dialog closes: a walk under way goes on to its end.
        d.close();
        return true;
    }
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        runGuarded(&d, [this] { LibraryFindNext(); });
        return true;
    }
    return false;
}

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

void LibrarySearch::selectQuietly(QComboBox *list, int index)
{
    const QSignalBlocker quiet(list);
    list->setCurrentIndex(index);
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
    TForm1 &f = m_form;
    TForm4 &d = m_dialog;
    // "Отмена" is seen here.
    QCoreApplication::processEvents();
    if (m_stop)
        return 1;
    const QString pattern = d.Edit1->text();
    if (pattern.isEmpty())
        return 1;
    RichPane *pane = f.RichEdit1;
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
    QComboBox *articles = m_form.ComboBoxEx2;
    const bool down = d.RadioButton2->isChecked();
    if (!down && !d.RadioButton1->isChecked())
        return -1;
    int i = articles->currentIndex();
    while (down ? i < articles->count() : i >= 0) {
        if (i != articles->currentIndex()) {
            selectQuietly(articles, i);
            m_library.LoadArticle(true);
        }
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
    QComboBox *books = m_form.ComboBoxEx1;
    QComboBox *articles = m_form.ComboBoxEx2;
    const bool down = d.RadioButton2->isChecked();
    if (!down && !d.RadioButton1->isChecked())
        return -1;
    int b = books->currentIndex();
    while (down ? b < books->count() : b >= 0) {
        if (b != books->currentIndex()) {
            selectQuietly(books, b);
            // Going down a book is entered at its first article, going up at its last.
            m_library.SelectBook(true);
            if (!down && articles->count() > 1) {
                selectQuietly(articles, articles->count() - 1);
                m_library.LoadArticle(true);
            }
        }
        QCoreApplication::processEvents();
        b += down ? 1 : -1;
        if (LibraryFindInBook() == 1)
            return 1;
    }
    return -1;
}

} // namespace kraeved
