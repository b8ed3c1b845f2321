#pragma once

#include "ui/pages.h"

#include <QObject>
#include <QString>

class QTabWidget;

namespace kraeved {

class DiscPaths;
class EventSound;
class UserOptions;

// Every sound the program asks for: the system's beep and the event sounds (a photograph
// shown, an article loaded). Each request is announced by a signal before anything is played,
// so that a test sees what was asked for without a sound card.
//
// The rule for event sounds lives here: one plays only while the user's sound option is on and
// the page it belongs to is in front.
class SoundService : public QObject {
    Q_OBJECT
public:
    SoundService(const DiscPaths &disc, const UserOptions &options, const QTabWidget &pages,
                 QObject *parent = nullptr);
    ~SoundService() override;

    // The system's default beep.
    void beep();
    // An event sound of `page` (a disc path such as "SOUND\CLICK.WAV"): played asynchronously
    // when the rule allows it; skipped while another event sound plays; silent when the file
    // is missing. True when the sound was started.
    bool playEventSound(const QString &discPath, Page page);
    // A sound file played at once, without the page rule; skipped and silent as above.
    bool playSound(const QString &discPath);
    // Whether an event sound of `page` would be asked for now.
    bool eventSoundsAllowed(Page page) const;

    // The player of the event sounds.
    EventSound &eventSound() const { return *m_eventSound; }

Q_SIGNALS:
    void beepRequested();
    // A sound file is about to be played (an event sound that passed the rule, or playSound).
    void soundRequested(const QString &discPath);

private:
    const DiscPaths &m_disc;
    const UserOptions &m_options;
    const QTabWidget &m_pages;
    EventSound *m_eventSound = nullptr;
};

} // namespace kraeved
