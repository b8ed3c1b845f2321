/*
 * Keeps the book, article and About lists and the panes in step. A user's choice in a list and a
 * call to a select function end in the same reload function, which has Library show the text and
 * then emits the changed signal. The combo boxes themselves hold the selection, so the indexes are
 * read from them anew each time. The lists must be filled before a selection, which is checked
 * against their count. Choosing a book refills the article list before an article is loaded from
 * it.
 */
#include "library/libraryplace.h"

#include "catalogue/disclayout.h"
#include "library/library.h"
#include "library/librarylists.h"
#include "platform/files/textfile.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"

#include <QSignalBlocker>

namespace kraeved {

LibraryPlace::LibraryPlace(QWidget &window, const LibraryPage &libraryPage,
                           const AboutPage &aboutPage, const DiscPaths &disc, Library &library)
    : m_libraryPage(libraryPage), m_aboutPage(aboutPage), m_disc(disc), m_library(library)
{
    // Only the user's choice in a list loads something; the program's own selections do not.
    connect(m_libraryPage.bookList, &QComboBox::activated, this,
            guard(&window, [this] { reloadBook(true); }));
    // QComboBox sends activated even when the user picks the entry already selected, so that
    // choice loads the article again.
    connect(m_libraryPage.articleList, &QComboBox::activated, this,
            guard(&window, [this] { reloadArticle(true); }));
    connect(m_aboutPage.aboutEntryList, &QComboBox::activated, this,
            guard(&window, [this] { reloadAboutEntry(true); }));
    connect(m_libraryPage.libraryStatisticsAction, &QAction::triggered, this,
            guard(&window, [this] { m_library.showLibraryStatistics(bookCount()); }));
}

// -1 while the list is empty. Callers that build a path or a choice from it have to deal with that
// first.
int LibraryPlace::book() const
{
    return m_libraryPage.bookList->currentIndex();
}

int LibraryPlace::article() const
{
    return m_libraryPage.articleList->currentIndex();
}

int LibraryPlace::aboutEntry() const
{
    return m_aboutPage.aboutEntryList->currentIndex();
}

int LibraryPlace::bookCount() const
{
    return m_libraryPage.bookList->count();
}

int LibraryPlace::articleCount() const
{
    return m_libraryPage.articleList->count();
}

int LibraryPlace::aboutEntryCount() const
{
    return m_aboutPage.aboutEntryList->count();
}

QStringList LibraryPlace::bookTitles() const
{
    QStringList titles;
    for (int i = 0; i < bookCount(); ++i)
        titles.append(m_libraryPage.bookList->itemText(i));
    return titles;
}

// Nobody hears of this change from the combo box, so the caller has to load the text and emit the
// place's own signal. On an empty list index 0 leaves the current index at -1.
void LibraryPlace::selectQuietly(QComboBox &list, int index)
{
    const QSignalBlocker block(&list);
    list.setCurrentIndex(index);
}

// Adding the first item to an emptied combo box can move its current index by itself; the blocker
// keeps that silent too. The caller sets the selection it wants afterwards.
void LibraryPlace::fill(QComboBox &list, const IconList &items)
{
    const QSignalBlocker block(&list);
    // Built at the first call and kept for later ones, for the book and article lists alike.
    static const QList<QIcon> icons = libraryIcons();
    list.clear();
    for (int i = 0; i < items.titles.size(); ++i) {
        // Titles beyond the icon digits get -1: with three titles and the icons 2 and 0, the third
        // is added without a picture.
        const int icon = items.icons.value(i, -1);
        // Digits beyond the image list name no picture.
        if (icon >= 0 && icon < icons.size())
            list.addItem(icons.at(icon), items.titles.at(i));
        else
            list.addItem(items.titles.at(i));
    }
}

void LibraryPlace::loadBookList()
{
    fill(*m_libraryPage.bookList, applyIconLine(readDiscTextLines(m_disc, disc::bookListFile())));
    selectQuietly(*m_libraryPage.bookList, 0);
    m_libraryPage.bookFrame->setTitle(
        QStringLiteral(" Выберите книгу (всего %1 книг): ").arg(bookCount()));
}

void LibraryPlace::loadAboutList()
{
    const QStringList titles = readDiscTextLines(m_disc, disc::aboutListFile());
    {
        const QSignalBlocker block(m_aboutPage.aboutEntryList);
        m_aboutPage.aboutEntryList->clear();
        m_aboutPage.aboutEntryList->addItems(titles);
        m_aboutPage.aboutEntryList->setCurrentIndex(0);
    }
    // The caption counts the entries in the list, so it is set after the filling.
    m_aboutPage.aboutFrame->setTitle(
        QStringLiteral(" Содержание (всего %1 статей): ").arg(aboutEntryCount()));
}

void LibraryPlace::fillArticleList()
{
    // Emptied first: a list that cannot be read leaves the book without articles.
    {
        const QSignalBlocker block(m_libraryPage.articleList);
        m_libraryPage.articleList->clear();
    }
    // Needs a current book, since the path is built from its index; reloadBook checks this before
    // calling.
    fill(*m_libraryPage.articleList,
         applyIconLine(readDiscTextLines(m_disc, library::articleListFile(book()))));
    m_libraryPage.articleFrame->setTitle(
        QStringLiteral(" Содержание данной книги (всего %1 статей): ").arg(articleCount()));
}

// True says only that the index was accepted. The book may still have an empty article list or a
// first article whose file is missing.
bool LibraryPlace::selectBook(int index, bool focus, FirstArticle first)
{
    if (index < 0 || index >= bookCount())
        return false;
    selectQuietly(*m_libraryPage.bookList, index);
    reloadBook(focus, first);
    return true;
}

int LibraryPlace::selectArticle(int index, bool focus)
{
    if (index < 0 || index >= articleCount())
        return 0;
    selectQuietly(*m_libraryPage.articleList, index);
    return reloadArticle(focus);
}

bool LibraryPlace::selectAboutEntry(int index, bool focus)
{
    if (index < 0 || index >= aboutEntryCount())
        return false;
    selectQuietly(*m_aboutPage.aboutEntryList, index);
    reloadAboutEntry(focus);
    return true;
}

void LibraryPlace::reloadBook(bool focus, FirstArticle first)
{
    if (book() < 0)
        return; // an empty book list: nothing to read
    fillArticleList();
    selectQuietly(*m_libraryPage.articleList, 0);
    // With Load, articleChanged is sent before bookChanged. With Leave the pane still shows the
    // former text when bookChanged is sent, so the caller has to choose an article next.
    if (first == FirstArticle::Load)
        reloadArticle(focus);
    Q_EMIT bookChanged(book());
}

int LibraryPlace::reloadArticle(bool focus)
{
    // An index of -1 is raised to 0 for the request: book 2 with an empty article list asks for
    // book 2, article 0. The signal below passes on the list's own index, there -1, read again
    // because the pending events may have moved the selection. It is sent for a missing file too.
    const int result = m_library.loadArticle(
        [this] {
            return Library::ArticleChoice{qMax(0, book()), qMax(0, article())};
        },
        focus);
    Q_EMIT articleChanged(book(), article());
    return result;
}

void LibraryPlace::reloadAboutEntry(bool focus)
{
    m_library.showAboutEntry([this] { return qMax(0, aboutEntry()); }, focus);
    Q_EMIT aboutEntryChanged(aboutEntry());
}

} // namespace kraeved
