#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace kraeved {

// A round lens: a part of an image scaled into a circle that fills the widget, with a ring
// around it. Shows whatever it is given; it takes no mouse input, so the widget under it keeps
// the pointer.
class MagnifierLens : public QWidget {
    Q_OBJECT
public:
    explicit MagnifierLens(QWidget *parent = nullptr);

    // The image and the part of it (in its own pixels) the lens shows.
    void setView(const QImage &image, const QRectF &source);
    const QImage &image() const { return m_image; }
    QRectF source() const { return m_source; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QImage m_image;
    QRectF m_source;
};

} // namespace kraeved
