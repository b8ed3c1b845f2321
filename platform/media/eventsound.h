#pragma once

#include <QObject>
#include <QString>

#include <memory>

namespace kraeved {

class DiscPaths;

namespace mpvcore {
class Handle;
class DiscStreams;
} // namespace mpvcore

// The asynchronous sound call for event sounds (a photo shown, an article loaded): plays a
// short file on its own libmpv handle, apart from the song and film players, and never
// interrupts itself. A sound asked for while one started here still plays is skipped; a file
// that is missing or cannot be played gives silence and no report.
class EventSound : public QObject {
    Q_OBJECT
public:
    // `audioOutput` as for MediaOutputs::audio; KRAEVED_MPV_AO wins when set.
    explicit EventSound(QObject *parent = nullptr, const QString &audioOutput = {});
    ~EventSound() override;

    // Returns at once. True when the sound was started, false when it was skipped (one is
    // still playing) or the file does not exist.
    bool play(const QString &path);
    // The same for a file of the disc, named by its disc path.
    bool play(const DiscPaths &disc, const QString &discPath);
    // A sound started here has not finished yet.
    bool isBusy() const { return m_busy; }

Q_SIGNALS:
    // The sound started by play() is over (played out or failed to load).
    void finished();

private:
    void drainEvents();
    void handleEvent(const void *raw); // an mpv_event

    bool start(const QByteArray &url);

    // Before the handle, which reads an image's files through it.
    std::unique_ptr<mpvcore::DiscStreams> m_streams;
    std::unique_ptr<mpvcore::Handle> m_mpv;
    bool m_busy = false;
    qint64 m_entryId = -1;
    quint64 m_requestId = 0;
};

} // namespace kraeved
