#pragma once

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

class QWidget;

namespace kraeved {

class DiscPaths;
class MediaPlayer;
struct SharedControls;
struct AlbumPage;
class UserOptions;

// The old gramophone of the album page.
//
// The song player plays MUSIC\NN.MP3 for the song chosen in songList; musicTick (every tick of
// pulseTimer) brings the buttons up to date with the player and, with continuous playback on,
// starts the next song when one has ended. A system that cannot play MP3 files gets a message
// once and the player is switched off for the rest of the run.
class MusicPlayer : public QObject {
    Q_OBJECT
public:
    MusicPlayer(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                UserOptions &options, const DiscPaths &disc);
    ~MusicPlayer() override;

    // Reads the song list and chooses the first song: at random when continuous music plays in
    // random order, else the first one; nothing plays yet. Without a song list the gramophone
    // is hidden and continuous music switched off. Throws Error when the list cannot be read.
    void loadSongList();
    // Plays the song selected in songList from its beginning. Throws Error when the song's
    // file cannot be opened.
    void playSong();
    void musicTick();
    // The user chose a song: it starts at once.
    void onSongChosen();
    // Play, pause/resume, stop.
    void onPlayPressed();
    void pauseOrResumeSong();
    void stopSong();

    bool isPlaying() const;
    // Stops the song (the file stays open); used by the shutdown.
    void stop();

    // The song file for a position of the song list ("MUSIC\07.MP3").
    static QString songPath(int index);
    // The song chosen at random for continuous playback: a draw seeded with `seconds`, drawn
    // once more when it hits `current`. 0 for an empty list.
    static int randomSong(int count, int current, qint64 seconds);

    // The song player (object name "MediaPlayer1"), made with the gramophone.
    MediaPlayer &songPlayer() const;
    // The user stopped the music (or has not played a song yet): continuous playback waits.
    bool musicStoppedByUser() const { return m_stoppedByUser; }

private:
    // Opens and plays the selected song. A failure is thrown when the user started the song;
    // when continuous playback did, it is shown here, once per song file (the MP3 failure is
    // always shown), so that a missing song does not bring an error box at every tick.
    void startSong(bool byTick);
    void reportPlaybackError(const QString &text);

    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    UserOptions &m_options;
    const DiscPaths &m_disc;
    // The window's (found there by its name); closed when the gramophone goes.
    QPointer<MediaPlayer> m_player;
    bool m_stoppedByUser = true;
    bool m_ticking = false;
    bool m_opening = false;
    QString m_currentSong;         // the disc path of the song last started
    QSet<QString> m_reportedSongs; // songs whose failure was shown
};

} // namespace kraeved
