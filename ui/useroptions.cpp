#include "ui/useroptions.h"

#include "ui/formwidgets.h"

namespace kraeved {

UserOptions::UserOptions(const SettingsControls &settingsPage, QObject *parent)
    : QObject(parent), m_page(settingsPage)
{
    connect(m_page.CheckBox2, &QCheckBox::toggled, this, &UserOptions::stripShownChanged);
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
