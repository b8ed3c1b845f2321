#pragma once

#include <QObject>
#include <QString>

#include <functional>

class QWidget;

namespace kraeved {

class DiscPaths;
class InfoBase;
class ProgramExit;
struct SharedControls;
struct ContentsPage;
struct AlbumPage;
struct SettingsPage;
class MainWindow;
class SplashWindow;
class UsageNotice;

// What the loading sequence loads and what the shutdown closes, in their order; the main stage
// fills them in with the parts that do it.
struct StartupSteps {
    std::function<void()> startCatalogue;
    std::function<void()> loadBookList;
    std::function<void()> loadFilmList;
    std::function<void()> loadAboutList;
    // False when the program has to end (the default settings are missing).
    std::function<bool()> loadSettings;
    std::function<void()> selectFilm;
    // At close: the players stop, then the settings are saved (when they were ever loaded).
    std::function<void()> close;
};

// Start and end of the main stage: the main window's creation, the deferred loading sequence
// with the splash's progress, the usage notice of some starts and the order of shutdown.
class Startup : public QObject {
    Q_OBJECT
public:
    // `window` is the main window; `splash` shows the progress; `maintainer` unlocks the
    // maintainer's controls once the information base is read into `infoBase`; `usageNotice`
    // is shown at the end of the loading on the runs it is due.
    Startup(MainWindow &window, SplashWindow &splash, const DiscPaths &disc, InfoBase &infoBase,
            bool maintainer, ProgramExit &exit, UsageNotice &usageNotice, StartupSteps steps);

    // The waits the start prescribes: the loading sequence runs this long after the main
    // window's creation (loadingTimer), and the full progress bar stays this long before the splash
    // goes.
    static constexpr int LoadingDelayMs = 100;
    static constexpr int FullBarMs = 500;

    // The main window's creation: the screen's figures, the cursors, and the wait before the
    // loading sequence starts.
    void onMainWindowCreated();
    // Everything the loading sequence calls is in place: a sequence already due runs now.
    void onComposed();
    void runLoadingSequence();
    // Returns false when the program has to end (the information base is missing).
    bool loadInfoBase();
    void onMainWindowClosed();

Q_SIGNALS:
    // The loading sequence reached its end (the splash is gone).
    void loaded();
    // The main window was closed.
    void finished();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void finishLoading();
    void setProgress(int value);

    QWidget &m_window;
    const SharedControls &m_shared;
    const ContentsPage &m_contentsPage;
    const AlbumPage &m_albumPage;
    const SettingsPage &m_settingsPage;
    SplashWindow &m_splash;
    const DiscPaths &m_disc;
    InfoBase &m_infoBase;
    bool m_maintainer = false;
    ProgramExit &m_exit;
    UsageNotice &m_usageNotice;
    StartupSteps m_steps;
    bool m_closed = false;
    bool m_composed = false;
    bool m_loadingDue = false;
};

} // namespace kraeved
