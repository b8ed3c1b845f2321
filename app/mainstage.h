#pragma once

#include "app/albumstate.h"
#include "catalogue/infobase.h"
#include "platform/files/discpaths.h"
#include "settings/settingsfile.h"

#include <QObject>
#include <QString>

#include <memory>

namespace kraeved {

class TForm1;
class TForm2;
class TForm3;
class TForm4;
class TForm5;

class Startup;
class CatalogueView;
class SettingsController;
class FrameController;
class PhotoDisplay;
class Navigation;
class Effects;
class KeyboardDispatch;
class ThumbStrip;
class Viewer;
class Library;
class MusicPlayer;
class Cinema;

struct MainStageOptions {
    bool maintainer = false;    // MaintainerMode: descriptions and index files can be written
    QString screenshotPath;     // when set: save the main window there after loading, then quit
};

// The main stage of the program: the windows, the shared state and the behaviour that binds
// them, for one disc folder and one system folder. The program's main() and the tests create
// it the same way; the caller's event loop then runs the loading sequence (Timer2).
class MainStage : public QObject {
    Q_OBJECT
public:
    MainStage(const QString &discDir, const QString &systemDir, const MainStageOptions &options);
    ~MainStage() override;

    TForm1 &form1() const { return *m_form1; }
    TForm2 &form2() const { return *m_form2; }
    TForm3 &form3() const { return *m_form3; }
    TForm4 &form4() const { return *m_form4; }
    TForm5 &form5() const { return *m_form5; }

    const DiscPaths &disc() const { return m_disc; }
    const QString &systemDir() const { return m_systemDir; }
    const MainStageOptions &options() const { return m_options; }
    bool maintainerMode() const { return m_maintainer; }
    void setMaintainerMode(bool on) { m_maintainer = on; }

    AlbumState &album() { return m_album; }
    InfoBase &infoBase() { return m_infoBase; }
    SettingsFile &settings() { return m_settings; }
    SettingsFile &defaultSettings() { return m_defaultSettings; }

    // Seconds the program has worked over all runs.
    int workingSeconds = 0;

    Startup &startup() const { return *m_startup; }
    CatalogueView &catalogue() const { return *m_catalogue; }
    SettingsController &settingsController() const { return *m_settingsController; }
    FrameController &frame() const { return *m_frame; }
    PhotoDisplay &photo() const { return *m_photo; }
    Navigation &navigation() const { return *m_navigation; }
    Effects &effects() const { return *m_effects; }
    KeyboardDispatch &keyboard() const { return *m_keyboard; }
    ThumbStrip &strip() const { return *m_strip; }
    Viewer &viewer() const { return *m_viewer; }
    Library &library() const { return *m_library; }
    MusicPlayer &music() const { return *m_music; }
    Cinema &cinema() const { return *m_cinema; }

    // Ends the program (a missing required file, a screen that is too small): closes the
    // windows without saving and leaves the event loop once the current event is done.
    void quitProgram();
    bool quitting() const { return m_quitting; }

    // Plays an event sound when the option is on and the page is in front.
    void playEventSound(const QString &discPath, int page);

Q_SIGNALS:
    // The loading sequence reached its end (the splash is gone).
    void loaded();
    // The main window was closed or the program has to end.
    void finished();

private:
    QString m_systemDir;
    MainStageOptions m_options;
    DiscPaths m_disc;
    bool m_maintainer = false;
    bool m_quitting = false;
    AlbumState m_album;
    InfoBase m_infoBase;
    SettingsFile m_settings;
    SettingsFile m_defaultSettings;

    std::unique_ptr<TForm3> m_form3;
    std::unique_ptr<TForm1> m_form1;
    std::unique_ptr<TForm2> m_form2;
    std::unique_ptr<TForm4> m_form4;
    std::unique_ptr<TForm5> m_form5;

    std::unique_ptr<Startup> m_startup;
    std::unique_ptr<CatalogueView> m_catalogue;
    std::unique_ptr<SettingsController> m_settingsController;
    std::unique_ptr<FrameController> m_frame;
    std::unique_ptr<PhotoDisplay> m_photo;
    std::unique_ptr<Navigation> m_navigation;
    std::unique_ptr<Effects> m_effects;
    std::unique_ptr<KeyboardDispatch> m_keyboard;
    std::unique_ptr<ThumbStrip> m_strip;
    std::unique_ptr<Viewer> m_viewer;
    std::unique_ptr<Library> m_library;
    std::unique_ptr<MusicPlayer> m_music;
    std::unique_ptr<Cinema> m_cinema;
};

// Does what the program's main stage does, inside an existing QApplication: changes into the
// disc folder, shows the splash, creates the windows and arms Timer2, so that the caller's
// event loop then runs the loading sequence.
std::unique_ptr<MainStage> startMainStage(const QString &discDir, const QString &systemDir,
                                          const MainStageOptions &options = {});

} // namespace kraeved
