#include "media/musicplayer.h"

#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/media/mediaplayer.h"
#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"
#include "ui/pages.h"
#include "ui/useroptions.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QTimer>

namespace kraeved {

MusicPlayer::MusicPlayer(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                         UserOptions &options, const DiscPaths &disc)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_options(options), m_disc(disc)
{
    // Owned by the main window like its controls, so that it is found there by its name.
    m_player = new MediaPlayer(&m_window);
    m_player->setObjectName(QStringLiteral("MediaPlayer1"));

    connect(m_albumPage.songPlayButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { onPlayPressed(); }));
    connect(m_albumPage.songPauseButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { pauseOrResumeSong(); }));
    connect(m_albumPage.songStopButton, &QPushButton::clicked, this,
            guard(&m_window, [this] { stopSong(); }));
    // Only the user's choice counts: the program's own selections start nothing.
    connect(m_albumPage.songList, &QComboBox::activated, this,
            guard(&m_window, [this] { onSongChosen(); }));
    // A song that fails while it plays (its open reports by itself). Shown after the event
    // that noticed it, never from inside the media library's event handling.
    connect(m_player, &MediaPlayer::errorOccurred, this,
            guard(&m_window, [this](int, const QString &text) {
                if (m_opening)
                    return;
                QTimer::singleShot(0, this,
                                   guard(&m_window, [this, text] { reportPlaybackError(text); }));
            }));
}

MusicPlayer::~MusicPlayer()
{
    // The player is the window's and goes with it. No song plays on without its gramophone:
    // the file is closed here.
    if (m_player)
        m_player->close();
}

MediaPlayer &MusicPlayer::songPlayer() const
{
    return *m_player;
}

QString MusicPlayer::songPath(int index)
{
    return QStringLiteral("MUSIC\\") + disc::twoDigits(index) + QStringLiteral(".MP3");
}

int MusicPlayer::randomSong(int count, int current, qint64 seconds)
{
    if (count <= 0)
        return 0;
    QRandomGenerator random{static_cast<quint32>(seconds)};
    int r = int(random.generate() % quint32(count));
    // One more draw when the same song came up; whatever it gives is taken.
    if (r == current)
        r = int(random.generate() % quint32(count));
    return r;
}

void MusicPlayer::loadSongList()
{
    const DiscPaths &disc = m_disc;
    // Only a missing list means "no music"; anything else in its place is read and, when it is
    // no file, reported as unreadable.
    if (!disc.exists(disc::songListFile())) {
        m_albumPage.gramophoneFrame->hide();
        m_options.setMusicAvailable(false);
        return;
    }
    QComboBox *songs = m_albumPage.songList;
    {
        const QSignalBlocker block(songs);
        songs->clear();
    }
    const QStringList titles = readDiscTextLines(disc, disc::songListFile());
    {
        const QSignalBlocker block(songs);
        songs->addItems(titles);
        const int n = int(titles.size());
        int song = 0;
        if (m_options.continuousMusic() &&
            m_options.musicOrder() == UserOptions::MusicOrder::Random && n > 0) {
            QRandomGenerator gen{quint32(QDateTime::currentSecsSinceEpoch())};
            song = int(gen.generate() % quint32(n));
        }
        songs->setCurrentIndex(n > 0 ? song : -1);
    }
    m_options.setMusicAvailable(true);
    songs->setToolTip(songs->currentText());
}

void MusicPlayer::playSong()
{
    startSong(false);
}

void MusicPlayer::startSong(bool byTick)
{
    m_albumPage.songPlayButton->setEnabled(false);
    m_albumPage.songPauseButton->setEnabled(true);
    m_albumPage.songStopButton->setEnabled(true);
    m_albumPage.songList->setToolTip(m_albumPage.songList->currentText());
    m_stoppedByUser = false;

    const QString discPath = songPath(m_albumPage.songList->currentIndex());
    m_currentSong = discPath;
    m_opening = true;
    const bool opened = m_player->tryOpen(m_disc, discPath);
    m_opening = false;
    if (opened) {
        m_player->play();
        return;
    }
    // The buttons stay as set above until the next tick shows the stopped player.
    const QString text = m_player->lastErrorText();
    const bool reportedBefore = m_reportedSongs.contains(discPath);
    m_reportedSongs.insert(discPath);
    const Error error(text, m_player->lastUnreadableFile());
    if (!byTick)
        throw error;
    if (reportedBefore && m_player->lastError() != MediaError::UnsupportedType)
        return;
    showError(&m_window, error);
}

void MusicPlayer::reportPlaybackError(const QString &text)
{
    if (m_reportedSongs.contains(m_currentSong))
        return;
    m_reportedSongs.insert(m_currentSong);
    showErrorBox(&m_window, text);
}

void MusicPlayer::onSongChosen()
{
    m_albumPage.songList->setToolTip(m_albumPage.songList->currentText());
    const MediaMode mode = m_player->mode();
    if (mode == MediaMode::Playing || mode == MediaMode::Paused)
        m_player->stop();
    playSong();
}

void MusicPlayer::onPlayPressed()
{
    playSong();
}

void MusicPlayer::pauseOrResumeSong()
{
    m_player->togglePause();
}

void MusicPlayer::stopSong()
{
    m_albumPage.songPlayButton->setEnabled(true);
    m_albumPage.songPauseButton->setEnabled(false);
    m_albumPage.songStopButton->setEnabled(false);
    m_player->stop();
    m_stoppedByUser = true;
}

void MusicPlayer::musicTick()
{
    // An error box shown by a tick lets the timer run under it; those ticks wait.
    if (m_ticking)
        return;
    m_ticking = true;
    const auto done = qScopeGuard([this] { m_ticking = false; });

    if (!m_albumPage.songList->isEnabled()) {
        m_albumPage.songPlayButton->setEnabled(false);
        m_albumPage.songPauseButton->setEnabled(false);
        m_albumPage.songStopButton->setEnabled(false);
        return;
    }
    if (m_player->lastError() == MediaError::UnsupportedType) {
        // The failed open's own error box comes first; this message follows it.
        if (QApplication::activeModalWidget())
            return;
        // Switched off before the message, so that no later tick shows it again.
        m_albumPage.songList->setEnabled(false);
        showMessage(&m_window, QMessageBox::Critical,
                    QStringLiteral("Воспроизведение музыки невозможно:"),
                    QStringLiteral("Ваша система не поддерживает воспроизведение музыки в "
                                   "формате MP3!\n  \nУстановите драйвер \"Mplayer.exe\", "
                                   "который находится\nна данном компакт-диске в папке "
                                   "\"_setup\"."));
        return;
    }
    if (isPageInFront(*m_shared.pages, Page::Cinema) && m_player->mode() == MediaMode::Playing)
        stopSong();
    const MediaMode mode = m_player->mode();
    if (mode == MediaMode::Playing || mode == MediaMode::Paused)
        return;
    m_albumPage.songPlayButton->setEnabled(true);
    m_albumPage.songPauseButton->setEnabled(false);
    m_albumPage.songStopButton->setEnabled(false);
    if (m_stoppedByUser || !m_options.continuousMusic())
        return;
    const int count = m_albumPage.songList->count();
    if (m_options.musicOrder() == UserOptions::MusicOrder::Random) {
        m_albumPage.songList->setCurrentIndex(randomSong(
            count, m_albumPage.songList->currentIndex(), QDateTime::currentSecsSinceEpoch()));
    }
    if (m_options.musicOrder() == UserOptions::MusicOrder::InOrder) {
        const int next = m_albumPage.songList->currentIndex() + 1;
        m_albumPage.songList->setCurrentIndex(next < count ? next : 0);
    }
    startSong(true);
}

bool MusicPlayer::isPlaying() const
{
    return m_player->mode() == MediaMode::Playing;
}

void MusicPlayer::stop()
{
    m_player->stop();
}

} // namespace kraeved
