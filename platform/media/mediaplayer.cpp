#include "platform/media/mediaplayer.h"

#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/media/aviheader.h"
#include "platform/media/mpvcore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cmath>

namespace kraeved {

using mpvcore::lcMedia;

int mediaErrorFromMpv(int mpvError)
{
    switch (mpvError) {
    case MPV_ERROR_SUCCESS:
        return MediaError::None;
    // Unrecognised container, a decoder that failed, or no track any decoder could take
    // (what a system without the codec gives): the file's type cannot be played here.
    case MPV_ERROR_UNKNOWN_FORMAT:
    case MPV_ERROR_GENERIC:
    case MPV_ERROR_NOTHING_TO_PLAY:
        return MediaError::UnsupportedType;
    case MPV_ERROR_AO_INIT_FAILED:
        return MediaError::NoAudioOutput;
    default:
        return MediaError::Other;
    }
}

namespace {

QString otherReason(int mpvError)
{
    if (mpvError == MPV_ERROR_LOADING_FAILED)
        return QStringLiteral("файл не удалось прочитать");
    return QStringLiteral("ошибка медиабиблиотеки (%1)")
        .arg(QString::fromUtf8(mpv_error_string(mpvError)));
}

} // namespace

MediaPlayer::MediaPlayer(QObject *parent) : MediaPlayer(MediaOutputs{}, parent)
{
}

MediaPlayer::MediaPlayer(const MediaOutputs &outputs, QObject *parent)
    : QObject(parent), m_streams(std::make_unique<mpvcore::DiscStreams>())
{
    const QByteArray forcedVo = mpvcore::forcedVideoOutput();
    const QByteArray forcedAo = mpvcore::forcedAudioOutput();
    const QByteArray vo = forcedVo.isEmpty() ? outputs.video.toUtf8() : forcedVo;
    const QByteArray ao = forcedAo.isEmpty() ? outputs.audio.toUtf8() : forcedAo;

    mpvcore::OptionList options = mpvcore::baseOptions();
    // A file played to its end or stopped stays open at its position.
    options.emplaceBack("keep-open", "always");
    // The film fills the rectangle it is given.
    options.emplaceBack("keepaspect", "no");
    // A frame is handed to the film surface when it is due, not ahead of time: the surface
    // renders it on the GUI thread, which must not wait there for the frame's display time.
    options.emplaceBack("video-timing-offset", "0");
    options.emplaceBack("vo", vo.isEmpty() ? QByteArray("null") : vo);
    if (!ao.isEmpty())
        options.emplaceBack("ao", ao);
    m_videoOutput = QString::fromUtf8(vo.isEmpty() ? QByteArray("null") : vo);

    // The library starts with the first file opened (or the first render context made).
    m_mpv = std::make_unique<mpvcore::Handle>(
        this, [this] { drainEvents(); }, options,
        [](mpv_handle *h) {
            mpv_observe_property(h, 0, "eof-reached", MPV_FORMAT_FLAG);
            mpv_observe_property(h, 0, "pause", MPV_FORMAT_FLAG);
            mpv_observe_property(h, 0, "idle-active", MPV_FORMAT_FLAG);
        });
}

bool MediaPlayer::isLibraryStarted() const
{
    return m_mpv->isStarted();
}

MediaPlayer::~MediaPlayer()
{
    Q_EMIT aboutToShutDown();
    m_mpv.reset();
}

mpv_handle *MediaPlayer::nativeHandle() const
{
    return m_mpv->get();
}

void MediaPlayer::setVideoOutput(const QString &name)
{
    if (!mpvcore::forcedVideoOutput().isEmpty() || name == m_videoOutput)
        return;
    m_videoOutput = name;
    const int rc = m_mpv->setString("vo", name.toUtf8());
    if (rc < 0)
        qCWarning(lcMedia) << "vo" << name << "refused:" << mpv_error_string(rc);
}

void MediaPlayer::open(const QString &path)
{
    if (!tryOpen(path))
        throw Error(m_lastErrorText);
}

bool MediaPlayer::tryOpen(const DiscPaths &disc, const QString &discPath)
{
    if (!disc.isImage()) {
        if (const auto path = disc.find(discPath))
            return tryOpen(*path);
        // Nothing there: the player reports the missing file under the name it would have.
        return tryOpen(QDir(disc.root()).filePath(QString(discPath).replace(u'\\', u'/')));
    }
    // A file inside an image plays from the image through the library's stream callbacks.
    close();
    m_lastError = MediaError::None;
    m_lastErrorText.clear();
    m_path = discPath;
    if (!*m_mpv) {
        fail(MediaError::Other, m_mpv->failure());
        return false;
    }
    if (!disc.isFile(discPath)) {
        if (disc.isFolder(discPath))
            failUnreadable(Error(
                unreadableFileMessage(discPath, QStringLiteral("это папка, а не файл")), discPath));
        else
            fail(MediaError::FileMissing);
        return false;
    }
    QByteArray head;
    try {
        head = readDiscFileHead(disc, discPath, readlimit::MediaProbeBytes);
    } catch (const Error &e) {
        failUnreadable(e);
        return false;
    }
    m_aviFrames = aviTotalFrames(head).value_or(-1);
    const QByteArray url = m_streams->urlFor(*m_mpv, disc, discPath);
    if (url.isEmpty()) {
        fail(MediaError::Other, QStringLiteral("библиотека не принимает файлы образа"));
        return false;
    }
    return load(url, discPath);
}

bool MediaPlayer::tryOpen(const QString &path)
{
    close();
    m_lastError = MediaError::None;
    m_lastErrorText.clear();
    m_path = path;

    if (!*m_mpv) {
        fail(MediaError::Other, m_mpv->failure());
        return false;
    }
    const QFileInfo info(path);
    if (path.isEmpty() || !info.exists()) {
        fail(MediaError::FileMissing);
        return false;
    }
    // The start of the file is read as every disc file is before the media library gets it: a
    // folder or a pipe in its place, or a read error, is told as an unreadable file instead of
    // a type the library does not know (or a wait on a pipe).
    try {
        readDiscFileHead(path, readlimit::MediaProbeBytes);
    } catch (const Error &e) {
        failUnreadable(e);
        return false;
    }

    // An absolute path, so that no name is ever taken for a protocol ("foo:bar") or option.
    const QString absolute = info.absoluteFilePath();
    const std::optional<qint64> aviFrames = readAviTotalFrames(absolute);
    m_aviFrames = aviFrames.value_or(-1);
    return load(QFile::encodeName(absolute), absolute);
}

bool MediaPlayer::load(const QByteArray &url, const QString &shown)
{
    m_load = Load::Loading;
    m_stopped = true;
    m_mpv->setFlag("pause", true);
    const qint64 id = m_mpv->loadFile(url);
    if (id < 0) {
        fail(mediaErrorFromMpv(int(id)), otherReason(int(id)));
        return false;
    }
    m_entryId = id;

    // Wait here for the file to load or fail, handling the events as the drain would; the
    // open is then complete when the caller goes on, as the callers expect of an open.
    QElapsedTimer clock;
    clock.start();
    mpv_handle *h = m_mpv->get();
    while (m_load == Load::Loading) {
        const qint64 left = OpenTimeoutMs - clock.elapsed();
        if (left <= 0) {
            qCWarning(lcMedia) << "still loading after" << OpenTimeoutMs << "ms:" << shown;
            break;
        }
        mpv_event *event = mpv_wait_event(h, double(left) / 1000.0);
        if (event->event_id != MPV_EVENT_NONE)
            handleEvent(event);
    }
    reportModeIfChanged();
    return m_lastError == MediaError::None;
}

void MediaPlayer::play()
{
    if (m_load == Load::None)
        return;
    m_stopped = false;
    m_heldPosition = -1;
    if (m_load == Load::Loaded && !m_seeking && atEnd()) {
        // mpv keeps a finished file paused at its end; start it again from the beginning.
        // (A seek on its way leaves the end anyway and plays from its target.)
        seekToFrame(0);
    }
    m_mpv->setFlag("pause", false);
    reportModeIfChanged();
}

void MediaPlayer::pause()
{
    if (m_load == Load::None || m_stopped)
        return;
    m_mpv->setFlag("pause", true);
    reportModeIfChanged();
}

void MediaPlayer::resume()
{
    if (m_load == Load::None || m_stopped)
        return;
    if (m_mpv->flag("pause")) {
        m_heldPosition = -1;
        m_mpv->setFlag("pause", false);
    }
    reportModeIfChanged();
}

void MediaPlayer::togglePause()
{
    const MediaMode m = mode();
    if (m == MediaMode::Playing)
        pause();
    else if (m == MediaMode::Paused)
        resume();
}

void MediaPlayer::stop()
{
    if (m_load == Load::None)
        return;
    m_mpv->setFlag("pause", true);
    m_stopped = true;
    reportModeIfChanged();
}

void MediaPlayer::close()
{
    if (m_load != Load::None) {
        m_mpv->setFlag("pause", true);
        m_mpv->command({"stop"});
    }
    resetFileState();
    reportModeIfChanged();
}

void MediaPlayer::seekToFrame(qint64 frame)
{
    if (m_load != Load::Loaded)
        return;
    // Events of an earlier seek still queued must not be taken for this one's.
    drainEvents();
    if (m_load != Load::Loaded)
        return;
    frame = qMax<qint64>(0, frame);
    const QByteArray seconds = QByteArray::number(double(frame) / FramesPerSecond, 'f', 6);
    const int rc = m_mpv->command({"seek", seconds, "absolute+exact"});
    if (rc < 0) {
        qCWarning(lcMedia) << "seek to frame" << frame << "refused:" << mpv_error_string(rc);
        return;
    }
    m_seeking = true;
    m_seekStarted = false;
    m_seekTarget = frame;
    m_heldPosition = -1;
    m_endReported = false;
    reportModeIfChanged();
}

bool MediaPlayer::seekLanded() const
{
    // A restart ends our seek when the library announced the seek before it, or when the
    // position is on the target (the SEEK event can come late, and a seek asked for during
    // loading shares the first restart), or when the target lay beyond the end. The restart
    // that ends loading before our seek ran matches none of these.
    if (m_seekStarted || atEnd())
        return true;
    double seconds = 0;
    return m_mpv->getDouble("time-pos", &seconds) &&
           std::abs(seconds * FramesPerSecond - double(m_seekTarget)) < 0.5;
}

bool MediaPlayer::atEnd() const
{
    return m_mpv->flag("eof-reached");
}

MediaMode MediaPlayer::mode() const
{
    switch (m_load) {
    case Load::None:
        return MediaMode::NotOpen;
    case Load::Loading:
        return MediaMode::NotReady;
    case Load::Loaded:
        break;
    }
    if (m_seeking)
        return MediaMode::Seeking;
    if (m_stopped || atEnd())
        return MediaMode::Stopped;
    if (m_mpv->flag("idle-active"))
        return MediaMode::NotOpen;
    return m_mpv->flag("pause") ? MediaMode::Paused : MediaMode::Playing;
}

bool MediaPlayer::isOpen() const
{
    return m_load != Load::None;
}

qint64 MediaPlayer::lengthFrames() const
{
    if (m_load != Load::Loaded)
        return 0;
    if (m_aviFrames > 0)
        return m_aviFrames;
    double duration = 0;
    if (!m_mpv->getDouble("duration", &duration) || !(duration > 0))
        return 0;
    return std::llround(duration * FramesPerSecond);
}

qint64 MediaPlayer::positionFrames() const
{
    if (m_load != Load::Loaded)
        return 0;
    if (m_seeking)
        return m_seekTarget;
    const qint64 length = lengthFrames();
    if (atEnd() && length > 0)
        return length;
    if (m_heldPosition >= 0)
        return m_heldPosition;
    qint64 frame = 0;
    if (!m_mpv->getInt64("estimated-frame-number", &frame)) {
        // No picture track: count frames of 1/25 s of the sound.
        double seconds = 0;
        if (!m_mpv->getDouble("time-pos", &seconds))
            return 0;
        frame = std::llround(seconds * FramesPerSecond);
    }
    frame = qMax<qint64>(0, frame);
    return length > 0 ? qMin(frame, length) : frame;
}

void MediaPlayer::drainEvents()
{
    if (m_mpv->takeEvents([this](mpv_event *event) { handleEvent(event); }))
        reportModeIfChanged();
}

void MediaPlayer::handleEvent(const void *raw)
{
    const auto *event = static_cast<const mpv_event *>(raw);
    const bool anyEntry = m_entryId <= 0;
    switch (event->event_id) {
    case MPV_EVENT_LOG_MESSAGE: {
        const auto *msg = static_cast<const mpv_event_log_message *>(event->data);
        qCDebug(lcMedia).noquote()
            << msg->prefix << msg->level << QString::fromUtf8(msg->text).trimmed();
        break;
    }
    case MPV_EVENT_START_FILE: {
        const auto *start = static_cast<const mpv_event_start_file *>(event->data);
        if (m_load == Load::Loading && (anyEntry || start->playlist_entry_id == m_entryId))
            m_started = true;
        break;
    }
    case MPV_EVENT_FILE_LOADED:
        if (m_load == Load::Loading && m_started) {
            m_load = Load::Loaded;
            m_endReported = false;
        }
        break;
    case MPV_EVENT_END_FILE: {
        const auto *end = static_cast<const mpv_event_end_file *>(event->data);
        if (m_load == Load::None || !(anyEntry || end->playlist_entry_id == m_entryId))
            break; // a file closed earlier
        if (end->reason == MPV_END_FILE_REASON_ERROR) {
            const int code = mediaErrorFromMpv(end->error);
            fail(code == MediaError::None ? MediaError::Other : code, otherReason(end->error));
        } else if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
            // The file was a playlist: never play what it names.
            m_mpv->command({"stop"});
            fail(MediaError::UnsupportedType);
        } else if (end->reason == MPV_END_FILE_REASON_EOF) {
            // Only when keep-open could not hold the file; it is gone now.
            resetFileState();
            Q_EMIT endOfFile();
        } else {
            resetFileState();
        }
        break;
    }
    case MPV_EVENT_SEEK:
        if (m_seeking)
            m_seekStarted = true;
        break;
    case MPV_EVENT_PLAYBACK_RESTART:
        if (m_seeking && seekLanded()) {
            m_seeking = false;
            m_seekStarted = false;
            // Paused right after a seek, a file without a picture reports its sound clock
            // short of the target by the output's buffer until it plays again; the position
            // is the target then.
            qint64 frame = 0;
            if (m_mpv->flag("pause") && !m_mpv->getInt64("estimated-frame-number", &frame))
                m_heldPosition = m_seekTarget;
            Q_EMIT seekFinished();
        }
        break;
    case MPV_EVENT_PROPERTY_CHANGE: {
        const auto *prop = static_cast<const mpv_event_property *>(event->data);
        if (qstrcmp(prop->name, "eof-reached") == 0 && prop->format == MPV_FORMAT_FLAG &&
            *static_cast<const int *>(prop->data) != 0 && m_load == Load::Loaded && !m_seeking &&
            !m_endReported && atEnd()) {
            m_endReported = true;
            Q_EMIT endOfFile();
        }
        break;
    }
    default:
        break;
    }
}

void MediaPlayer::failUnreadable(const Error &e)
{
    fail(MediaError::FileUnreadable, e.message(), e.unreadableFile());
}

void MediaPlayer::fail(int code, const QString &reason, const QString &unreadableFile)
{
    m_lastUnreadableFile = unreadableFile;
    setError(code, reason);
    resetFileState();
    Q_EMIT errorOccurred(m_lastError, m_lastErrorText);
    reportModeIfChanged();
}

void MediaPlayer::setError(int code, const QString &reason)
{
    m_lastError = code;
    const QString file = QDir::toNativeSeparators(m_path);
    switch (code) {
    case MediaError::None:
        m_lastErrorText.clear();
        break;
    case MediaError::FileMissing:
        m_lastErrorText = QStringLiteral("Файл «%1» не найден.").arg(file);
        break;
    case MediaError::UnsupportedType:
        m_lastErrorText =
            QStringLiteral("Файл «%1» не удаётся воспроизвести: тип файла не поддерживается.")
                .arg(file);
        break;
    case MediaError::FileUnreadable:
        m_lastErrorText = reason;
        break;
    case MediaError::NoAudioOutput:
        m_lastErrorText =
            QStringLiteral("Файл «%1» не удаётся воспроизвести: нет устройства вывода звука.")
                .arg(file);
        break;
    default:
        m_lastErrorText = QStringLiteral("Файл «%1» не удаётся воспроизвести: %2.")
                              .arg(file, reason.isEmpty() ? QStringLiteral("ошибка") : reason);
        break;
    }
    if (code != MediaError::None)
        qCDebug(lcMedia) << "error" << code << m_lastErrorText;
}

void MediaPlayer::resetFileState()
{
    m_path.clear();
    m_load = Load::None;
    m_entryId = -1;
    m_started = false;
    m_stopped = false;
    m_seeking = false;
    m_seekStarted = false;
    m_seekTarget = 0;
    m_heldPosition = -1;
    m_aviFrames = -1;
    m_endReported = false;
}

void MediaPlayer::reportModeIfChanged()
{
    const MediaMode now = mode();
    if (now == m_reportedMode)
        return;
    m_reportedMode = now;
    Q_EMIT modeChanged(now);
}

} // namespace kraeved
