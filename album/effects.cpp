#include "album/effects.h"

#include "platform/widgets/messages.h"
#include "ui/formkit.h"
#include "ui/tform1.h"

#include <QAbstractButton>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCoreApplication>
#include <QPalette>

namespace kraeved {

namespace {

// Timer4's intervals: each is the state of the running flash sequence.
constexpr int kWaitBeforeFlash = 600;
constexpr int kBothGrey = 50;
constexpr int kWaitBeforeDateFlash = 550;
constexpr int kDateGrey = 40;

// "Первые 5 раз": only this many sequences of a run are shown.
constexpr int kFirstFlashes = 5;

} // namespace

Effects::Effects(TForm1 &form) : m_form(form)
{
    TForm1 &f = m_form;
    connect(f.Timer4, &QTimer::timeout, this, guard(&f, [this] { Timer4Timer(); }));
}

QColor Effects::normalCaptionColour(const QAbstractButton *button)
{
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

void Effects::blinkAlone(QAbstractButton *button, bool option)
{
    if (!button->isEnabled())
        return;
    const QColor normal = normalCaptionColour(button);
    const QColor now = captionColour(button);
    if (button->isChecked())
        setCaptionColour(button, normal);
    else if (now == blinkColour())
        setCaptionColour(button, normal);
    else if (now == normal && option)
        setCaptionColour(button, blinkColour());
}

void Effects::BlinkVariantButtons()
{
    TForm1 &f = m_form;
    QAbstractButton *newPhoto = f.SpeedButton2;
    QAbstractButton *plan = f.SpeedButton3;
    if (newPhoto->isEnabled() && plan->isEnabled() && !newPhoto->isChecked() &&
        !plan->isChecked() && f.CheckBox1->isChecked() && f.CheckBox5->isChecked()) {
        // Both blink in phase, led by the new-photo button.
        const QColor now = captionColour(newPhoto);
        QColor next;
        if (now == blinkColour())
            next = normalCaptionColour(newPhoto);
        else if (now == normalCaptionColour(newPhoto))
            next = blinkColour();
        if (next.isValid()) {
            setCaptionColour(newPhoto, next);
            setCaptionColour(plan, next);
        }
        return;
    }
    blinkAlone(newPhoto, f.CheckBox1->isChecked());
    blinkAlone(plan, f.CheckBox5->isChecked());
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
    if (auto *area = qobject_cast<QAbstractScrollArea *>(pane))
        area->viewport()->repaint();
    pane->repaint();
}

void Effects::FlashDescription(int phase)
{
    TForm1 &f = m_form;
    QCoreApplication::processEvents();
    if (f.ComboBox8->currentIndex() == 0 && DescriptionFlashCount > kFirstFlashes)
        return;

    QTimer *timer = f.Timer4;
    if (phase == 1) {
        timer->setInterval(kWaitBeforeFlash);
        timer->start();
        ++DescriptionFlashCount;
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
        shadePane(f.RichEdit4, true);
        shadePane(f.RichEdit6, true);
        next(kBothGrey);
        break;
    case kBothGrey:
        shadePane(f.RichEdit4, false);
        shadePane(f.RichEdit6, false);
        next(kWaitBeforeDateFlash);
        break;
    case kWaitBeforeDateFlash:
        shadePane(f.RichEdit6, true);
        next(kDateGrey);
        break;
    case kDateGrey:
        shadePane(f.RichEdit6, false);
        break;
    default:
        break;
    }
}

void Effects::Timer4Timer()
{
    m_form.Timer4->stop();
    FlashDescription(2);
}

} // namespace kraeved
