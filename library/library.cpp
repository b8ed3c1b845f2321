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

Library::Library(QWidget &window, const LibraryControls &libraryPage,
                 const AboutControls &aboutPage, const DiscPaths &disc, SoundService &sound)
    : m_window(window), m_libraryPage(libraryPage), m_aboutPage(aboutPage), m_disc(disc),
      m_sound(sound)
{
    for (QComboBox *list : {m_libraryPage.ComboBoxEx1, m_libraryPage.ComboBoxEx2})
        connect(list, &QWidget::customContextMenuRequested, this,
                guard(&m_window, [this] { m_libraryPage.PopupMenu4->popup(QCursor::pos()); }));
}

int Library::LoadArticle(int book, int article, bool focus)
{
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    m_libraryPage.RichEdit1->clear();
    const QString path = library::articleFile(book, article);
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

QStringList Library::articleTitles(int book) const
{
    return withoutIconLine(readDiscTextLines(m_disc, library::articleListFile(book)));
}

void Library::ShowLibraryStatistics(int bookCount)
{
    const HourglassScope hourglass;
    m_libraryPage.RichEdit1->clear();
    m_libraryPage.RichEdit1->setPlainText(library::statisticsLines(0, 0).constFirst());
    int total = 0;
    for (int i = 0; i < bookCount; ++i) {
        QCoreApplication::processEvents();
        total += int(articleTitles(i).size());
    }
    // The pane keeps the report until the next choice.
    m_libraryPage.RichEdit1->setPlainText(library::statisticsLines(bookCount, total).join(u'\n'));
}

void Library::ShowAboutEntry(int entry, bool focus)
{
    const HourglassScope hourglass;
    QCoreApplication::processEvents();
    m_aboutPage.RichEdit2->clear();
    m_aboutPage.RichEdit3->clear();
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
