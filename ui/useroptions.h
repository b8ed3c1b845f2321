#pragma once

#include <QObject>

namespace kraeved {

struct SettingsControls;

// The user's options on the settings page, for the classes of other pages that act on them:
// the album's effects, the photograph panel, the thumbnail strip and the music. Only this class
// knows which box of the page holds which option; the classes it serves never see the page.
class UserOptions : public QObject {
    Q_OBJECT
public:
    enum class MusicOrder { Random, InOrder, Unchosen };

    explicit UserOptions(const SettingsControls &settingsPage, QObject *parent = nullptr);

    // " Визуальные эффекты для привлечения внимания: "
    bool newPhotoButtonBlinks() const; // "Мигание кнопки [ Новое фото этого места ]"
    bool planButtonBlinks() const;     // "Мигание кнопки [ План - схема ]"
    bool descriptionFlashes() const;   // "Мигание описания и даты фотографии:"
    // Its mode: false for "Первые 5 раз", true for "Всегда" (and for no selection).
    bool descriptionFlashesAlways() const;

    // The thumbnail strip, and its hints.
    bool stripShown() const;
    // Switches the option as a click on its box would: stripShownChanged follows when the
    // state changes.
    void setStripShown(bool on);
    bool stripHints() const;

    // The gramophone: continuous music and the order of the songs.
    bool continuousMusic() const;
    MusicOrder musicOrder() const;
    // A disc without songs switches continuous music off and its boxes with it; with songs the
    // order can be chosen while continuous music is on.
    void setMusicAvailable(bool available);

Q_SIGNALS:
    // The strip's option was switched (by the user on the settings page, or setStripShown).
    void stripShownChanged(bool on);

private:
    const SettingsControls &m_page;
};

} // namespace kraeved
