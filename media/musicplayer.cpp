#include "media/musicplayer.h"

#include "app/mainstage.h"

namespace kraeved {

MusicPlayer::MusicPlayer(MainStage &stage) : m_stage(stage) {}

void MusicPlayer::PlaySong() {}
void MusicPlayer::MusicTick() {}
bool MusicPlayer::isPlaying() const
{
    return false;
}
void MusicPlayer::stop() {}
void MusicPlayer::playEventSound(const QString &) {}

} // namespace kraeved
