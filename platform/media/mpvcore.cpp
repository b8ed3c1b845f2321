/*
 * Runs one libmpv handle and feeds it files of a disc through a stream protocol of its own. The
 * library starts on the first get(), which applies the options collected until then; the other
 * Handle calls never start it. Events cross threads: libmpv's wakeup only posts a call to the
 * owner's thread, where the drain function runs and takeEvents() can empty the queue. For a disc
 * file, urlFor() registers the protocol and makes a URL, and libmpv comes back through open() for
 * a stream that it reads, seeks and finally closes.
 */
#include "platform/media/mpvcore.h"

#include "platform/files/discfile.h"
#include "platform/files/error.h"

#include <QMetaObject>
#include <QUrl>

#include <algorithm>

#include <clocale>

namespace kraeved::mpvcore {

Q_LOGGING_CATEGORY(lcMedia, "kraeved.media", QtWarningMsg)

OptionList baseOptions()
{
    // "config" keeps the user's own mpv settings out, and "idle" keeps the library running while
    // no file is loaded.
    return {
        {"config", "no"},
        {"load-scripts", "no"},
        {"ytdl", "no"},
        {"resume-playback", "no"},
        {"save-position-on-quit", "no"},
        {"input-default-bindings", "no"},
        {"input-vo-keyboard", "no"},
        {"osc", "no"},
        // The film is drawn bare: no seek bar or messages painted over the picture.
        {"osd-level", "0"},
        {"osd-bar", "no"},
        // Play exactly the file given: no subtitles, sound tracks or cover pictures found
        // beside it, and no picture track made from an MP3's embedded cover.
        {"sub-auto", "no"},
        {"audio-file-auto", "no"},
        {"cover-art-auto", "no"},
        {"audio-display", "no"},
        // Without a sound card the file plays silently instead of failing.
        {"audio-fallback-to-null", "yes"},
        {"audio-client-name", "kraeved"},
        // Decoding is done in software; without this the render context probes the hardware
        // decoders' OpenGL bridges at creation (and prints about a missing libcuda).
        {"gpu-hwdec-interop", "no"},
        {"idle", "yes"},
    };
}

QByteArray forcedVideoOutput()
{
    // An unset variable and a blank one both give an empty array.
    return qgetenv("KRAEVED_MPV_VO").trimmed();
}

QByteArray forcedAudioOutput()
{
    return qgetenv("KRAEVED_MPV_AO").trimmed();
}

Handle::Handle(QObject *owner, std::function<void()> drain, const OptionList &options,
               std::function<void(mpv_handle *)> started)
    : m_options(options), m_started(std::move(started)), m_owner(owner), m_drain(std::move(drain))
{
}

mpv_handle *Handle::get() const
{
    // Tests the attempt, not the handle: after a failed start later calls return null at once
    // instead of trying again.
    if (!m_startTried)
        start();
    return m_handle;
}

void Handle::start() const
{
    m_startTried = true;
    // libmpv refuses to start unless numbers are formatted the C way; QCoreApplication has
    // set the user's locale by now, so the numeric part is put back here.
    std::setlocale(LC_NUMERIC, "C");
    mpv_handle *handle = mpv_create();
    if (!handle) {
        m_failure = QStringLiteral("медиабиблиотека libmpv не запустилась");
        qCWarning(lcMedia) << "mpv_create failed";
        return;
    }
    // Options go in between create and initialize, because some, such as "config", have no effect
    // later. A refused one is logged and skipped.
    for (const auto &[name, value] : m_options) {
        const int rc = mpv_set_option_string(handle, name.constData(), value.constData());
        if (rc < 0)
            qCWarning(lcMedia) << "option" << name << "=" << value
                               << "refused:" << mpv_error_string(rc);
    }
    const int rc = mpv_initialize(handle);
    if (rc < 0) {
        m_failure = QStringLiteral("медиабиблиотека libmpv не запустилась (%1)")
                        .arg(QString::fromUtf8(mpv_error_string(rc)));
        qCWarning(lcMedia) << "mpv_initialize failed:" << mpv_error_string(rc);
        // m_handle is still null here, so the destructor would not free this handle.
        mpv_terminate_destroy(handle);
        return;
    }
    // Set before the started callback runs, so that the callback can already use this object's
    // calls.
    m_handle = handle;
    if (m_started)
        m_started(handle);
    mpv_request_log_messages(handle, "warn");
    mpv_set_wakeup_callback(handle, &Handle::wakeup, const_cast<Handle *>(this));
}

Handle::~Handle()
{
    if (!m_handle)
        return;
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
}

void Handle::wakeup(void *context)
{
    // Called on one of libmpv's threads: only post, never touch the handle here.
    auto *self = static_cast<Handle *>(context);
    // Wakeups that come before the posted call has run add no further one: five in a row lead to
    // one drain, so the drain has to empty the whole queue.
    if (self->m_drainPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(
        self->m_owner,
        [self] {
            // Cleared before draining, so a wakeup arriving during the drain posts again.
            self->m_drainPosted = false;
            self->m_drain();
        },
        Qt::QueuedConnection);
}

bool Handle::flag(const char *name, bool fallback) const
{
    if (!m_handle)
        return fallback;
    int value = 0;
    if (mpv_get_property(m_handle, name, MPV_FORMAT_FLAG, &value) < 0)
        return fallback;
    return value != 0;
}

bool Handle::getDouble(const char *name, double *value) const
{
    return m_handle && mpv_get_property(m_handle, name, MPV_FORMAT_DOUBLE, value) >= 0;
}

bool Handle::getInt64(const char *name, qint64 *value) const
{
    // libmpv writes an int64_t, which may be a different type from qint64; `value` is left
    // untouched on failure.
    int64_t v = 0;
    if (!m_handle || mpv_get_property(m_handle, name, MPV_FORMAT_INT64, &v) < 0)
        return false;
    *value = v;
    return true;
}

int Handle::setFlag(const char *name, bool on)
{
    if (!m_handle)
        return MPV_ERROR_UNINITIALIZED;
    int value = on ? 1 : 0;
    return mpv_set_property(m_handle, name, MPV_FORMAT_FLAG, &value);
}

// Before the start, 0 means only that the value was stored; a bad name or value shows up later as
// a logged warning in start().
int Handle::setString(const char *name, const QByteArray &value)
{
    if (!m_startTried) {
        // Not started yet: the library will start with the new value.
        for (auto &option : m_options) {
            if (option.first == name) {
                option.second = value;
                return 0;
            }
        }
        m_options.emplaceBack(QByteArray(name), value);
        return 0;
    }
    if (!m_handle)
        return MPV_ERROR_UNINITIALIZED;
    return mpv_set_property_string(m_handle, name, value.constData());
}

int Handle::command(const QList<QByteArray> &words)
{
    if (!m_handle)
        return MPV_ERROR_UNINITIALIZED;
    QList<const char *> args;
    args.reserve(words.size() + 1);
    for (const QByteArray &w : words)
        args.append(w.constData());
    // mpv_command() finds the end of the list by this null. The pointers borrow from `words`,
    // which outlives the call.
    args.append(nullptr);
    return mpv_command(m_handle, args.data());
}

// Returns a negative error code, 0 when the library named no entry, or else the playlist entry id.
// Success means the load was accepted; whether the file opens is told by later events.
qint64 Handle::loadFile(const QByteArray &path)
{
    if (!m_handle)
        return MPV_ERROR_UNINITIALIZED;
    const char *args[] = {"loadfile", path.constData(), "replace", nullptr};
    mpv_node result;
    const int rc = mpv_command_ret(m_handle, args, &result);
    if (rc < 0)
        return rc;
    const qint64 id = playlistEntryId(result);
    mpv_free_node_contents(&result);
    return id;
}

// The result tells only whether the command was queued; its outcome arrives as a reply event
// carrying `replyId`.
int Handle::loadFileAsync(const QByteArray &path, quint64 replyId)
{
    if (!m_handle)
        return MPV_ERROR_UNINITIALIZED;
    const char *args[] = {"loadfile", path.constData(), "replace", nullptr};
    return mpv_command_async(m_handle, replyId, args);
}

bool Handle::takeEvents(const std::function<void(mpv_event *)> &handle)
{
    if (!m_handle)
        return false;
    for (;;) {
        // Timeout 0 never blocks. The event is valid only until the next call here, so a handler
        // must copy what it keeps.
        mpv_event *event = mpv_wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE)
            return true;
        handle(event);
    }
}

qint64 Handle::playlistEntryId(const mpv_node &result)
{
    if (result.format != MPV_FORMAT_NODE_MAP)
        return 0;
    const mpv_node_list *map = result.u.list;
    for (int i = 0; i < map->num; ++i) {
        // The format is checked before the union is read as an integer.
        if (qstrcmp(map->keys[i], "playlist_entry_id") == 0 &&
            map->values[i].format == MPV_FORMAT_INT64)
            return map->values[i].u.int64;
    }
    return 0;
}

namespace {

constexpr const char *StreamProtocol = "kraeved-disc";

// One opened disc file, owned by libmpv from a successful open() until streamClose(). The flag is
// atomic because a cancel may come from another thread than the reads.
struct DiscStream {
    DiscFile file;
    std::atomic<bool> cancelled{false};
    DiscStream(const DiscPaths &disc, const QString &discPath) : file(disc, discPath) {}
};

int64_t streamRead(void *cookie, char *buf, uint64_t nbytes)
{
    auto *s = static_cast<DiscStream *>(cookie);
    if (s->cancelled)
        return -1;
    // No exception may pass through libmpv's C code, so an Error becomes the -1 of a failed read.
    try {
        // One read is capped at 1 GiB: a request for 3 GiB gets at most 1 GiB, and libmpv asks
        // again for the rest. 0 means end of file.
        return s->file.read(buf, qint64(std::min<uint64_t>(nbytes, 1u << 30)));
    } catch (const Error &e) {
        qCDebug(lcMedia) << "stream read:" << e.message();
        return -1;
    }
}

int64_t streamSeek(void *cookie, int64_t offset)
{
    auto *s = static_cast<DiscStream *>(cookie);
    if (s->cancelled || !s->file.seek(offset))
        return MPV_ERROR_GENERIC;
    return offset;
}

int64_t streamSize(void *cookie)
{
    return static_cast<DiscStream *>(cookie)->file.size();
}

void streamClose(void *cookie)
{
    delete static_cast<DiscStream *>(cookie);
}

// Only raises the flag, so that the next read or seek fails; freeing is left to streamClose().
void streamCancel(void *cookie)
{
    static_cast<DiscStream *>(cookie)->cancelled = true;
}

} // namespace

QByteArray DiscStreams::urlFor(Handle &handle, const DiscPaths &disc, const QString &discPath)
{
    mpv_handle *h = handle.get();
    if (!h)
        return {};
    {
        const std::lock_guard lock(m_lock);
        m_disc = disc;
        // A protocol can be added only once per handle, so the handle is remembered, and only
        // after success: a failed registration is tried again next time.
        if (m_registered != h) {
            if (mpv_stream_cb_add_ro(h, StreamProtocol, this, &DiscStreams::open) < 0)
                return {};
            m_registered = h;
        }
    }
    return QByteArray(StreamProtocol) + "://" + QUrl::toPercentEncoding(discPath);
}

int DiscStreams::open(void *self, char *uri, mpv_stream_cb_info *info)
{
    auto *streams = static_cast<DiscStreams *>(self);
    const QByteArray prefix = QByteArray(StreamProtocol) + "://";
    const QByteArray url(uri);
    if (!url.startsWith(prefix))
        return MPV_ERROR_LOADING_FAILED;
    const QString discPath = QUrl::fromPercentEncoding(url.mid(prefix.size()));
    // Copied under the lock, since libmpv calls this on its own thread while urlFor() may set
    // another disc; the file is then opened without holding the lock.
    std::optional<DiscPaths> disc;
    {
        const std::lock_guard lock(streams->m_lock);
        disc = streams->m_disc;
    }
    if (!disc)
        return MPV_ERROR_LOADING_FAILED;
    try {
        // If the constructor throws, `new` releases the memory and `info` stays unfilled, so
        // libmpv has nothing to close.
        auto *stream = new DiscStream(*disc, discPath);
        info->cookie = stream;
        info->read_fn = streamRead;
        info->seek_fn = streamSeek;
        info->size_fn = streamSize;
        info->close_fn = streamClose;
        info->cancel_fn = streamCancel;
        return 0;
    } catch (const Error &e) {
        qCDebug(lcMedia) << "stream open:" << e.message();
        return MPV_ERROR_LOADING_FAILED;
    }
}

} // namespace kraeved::mpvcore
