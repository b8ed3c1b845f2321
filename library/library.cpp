#include "library/library.h"

#include "catalogue/disclayout.h"
#include "library/librarylists.h"
#include "media/soundservice.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "ui/pages.h"
#include "ui/tform1.h"

#include <QCoreApplication>
#include <QCursor>
#include <QSignalBlocker>

namespace kraeved {

Library::Library(TForm1 &form, const DiscPaths &disc, SoundService &sound)
    : m_form(form), m_disc(disc), m_sound(sound)
{
    TForm1 &f = form;
    // Only the user's choice in a list loads something; the program's own selections do not.
    connect(f.ComboBoxEx1, &QComboBox::activated, this, guard(&f, [this] { SelectBook(true); }));
    connect(f.ComboBoxEx2, &QComboBox::activated, this, guard(&f, [this] { LoadArticle(true); }));
    connect(f.ComboBox4, &QComboBox::activated, this, guard(&f, [this] { ShowAboutEntry(true); }));
    for (QComboBox *list : {f.ComboBoxEx1, f.ComboBoxEx2})
        connect(list, &QWidget::customContextMenuRequested, this,
                [&f] { f.PopupMenu4->popup(QCursor::pos()); });
    connect(f.LibStat, &QAction::triggered, this, guard(&f, [this] { ShowLibraryStatistics(); }));
}

void Library::fill(QComboBox &list, const IconList &items)
{
    const QSignalBlocker block(&list);
    static const QList<QIcon> icons = ImageList1();
    list.clear();
    for (int i = 0; i < items.titles.size(); ++i) {
        const int icon = items.icons.value(i, -1);
        // Digits beyond the image list name no picture.
        if (icon >= 0 && icon < icons.size())
            list.addItem(icons.at(icon), items.titles.at(i));
        else
            list.addItem(items.titles.at(i));
    }
}

void Library::LoadBookList()
{
    TForm1 &f = m_form;
    fill(*f.ComboBoxEx1, applyIconLine(readDiscTextLines(m_disc, disc::bookListFile())));
    {
        const QSignalBlocker block(f.ComboBoxEx1);
        f.ComboBoxEx1->setCurrentIndex(0);
    }
    f.GroupBox6->setTitle(
        QStringLiteral(" Выберите книгу (всего %1 книг): ").arg(f.ComboBoxEx1->count()));
}

void Library::fillArticleList()
{
    TForm1 &f = m_form;
    const int book = f.ComboBoxEx1->currentIndex();
    // Emptied first: a list that cannot be read leaves the book without articles.
    {
        const QSignalBlocker block(f.ComboBoxEx2);
        f.ComboBoxEx2->clear();
    }
    fill(*f.ComboBoxEx2, applyIconLine(readDiscTextLines(m_disc, library::articleListFile(book))));
    f.GroupBox7->setTitle(
        QStringLiteral(" Содержание данной книги (всего %1 статей): ").arg(f.ComboBoxEx2->count()));
}

void Library::SelectBook(bool focus)
{
    TForm1 &f = m_form;
    if (f.ComboBoxEx1->currentIndex() < 0)
        return; // an empty book list: nothing to read
    fillArticleList();
    {
        const QSignalBlocker block(f.ComboBoxEx2);
        f.ComboBoxEx2->setCurrentIndex(0);
    }
    LoadArticle(focus);
}

int Library::LoadArticle(bool focus)
{
    TForm1 &f = m_form;
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    f.RichEdit1->clear();
    const QString path = library::articleFile(qMax(0, f.ComboBoxEx1->currentIndex()),
                                              qMax(0, f.ComboBoxEx2->currentIndex()));
    f.ComboBoxEx2->setToolTip(path);
    // Only a missing article shows its name; anything else in its place (a folder, a pipe) is
    // read and reported as unreadable.
    const std::optional<QString> file = m_disc.find(path);
    if (!file) {
        f.RichEdit1->setPlainText(path);
        return -1;
    }
    // Loading leaves the caret at the start: the library search continues from there.
    f.RichEdit1->loadFile(*file);
    if (focus)
        f.RichEdit1->setFocus();
    m_sound.playEventSound(disc::listSound(), Page::Library);
    QCoreApplication::processEvents();
    return 1;
}

void Library::ReadArticleList(int book)
{
    TForm1 &f = m_form;
    QCoreApplication::processEvents();
    const QStringList titles =
        withoutIconLine(readDiscTextLines(m_disc, library::articleListFile(book)));
    const QSignalBlocker block(f.ComboBoxEx2);
    f.ComboBoxEx2->clear();
    f.ComboBoxEx2->addItems(titles);
}

void Library::ShowLibraryStatistics()
{
    TForm1 &f = m_form;
    const int book = f.ComboBoxEx1->currentIndex();
    const int article = f.ComboBoxEx2->currentIndex();
    const int books = f.ComboBoxEx1->count();
    int total = 0;
    {
        const HourglassScope hourglass;
        f.RichEdit1->clear();
        f.RichEdit1->setPlainText(library::statisticsLines(0, 0).constFirst());
        const QSignalBlocker block(f.ComboBoxEx1);
        for (int i = 0; i < books; ++i) {
            f.ComboBoxEx1->setCurrentIndex(i);
            ReadArticleList(i);
            total += f.ComboBoxEx2->count();
        }
        f.RichEdit1->setPlainText(library::statisticsLines(books, total).join(u'\n'));
    }
    // Back to the book and article the user had, without loading the article: the pane keeps
    // the report until the next choice.
    {
        const QSignalBlocker block(f.ComboBoxEx1);
        f.ComboBoxEx1->setCurrentIndex(book);
    }
    if (book >= 0)
        fillArticleList();
    const QSignalBlocker block(f.ComboBoxEx2);
    f.ComboBoxEx2->setCurrentIndex(article);
}

void Library::LoadAboutList()
{
    TForm1 &f = m_form;
    const QStringList titles = readDiscTextLines(m_disc, disc::aboutListFile());
    {
        const QSignalBlocker block(f.ComboBox4);
        f.ComboBox4->clear();
        f.ComboBox4->addItems(titles);
        f.ComboBox4->setCurrentIndex(0);
    }
    f.GroupBox8->setTitle(
        QStringLiteral(" Содержание (всего %1 статей): ").arg(f.ComboBox4->count()));
}

void Library::ShowAboutEntry(bool focus)
{
    TForm1 &f = m_form;
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    f.RichEdit2->clear();
    f.RichEdit3->clear();
    const int entry = qMax(0, f.ComboBox4->currentIndex());
    const QString picture = library::aboutPicture(entry);
    f.ComboBox4->setToolTip(picture);

    // Each part is loaded on its own: a text or picture that cannot be read is reported naming
    // its file, and the entry's other parts are still shown.
    auto loadText = [this, &f](RichPane &pane, const QString &path) {
        if (const std::optional<QString> file = m_disc.find(path))
            runGuarded(&f, [&] { pane.loadFile(*file); });
        else
            pane.setPlainText(path);
    };
    loadText(*f.RichEdit3, library::aboutText(entry));
    loadText(*f.RichEdit2, library::aboutSideText(entry));

    if (const std::optional<QString> file = m_disc.find(picture)) {
        f.Image17->clear();
        runGuarded(&f, [&] { f.Image17->loadFile(*file, f.Image17->size()); });
        f.Image17->setVisible(true);
    } else {
        // The frame's own caption "800x600" shows through.
        f.Image17->clear();
        f.Image17->setVisible(false);
    }
    if (focus)
        f.RichEdit3->setFocus();
}

} // namespace kraeved
