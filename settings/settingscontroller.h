#pragma once

#include <QObject>
#include <QString>

namespace kraeved {

class MainStage;

// Loads the user's settings (or the disc's defaults) into the controls at start, restores the
// place where the user left the album, library, cinema and About pages, counts the start and
// chooses the first song; writes everything back at close.
class SettingsController : public QObject {
    Q_OBJECT
public:
    explicit SettingsController(MainStage &stage);

    // The full path of the user's settings file.
    QString userSettingsPath() const;

    // Each returns false when the program has to end (the default settings are missing).
    bool LoadSettings();
    bool LoadDefaultSettings();
    void LoadUserSettings();
    void ApplySettings();
    // Writes the user's settings file. A write that fails is reported in a message box and
    // leaves the old file whole; returns false then.
    bool SaveSettings();

private:
    // A stored selection for a list of `count` items: negative gives 0, beyond the end gives
    // the default file's value when that fits, else 0.
    int selection(int line, int count) const;
    void chooseFirstSong();

    MainStage &m_stage;
};

} // namespace kraeved
