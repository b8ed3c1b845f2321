#pragma once

#include <QObject>
#include <QString>

#include <memory>

struct mpv_handle;

namespace kraeved {

class Error;

class DiscPaths;

namespace mpvcore {
class Handle;
class DiscStreams;
} // namespace mpvcore

// What a player is doing, as the song player and the cinema ask for it.
enum class MediaMode {
    NotOpen,  // no file: never opened, closed, or the last open failed
    NotReady, // a file is being opened and is not loaded yet
    Stopped,  // stopped by stop(), freshly opened, or played to its end; the file stays open
    Playing,
    Paused,
    Seeking, // a seekToFrame() has not landed yet
};

// The codes a player leaves as its last error. They are numbered like the classic media-control
// codes; UnsupportedType (281, "no device is associated with the file's extension") is the one
// the song player checks for.
namespace MediaError {
inline constexpr int None = 0;
inline constexpr int FileMissing = 275;
inline constexpr int Other = 277;
inline constexpr int NoAudioOutput = 278;
inline constexpr int UnsupportedType = 281;
// The file is there but cannot be read (no regular file, a read error at its start); the
// error text is the program's message for an unreadable file.
inline constexpr int FileUnreadable = 348;
} // namespace MediaError

// Maps an mpv error code (MPV_ERROR_*, negative) to a MediaError code.
int mediaErrorFromMpv(int mpvError);

// Video and audio output names as the media library knows them ("null", "libmpv", "pulse", ...).
// The environment variables KRAEVED_MPV_VO and KRAEVED_MPV_AO, when set, win over these, so a
// headless run or a test can force silent, invisible playback whatever the program asks for.
struct MediaOutputs {
    // No picture unless a VideoSurface takes the player (it switches this to "libmpv").
    QString video = QStringLiteral("null");
    // Empty: the library's own choice, falling back to silence without a sound device.
    QString audio;
};

// A media player over one libmpv handle: opens one file at a time, plays, pauses, stops (the
// file stays open at its position), seeks to a frame and reports length and position in
// frames of 25 per second. Lives on the GUI thread; libmpv's events are drained there. Create
// players after the QApplication (it resets the numeric locale libmpv needs as "C"); the
// destructor shuts the library's handle down completely.
//
// open() is synchronous: it returns when the file is loaded or has failed, so length, mode and
// the last error are known at once.
//
// The media library itself is started with the first open() (or nativeHandle()), so that a
// player made at start-up costs nothing until something is played.
class MediaPlayer : public QObject {
    Q_OBJECT
public:
    static constexpr int FramesPerSecond = 25;
    // How long open() waits for the library to load a file before it returns with the player
    // still NotReady (the load then finishes in the background).
    static constexpr int OpenTimeoutMs = 15000;

    explicit MediaPlayer(QObject *parent = nullptr);
    explicit MediaPlayer(const MediaOutputs &outputs, QObject *parent = nullptr);
    ~MediaPlayer() override;

    // Closes the current file, then opens `path` paused at its start (mode Stopped). On failure
    // the player is NotOpen, lastError() tells why, and open() throws kraeved::Error with
    // lastErrorText(); tryOpen() returns false instead of throwing.
    void open(const QString &path);
    bool tryOpen(const QString &path);
    // The same for a file of the disc, named by its disc path.
    bool tryOpen(const DiscPaths &disc, const QString &discPath);

    // Plays from the current position; a file played to its end starts again from the start.
    void play();
    // Pauses a playing file; anything else is left alone.
    void pause();
    // Goes on playing a paused file; a stopped one is left alone (play() starts that).
    void resume();
    // Stops playing; the file stays open at the position reached. Mode Stopped until play().
    void stop();
    // The pause button of a player: pauses while playing, goes on while paused, else nothing.
    void togglePause();
    // Closes the file (releases it). Mode NotOpen.
    void close();
    // Seeks frame-exactly to `frame` (time frame/25 s). Mode Seeking until the frame is
    // reached, then seekFinished() is emitted. Playing or paused stays as it was.
    void seekToFrame(qint64 frame);

    MediaMode mode() const;
    bool isOpen() const;
    // The file given to the last successful open(), empty when NotOpen.
    QString fileName() const { return m_path; }
    // For an AVI the frame count of its header, otherwise the duration times 25; 0 when
    // nothing is open.
    qint64 lengthFrames() const;
    // The current frame (never beyond lengthFrames()); the target frame while seeking.
    qint64 positionFrames() const;

    // The last error of open() or of playback; None after a successful open().
    int lastError() const { return m_lastError; }
    // A Russian sentence naming the file and the reason; empty when lastError() is None.
    QString lastErrorText() const { return m_lastErrorText; }
    // The file the last error could not read, as its text names it (empty for other errors).
    QString lastUnreadableFile() const { return m_lastUnreadableFile; }

    // The video output in effect and a way to change it while the player runs. Ignored when
    // KRAEVED_MPV_VO forces an output.
    QString videoOutput() const { return m_videoOutput; }
    void setVideoOutput(const QString &name);

    // For the video surface only: the handle its render context is made on (starts the media
    // library when no file was opened yet).
    mpv_handle *nativeHandle() const;
    // The media library was started for this player: a file was opened or a surface took it.
    // A player that was only created has started nothing.
    bool isLibraryStarted() const;

Q_SIGNALS:
    // The mode differs from the one last reported (checked after every command and event).
    void modeChanged(kraeved::MediaMode mode);
    // The file was played to its end (it stays open, mode Stopped).
    void endOfFile();
    void seekFinished();
    // A failure of open() or of playback; lastError() is `code` and the player NotOpen.
    // A failed open() emits it before it returns (or throws).
    void errorOccurred(int code, const QString &text);
    // Emitted at the start of destruction while the handle still exists: a render context made
    // on it must be freed now.
    void aboutToShutDown();

private:
    enum class Load { None, Loading, Loaded };

    void drainEvents();
    void handleEvent(const void *event);
    // Leaves `code` as the last error, closes the file and reports both.
    void fail(int code, const QString &reason = {}, const QString &unreadableFile = {});
    void failUnreadable(const Error &e);
    void setError(int code, const QString &reason = {});
    void reportModeIfChanged();
    void resetFileState();
    bool atEnd() const;
    bool seekLanded() const;

    // Loads an opened file's URL and waits for it to load or fail.
    bool load(const QByteArray &url, const QString &shown);

    // Before the handle: the streams of an image's files outlive the handle that reads them.
    std::unique_ptr<mpvcore::DiscStreams> m_streams;
    std::unique_ptr<mpvcore::Handle> m_mpv;
    QString m_videoOutput;
    QString m_path;
    Load m_load = Load::None;
    qint64 m_entryId = -1;  // the library's playlist entry of the open file
    bool m_started = false; // the library has begun loading that entry
    bool m_stopped = false; // our own stop flag: mpv has no "stopped but open"
    bool m_seeking = false;
    bool m_seekStarted = false; // the library has begun our seek (its SEEK event came)
    qint64 m_seekTarget = 0;
    qint64 m_heldPosition = -1; // a paused sound's position after a seek, see the restart
    bool m_endReported = false;
    qint64 m_aviFrames = -1; // from the AVI header, -1 for other files
    int m_lastError = MediaError::None;
    QString m_lastErrorText;
    QString m_lastUnreadableFile;
    MediaMode m_reportedMode = MediaMode::NotOpen;
};

} // namespace kraeved
