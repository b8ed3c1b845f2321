#include "app/mainstage.h"

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/descriptionedit.h"
#include "album/effects.h"
#include "album/indexcommand.h"
#include "album/navigation.h"
#include "album/photodisplay.h"
#include "album/photomagnifier.h"
#include "album/statistics.h"
#include "app/bookmarkcommands.h"
#include "app/findcommands.h"
#include "app/keyboard.h"
#include "app/readerhistory.h"
#include "app/searchopener.h"
#include "app/startup.h"
#include "catalogue/catalogueview.h"
#include "frame/framecontroller.h"
#include "library/library.h"
#include "library/libraryplace.h"
#include "library/librarysearch.h"
#include "library/textcommands.h"
#include "media/cinema.h"
#include "media/musicplayer.h"
#include "media/soundservice.h"
#include "platform/files/discimage.h"
#include "platform/widgets/accessibleparts.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/translations.h"
#include "preview/albumsearch.h"
#include "preview/photoexport.h"
#include "preview/thumbstrip.h"
#include "preview/viewer.h"
#include "search/indexhost.h"
#include "search/searchwindow.h"
#include "settings/settingscontroller.h"
#include "ui/albumfinddialog.h"
#include "ui/formkit.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/pageguard.h"
#include "ui/programexit.h"
#include "ui/splashwindow.h"
#include "ui/uitexts.h"
#include "ui/usagenotice.h"
#include "ui/useroptions.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QTimer>

namespace kraeved {

MainStage::MainStage(const QString &discDir, const QString &systemDir,
                     const MainStageOptions &options)
    : m_systemDir(QDir(systemDir).absolutePath()), m_options(options), m_disc(discDir)
{
    // Each run tells every unreadable file once.
    forgetReportedFiles();
    const bool systemDirReady = QDir().mkpath(m_systemDir);
    // The splash is on the screen before anything else is created or loaded.
    m_form3 = std::make_unique<SplashWindow>();
    m_form3->show();
    m_form3->repaint();

    m_form1 = std::make_unique<MainWindow>();
    m_form2 = std::make_unique<ViewerWindow>();
    m_form4 = std::make_unique<LibraryFindDialog>();
    m_form5 = std::make_unique<AlbumFindDialog>();
    MainWindow &f = *m_form1;

    if (!systemDirReady)
        showMessage(&f, QMessageBox::Warning, QStringLiteral("Настройки не будут сохранены:"),
                    QStringLiteral("Не удалось создать системную папку \"%1\".")
                        .arg(QDir::toNativeSeparators(m_systemDir)));

    // The main window's creation starts the wait before the loading sequence, which passes
    // while the behaviour below is put together; should the wait end before that is done (a box
    // of the build waiting for its answer), the sequence waits for it.
    m_exit = std::make_unique<ProgramExit>();
    connect(m_exit.get(), &ProgramExit::requested, this, guard(&f, this, &MainStage::quitProgram));
    m_usageNotice = std::make_unique<UsageNotice>(f, m_counters);
    StartupSteps steps;
    steps.startCatalogue = [this] {
        m_place->setThemes(m_catalogue->startCatalogue());
        const InfoBase &ib = m_infoBase;
        m_frame->showInfoBaseStatistics({ib.updateDate(), ib.totalPhotos(), ib.oldCount(),
                                         ib.newCount(), ib.planCount(), ib.documentCount(),
                                         ib.filmCount()});
    };
    steps.loadBookList = [this] { m_libraryPlace->loadBookList(); };
    steps.loadFilmList = [this] { m_cinema->loadFilmList(false); };
    steps.loadAboutList = [this] { m_libraryPlace->loadAboutList(); };
    steps.loadSettings = [this] {
        if (!m_settingsController->loadSettings())
            return false;
        // An unreadable song list leaves the gramophone without songs; the start goes on.
        runGuarded(m_form1.get(), [this] { m_music->loadSongList(); });
        return true;
    };
    steps.selectFilm = [this] { m_cinema->selectFilm(); };
    steps.close = [this] {
        if (m_music->isPlaying())
            m_music->stop();
        if (m_cinema->isPlaying())
            m_cinema->stop();
        // Settings that were never loaded (a close during loading) must not replace the
        // user's file.
        if (m_settingsController->isLoaded())
            m_settingsController->saveSettings();
        // The recent places of this run.
        m_bookmarks->saveAtClose();
    };
    m_startup = std::make_unique<Startup>(f, *m_form3, m_disc, m_infoBase, m_options.maintainer,
                                          *m_exit, *m_usageNotice, std::move(steps));
    m_startup->onMainWindowCreated();

    // The services the behaviour shares.
    m_cursor = std::make_unique<AlbumCursor>();
    m_userOptions = std::make_unique<UserOptions>(f, f.settings);
    m_sound = std::make_unique<SoundService>(m_disc, *m_userOptions, *f.shared.pages);
    m_pageGuard = std::make_unique<PageGuard>(*f.shared.pages);

    // The behaviour, each after what it uses.
    m_effects = std::make_unique<Effects>(f, f.shared, f.album, *m_userOptions);
    m_photo = std::make_unique<PhotoDisplay>(f, f.shared, f.album, *m_userOptions, m_pictureGate,
                                             m_disc, *m_cursor, *m_sound, *m_effects);
    m_cursor->setPresenter(m_photo.get());
    m_magnifier = std::make_unique<PhotoMagnifier>(f, f.album, m_disc, *m_photo);
    m_strip = std::make_unique<ThumbStrip>(f, f.shared, f.contents, *m_userOptions, m_disc,
                                           *m_cursor, *m_sound);
    m_viewer = std::make_unique<Viewer>(*m_form2, f, f.album, m_disc, *m_cursor);
    m_photoExport = std::make_unique<PhotoExport>(f, f.contents, f.album, m_disc, *m_cursor,
                                                  *m_viewer, *m_usageNotice);
    m_catalogue =
        std::make_unique<CatalogueView>(f, f.shared, f.contents, f.album, m_disc, m_infoBase);
    m_place = std::make_unique<AlbumPlace>(*f.contents.themeList, *f.contents.sectionList, m_disc,
                                           *m_catalogue, *m_cursor);
    // The strip follows the section the album stands in; after a search's quiet walk the strip
    // and the photograph's picture catch up.
    connect(m_place.get(), &AlbumPlace::sectionChanged, m_strip.get(),
            guard(&f, [this](int, int, AlbumPlace::Load load) {
                m_strip->onSectionLoaded(load == AlbumPlace::Load::Normal);
            }));
    connect(m_place.get(), &AlbumPlace::caughtUp, m_strip.get(),
            guard(&f, [this](bool sectionMoved) {
                if (sectionMoved)
                    m_strip->onSectionLoaded(true);
            }));
    connect(m_place.get(), &AlbumPlace::caughtUp, m_photo.get(),
            guard(&f, m_photo.get(), &PhotoDisplay::loadPictureInFull));
    m_indexCommand = std::make_unique<IndexCommand>(f, f.contents, m_disc, *m_place, *m_catalogue);
    m_descriptionEdit = std::make_unique<DescriptionEdit>(f, f.album, m_disc, *m_cursor, *m_photo,
                                                          m_options.maintainer);
    m_frame = std::make_unique<FrameController>(f, f.shared, f.contents, f.cinema, f.settings,
                                                arrangedControls(f), *m_exit, m_counters);
    connect(m_frame.get(), &FrameController::gridChanged, m_strip.get(),
            guard(&f, m_strip.get(), &ThumbStrip::setGrid));
    m_library = std::make_unique<Library>(f, f.library, f.about, m_disc, *m_sound);
    m_libraryPlace = std::make_unique<LibraryPlace>(f, f.library, f.about, m_disc, *m_library);
    m_textCommands =
        std::make_unique<TextCommands>(f, f.shared, f.album, f.library, f.about, m_disc, *m_cursor,
                                       *m_usageNotice, m_options.maintainer);
    m_music = std::make_unique<MusicPlayer>(f, f.shared, f.album, *m_userOptions, m_disc);
    m_cinema = std::make_unique<Cinema>(f, f.cinema, m_disc, *m_pageGuard,
                                        SecondDiscOptions{m_options.secondDisc, m_systemDir});
    m_statistics = std::make_unique<AlbumStatistics>(
        f, f.shared, f.contents, f.library, m_disc, m_infoBase, *m_catalogue,
        AlbumStatistics::ListSources{[this] { return m_libraryPlace->bookTitles(); },
                                     [this](int book) { return m_library->articleTitles(book); },
                                     [this] { return m_cinema->filmTitles(); }});
    m_settingsController = std::make_unique<SettingsController>(
        f, f.shared, *f.settings.statusBar, m_disc, m_systemDir, *m_exit, m_counters,
        SettingsController::Restore{*m_userOptions, *m_strip, *m_frame, *m_place, *m_cursor,
                                    *m_libraryPlace, *m_cinema});
    m_navigation =
        std::make_unique<Navigation>(f, f.shared, f.contents, f.album, *m_place, *m_cursor);
    // A click on the photograph while a move is half done opens the viewer on the photograph
    // the move ends on; not when a window opened meanwhile blocks the main window (a search
    // dialog clicked open in the same moment), as a click on a blocked window does nothing.
    connect(m_navigation.get(), &Navigation::viewerRequested, m_viewer.get(), guard(&f, [this, &f] {
                m_cursor->whenSettled([this, &f] {
                    const QWidget *modal = QApplication::activeModalWidget();
                    if (!modal || modal == m_form2.get())
                        runGuarded(&f, [this] { m_viewer->open(); });
                });
            }));
    connect(m_viewer.get(), &Viewer::closed, m_navigation.get(),
            guard(&f, m_navigation.get(), &Navigation::focusPhotograph));
    m_albumSearch = std::make_unique<AlbumSearch>(f, f.album, *m_form5, m_disc, *m_place, *m_cursor,
                                                  *m_catalogue, m_pictureGate);
    m_librarySearch = std::make_unique<LibrarySearch>(f, f.library, *m_form4, *m_libraryPlace);
    m_find = std::make_unique<FindCommands>(f, f.shared, f.album, f.library, *m_albumSearch,
                                            *m_librarySearch);
    m_keyboard =
        std::make_unique<KeyboardDispatch>(f, f.shared, f.album, f.library, f.about, *m_find);
    m_searchIndex = std::make_unique<search::IndexHost>(m_disc, m_systemDir);
    m_searchOpener = std::make_unique<SearchOpener>(f, f.shared, f.album, f.library, f.about,
                                                    *m_place, *m_cursor, *m_libraryPlace);
    m_searchWindow = std::make_unique<search::FormSearchAll>(*m_searchIndex, *m_searchOpener, &f);
    connect(f.shared.searchEverywhereAction, &QAction::triggered, m_searchWindow.get(),
            guard(&f, m_searchWindow.get(), &search::FormSearchAll::open));
    connect(m_descriptionEdit.get(), &DescriptionEdit::descriptionSaved, m_searchIndex.get(),
            guard(&f, m_searchIndex.get(), &search::IndexHost::updateDescription));
    m_history = std::make_unique<ReaderHistory>(
        f, *m_form2, f.shared, f.album, f.library, f.cinema, *m_place, *m_cursor, *m_libraryPlace,
        *m_librarySearch, *m_cinema, *m_pageGuard, *m_viewer);
    m_bookmarks = std::make_unique<BookmarkCommands>(f, f.shared, f.album, f.library, f.about,
                                                     m_disc, m_systemDir, *m_place, *m_cursor,
                                                     *m_libraryPlace, *m_cinema, *m_history);
    // The search window finds the reader's own notes too.
    m_searchWindow->setReaderNotes(&m_bookmarks->store().bookmarks,
                                   [this](const Bookmark &b) { m_bookmarks->openBookmark(b); });

    // The place the loading restored is where the reader's way starts.
    connect(m_startup.get(), &Startup::loaded, m_history.get(),
            guard(&f, m_history.get(), &ReaderHistory::start));
    connect(m_startup.get(), &Startup::loaded, m_bookmarks.get(),
            guard(&f, m_bookmarks.get(), &BookmarkCommands::load));
    connect(m_startup.get(), &Startup::loaded, this, &MainStage::loaded);
    connect(m_startup.get(), &Startup::finished, this, &MainStage::finished);
    // The search index is opened or built once the disc is loaded, beside the browsing.
    connect(m_startup.get(), &Startup::loaded, m_searchIndex.get(),
            guard(&f, m_searchIndex.get(), &search::IndexHost::start));
    // A close during the build stops it at once.
    connect(this, &MainStage::finished, m_searchIndex.get(),
            guard(&f, m_searchIndex.get(), &search::IndexHost::stop));

    connect(f.shared.pulseTimer, &QTimer::timeout, this, guard(&f, [this] {
                m_effects->blinkVariantButtons();
                m_music->musicTick();
                m_cinema->cinemaTick();
            }));
    f.shared.pulseTimer->start();
    f.shared.creditsTimer->start();
    f.shared.workingTimeTimer->start();

    m_startup->onComposed();
    f.show();
    if (QGuiApplication::platformName() != u"offscreen")
        m_form3->raise();
}

MainStage::~MainStage()
{
    // Behaviour goes before what it uses, the windows last.
    m_startup.reset();
    m_bookmarks.reset();
    m_history.reset();
    m_searchWindow.reset();
    m_searchOpener.reset();
    m_searchIndex.reset();
    m_keyboard.reset();
    m_find.reset();
    m_librarySearch.reset();
    m_albumSearch.reset();
    m_navigation.reset();
    m_settingsController.reset();
    m_statistics.reset();
    m_cinema.reset();
    m_music.reset();
    m_textCommands.reset();
    m_libraryPlace.reset();
    m_library.reset();
    m_frame.reset();
    m_descriptionEdit.reset();
    m_indexCommand.reset();
    m_place.reset();
    m_catalogue.reset();
    m_photoExport.reset();
    m_viewer.reset();
    m_strip.reset();
    m_cursor->setPresenter(nullptr);
    m_photo.reset();
    m_effects.reset();
    m_pageGuard.reset();
    m_usageNotice.reset();
    m_sound.reset();
    m_cursor.reset();
}

void MainStage::quitProgram()
{
    m_form1->shared.pulseTimer->stop();
    m_form1->shared.loadingTimer->stop();
    QTimer::singleShot(0, this, guard(m_form1.get(), [this] {
                           m_form3->hide();
                           m_form1->hide();
                           Q_EMIT finished();
                       }));
}

std::unique_ptr<MainStage> startMainStage(const QString &discDir, const QString &systemDir,
                                          const MainStageOptions &options)
{
    // A disc folder is the current folder while the program runs; an image is read where it
    // lies.
    const bool image = isDiscImageFile(discDir);
    if (!image)
        QDir::setCurrent(discDir);
    // No application display name: Qt would append it to every window title, and each window
    // carries its own full title. The desktop entry names the program to the desktop instead.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Kraeved"));
    installRussianTranslations();
    // One typeface family in every window: the boxes and the other windows take the forms'.
    static const QFont desktopFont = QApplication::font();
    QApplication::setFont(formkit::applicationFont(desktopFont));
    installAccessibleInterfaces();
    setApplicationErrorTitle(QString::fromUtf8(uitexts::ApplicationTitle));
    return std::make_unique<MainStage>(
        image ? QFileInfo(discDir).absoluteFilePath() : QDir::currentPath(), systemDir, options);
}

} // namespace kraeved
