/*
 * Paints part of an image, scaled, inside a round clip with a double ring on top; each setView
 * stores the picture and schedules a repaint.
 */
#include "platform/widgets/magnifierlens.h"

#include <QPainter>
#include <QPainterPath>

namespace kraeved {

MagnifierLens::MagnifierLens(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

void MagnifierLens::setView(const QImage &image, const QRectF &source)
{
    m_image = image;
    m_source = source;
    update();
}

void MagnifierLens::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The inset leaves room for the outer ring, whose 3-pixel pen reaches 1.5 pixels beyond the
    // circle.
    const QRectF circle = QRectF(rect()).adjusted(2, 2, -2, -2);
    QPainterPath lens;
    lens.addEllipse(circle);
    p.fillPath(lens, QColor(64, 64, 64));
    p.save();
    p.setClipPath(lens);
    p.drawImage(circle, m_image, m_source);
    // Drops the clip, which would cut off the outer half of the dark ring.
    p.restore();
    // A dark and a light ring: visible on any picture.
    p.setPen(QPen(QColor(32, 32, 32), 3));
    p.drawEllipse(circle);
    p.setPen(QPen(Qt::white, 1));
    // Two pixels further in, the light ring begins where the dark one ends, 1.5 pixels inside the
    // circle.
    p.drawEllipse(circle.adjusted(2, 2, -2, -2));
}

} // namespace kraeved
