/*
 * Hands tests references to the objects a running MainStage holds, reading its m_ members
 * directly. StageRun::parts() builds a StageAccess by value around the current stage, and each
 * call goes through the one reference kept inside. Apart from the working seconds nothing is
 * copied, so a change made through a returned reference is a change to the live stage. The
 * references must not be used after the stage is dropped, which StageRun::close() and the StageRun
 * destructor both do.
 */
#pragma once

#include "app/mainstage.h"

namespace kraeved {
// A declaration is enough to return a reference; a test that calls the controller's methods
// includes its header itself.
class SettingsController;

// The windows' design names, for tests that still spell them: the same classes.
using TForm1 = MainWindow;
using TForm2 = ViewerWindow;
using TForm3 = SplashWindow;
using TForm4 = LibraryFindDialog;
using TForm5 = AlbumFindDialog;
} // namespace kraeved

namespace kraeved::test {

// The tests' narrow way into a running main stage: the behaviour objects and services it
// composed, for the cases the windows' controls cannot reach (calling a routine directly,
// reading a value no control shows).
class StageAccess {
public:
    explicit StageAccess(MainStage &stage) : m_stage(stage) {}

    const DiscPaths &disc() const { return m_stage.m_disc; }
    qint64 workingSeconds() const { return m_stage.m_counters.workingSeconds(); }
    // The accessor is const but its result is not: m_stage is a reference member, so the const
    // does not reach the stage behind it.
    Counters &counters() const { return m_stage.m_counters; }

    // The accessors that dereference a member need the stage to have set it already; none of them
    // checks for null.
    AlbumCursor &cursor() const { return *m_stage.m_cursor; }
    SoundService &sound() const { return *m_stage.m_sound; }
    UsageNotice &usageNotice() const { return *m_stage.m_usageNotice; }
    PageGuard &pageGuard() const { return *m_stage.m_pageGuard; }

    CatalogueView &catalogue() const { return *m_stage.m_catalogue; }
    AlbumPlace &place() const { return *m_stage.m_place; }
    SettingsController &settingsController() const { return *m_stage.m_settingsController; }
    FrameController &frame() const { return *m_stage.m_frame; }
    PhotoDisplay &photo() const { return *m_stage.m_photo; }
    PhotoMagnifier &magnifier() const { return *m_stage.m_magnifier; }
    Navigation &navigation() const { return *m_stage.m_navigation; }
    AlbumSearch &albumSearch() const { return *m_stage.m_albumSearch; }
    LibrarySearch &librarySearch() const { return *m_stage.m_librarySearch; }
    PictureGate &pictureGate() const { return m_stage.m_pictureGate; }
    Effects &effects() const { return *m_stage.m_effects; }
    KeyboardDispatch &keyboard() const { return *m_stage.m_keyboard; }
    ThumbStrip &strip() const { return *m_stage.m_strip; }
    Viewer &viewer() const { return *m_stage.m_viewer; }
    PhotoExport &photoExport() const { return *m_stage.m_photoExport; }
    IndexCommand &indexCommand() const { return *m_stage.m_indexCommand; }
    DescriptionEdit &descriptionEdit() const { return *m_stage.m_descriptionEdit; }
    Library &library() const { return *m_stage.m_library; }
    LibraryPlace &libraryPlace() const { return *m_stage.m_libraryPlace; }
    TextCommands &textCommands() const { return *m_stage.m_textCommands; }
    MusicPlayer &music() const { return *m_stage.m_music; }
    Cinema &cinema() const { return *m_stage.m_cinema; }
    AlbumStatistics &statistics() const { return *m_stage.m_statistics; }
    search::IndexHost &searchIndex() const { return *m_stage.m_searchIndex; }
    search::FormSearchAll &searchWindow() const { return *m_stage.m_searchWindow; }
    ReaderHistory &readerHistory() const { return *m_stage.m_history; }
    BookmarkCommands &bookmarks() const { return *m_stage.m_bookmarks; }

private:
    MainStage &m_stage;
};

} // namespace kraeved::test
