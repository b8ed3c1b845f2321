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

namespace kraeved {

Library::Library(QWidget &window, const LibraryPage &libraryPage, const AboutPage &aboutPage,
                 const DiscPaths &disc, SoundService &sound)
    : m_window(window), m_libraryPage(libraryPage), m_aboutPage(aboutPage), m_disc(disc),
      m_sound(sound)
{
    for (QComboBox *list : {m_libraryPage.bookList, m_libraryPage.articleList})
        connect(list, &QWidget::customContextMenuRequested, this,
                guard(&m_window, [this] { m_libraryPage.libraryMenu->popup(QCursor::pos()); }));
}

int Library::loadArticle(const std::function<ArticleChoice()> &chosen, bool focus)
{
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    // Read only now: a choice made while the events ran has loaded its article already, and
    // the one loaded here must be the same, not the one asked for before it.
    const ArticleChoice choice = chosen();
    m_libraryPage.articlePane->clear();
    const QString path = library::articleFile(choice.book, choice.article);
    m_libraryPage.articleList->setToolTip(path);
    // Only a missing article shows its name; anything else in its place (a folder, a pipe) is
    // read and reported as unreadable.
    if (!m_disc.exists(path)) {
        m_libraryPage.articlePane->setPlainText(path);
        return -1;
    }
    // Loading leaves the caret at the start: the library search continues from there.
    m_libraryPage.articlePane->loadFile(m_disc, path);
    if (focus)
        m_libraryPage.articlePane->setFocus();
    m_sound.playEventSound(disc::listSound(), Page::Library);
    QCoreApplication::processEvents();
    return 1;
}

QStringList Library::articleTitles(int book) const
{
    return withoutIconLine(readDiscTextLines(m_disc, library::articleListFile(book)));
}

void Library::showLibraryStatistics(int bookCount)
{
    const HourglassScope hourglass;
    m_libraryPage.articlePane->clear();
    m_libraryPage.articlePane->setPlainText(library::statisticsLines(0, 0).constFirst());
    int total = 0;
    for (int i = 0; i < bookCount; ++i) {
        QCoreApplication::processEvents();
        total += int(articleTitles(i).size());
    }
    // The pane keeps the report until the next choice.
    m_libraryPage.articlePane->setPlainText(library::statisticsLines(bookCount, total).join(u'\n'));
}

void Library::showAboutEntry(const std::function<int()> &chosen, bool focus)
{
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    // Read only now, as in loadArticle().
    const int entry = chosen();
    m_aboutPage.aboutSummaryPane->clear();
    m_aboutPage.aboutTextPane->clear();
    const QString picture = library::aboutPicture(entry);
    m_aboutPage.aboutEntryList->setToolTip(picture);

    // Each part is loaded on its own: a text or picture that cannot be read is reported naming
    // its file, and the entry's other parts are still shown.
    auto loadText = [this](RichPane &pane, const QString &path) {
        if (m_disc.exists(path))
            runGuarded(&m_window, [&] { pane.loadFile(m_disc, path); });
        else
            pane.setPlainText(path);
    };
    loadText(*m_aboutPage.aboutTextPane, library::aboutText(entry));
    loadText(*m_aboutPage.aboutSummaryPane, library::aboutSideText(entry));

    // The picture is called by the entry it illustrates, as the list names the entry.
    const QString entryTitle = m_aboutPage.aboutEntryList->itemText(entry).simplified();
    m_aboutPage.aboutPicture->setAccessibleName(entryTitle.isEmpty()
                                                    ? QStringLiteral("Иллюстрация")
                                                    : QStringLiteral("Иллюстрация: ") + entryTitle);
    if (m_disc.exists(picture)) {
        m_aboutPage.aboutPicture->clear();
        runGuarded(&m_window, [&] {
            m_aboutPage.aboutPicture->loadFile(m_disc, picture, m_aboutPage.aboutPicture->size());
        });
        m_aboutPage.aboutPicture->setVisible(true);
    } else {
        // The frame's own caption "800x600" shows through.
        m_aboutPage.aboutPicture->clear();
        m_aboutPage.aboutPicture->setVisible(false);
    }
    if (focus)
        m_aboutPage.aboutTextPane->setFocus();
}

} // namespace kraeved
