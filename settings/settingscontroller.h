#pragma once

#include "settings/settingsfile.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kraeved {

class AlbumCursor;
class AlbumPlace;
class Cinema;
class Counters;
class DiscPaths;
class FrameController;
class LibraryPlace;
class ProgramExit;
class ThumbStrip;
class UserOptions;
struct SharedControls;
class PanelStatusBar;

// Loads the user's settings (or the disc's defaults) at start: the options (handed to
// UserOptions, which shows them in the settings page's boxes), the counters, and the place where
// the user left the album, library, cinema and About pages, handed to their owners; writes
// everything back at close.
class SettingsController : public QObject {
    Q_OBJECT
public:
    // The parts that restore the place where the user left the pages, in the order the
    // settings are applied.
    struct Restore {
        UserOptions &options;
        ThumbStrip &strip;
        FrameController &frame;
        AlbumPlace &place;
        AlbumCursor &cursor;
        LibraryPlace &libraryPlace;
        Cinema &cinema;
    };

    // The user's settings file lives in `systemDir`.
    SettingsController(QWidget &window, const SharedControls &shared, PanelStatusBar &statusBar,
                       const DiscPaths &disc, const QString &systemDir, ProgramExit &exit,
                       Counters &counters, const Restore &restore);

    // The full path of the user's settings file.
    QString userSettingsPath() const;

    // Each returns false when the program has to end (the default settings are missing).
    bool loadSettings();
    bool loadDefaultSettings();
    void loadUserSettings();
    void applySettings();
    // Writes the user's settings file. A write that fails is reported in a message box and
    // leaves the old file whole; returns false then.
    bool saveSettings();
    // Settings were read (from either file): only then may saveSettings replace the user's
    // file.
    bool isLoaded() const { return m_settings.lineCount() > 0; }

    const SettingsFile &settings() const { return m_settings; }

private:
    // A stored list position for a list of `count` items: negative gives 0, beyond the end gives
    // the default file's position when that fits, else 0.
    static int selection(int stored, int fallback, int count);

    QWidget &m_window;
    const SharedControls &m_shared;
    PanelStatusBar &m_statusBar; // the settings page's
    const DiscPaths &m_disc;
    QString m_systemDir;
    ProgramExit &m_exit;
    Counters &m_counters;
    Restore m_restore;
    SettingsFile m_settings;
    SettingsFile m_defaultSettings;
};

} // namespace kraeved
