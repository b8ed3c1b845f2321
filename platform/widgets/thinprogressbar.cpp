/*
 * Paints the groove, its one-pixel border and the filled part straight from the range and value
 * that QProgressBar keeps, on each paint.
 */
#include "platform/widgets/thinprogressbar.h"

#include <QPainter>

#include <algorithm>

namespace kraeved {

ThinProgressBar::ThinProgressBar(QWidget *parent) : QProgressBar(parent)
{
    setTextVisible(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ThinProgressBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect frame = rect();
    const QPalette &pal = palette();
    p.fillRect(frame, pal.color(QPalette::Base));
    p.setPen(pal.color(QPalette::Mid));
    p.drawRect(frame.adjusted(0, 0, -1, -1));
    const QRect inside = frame.adjusted(1, 1, -1, -1);
    const qint64 span = qint64(maximum()) - minimum();
    const qint64 done = qint64(value()) - minimum();
    if (span <= 0 || done <= 0 || inside.isEmpty())
        return;
    // Widened to 64 bits because width times progress can exceed an int; 98 pixels at 50 of 0..200
    // give 98 * 50 / 200 = 24, rounded down.
    const int filled = int(qint64(inside.width()) * std::min(done, span) / span);
    const QColor chunk = isEnabled() ? pal.color(QPalette::Highlight) : pal.color(QPalette::Mid);
    p.fillRect(QRect(inside.topLeft(), QSize(filled, inside.height())), chunk);
}

} // namespace kraeved
