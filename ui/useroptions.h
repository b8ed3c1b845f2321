#pragma once

#include <QObject>

class QWidget;

namespace kraeved {

struct SettingsPage;

// The user's options on the settings page, for the classes of other pages that act on them:
// the album's effects, the photograph panel, the thumbnail strip, the sounds and the music.
// Only this class knows which box of the page holds which option, and it alone writes them:
// the settings are restored into the boxes and read back through it, and it keeps the boxes
// that depend on another enabled only while that one is checked. The classes it serves never
// see the page.
class UserOptions : public QObject {
    Q_OBJECT
public:
    enum class MusicOrder { Random, InOrder, Unchosen };

    // The options as the settings file stores them. A mode or order other than 0 and 1 is
    // restored as 0.
    struct Values {
        bool maximise = false;
        bool eventSounds = false;
        bool preview = false;
        bool previewHints = false;
        bool flashDescription = false;
        int flashMode = 0;
        bool blinkNew = false;
        bool blinkPlan = false;
        bool continuousMusic = false;
        int musicOrder = 0;
    };

    // `window` shows the error of a reaction that fails.
    UserOptions(QWidget &window, const SettingsPage &settingsPage, QObject *parent = nullptr);

    // Restores the options in two steps, as the rest of the settings needs them: the window's
    // and the strip's options (and the description's flashing) before the pages are restored,
    // the blinking buttons and the music after them, so that restoring the album's place does
    // not start the effects or the music early.
    void restoreViewOptions(const Values &values);
    void restoreAttentionAndMusic(const Values &values);
    // The options as they stand now, to be saved.
    Values values() const;

    // The window opens maximised.
    bool maximise() const;
    // Event sounds are played (on the page in front).
    bool eventSounds() const;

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
    static int listChoice(int stored);

    const SettingsPage &m_page;
};

} // namespace kraeved
