#include "platform/widgets/picturebox.h"

#include "platform/jpeg/jpegdecoder.h"

#include <QMouseEvent>
#include <QPainter>

namespace kraeved {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setImage(const QImage &image, QSize naturalSize)
{
    m_image = image;
    m_natural = naturalSize.isValid() && !naturalSize.isEmpty() ? naturalSize : image.size();
    if (m_autoSize && !m_image.isNull())
        resize(m_natural);
    update();
}

void PictureBox::loadFile(const QString &path, QSize minSize)
{
    DecodedPicture pic = JpegDecoder::forThisThread().decode(path, minSize);
    setImage(pic.image, pic.naturalSize);
}

void PictureBox::clear()
{
    m_image = QImage();
    m_natural = QSize();
    update();
}

void PictureBox::setStretch(bool on)
{
    if (m_stretch == on)
        return;
    m_stretch = on;
    update();
}

void PictureBox::setAutoSize(bool on)
{
    m_autoSize = on;
    if (m_autoSize && !m_image.isNull())
        resize(m_natural);
}

void PictureBox::paintEvent(QPaintEvent *)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    const QRect target = m_stretch ? rect() : QRect(QPoint(0, 0), m_natural);
    if (target.size() == m_image.size()) {
        p.drawImage(target.topLeft(), m_image);
        return;
    }
    // Scaled straight into the window: a scaled copy would cost fresh memory on every picture.
    p.setRenderHint(QPainter::SmoothPixmapTransform, true);
    p.drawImage(target, m_image);
}

void PictureBox::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_leftDown = true;
    Q_EMIT mousePressed(event->button(), event->position().toPoint());
}

void PictureBox::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = event->button() == Qt::LeftButton && m_leftDown
                       && rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton)
        m_leftDown = false;
    Q_EMIT mouseReleased(event->button(), event->position().toPoint());
    if (click)
        Q_EMIT clicked();
}

void PictureBox::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->buttons(), event->position().toPoint());
}

} // namespace kraeved
