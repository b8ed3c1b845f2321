/*
 * Keeps a store of bookmarks and recent places, fed from two sides: addBookmark takes the place on
 * display, and the history's placeVisited signal adds recent ones. Both build their entries with
 * describe, which reads titles off the pages. The bookmarks window works on the same store and
 * calls back for opening, saving and thumbnails. load has to run before anything can reach the
 * disc's file, since save and saveAtClose write nothing while the path is empty.
 */
#include "app/bookmarkcommands.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/readerhistory.h"
#include "library/libraryplace.h"
#include "media/cinema.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/rtf/richpane.h"
#include "platform/widgets/messages.h"
#include "search/bookmarkswindow.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"

#include <QDir>
#include <QPixmap>

namespace kraeved {

namespace {

// A photograph's file above this is not decoded for a thumbnail (the strip's rule).
constexpr qint64 ThumbnailFileLimit = 1000000;

} // namespace

BookmarkCommands::BookmarkCommands(QWidget &window, const SharedControls &shared,
                                   const AlbumPage &albumPage, const LibraryPage &libraryPage,
                                   const AboutPage &aboutPage, const DiscPaths &disc,
                                   const QString &systemDir, const AlbumPlace &place,
                                   const AlbumCursor &cursor, const LibraryPlace &libraryPlace,
                                   const Cinema &cinema, ReaderHistory &history)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_libraryPage(libraryPage),
      m_aboutPage(aboutPage), m_disc(disc), m_systemDir(systemDir), m_place(place),
      m_cursor(cursor), m_libraryPlace(libraryPlace), m_cinema(cinema), m_history(history)
{
    // The window gets a pointer to m_store, which stays valid because load assigns into the same
    // object. m_store is declared before the window, so it is destroyed after it.
    search::BookmarkHost host;
    host.store = &m_store;
    host.open = [this](const Bookmark &b) { openBookmark(b); };
    host.changed = [this] { save(); };
    host.thumbnail = [this](const QString &name) { return thumbnail(name); };
    m_bookmarksWindow = std::make_unique<search::FormBookmarks>(std::move(host), &m_window);

    connect(m_shared.addBookmarkAction, &QAction::triggered, this,
            guard(&m_window, [this] { addBookmark(); }));
    connect(m_shared.bookmarksAction, &QAction::triggered, this,
            guard(&m_window, [this] { showBookmarks(); }));
    // Recent places are not written here; they reach the file with the next save or at close.
    connect(&m_history, &ReaderHistory::placeVisited, this,
            guard(&m_window, [this](const ReaderPlace &p) { m_store.addRecent(describe(p)); }));
}

// Defined here, where FormBookmarks is a complete type, because the unique_ptr member needs that
// to delete it; the header only declares the class.
BookmarkCommands::~BookmarkCommands() = default;

void BookmarkCommands::load()
{
    m_path = BookmarkStore::filePath(m_systemDir, BookmarkStore::discId(m_disc));
    m_store = BookmarkStore::load(m_path);
}

// Call it only while `place` is on display: theme, section, dating and photo name come from what
// the pages hold now, not from `place`. A new view in section X whose dating line is "1860" is
// titled "X, 1860 (сейчас)".
Bookmark BookmarkCommands::describe(const ReaderPlace &place) const
{
    Bookmark b;
    b.place = place;
    b.added = QDateTime::currentDateTime();
    switch (place.kind) {
    case ReaderPlace::Kind::Contents:
        b.title = m_place.themeTitle() + QStringLiteral(" — ") + m_place.sectionTitle();
        break;
    case ReaderPlace::Kind::Photo: {
        // The photograph's title is its section's, with the year its dating line gives.
        const QString dating = m_albumPage.datingPane->toPlainText().section(u'\n', 0, 0).trimmed();
        b.title = m_place.sectionTitle();
        if (!dating.isEmpty())
            b.title += QStringLiteral(", ") + dating;
        if (place.variant == PhotoKind::New)
            b.title += QStringLiteral(" (сейчас)");
        else if (place.variant == PhotoKind::Plan)
            b.title += QStringLiteral(" (план-схема)");
        b.photoName = m_cursor.currentName();
        break;
    }
    case ReaderPlace::Kind::Article:
        // value() gives an empty title for a book number outside the list, where at() would be out
        // of range.
        b.title = m_libraryPlace.bookTitles().value(place.book) + QStringLiteral(" — ") +
                  m_libraryPage.articleList->itemText(place.article);
        break;
    case ReaderPlace::Kind::About:
        b.title =
            QStringLiteral("О программе — ") + m_aboutPage.aboutEntryList->itemText(place.entry);
        break;
    case ReaderPlace::Kind::Film:
        b.title = QStringLiteral("Кинозал — ") + m_cinema.filmTitles().value(place.film);
        break;
    }
    return b;
}

void BookmarkCommands::addBookmark()
{
    const std::optional<ReaderPlace> here = m_history.placeOnDisplay();
    if (!here)
        return;
    // The same place kept twice is one bookmark: the window opens on it.
    int index = -1;
    // The loop runs to the end, so among several equal places the last one counts. A match keeps
    // its title and date, and nothing is written.
    for (int i = 0; i < m_store.bookmarks.size(); ++i)
        if (m_store.bookmarks[i].place.sameAs(*here))
            index = i;
    if (index < 0) {
        m_store.bookmarks.append(describe(*here));
        index = int(m_store.bookmarks.size()) - 1;
        save();
    }
    m_bookmarksWindow->open(index);
}

void BookmarkCommands::showBookmarks()
{
    m_bookmarksWindow->open();
}

void BookmarkCommands::openBookmark(const Bookmark &chosen)
{
    // A copy: `chosen` is an entry of the bookmarks or the recent places, and opening the place
    // changes those lists (the place joins the recent ones at their top; the album lets pending
    // clicks run, such as one that brings back a deleted bookmark).
    const Bookmark bookmark = chosen;
    const QStringList missing = m_history.openPlace(bookmark.place);
    // Both texts go into one arg() call, so a "%1" inside the bookmark's title is left as it
    // stands.
    if (!missing.isEmpty())
        showMessage(&m_window, QMessageBox::Information, QStringLiteral("Закладки"),
                    QStringLiteral("На этом диске нет %1, к которым ведёт закладка «%2». "
                                   "Открыто ближайшее место, которое есть.")
                        .arg(missing.join(QStringLiteral(", ")), bookmark.title));
    m_window.raise();
    m_window.activateWindow();
}

bool BookmarkCommands::save()
{
    // Before load there is no file to write, which counts as success.
    if (m_path.isEmpty())
        return true;
    try {
        m_store.save(m_path);
        // Reached only when the write did not throw. saveAtClose reads this flag to choose between
        // a reported attempt and a silent one.
        m_unsaved = false;
        return true;
    } catch (const Error &e) {
        m_unsaved = true;
        showMessage(&m_window, QMessageBox::Warning, QStringLiteral("Закладки не сохранены:"),
                    e.message() +
                        QStringLiteral("\nЗакладки остаются в программе и будут записаны при "
                                       "следующем изменении."));
        return false;
    }
}

void BookmarkCommands::saveAtClose()
{
    if (m_path.isEmpty())
        return;
    if (m_unsaved) {
        save();
        return;
    }
    try {
        m_store.save(m_path);
    } catch (const Error &) {
        // Only the recent places were not written; the bookmarks are in the file already.
    }
}

QIcon BookmarkCommands::thumbnail(const QString &photoName) const
{
    // The disc's thumbnail file is preferred; the size limit applies when the photograph itself is
    // used instead. A photograph of exactly 1000000 bytes is still decoded, a larger one gives an
    // empty icon.
    const QString thumbName = photoname::withKind(photoName, PhotoKind::Thumb);
    const QString path = m_disc.isFile(thumbName) ? thumbName : photoName;
    try {
        if (path == photoName && m_disc.size(path) > ThumbnailFileLimit)
            return {};
        const qreal ratio = m_bookmarksWindow->devicePixelRatioF();
        const QByteArray bytes = readPictureFile(m_disc, path);
        const DecodedPicture pic = JpegDecoder::forThisThread().decode(
            bytes, path, QSize(qRound(66 * ratio), qRound(44 * ratio)));
        // The decoded picture is fitted into the box whatever size it came in: at ratio 1 a 600 by
        // 800 portrait becomes 33 by 44. At ratio 1.5 the box is 99 by 66 device pixels.
        QPixmap pixmap =
            QPixmap::fromImage(pic.image.scaled(QSize(qRound(66 * ratio), qRound(44 * ratio)),
                                                Qt::KeepAspectRatio, Qt::SmoothTransformation));
        // Without this the 99 device pixels would count as 99 logical ones instead of 66.
        pixmap.setDevicePixelRatio(ratio);
        return QIcon(pixmap);
    } catch (const Error &) {
        // A photograph that cannot be read has no thumbnail; opening it reports the file.
        return {};
    }
}

} // namespace kraeved
