#pragma once

// Internal to the media layer: the one place that creates libmpv handles. Nothing outside
// platform/media includes this header.

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPair>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <optional>

#include <mpv/client.h>
#include <mpv/stream_cb.h>

#include "platform/files/discpaths.h"

namespace kraeved::mpvcore {

class Handle;

// The files of a disc image, played from inside the image through the library's stream
// callbacks: every stream the library opens (it may open a file more than once, as it does
// to read an AVI's index) gets a DiscFile of its own, read, sought and sized on the library's
// thread, and given up when the library cancels it. One per player, declared before the
// handle that uses it so that it outlives the handle.
class DiscStreams {
public:
    // The URL under which the library opens a file of the disc; registers the protocol on the
    // handle the first time. Empty when the handle refuses it.
    QByteArray urlFor(Handle &handle, const DiscPaths &disc, const QString &discPath);

private:
    static int open(void *self, char *uri, mpv_stream_cb_info *info);

    std::mutex m_lock;
    std::optional<DiscPaths> m_disc; // the disc the streams are opened on
    mpv_handle *m_registered = nullptr;
};

Q_DECLARE_LOGGING_CATEGORY(lcMedia)

using OptionList = QList<QPair<QByteArray, QByteArray>>;

// Options every handle of the program gets before it is initialised: no user configuration,
// no scripts, no on-screen display over the film, no files picked up beside the played one.
OptionList baseOptions();

// The output a headless run or a test forces through KRAEVED_MPV_VO / KRAEVED_MPV_AO;
// empty when the variable is unset or empty.
QByteArray forcedVideoOutput();
QByteArray forcedAudioOutput();

// One mpv handle whose events are drained on the thread of `owner` (the GUI thread).
// libmpv calls the wakeup callback from its own threads; the callback only posts one queued
// call, which runs `drain` on the owner's thread. The handle is destroyed with
// mpv_terminate_destroy, after which no callback can arrive.
//
// The library is started (mpv_create, the options, mpv_initialize, then `started`) only when
// the handle is first used, so a player that never plays costs no threads and no memory of the
// library: the program starts without it.
class Handle {
public:
    Handle(QObject *owner, std::function<void()> drain, const OptionList &options,
           std::function<void(mpv_handle *)> started = {});
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    // Starts the library on the first call; nullptr when it could not be started.
    mpv_handle *get() const;
    explicit operator bool() const { return get() != nullptr; }
    // The library was started for this handle (successfully or not).
    bool isStarted() const { return m_startTried; }
    // Why the handle could not be made (empty when it exists or was not tried yet).
    const QString &failure() const { return m_failure; }

    // Synchronous property access; false when the property is unavailable.
    bool flag(const char *name, bool fallback = false) const;
    bool getDouble(const char *name, double *value) const;
    bool getInt64(const char *name, qint64 *value) const;
    int setFlag(const char *name, bool on);
    // Before the library is started this only replaces the option of that name it starts with.
    int setString(const char *name, const QByteArray &value);

    // Runs a command given as words; returns the mpv error code (0 on success).
    int command(const QList<QByteArray> &words);
    // loadfile <path> replace; returns the new playlist entry id, or a negative mpv error.
    qint64 loadFile(const QByteArray &path);
    // Asks for the file without waiting for the library's thread; the answer arrives as
    // MPV_EVENT_COMMAND_REPLY with `replyId` (see playlistEntryId()).
    int loadFileAsync(const QByteArray &path, quint64 replyId);
    // Hands every event waiting on the handle to `handle`, in order, without waiting for more.
    // False (and nothing handed) when the handle does not exist.
    bool takeEvents(const std::function<void(mpv_event *)> &handle);

    // The playlist entry a loadfile reply names, or 0.
    static qint64 playlistEntryId(const mpv_node &result);

private:
    static void wakeup(void *context);
    void start() const;

    // Made on first use (see get()), hence mutable.
    mutable mpv_handle *m_handle = nullptr;
    mutable bool m_startTried = false;
    mutable QString m_failure;
    OptionList m_options;
    std::function<void(mpv_handle *)> m_started;
    QObject *m_owner = nullptr;
    std::function<void()> m_drain;
    std::atomic<bool> m_drainPosted{false};
};

} // namespace kraeved::mpvcore
