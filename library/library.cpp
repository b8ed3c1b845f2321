#include "library/library.h"

#include "catalogue/disclayout.h"
#include "library/librarylists.h"
#include "media/soundservice.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QCoreApplication>
#include <QCursor>
#include <QSignalBlocker>

namespace kraeved {

Library::Library(QWidget &window, const LibraryControls &libraryPage,
                 const AboutControls &aboutPage, const DiscPaths &disc, SoundService &sound)
    : m_window(window), m_libraryPage(libraryPage), m_aboutPage(aboutPage), m_disc(disc),
      m_sound(sound)
{
    // Only the user's choice in a list loads something; the program's own selections do not.
    connect(m_libraryPage.ComboBoxEx1, &QComboBox::activated, this,
            guard(&m_window, [this] { SelectBook(true); }));
    connect(m_libraryPage.ComboBoxEx2, &QComboBox::activated, this,
            guard(&m_window, [this] { LoadArticle(true); }));
    connect(m_aboutPage.ComboBox4, &QComboBox::activated, this,
            guard(&m_window, [this] { ShowAboutEntry(true); }));
    for (QComboBox *list : {m_libraryPage.ComboBoxEx1, m_libraryPage.ComboBoxEx2})
        connect(list, &QWidget::customContextMenuRequested, this,
                guard(&m_window, [this] { m_libraryPage.PopupMenu4->popup(QCursor::pos()); }));
    connect(m_libraryPage.LibStat, &QAction::triggered, this,
            guard(&m_window, [this] { ShowLibraryStatistics(); }));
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
    fill(*m_libraryPage.ComboBoxEx1,
         applyIconLine(readDiscTextLines(m_disc, disc::bookListFile())));
    {
        const QSignalBlocker block(m_libraryPage.ComboBoxEx1);
        m_libraryPage.ComboBoxEx1->setCurrentIndex(0);
    }
    m_libraryPage.GroupBox6->setTitle(QStringLiteral(" Выберите книгу (всего %1 книг): ")
                                          .arg(m_libraryPage.ComboBoxEx1->count()));
}

void Library::fillArticleList()
{
    const int book = m_libraryPage.ComboBoxEx1->currentIndex();
    // Emptied first: a list that cannot be read leaves the book without articles.
    {
        const QSignalBlocker block(m_libraryPage.ComboBoxEx2);
        m_libraryPage.ComboBoxEx2->clear();
    }
    fill(*m_libraryPage.ComboBoxEx2,
         applyIconLine(readDiscTextLines(m_disc, library::articleListFile(book))));
    m_libraryPage.GroupBox7->setTitle(QStringLiteral(" Содержание данной книги (всего %1 статей): ")
                                          .arg(m_libraryPage.ComboBoxEx2->count()));
}

void Library::SelectBook(bool focus)
{
    if (m_libraryPage.ComboBoxEx1->currentIndex() < 0)
        return; // an empty book list: nothing to read
    fillArticleList();
    {
        const QSignalBlocker block(m_libraryPage.ComboBoxEx2);
        m_libraryPage.ComboBoxEx2->setCurrentIndex(0);
    }
    LoadArticle(focus);
}

int Library::LoadArticle(bool focus)
{
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    m_libraryPage.RichEdit1->clear();
    const QString path = library::articleFile(qMax(0, m_libraryPage.ComboBoxEx1->currentIndex()),
                                              qMax(0, m_libraryPage.ComboBoxEx2->currentIndex()));
    m_libraryPage.ComboBoxEx2->setToolTip(path);
    // Only a missing article shows its name; anything else in its place (a folder, a pipe) is
    // read and reported as unreadable.
    if (!m_disc.exists(path)) {
        m_libraryPage.RichEdit1->setPlainText(path);
        return -1;
    }
    // Loading leaves the caret at the start: the library search continues from there.
    m_libraryPage.RichEdit1->loadFile(m_disc, path);
    if (focus)
        m_libraryPage.RichEdit1->setFocus();
    m_sound.playEventSound(disc::listSound(), Page::Library);
    QCoreApplication::processEvents();
    return 1;
}

QStringList Library::bookTitles() const
{
    QStringList titles;
    for (int i = 0; i < m_libraryPage.ComboBoxEx1->count(); ++i)
        titles.append(m_libraryPage.ComboBoxEx1->itemText(i));
    return titles;
}

QStringList Library::articleTitles(int book) const
{
    return withoutIconLine(readDiscTextLines(m_disc, library::articleListFile(book)));
}

void Library::ReadArticleList(int book)
{
    QCoreApplication::processEvents();
    const QStringList titles = articleTitles(book);
    const QSignalBlocker block(m_libraryPage.ComboBoxEx2);
    m_libraryPage.ComboBoxEx2->clear();
    m_libraryPage.ComboBoxEx2->addItems(titles);
}

void Library::ShowLibraryStatistics()
{
    const int book = m_libraryPage.ComboBoxEx1->currentIndex();
    const int article = m_libraryPage.ComboBoxEx2->currentIndex();
    const int books = m_libraryPage.ComboBoxEx1->count();
    int total = 0;
    {
        const HourglassScope hourglass;
        m_libraryPage.RichEdit1->clear();
        m_libraryPage.RichEdit1->setPlainText(library::statisticsLines(0, 0).constFirst());
        const QSignalBlocker block(m_libraryPage.ComboBoxEx1);
        for (int i = 0; i < books; ++i) {
            m_libraryPage.ComboBoxEx1->setCurrentIndex(i);
            ReadArticleList(i);
            total += m_libraryPage.ComboBoxEx2->count();
        }
        m_libraryPage.RichEdit1->setPlainText(library::statisticsLines(books, total).join(u'\n'));
    }
    // Back to the book and article the user had, without loading the article: the pane keeps
    // the report until the next choice.
    {
        const QSignalBlocker block(m_libraryPage.ComboBoxEx1);
        m_libraryPage.ComboBoxEx1->setCurrentIndex(book);
    }
    if (book >= 0)
        fillArticleList();
    const QSignalBlocker block(m_libraryPage.ComboBoxEx2);
    m_libraryPage.ComboBoxEx2->setCurrentIndex(article);
}

void Library::LoadAboutList()
{
    const QStringList titles = readDiscTextLines(m_disc, disc::aboutListFile());
    {
        const QSignalBlocker block(m_aboutPage.ComboBox4);
        m_aboutPage.ComboBox4->clear();
        m_aboutPage.ComboBox4->addItems(titles);
        m_aboutPage.ComboBox4->setCurrentIndex(0);
    }
    m_aboutPage.GroupBox8->setTitle(
        QStringLiteral(" Содержание (всего %1 статей): ").arg(m_aboutPage.ComboBox4->count()));
}

void Library::ShowAboutEntry(bool focus)
{
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    m_aboutPage.RichEdit2->clear();
    m_aboutPage.RichEdit3->clear();
    const int entry = qMax(0, m_aboutPage.ComboBox4->currentIndex());
    const QString picture = library::aboutPicture(entry);
    m_aboutPage.ComboBox4->setToolTip(picture);

    // Each part is loaded on its own: a text or picture that cannot be read is reported naming
    // its file, and the entry's other parts are still shown.
    auto loadText = [this](RichPane &pane, const QString &path) {
        if (m_disc.exists(path))
            runGuarded(&m_window, [&] { pane.loadFile(m_disc, path); });
        else
            pane.setPlainText(path);
    };
    loadText(*m_aboutPage.RichEdit3, library::aboutText(entry));
    loadText(*m_aboutPage.RichEdit2, library::aboutSideText(entry));

    if (m_disc.exists(picture)) {
        m_aboutPage.Image17->clear();
        runGuarded(&m_window, [&] {
            m_aboutPage.Image17->loadFile(m_disc, picture, m_aboutPage.Image17->size());
        });
        m_aboutPage.Image17->setVisible(true);
    } else {
        // The frame's own caption "800x600" shows through.
        m_aboutPage.Image17->clear();
        m_aboutPage.Image17->setVisible(false);
    }
    if (focus)
        m_aboutPage.RichEdit3->setFocus();
}

} // namespace kraeved
