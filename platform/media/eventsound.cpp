#include "platform/media/eventsound.h"

#include "platform/files/discpaths.h"
#include "platform/media/mpvcore.h"

#include <QFile>
#include <QFileInfo>

namespace kraeved {

using mpvcore::lcMedia;

EventSound::EventSound(QObject *parent, const QString &audioOutput)
    : QObject(parent), m_streams(std::make_unique<mpvcore::DiscStreams>())
{
    const QByteArray forcedAo = mpvcore::forcedAudioOutput();
    const QByteArray ao = forcedAo.isEmpty() ? audioOutput.toUtf8() : forcedAo;
    mpvcore::OptionList options = mpvcore::baseOptions();
    // The file is let go when it ends: its END_FILE clears the busy flag.
    options.emplaceBack("keep-open", "no");
    options.emplaceBack("vo", "null");
    options.emplaceBack("vid", "no");
    if (!ao.isEmpty())
        options.emplaceBack("ao", ao);
    m_mpv = std::make_unique<mpvcore::Handle>(
        this, [this] { drainEvents(); }, options);
}

EventSound::~EventSound() = default;

bool EventSound::play(const DiscPaths &disc, const QString &discPath)
{
    if (!disc.isImage()) {
        const auto path = disc.find(discPath);
        return path && play(*path);
    }
    if (m_busy || !*m_mpv || !disc.isFile(discPath))
        return false;
    const QByteArray url = m_streams->urlFor(*m_mpv, disc, discPath);
    return !url.isEmpty() && start(url);
}

bool EventSound::play(const QString &path)
{
    if (m_busy || !*m_mpv)
        return false;
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile())
        return false;
    return start(QFile::encodeName(info.absoluteFilePath()));
}

bool EventSound::start(const QByteArray &url)
{
    // Busy from the moment of the request, so that a second request made before the library
    // has even started this one is skipped too.
    m_busy = true;
    m_entryId = -1;
    // Asynchronous, so that a photograph shown with its click sound never waits for the
    // library's thread.
    const int rc = m_mpv->loadFileAsync(url, ++m_requestId);
    if (rc < 0) {
        qCDebug(lcMedia) << "event sound refused:" << url << mpv_error_string(rc);
        m_busy = false;
        return false;
    }
    return true;
}

void EventSound::drainEvents()
{
    m_mpv->takeEvents([this](mpv_event *event) { handleEvent(event); });
}

void EventSound::handleEvent(const void *raw)
{
    const auto *event = static_cast<const mpv_event *>(raw);
    if (event->event_id == MPV_EVENT_LOG_MESSAGE) {
        const auto *msg = static_cast<const mpv_event_log_message *>(event->data);
        qCDebug(lcMedia).noquote()
            << "event sound:" << msg->prefix << QString::fromUtf8(msg->text).trimmed();
        return;
    }
    if (event->event_id == MPV_EVENT_COMMAND_REPLY) {
        if (event->reply_userdata != m_requestId || !m_busy)
            return;
        if (event->error < 0) {
            qCDebug(lcMedia) << "event sound refused:" << mpv_error_string(event->error);
            m_busy = false;
            m_entryId = -1;
            Q_EMIT finished();
            return;
        }
        const auto *cmd = static_cast<const mpv_event_command *>(event->data);
        m_entryId = mpvcore::Handle::playlistEntryId(cmd->result);
        return;
    }
    if (event->event_id != MPV_EVENT_END_FILE)
        return;
    const auto *end = static_cast<const mpv_event_end_file *>(event->data);
    if (!m_busy || (m_entryId > 0 && end->playlist_entry_id != m_entryId))
        return;
    if (end->reason == MPV_END_FILE_REASON_REDIRECT) {
        // A playlist in disguise: play none of what it names.
        m_mpv->command({"stop"});
    }
    m_busy = false;
    m_entryId = -1;
    Q_EMIT finished();
}

} // namespace kraeved
