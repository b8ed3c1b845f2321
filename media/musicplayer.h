#pragma once

#include <QObject>
#include <QString>

namespace kraeved {

class MainStage;

// The old gramophone of the album page and the program's event sounds.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    explicit MusicPlayer(MainStage &stage);

    void PlaySong();
    void MusicTick();
    bool isPlaying() const;
    void stop();
    // Plays a short sound asynchronously; skipped while another event sound plays.
    void playEventSound(const QString &discPath);

    bool MusicStoppedByUser = true;

private:
    MainStage &m_stage;
};

} // namespace kraeved
