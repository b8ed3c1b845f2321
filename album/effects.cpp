/*
 * Draws attention on the album page by recolouring two button captions and two text panes. A blink
 * step copies the buttons' state into plain structs, works out the next captions there and writes
 * them back through m_pending, at once or when a batch ends. The pane flash is a chain of single
 * timer shots: phase 1 starts the timer, and every tick goes through flashStep() to phase 2, which
 * reads the timer's interval to learn which step is due.
 */
#include "album/effects.h"

#include "platform/widgets/messages.h"
#include "ui/formkit.h"
#include "ui/formwidgets.h"
#include "ui/useroptions.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QPalette>

namespace kraeved {

namespace {

// flashTimer's intervals: each is the state of the running flash sequence.
constexpr int kWaitBeforeFlash = 600;
// The four intervals must stay distinct, since flashDescription() switches on them. A full
// sequence takes 600 + 50 + 550 + 40 = 1240 ms.
constexpr int kBothGrey = 50;
constexpr int kWaitBeforeDateFlash = 550;
constexpr int kDateGrey = 40;

// "Первые 5 раз": only this many sequences of a run are shown.
constexpr int kFirstFlashes = 5;

} // namespace

Effects::Effects(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                 const UserOptions &options)
    : m_window(window), m_shared(shared), m_albumPage(albumPage), m_options(options)
{
    connect(m_shared.flashTimer, &QTimer::timeout, this, guard(&m_window, [this] { flashStep(); }));
}

QColor Effects::normalCaptionColour(const QAbstractButton *button)
{
    // Asks the application, not the button, so a blink colour set on the button's own palette does
    // not change the answer.
    return QApplication::palette(button).color(QPalette::Active, QPalette::ButtonText);
}

QColor Effects::captionColour(const QAbstractButton *button)
{
    return button->palette().color(QPalette::Active, QPalette::ButtonText);
}

void Effects::setCaptionColour(QAbstractButton *button, const QColor &colour)
{
    // The disabled look keeps its own grey caption whatever colour the blink left behind.
    QPalette pal = button->palette();
    pal.setColor(QPalette::Active, QPalette::ButtonText, colour);
    pal.setColor(QPalette::Inactive, QPalette::ButtonText, colour);
    button->setPalette(pal);
}

void Effects::blinkAlone(BlinkButton &button, bool option)
{
    if (!button.enabled)
        return;
    // A checked button, or one whose option is off, can only go back to normal; yellow needs an
    // unchecked button with the option on.
    if (button.checked)
        button.caption = button.normal;
    else if (button.caption == blinkColour())
        button.caption = button.normal;
    else if (button.caption == button.normal && option)
        button.caption = blinkColour();
}

void Effects::blinkStep(BlinkButton &newPhoto, BlinkButton &plan, bool newOption, bool planOption)
{
    if (newPhoto.enabled && plan.enabled && !newPhoto.checked && !plan.checked && newOption &&
        planOption) {
        // Both blink in phase, led by the new-photo button.
        QColor next;
        if (newPhoto.caption == blinkColour())
            next = newPhoto.normal;
        else if (newPhoto.caption == newPhoto.normal)
            next = blinkColour();
        // A leading caption that is neither yellow nor normal leaves next invalid, and both
        // captions stay as they are.
        if (next.isValid()) {
            newPhoto.caption = next;
            plan.caption = next;
        }
        return;
    }
    blinkAlone(newPhoto, newOption);
    blinkAlone(plan, planOption);
}

void Effects::blinkVariantButtons()
{
    QAbstractButton *buttons[] = {m_albumPage.newVariantButton, m_albumPage.planVariantButton};
    BlinkButton state[2];
    // A caption still pending from an earlier step of the batch takes precedence over the painted
    // one, so steps build on each other: normal, yellow, normal again.
    for (int i = 0; i < 2; ++i)
        state[i] = {buttons[i]->isEnabled(), buttons[i]->isChecked(),
                    normalCaptionColour(buttons[i]),
                    m_pending[i].isValid() ? m_pending[i] : captionColour(buttons[i])};
    blinkStep(state[0], state[1], m_options.newPhotoButtonBlinks(), m_options.planButtonBlinks());
    for (int i = 0; i < 2; ++i)
        m_pending[i] = state[i].caption;
    if (!m_batch)
        applyBlink();
}

void Effects::applyBlink()
{
    QAbstractButton *buttons[] = {m_albumPage.newVariantButton, m_albumPage.planVariantButton};
    for (int i = 0; i < 2; ++i) {
        if (m_pending[i].isValid() && m_pending[i] != captionColour(buttons[i]))
            setCaptionColour(buttons[i], m_pending[i]);
        // Cleared even when nothing was painted, so that the next step starts from the button's
        // real caption.
        m_pending[i] = QColor();
    }
}

Effects::BlinkBatch::BlinkBatch(Effects &effects) : m_effects(effects)
{
    // A flag, not a count: batches must not be nested.
    m_effects.m_batch = true;
}

Effects::BlinkBatch::~BlinkBatch()
{
    m_effects.m_batch = false;
    m_effects.applyBlink();
}

void Effects::shadePane(QWidget *pane, bool grey)
{
    if (grey) {
        QPalette pal = pane->palette();
        pal.setColor(QPalette::Base, flashColour());
        pane->setPalette(pal);
    } else {
        formkit::useButtonFace(pane);
    }
    // A scroll area draws its content on the viewport, so that is what must be repainted.
    // repaint() paints at once, without waiting for the event loop, which matters for a shade
    // lasting 40 or 50 ms.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(pane))
        area->viewport()->repaint();
    pane->repaint();
}

void Effects::flashDescription(int phase)
{
    // Events run here may start or advance a sequence themselves, so the count and the interval
    // are read only afterwards.
    QCoreApplication::processEvents();
    // Phase 1 tests the count before raising it. The sixth start still passes (5 > 5 is false) and
    // makes it 6, then its first tick is turned away here, so five sequences are seen.
    if (!m_options.descriptionFlashesAlways() && m_descriptionFlashCount > kFirstFlashes)
        return;

    QTimer *timer = m_shared.flashTimer;
    if (phase == 1) {
        timer->setInterval(kWaitBeforeFlash);
        timer->start();
        ++m_descriptionFlashCount;
        return;
    }
    if (phase != 2)
        return;

    const auto next = [timer](int interval) {
        timer->setInterval(interval);
        timer->start();
    };
    switch (timer->interval()) {
    case kWaitBeforeFlash:
        shadePane(m_albumPage.descriptionPane, true);
        shadePane(m_albumPage.datingPane, true);
        next(kBothGrey);
        break;
    case kBothGrey:
        shadePane(m_albumPage.descriptionPane, false);
        shadePane(m_albumPage.datingPane, false);
        next(kWaitBeforeDateFlash);
        break;
    case kWaitBeforeDateFlash:
        shadePane(m_albumPage.datingPane, true);
        next(kDateGrey);
        break;
    case kDateGrey:
        // No next() here: the timer stays stopped and the sequence ends.
        shadePane(m_albumPage.datingPane, false);
        break;
    default:
        break;
    }
}

void Effects::flashStep()
{
    // The timer would otherwise repeat; stopping it keeps its interval, which phase 2 still needs.
    m_shared.flashTimer->stop();
    flashDescription(2);
}

} // namespace kraeved
