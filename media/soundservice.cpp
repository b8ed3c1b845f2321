/*
 * Announces each sound by a signal, then hands it to Qt's beep or to the EventSound it owns.
 * playEventSound first checks the sound option and the front page, then goes through playSound, so
 * a refused event sound emits nothing.
 */
#include "media/soundservice.h"

#include "platform/files/discpaths.h"
#include "platform/media/eventsound.h"
#include "ui/useroptions.h"

#include <QApplication>
#include <QTabWidget>

namespace kraeved {

SoundService::SoundService(const DiscPaths &disc, const UserOptions &options,
                           const QTabWidget &pages, QObject *parent)
    : QObject(parent), m_disc(disc), m_options(options), m_pages(pages),
      m_eventSound(new EventSound(this))
{
}

SoundService::~SoundService() = default;

void SoundService::beep()
{
    Q_EMIT beepRequested();
    QApplication::beep();
}

bool SoundService::eventSoundsAllowed(Page page) const
{
    return m_options.eventSounds() && isPageInFront(m_pages, page);
}

bool SoundService::playEventSound(const QString &discPath, Page page)
{
    if (!eventSoundsAllowed(page))
        return false;
    return playSound(discPath);
}

bool SoundService::playSound(const QString &discPath)
{
    // Emitted before the outcome is known, so listeners also hear of sounds for which play()
    // returns false.
    Q_EMIT soundRequested(discPath);
    return m_eventSound->play(m_disc, discPath);
}

} // namespace kraeved
