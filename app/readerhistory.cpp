#include "app/readerhistory.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "library/libraryplace.h"
#include "library/librarysearch.h"
#include "media/cinema.h"
#include "platform/rtf/richpane.h"
#include "platform/widgets/messages.h"
#include "preview/viewer.h"
#include "ui/formwidgets.h"
#include "ui/pageguard.h"
#include "ui/pages.h"

#include <QApplication>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScrollBar>

namespace kraeved {

namespace {

Page pageOf(ReaderPlace::Kind kind)
{
    switch (kind) {
    case ReaderPlace::Kind::Contents:
        return Page::Contents;
    case ReaderPlace::Kind::Photo:
        return Page::Album;
    case ReaderPlace::Kind::Article:
        return Page::Library;
    case ReaderPlace::Kind::About:
        return Page::About;
    case ReaderPlace::Kind::Film:
        return Page::Cinema;
    }
    return Page::Contents;
}

// The mouse's side buttons: Back and Forward.
int sideButtonStep(Qt::MouseButton button)
{
    if (button == Qt::BackButton)
        return -1;
    if (button == Qt::ForwardButton)
        return 1;
    return 0;
}

} // namespace

ReaderHistory::ReaderHistory(QWidget &window, QWidget &viewerWindow, const SharedControls &shared,
                             const AlbumPage &albumPage, const LibraryPage &libraryPage,
                             const CinemaPage &cinemaPage, AlbumPlace &place, AlbumCursor &cursor,
                             LibraryPlace &libraryPlace, const LibrarySearch &librarySearch,
                             Cinema &cinema, PageGuard &pageGuard, Viewer &viewer)
    : m_window(window), m_viewerWindow(viewerWindow), m_shared(shared), m_albumPage(albumPage),
      m_libraryPage(libraryPage), m_cinemaPage(cinemaPage), m_place(place), m_cursor(cursor),
      m_libraryPlace(libraryPlace), m_librarySearch(librarySearch), m_cinema(cinema),
      m_pageGuard(pageGuard), m_viewer(viewer)
{
    connect(m_shared.backAction, &QAction::triggered, this, guard(&m_window, [this] { goBack(); }));
    connect(m_shared.forwardAction, &QAction::triggered, this,
            guard(&m_window, [this] { goForward(); }));
    // The viewer covers the main window: its keys lead back and forth as well.
    m_viewerWindow.addAction(m_shared.backAction);
    m_viewerWindow.addAction(m_shared.forwardAction);

    // Every road ends in one of these: a photograph shown, a section loaded, a search's walk
    // ended, an article or About entry loaded, a film chosen, another page brought to the front.
    connect(&m_cursor, &AlbumCursor::photoShown, this,
            guard(&m_window, [this] { onPhotoShown(); }));
    connect(&m_place, &AlbumPlace::sectionChanged, this,
            guard(&m_window, [this](int, int, AlbumPlace::Load load) {
                if (load == AlbumPlace::Load::Normal)
                    onPlaceChanged();
            }));
    connect(&m_place, &AlbumPlace::caughtUp, this, guard(&m_window, [this] { onPlaceChanged(); }));
    connect(&m_libraryPlace, &LibraryPlace::articleChanged, this,
            guard(&m_window, [this] { onPlaceChanged(); }));
    connect(&m_libraryPlace, &LibraryPlace::aboutEntryChanged, this,
            guard(&m_window, [this] { onPlaceChanged(); }));
    connect(&m_librarySearch, &LibrarySearch::walkEnded, this,
            guard(&m_window, [this] { onPlaceChanged(); }));
    connect(m_cinemaPage.filmList, &QComboBox::activated, this,
            guard(&m_window, [this] { onPlaceChanged(); }));
    connect(m_shared.pages, &QTabWidget::currentChanged, this,
            guard(&m_window, [this] { onPlaceChanged(); }));
    // The slide show's steps are not roads of their own; where it stops is.
    connect(m_albumPage.slideShowOption, &QCheckBox::toggled, this,
            guard(&m_window, [this](bool on) {
                if (!on)
                    onPlaceChanged();
            }));
    connect(m_libraryPage.articlePane->verticalScrollBar(), &QScrollBar::valueChanged, this,
            guard(&m_window, [this](int position) { onArticleScrolled(position); }));

    qApp->installEventFilter(this);
}

ReaderHistory::~ReaderHistory()
{
    qApp->removeEventFilter(this);
}

void ReaderHistory::start()
{
    if (const std::optional<ReaderPlace> here = placeOnDisplay())
        m_history.start(*here);
    m_started = true;
    updateActions();
}

std::optional<ReaderPlace> ReaderHistory::placeOnDisplay() const
{
    switch (Page(m_shared.pages->currentIndex())) {
    case Page::Contents:
        if (m_place.theme() < 0)
            return std::nullopt;
        return ReaderPlace::contents(m_place.theme(), m_place.section());
    case Page::Album:
        if (m_place.theme() < 0)
            return std::nullopt;
        if (m_cursor.hasPhoto())
            return ReaderPlace::photograph(m_place.theme(), m_place.section(),
                                           m_cursor.currentIndex(), m_cursor.currentKind());
        // A section without photographs is a place too; one whose photograph is still to come
        // is not yet.
        if (m_cursor.photoCount() == 0)
            return ReaderPlace::photograph(m_place.theme(), m_place.section(), -1, PhotoKind::Old);
        return std::nullopt;
    case Page::Library:
        if (m_libraryPlace.book() < 0 || m_libraryPlace.article() < 0)
            return std::nullopt;
        return ReaderPlace::libraryArticle(m_libraryPlace.book(), m_libraryPlace.article(),
                                           m_libraryPage.articlePane->verticalScrollBar()->value());
    case Page::About:
        if (m_libraryPlace.aboutEntry() < 0)
            return std::nullopt;
        return ReaderPlace::aboutEntry(m_libraryPlace.aboutEntry());
    case Page::Cinema:
        if (m_cinema.film() < 0)
            return std::nullopt;
        return ReaderPlace::cinemaFilm(m_cinema.film());
    case Page::Settings:
        break;
    }
    return std::nullopt;
}

void ReaderHistory::onPhotoShown()
{
    // A running show's steps (the box is on while it runs, also while it pauses on another page).
    if (m_albumPage.slideShowOption->isChecked())
        return;
    onPlaceChanged();
}

void ReaderHistory::onPlaceChanged()
{
    if (!m_started || m_restoring || m_place.isQuietRunPending() || m_librarySearch.isWalking())
        return;
    const std::optional<ReaderPlace> here = placeOnDisplay();
    if (!here)
        return;
    if (m_history.isEmpty())
        m_history.start(*here);
    else
        m_history.visit(*here);
    updateActions();
    Q_EMIT placeVisited(*here);
}

void ReaderHistory::onArticleScrolled(int position)
{
    // The position read to is kept with the article's entry, so that Back returns to it.
    if (!m_started || m_restoring || !isPageInFront(*m_shared.pages, Page::Library))
        return;
    m_history.update(
        ReaderPlace::libraryArticle(m_libraryPlace.book(), m_libraryPlace.article(), position));
}

bool ReaderHistory::goBack()
{
    return go(-1);
}

bool ReaderHistory::goForward()
{
    return go(1);
}

bool ReaderHistory::go(int step)
{
    const std::optional<ReaderPlace> target = m_history.peek(step);
    if (!target)
        return false;
    // Another page is the user's change of the page: its owner may keep the page in front.
    const bool otherPage = m_shared.pages->currentIndex() != pageIndex(pageOf(target->kind));
    if (otherPage && !m_pageGuard.mayLeave())
        return false;
    m_history.go(step);
    updateActions();
    show(*target);
    Q_EMIT placeVisited(*target);
    return true;
}

QStringList ReaderHistory::openPlace(const ReaderPlace &place)
{
    using Kind = ReaderPlace::Kind;
    ReaderPlace p = place;
    QStringList missing;
    if (p.kind == Kind::Film && m_cinema.filmCount() == 0)
        return {QStringLiteral("фильмов")};
    if (pageIndex(pageOf(p.kind)) != m_shared.pages->currentIndex() && !m_pageGuard.mayLeave())
        return {};
    {
        // The theme, the section and the photograph may be moves of their own: a click on the
        // photograph meanwhile opens the viewer where the last one ends.
        const AlbumCursor::Walk walk(m_cursor);
        m_restoring = true;
        const auto done = qScopeGuard([this] { m_restoring = false; });
        // The place's parts are checked from the top: a missing one is replaced by the first
        // of its list, and what lies below it by the first of theirs.
        switch (p.kind) {
        case Kind::Contents:
        case Kind::Photo: {
            using First = AlbumPlace::FirstPhoto;
            const First first = p.kind == Kind::Contents ? First::Show : First::Leave;
            if (p.theme < 0 || p.theme >= m_place.themeCount()) {
                missing << QStringLiteral("темы %1").arg(p.theme + 1);
                p.theme = 0;
                p.section = 0;
                p.photo = 0;
            }
            if (m_place.theme() != p.theme)
                m_place.selectTheme(p.theme, AlbumPlace::Load::Normal, first);
            if (p.section < 0 || p.section >= m_place.sectionCount()) {
                if (missing.isEmpty())
                    missing
                        << QStringLiteral("раздела %1 темы %2").arg(p.section + 1).arg(p.theme + 1);
                p.section = 0;
                p.photo = 0;
            }
            if (m_place.section() != p.section)
                m_place.selectSection(p.section, AlbumPlace::Load::Normal, first);
            if (p.kind == Kind::Photo && (p.photo < 0 || p.photo >= m_cursor.photoCount())) {
                if (missing.isEmpty() && p.photo >= 0)
                    missing << QStringLiteral("фотографии %1 в разделе").arg(p.photo + 1);
                p.photo = m_cursor.photoCount() > 0 ? 0 : -1;
            }
            break;
        }
        case Kind::Article:
            if (p.book < 0 || p.book >= m_libraryPlace.bookCount()) {
                missing << QStringLiteral("книги %1").arg(p.book + 1);
                p.book = 0;
                p.article = 0;
                p.position = 0;
            }
            if (m_libraryPlace.book() != p.book)
                m_libraryPlace.selectBook(p.book, false, LibraryPlace::FirstArticle::Leave);
            if (p.article < 0 || p.article >= m_libraryPlace.articleCount()) {
                if (missing.isEmpty())
                    missing << QStringLiteral("статьи %1 книги").arg(p.article + 1);
                p.article = 0;
                p.position = 0;
            }
            // Read again, so that the position read to is the text's own.
            m_libraryPlace.selectArticle(p.article);
            break;
        case Kind::About:
            if (p.entry < 0 || p.entry >= m_libraryPlace.aboutEntryCount()) {
                missing << QStringLiteral("статьи %1 раздела \"О программе\"").arg(p.entry + 1);
                p.entry = 0;
            }
            break;
        case Kind::Film:
            if (p.film < 0 || p.film >= m_cinema.filmCount()) {
                missing << QStringLiteral("фильма %1").arg(p.film + 1);
                p.film = 0;
            }
            break;
        }
        show(p);
        if (p.kind == Kind::Photo && p.photo >= 0 && p.variant != PhotoKind::Old &&
            missing.isEmpty() && m_cursor.hasPhoto() && m_cursor.currentIndex() == p.photo &&
            m_cursor.currentKind() == PhotoKind::Old)
            missing << (p.variant == PhotoKind::New
                            ? QStringLiteral("нового фото места %1 в разделе")
                            : QStringLiteral("план-схемы места %1 в разделе"))
                           .arg(p.photo + 1);
    }
    onPlaceChanged();
    return missing;
}

void ReaderHistory::show(const ReaderPlace &place)
{
    // A theme and a section shown one after the other are one step for what waits for the
    // album to settle (the viewer opened by a click meanwhile).
    const AlbumCursor::Walk walk(m_cursor);
    m_restoring = true;
    const auto done = qScopeGuard([this] { m_restoring = false; });
    const bool inViewer = m_viewerWindow.isVisible();
    // The viewer shows photographs only: any other place is shown in the main window.
    if (inViewer && place.kind != ReaderPlace::Kind::Photo)
        m_viewerWindow.close();
    switch (place.kind) {
    case ReaderPlace::Kind::Contents:
        if (m_place.theme() != place.theme)
            m_place.selectTheme(place.theme);
        if (m_place.section() != place.section)
            m_place.selectSection(place.section);
        break;
    case ReaderPlace::Kind::Photo:
        if (place.photo < 0) {
            if (m_place.theme() != place.theme)
                m_place.selectTheme(place.theme);
            if (m_place.section() != place.section)
                m_place.selectSection(place.section);
        } else {
            m_place.showPhoto(place.theme, place.section, place.photo, place.variant);
        }
        break;
    case ReaderPlace::Kind::Article: {
        const bool otherBook = m_libraryPlace.book() != place.book;
        if (otherBook)
            m_libraryPlace.selectBook(place.book, false, LibraryPlace::FirstArticle::Leave);
        if (otherBook || m_libraryPlace.article() != place.article)
            m_libraryPlace.selectArticle(place.article);
        break;
    }
    case ReaderPlace::Kind::About:
        if (m_libraryPlace.aboutEntry() != place.entry)
            m_libraryPlace.selectAboutEntry(place.entry);
        break;
    case ReaderPlace::Kind::Film:
        if (m_cinema.film() != place.film && m_cinema.chooseFilm(place.film))
            m_cinema.selectFilm();
        break;
    }
    showPage(*m_shared.pages, pageOf(place.kind));
    if (place.kind == ReaderPlace::Kind::Article)
        m_libraryPage.articlePane->verticalScrollBar()->setValue(place.position);
    if (inViewer && place.kind == ReaderPlace::Kind::Photo)
        m_viewer.viewerReload();
}

void ReaderHistory::updateActions()
{
    m_shared.backAction->setEnabled(m_history.canGoBack());
    m_shared.forwardAction->setEnabled(m_history.canGoForward());
}

bool ReaderHistory::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonRelease &&
        type != QEvent::MouseButtonDblClick)
        return false;
    const int step = sideButtonStep(static_cast<QMouseEvent *>(event)->button());
    if (step == 0 || !watched->isWidgetType())
        return false;
    const QWidget *over = static_cast<QWidget *>(watched)->window();
    if (over != &m_window && over != &m_viewerWindow)
        return false;
    // The press goes the step; its release and double click are the same gesture's.
    if (type == QEvent::MouseButtonPress)
        runGuarded(&m_window, [&] { go(step); });
    return true;
}

} // namespace kraeved
