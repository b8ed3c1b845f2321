#include "ui/useroptions.h"

#include "platform/widgets/messages.h"
#include "ui/formwidgets.h"

namespace kraeved {

UserOptions::UserOptions(QWidget &window, const SettingsControls &settingsPage, QObject *parent)
    : QObject(parent), m_page(settingsPage)
{
    connect(m_page.CheckBox2, &QCheckBox::toggled, this, &UserOptions::stripShownChanged);
    // The description's flashing mode and the order of the songs mean something only while
    // their option is on.
    connect(m_page.CheckBox8, &QCheckBox::toggled, this,
            guard(&window, [this](bool on) { m_page.ComboBox8->setEnabled(on); }));
    connect(m_page.CheckBox3, &QCheckBox::toggled, this,
            guard(&window, [this](bool on) { m_page.ComboBox5->setEnabled(on); }));
}

int UserOptions::listChoice(int stored)
{
    return stored == 0 || stored == 1 ? stored : 0;
}

void UserOptions::restoreViewOptions(const Values &values)
{
    m_page.CheckBox4->setChecked(values.maximise);
    m_page.CheckBox6->setChecked(values.eventSounds);
    m_page.CheckBox2->setChecked(values.preview);
    m_page.CheckBox7->setChecked(values.previewHints);
    m_page.CheckBox8->setChecked(values.flashDescription);
    m_page.ComboBox8->setCurrentIndex(listChoice(values.flashMode));
    // The box may not have changed, and then no toggle set the mode's enabling.
    m_page.ComboBox8->setEnabled(m_page.CheckBox8->isChecked());
}

void UserOptions::restoreAttentionAndMusic(const Values &values)
{
    m_page.CheckBox1->setChecked(values.blinkNew);
    m_page.CheckBox5->setChecked(values.blinkPlan);
    m_page.CheckBox3->setChecked(values.continuousMusic);
    m_page.ComboBox5->setCurrentIndex(listChoice(values.musicOrder));
}

UserOptions::Values UserOptions::values() const
{
    Values v;
    v.maximise = m_page.CheckBox4->isChecked();
    v.eventSounds = m_page.CheckBox6->isChecked();
    v.preview = m_page.CheckBox2->isChecked();
    v.previewHints = m_page.CheckBox7->isChecked();
    v.flashDescription = m_page.CheckBox8->isChecked();
    v.flashMode = m_page.ComboBox8->currentIndex();
    v.blinkNew = m_page.CheckBox1->isChecked();
    v.blinkPlan = m_page.CheckBox5->isChecked();
    v.continuousMusic = m_page.CheckBox3->isChecked();
    v.musicOrder = m_page.ComboBox5->currentIndex();
    return v;
}

bool UserOptions::maximise() const
{
    return m_page.CheckBox4->isChecked();
}

bool UserOptions::eventSounds() const
{
    return m_page.CheckBox6->isChecked();
}

bool UserOptions::newPhotoButtonBlinks() const
{
    return m_page.CheckBox1->isChecked();
}

bool UserOptions::planButtonBlinks() const
{
    return m_page.CheckBox5->isChecked();
}

bool UserOptions::descriptionFlashes() const
{
    return m_page.CheckBox8->isChecked();
}

bool UserOptions::descriptionFlashesAlways() const
{
    return m_page.ComboBox8->currentIndex() != 0;
}

bool UserOptions::stripShown() const
{
    return m_page.CheckBox2->isChecked();
}

void UserOptions::setStripShown(bool on)
{
    m_page.CheckBox2->setChecked(on);
}

bool UserOptions::stripHints() const
{
    return m_page.CheckBox7->isChecked();
}

bool UserOptions::continuousMusic() const
{
    return m_page.CheckBox3->isChecked();
}

void UserOptions::setMusicAvailable(bool available)
{
    if (!available) {
        m_page.CheckBox3->setChecked(false);
        m_page.CheckBox3->setEnabled(false);
        m_page.ComboBox5->setEnabled(false);
        return;
    }
    m_page.ComboBox5->setEnabled(m_page.CheckBox3->isChecked());
}

UserOptions::MusicOrder UserOptions::musicOrder() const
{
    switch (m_page.ComboBox5->currentIndex()) {
    case 0:
        return MusicOrder::Random;
    case 1:
        return MusicOrder::InOrder;
    default:
        return MusicOrder::Unchosen;
    }
}

} // namespace kraeved
