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

#include <mpv/client.h>

namespace kraeved::mpvcore {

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
class Handle {
public:
    Handle(QObject *owner, std::function<void()> drain, const OptionList &options);
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;

    mpv_handle *get() const { return m_handle; }
    explicit operator bool() const { return m_handle != nullptr; }
    // Why the handle could not be made (empty when it exists).
    const QString &failure() const { return m_failure; }

    // Synchronous property access; false when the property is unavailable.
    bool flag(const char *name, bool fallback = false) const;
    bool getDouble(const char *name, double *value) const;
    bool getInt64(const char *name, qint64 *value) const;
    int setFlag(const char *name, bool on);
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

    mpv_handle *m_handle = nullptr;
    QObject *m_owner = nullptr;
    std::function<void()> m_drain;
    std::atomic<bool> m_drainPosted{false};
    QString m_failure;
};

} // namespace kraeved::mpvcore
