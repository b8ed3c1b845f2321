/*
 * Maps between picture points and view points through two values, the scale and the picture point
 * at the view's top-left corner. Apart from placePicture(), which takes its offset as given,
 * whatever changes the view ends in clampOffset(), so the offset is corrected after each move.
 */
#include "preview/zoomview.h"

#include <algorithm>
#include <cmath>

namespace kraeved {

void ZoomView::setPicture(QSize picture, QSizeF view, double scale, QPointF centre)
{
    m_picture = picture;
    m_view = view;
    // The sizes come first because fitScale() reads them, and the scale comes before centreOn(),
    // which divides by it. The inner max keeps the clamp's bounds in order when the maximum is
    // below the fit.
    m_scale = std::clamp(scale, fitScale(), std::max(fitScale(), m_maxScale));
    centreOn(centre);
}

void ZoomView::placePicture(QSize picture, QSizeF view, double scale, QPointF offset)
{
    m_picture = picture;
    m_view = view;
    m_scale = std::clamp(scale, 1.0 / 64, std::max(1.0 / 64, m_maxScale));
    m_offset = offset;
}

void ZoomView::setViewSize(QSizeF view)
{
    // Taken before m_view changes, since centre() depends on the old size.
    const QPointF middle = centre();
    m_view = view;
    m_scale = std::clamp(m_scale, fitScale(), std::max(fitScale(), m_maxScale));
    centreOn(middle);
}

double ZoomView::fitScale() const
{
    if (m_picture.isEmpty() || m_view.isEmpty())
        return 1.0;
    const double fit =
        std::min(m_view.width() / m_picture.width(), m_view.height() / m_picture.height());
    return std::min(1.0, fit);
}

int ZoomView::percent() const
{
    return int(std::lround(m_scale * 100.0));
}

void ZoomView::zoomAt(double factor, QPointF viewPoint)
{
    if (factor > 0)
        setScaleAt(m_scale * factor, viewPoint);
}

void ZoomView::setScaleAt(double scale, QPointF viewPoint)
{
    const QPointF grabbed = toPicture(viewPoint);
    m_scale = std::clamp(scale, fitScale(), std::max(fitScale(), m_maxScale));
    // Solves toPicture(viewPoint) == grabbed for the offset at the new scale.
    m_offset = grabbed - viewPoint / m_scale;
    clampOffset();
}

void ZoomView::panBy(QPointF delta)
{
    m_offset -= delta / m_scale;
    clampOffset();
}

void ZoomView::centreOn(QPointF centre)
{
    m_offset = centre - QPointF(m_view.width(), m_view.height()) / (2 * m_scale);
    clampOffset();
}

QPointF ZoomView::toPicture(QPointF viewPoint) const
{
    return m_offset + viewPoint / m_scale;
}

QPointF ZoomView::toView(QPointF picturePoint) const
{
    return (picturePoint - m_offset) * m_scale;
}

QPointF ZoomView::centre() const
{
    return toPicture(QPointF(m_view.width(), m_view.height()) / 2);
}

QRectF ZoomView::visiblePart() const
{
    const QRectF seen(m_offset, m_view / m_scale);
    return seen.intersected(QRectF(QPointF(0, 0), QSizeF(m_picture)));
}

QRectF ZoomView::targetRect() const
{
    const QRectF part = visiblePart();
    return QRectF(toView(part.topLeft()), part.size() * m_scale);
}

void ZoomView::clampOffset()
{
    const double seenW = m_view.width() / m_scale;
    const double seenH = m_view.height() / m_scale;
    auto clampAxis = [](double offset, double seen, double side) {
        // A 4000-wide picture at scale 0.2 in a 1000-wide view: 5000 is seen, so the offset is
        // -500, a margin of 100 view pixels.
        if (seen >= side)
            return (side - seen) / 2;
        return std::clamp(offset, 0.0, side - seen);
    };
    m_offset.setX(clampAxis(m_offset.x(), seenW, m_picture.width()));
    m_offset.setY(clampAxis(m_offset.y(), seenH, m_picture.height()));
}

} // namespace kraeved
