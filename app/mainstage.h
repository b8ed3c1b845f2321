#pragma once

#include "album/picturegate.h"
#include "catalogue/infobase.h"
#include "platform/files/discpaths.h"
#include "ui/counters.h"

#include <QObject>
#include <QString>

#include <memory>

namespace kraeved {

class MainWindow;
class ViewerWindow;
class SplashWindow;
class LibraryFindDialog;
class AlbumFindDialog;

class AlbumCursor;
class BookmarkCommands;
class AlbumPlace;
class AlbumSearch;
class AlbumStatistics;
class CatalogueView;
class DescriptionEdit;
class Cinema;
class Effects;
class FindCommands;
class FrameController;
class IndexCommand;
class KeyboardDispatch;
class Library;
class LibraryPlace;
class LibrarySearch;
class MusicPlayer;
class Navigation;
class PageGuard;
class PhotoDisplay;
class PhotoMagnifier;
class PhotoExport;
class ReaderHistory;
class ProgramExit;
class SettingsController;
class SoundService;
class Startup;
class TextCommands;
class ThumbStrip;
class UsageNotice;
class UserOptions;
class Viewer;
class SearchOpener;
namespace search {
class FormSearchAll;
class IndexHost;
} // namespace search

struct CaptureTarget;
namespace test {
class StageAccess;
}

struct MainStageOptions {
    bool maintainer = false;    // MaintainerMode: descriptions and index files can be written
    QString screenshotPath;     // when set: save the main window there after loading, then quit
    QString secondDisc;         // the films' disc (a folder or an image) when given at start
};

// The main stage of the program, for one disc folder and one system folder: the composition
// root. It creates the windows, the shared values (the disc, the information base, the working
// time) and the services (the album cursor, the sound service, the usage notice, the page
// guard), then the behaviour objects in the order they depend on each other, handing each one
// exactly what it uses. The program's main() and the tests create it the same way; the
// caller's event loop then runs the loading sequence (loadingTimer).
class MainStage : public QObject {
    Q_OBJECT
public:
    MainStage(const QString &discDir, const QString &systemDir, const MainStageOptions &options);
    ~MainStage() override;

    MainWindow &form1() const { return *m_form1; }
    ViewerWindow &form2() const { return *m_form2; }
    SplashWindow &form3() const { return *m_form3; }
    LibraryFindDialog &form4() const { return *m_form4; }
    AlbumFindDialog &form5() const { return *m_form5; }

Q_SIGNALS:
    // The loading sequence reached its end (the splash is gone).
    void loaded();
    // The main window was closed or the program has to end.
    void finished();

private:
    friend class test::StageAccess;
    // The screenshot run shows the notice, reloads the section and opens the viewer.
    friend void scheduleScreenshot(MainStage &, const CaptureTarget &, const QString &, bool *);

    // Ends the program (a missing required file, a screen that is too small): closes the
    // windows without saving and leaves the event loop once the current event is done.
    void quitProgram();

    QString m_systemDir;
    MainStageOptions m_options;
    DiscPaths m_disc;
    InfoBase m_infoBase;
    Counters m_counters;
    PictureGate m_pictureGate;

    std::unique_ptr<SplashWindow> m_form3;
    std::unique_ptr<MainWindow> m_form1;
    std::unique_ptr<ViewerWindow> m_form2;
    std::unique_ptr<LibraryFindDialog> m_form4;
    std::unique_ptr<AlbumFindDialog> m_form5;

    std::unique_ptr<ProgramExit> m_exit;
    std::unique_ptr<AlbumCursor> m_cursor;
    std::unique_ptr<SoundService> m_sound;
    std::unique_ptr<UsageNotice> m_usageNotice;
    std::unique_ptr<PageGuard> m_pageGuard;
    std::unique_ptr<UserOptions> m_userOptions;

    std::unique_ptr<Effects> m_effects;
    std::unique_ptr<PhotoDisplay> m_photo;
    std::unique_ptr<PhotoMagnifier> m_magnifier;
    std::unique_ptr<ThumbStrip> m_strip;
    std::unique_ptr<Viewer> m_viewer;
    std::unique_ptr<PhotoExport> m_photoExport;
    std::unique_ptr<CatalogueView> m_catalogue;
    std::unique_ptr<AlbumPlace> m_place;
    std::unique_ptr<IndexCommand> m_indexCommand;
    std::unique_ptr<DescriptionEdit> m_descriptionEdit;
    std::unique_ptr<FrameController> m_frame;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<LibraryPlace> m_libraryPlace;
    std::unique_ptr<TextCommands> m_textCommands;
    std::unique_ptr<MusicPlayer> m_music;
    std::unique_ptr<Cinema> m_cinema;
    std::unique_ptr<AlbumStatistics> m_statistics;
    std::unique_ptr<SettingsController> m_settingsController;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<AlbumSearch> m_albumSearch;
    std::unique_ptr<LibrarySearch> m_librarySearch;
    std::unique_ptr<FindCommands> m_find;
    std::unique_ptr<KeyboardDispatch> m_keyboard;
    std::unique_ptr<search::IndexHost> m_searchIndex;
    std::unique_ptr<SearchOpener> m_searchOpener;
    std::unique_ptr<search::FormSearchAll> m_searchWindow;
    std::unique_ptr<ReaderHistory> m_history;
    std::unique_ptr<BookmarkCommands> m_bookmarks;
    std::unique_ptr<Startup> m_startup;
};

// Does what the program's main stage does, inside an existing QApplication: changes into the
// disc folder, shows the splash, creates the windows and arms loadingTimer, so that the caller's
// event loop then runs the loading sequence.
std::unique_ptr<MainStage> startMainStage(const QString &discDir, const QString &systemDir,
                                          const MainStageOptions &options = {});

} // namespace kraeved
