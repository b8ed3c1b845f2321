#pragma once

#include <QColor>
#include <QObject>

class QAbstractButton;
class QWidget;

namespace kraeved {

struct SharedControls;
struct AlbumPage;
class UserOptions;

// The attention effects of the album page: the blinking variant buttons and the flash of the
// description and date panes.
class Effects : public QObject {
    Q_OBJECT
public:
    explicit Effects(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                     const UserOptions &options);

    // One blink step of "Новое фото этого места" and "План - схема".
    void blinkVariantButtons();

    // While one stands, blink steps are worked out without touching the buttons, and the
    // captions they end with are applied when it ends: steps that cancel out (a place with both
    // variants takes two) leave the buttons as they stand, unpainted.
    class BlinkBatch {
    public:
        explicit BlinkBatch(Effects &effects);
        ~BlinkBatch();
        BlinkBatch(const BlinkBatch &) = delete;
        BlinkBatch &operator=(const BlinkBatch &) = delete;

    private:
        Effects &m_effects;
    };
    // Phase 1 starts a flash sequence of the description and date panes, phase 2 advances it.
    void flashDescription(int phase);
    // flashTimer's tick: stops the timer, then advances the flash sequence.
    void flashStep();

    // Flash sequences started in this run; never reset.
    int descriptionFlashCount() const { return m_descriptionFlashCount; }

    // The blink colour of the variant buttons' captions.
    static QColor blinkColour() { return QColor(255, 255, 0); }
    // The panes' colour during a flash.
    static QColor flashColour() { return QColor(128, 128, 128); }
    // A button's normal caption colour (the window-text colour of its default palette).
    static QColor normalCaptionColour(const QAbstractButton *button);
    // The caption colour a button shows while enabled.
    static QColor captionColour(const QAbstractButton *button);

private:
    // A variant button as one blink step sees it.
    struct BlinkButton {
        bool enabled = false;
        bool checked = false;
        QColor normal;
        QColor caption;
    };
    static void blinkStep(BlinkButton &newPhoto, BlinkButton &plan, bool newOption,
                          bool planOption);
    static void blinkAlone(BlinkButton &button, bool option);
    void setCaptionColour(QAbstractButton *button, const QColor &colour);
    void applyBlink();
    void shadePane(QWidget *pane, bool grey);

    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const UserOptions &m_options;
    int m_descriptionFlashCount = 0;
    bool m_batch = false;
    QColor m_pending[2]; // the batch's captions of the new-photo and plan buttons (invalid: none)
};

} // namespace kraeved
