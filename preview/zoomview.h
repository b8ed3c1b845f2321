#pragma once

#include <QPointF>
#include <QRectF>
#include <QSize>
#include <QSizeF>

namespace kraeved {

// The arithmetic of a zoomed picture in a view: which part of the picture is seen and where it
// is drawn. Sizes and points are logical pixels; the picture's own size is its natural size, and
// a scale of 1 shows one picture pixel per logical pixel (the actual size). A picture smaller
// than the view at the current scale is centred in it; a larger one covers the view and its
// visible part never leaves the picture.
class ZoomView {
public:
    // One zoom step in or out.
    static constexpr double Step = 1.25;
    // The largest scale, 800 % of the actual size.
    static constexpr double MaxScale = 8.0;

    // The largest scale this view reaches (MaxScale unless set).
    void setMaxScale(double scale) { m_maxScale = scale; }
    double maxScale() const { return m_maxScale; }

    // A new picture in a view: shown at `scale` with the picture point `centre` in the middle
    // of the view (as far as the picture allows).
    void setPicture(QSize picture, QSizeF view, double scale, QPointF centre);
    // The picture as a view shows it now: at `scale`, the picture point `offset` at the view's
    // top-left corner, taken as it is (the next move keeps the view on the picture).
    void placePicture(QSize picture, QSizeF view, double scale, QPointF offset);
    // The view changed size; the point in its middle stays there.
    void setViewSize(QSizeF view);

    // The scale of the whole picture fitted into the view, never above the actual size: the
    // smallest scale a zoom reaches.
    double fitScale() const;
    double scale() const { return m_scale; }
    // The scale in whole per cent.
    int percent() const;
    QSize pictureSize() const { return m_picture; }
    QSizeF viewSize() const { return m_view; }

    // Multiplies the scale by `factor` (kept within fitScale() and MaxScale) so that the picture
    // point under `viewPoint` stays under it.
    void zoomAt(double factor, QPointF viewPoint);
    // Sets the scale, keeping the picture point under `viewPoint` where it is.
    void setScaleAt(double scale, QPointF viewPoint);
    // Moves the picture by `delta` view pixels (a drag to the right shows more of the left).
    void panBy(QPointF delta);
    // Puts the picture point `centre` in the middle of the view, as far as the picture allows.
    void centreOn(QPointF centre);

    // The picture point shown at a view point, and back.
    QPointF toPicture(QPointF viewPoint) const;
    QPointF toView(QPointF picturePoint) const;
    // The picture point in the middle of the view.
    QPointF centre() const;
    // The part of the picture in view (picture coordinates) and where it is drawn (view
    // coordinates).
    QRectF visiblePart() const;
    QRectF targetRect() const;

private:
    // Keeps the visible part on the picture, or centres a picture smaller than the view.
    void clampOffset();

    QSize m_picture;
    QSizeF m_view;
    double m_scale = 1.0;
    double m_maxScale = MaxScale;
    // The picture point at the view's top-left corner (negative when the picture is centred).
    QPointF m_offset;
};

} // namespace kraeved
