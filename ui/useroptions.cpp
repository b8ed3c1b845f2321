/*
 * Turns the check boxes and lists of the settings page into typed options and writes stored
 * options back into them. The widgets themselves are the only state: every getter reads its box at
 * the moment of the call, so a click takes effect without any copying. Writing a box can fire its
 * toggled signal, which passes the strip's state on to listeners and enables or disables the
 * dependent lists.
 */
#include "ui/useroptions.h"

#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"

namespace kraeved {

UserOptions::UserOptions(QWidget &window, const SettingsPage &settingsPage, QObject *parent)
    : QObject(parent), m_page(settingsPage)
{
    // Signal to signal: toggled fires only on a change, so restoring or setting the state the box
    // already has tells the listeners nothing.
    connect(m_page.previewOption, &QCheckBox::toggled, this, &UserOptions::stripShownChanged);
    // The description's flashing mode and the order of the songs mean something only while
    // their option is on.
    connect(m_page.flashDescriptionOption, &QCheckBox::toggled, this,
            guard(&window, [this](bool on) { m_page.flashModeList->setEnabled(on); }));
    connect(m_page.continuousMusicOption, &QCheckBox::toggled, this,
            guard(&window, [this](bool on) { m_page.songOrderList->setEnabled(on); }));
}

// Maps whatever the settings hold to a valid row of a two-row list: 1 stays 1, while 2 or -1
// becomes 0.
int UserOptions::listChoice(int stored)
{
    return stored == 0 || stored == 1 ? stored : 0;
}

void UserOptions::restoreViewOptions(const Values &values)
{
    m_page.maximiseOption->setChecked(values.maximise);
    m_page.eventSoundOption->setChecked(values.eventSounds);
    // If this changes the box, stripShownChanged goes out here, before the options below are
    // restored; a listener must not count on those yet.
    m_page.previewOption->setChecked(values.preview);
    m_page.previewHintsOption->setChecked(values.previewHints);
    m_page.flashDescriptionOption->setChecked(values.flashDescription);
    m_page.flashModeList->setCurrentIndex(listChoice(values.flashMode));
    // The box may not have changed, and then no toggle set the mode's enabling.
    m_page.flashModeList->setEnabled(m_page.flashDescriptionOption->isChecked());
}

void UserOptions::restoreAttentionAndMusic(const Values &values)
{
    m_page.blinkNewOption->setChecked(values.blinkNew);
    m_page.blinkPlanOption->setChecked(values.blinkPlan);
    m_page.continuousMusicOption->setChecked(values.continuousMusic);
    m_page.songOrderList->setCurrentIndex(listChoice(values.musicOrder));
}

UserOptions::Values UserOptions::values() const
{
    Values v;
    v.maximise = m_page.maximiseOption->isChecked();
    v.eventSounds = m_page.eventSoundOption->isChecked();
    v.preview = m_page.previewOption->isChecked();
    v.previewHints = m_page.previewHintsOption->isChecked();
    v.flashDescription = m_page.flashDescriptionOption->isChecked();
    // With no row selected this is -1; it is stored as it is, and listChoice turns it into 0 at
    // the next restore.
    v.flashMode = m_page.flashModeList->currentIndex();
    v.blinkNew = m_page.blinkNewOption->isChecked();
    v.blinkPlan = m_page.blinkPlanOption->isChecked();
    v.continuousMusic = m_page.continuousMusicOption->isChecked();
    v.musicOrder = m_page.songOrderList->currentIndex();
    return v;
}

bool UserOptions::maximise() const
{
    return m_page.maximiseOption->isChecked();
}

bool UserOptions::eventSounds() const
{
    return m_page.eventSoundOption->isChecked();
}

bool UserOptions::newPhotoButtonBlinks() const
{
    return m_page.blinkNewOption->isChecked();
}

bool UserOptions::planButtonBlinks() const
{
    return m_page.blinkPlanOption->isChecked();
}

bool UserOptions::descriptionFlashes() const
{
    return m_page.flashDescriptionOption->isChecked();
}

bool UserOptions::descriptionFlashesAlways() const
{
    // Compared with 0 rather than 1, so that a list without a selection (-1) also counts as
    // flashing always.
    return m_page.flashModeList->currentIndex() != 0;
}

bool UserOptions::stripShown() const
{
    return m_page.previewOption->isChecked();
}

void UserOptions::setStripShown(bool on)
{
    m_page.previewOption->setChecked(on);
}

bool UserOptions::stripHints() const
{
    return m_page.previewHintsOption->isChecked();
}

bool UserOptions::continuousMusic() const
{
    return m_page.continuousMusicOption->isChecked();
}

void UserOptions::setMusicAvailable(bool available)
{
    if (!available) {
        // Unchecking also changes what values() returns, so options saved after this hold
        // continuous music as off.
        m_page.continuousMusicOption->setChecked(false);
        m_page.continuousMusicOption->setEnabled(false);
        // Needed besides the toggled reaction: a box that was already unchecked sends no signal,
        // and the list would keep its old state.
        m_page.songOrderList->setEnabled(false);
        return;
    }
    m_page.songOrderList->setEnabled(m_page.continuousMusicOption->isChecked());
}

UserOptions::MusicOrder UserOptions::musicOrder() const
{
    // The list's rows must stay in this order, since the row number is both the meaning here and
    // the value stored as musicOrder.
    switch (m_page.songOrderList->currentIndex()) {
    case 0:
        return MusicOrder::Random;
    case 1:
        return MusicOrder::InOrder;
    default:
        return MusicOrder::Unchosen;
    }
}

} // namespace kraeved
