#include "platform/widgets/picturebox.h"

#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/widgets/messages.h"

#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace kraeved {

PictureBox::PictureBox(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent, false);
}

void PictureBox::setImage(const QImage &image, QSize naturalSize, qreal ratio)
{
    m_image = image;
    m_natural = naturalSize.isValid() && !naturalSize.isEmpty() ? naturalSize : image.size();
    m_ratio = ratio > 0 ? ratio : deviceRatio();
    m_sourcePath.clear();
    m_sourceBytes.clear();
    m_sourceMinSize = QSize();
    if (m_autoSize && !m_image.isNull())
        resize(m_natural);
    update();
}

void PictureBox::loadFile(const QString &path, QSize minSize)
{
    const qreal ratio = deviceRatio();
    DecodedPicture pic = JpegDecoder::forThisThread().decode(path, deviceSize(minSize, ratio));
    setImage(pic.image, pic.naturalSize, ratio);
    m_sourcePath = path;
    m_sourceMinSize = minSize;
}

void PictureBox::loadFile(const DiscPaths &disc, const QString &discPath, QSize minSize)
{
    showBytes(readPictureFile(disc, discPath), discPath, minSize);
}

void PictureBox::showBytes(const QByteArray &bytes, const QString &name, QSize minSize)
{
    const qreal ratio = deviceRatio();
    DecodedPicture pic =
        JpegDecoder::forThisThread().decode(bytes, name, deviceSize(minSize, ratio));
    setImage(pic.image, pic.naturalSize, ratio);
    // The bytes stay for a decode at another density: the disc is not asked again.
    m_sourceBytes = bytes;
    m_sourcePath = name;
    m_sourceMinSize = minSize;
}

void PictureBox::clear()
{
    m_image = QImage();
    m_natural = QSize();
    m_sourcePath.clear();
    m_sourceBytes.clear();
    m_sourceMinSize = QSize();
    update();
}

qreal PictureBox::deviceRatio() const
{
    return devicePixelRatioF();
}

void PictureBox::checkDensity()
{
    m_densityCheckQueued = false;
    if (m_image.isNull() || deviceRatio() == m_ratio)
        return;
    if (m_sourcePath.isEmpty()) {
        // Announced once per picture: the receiver sets a new one (or leaves this one).
        m_ratio = deviceRatio();
        Q_EMIT densityChanged();
        return;
    }
    try {
        if (!m_sourceBytes.isEmpty())
            showBytes(QByteArray(m_sourceBytes), QString(m_sourcePath), m_sourceMinSize);
        else
            loadFile(m_sourcePath, m_sourceMinSize);
    } catch (...) {
        // The file went away or turned unreadable: the picture held stays, drawn scaled.
        m_ratio = deviceRatio();
    }
}

bool PictureBox::event(QEvent *event)
{
    // The window moved to another screen (Qt tells every widget of it), or the screen's own
    // scaling changed; the check runs once the window has its new density.
    if (event->type() == QEvent::ScreenChangeInternal
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
        || event->type() == QEvent::DevicePixelRatioChange
#endif
    ) {
        if (!m_densityCheckQueued && !m_image.isNull()) {
            m_densityCheckQueued = true;
            QMetaObject::invokeMethod(this, guard(this, this, &PictureBox::checkDensity),
                                      Qt::QueuedConnection);
        }
    }
    return QWidget::event(event);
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

void PictureBox::setKeyboardReachable(bool on)
{
    setFocusPolicy(on ? Qt::StrongFocus : Qt::NoFocus);
}

void PictureBox::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    const bool shiftF10 = key == Qt::Key_F10 && event->modifiers() == Qt::ShiftModifier;
    const bool reachable = focusPolicy() != Qt::NoFocus;
    if (reachable && (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space))
        runGuarded(this, [this] { Q_EMIT activated(); });
    else if (reachable && (key == Qt::Key_Menu || shiftF10))
        runGuarded(this, [this] { Q_EMIT menuRequested(rect().center()); });
    else
        QWidget::keyPressEvent(event);
}

void PictureBox::focusInEvent(QFocusEvent *event)
{
    // The focus frame appears.
    runGuarded(this, [this] { update(); });
    QWidget::focusInEvent(event);
}

void PictureBox::focusOutEvent(QFocusEvent *event)
{
    runGuarded(this, [this] { update(); });
    QWidget::focusOutEvent(event);
}

void PictureBox::setVisiblePart(const QRectF &part, const QRectF &target)
{
    if (m_part == part && m_partTarget == target)
        return;
    m_part = part;
    m_partTarget = target;
    update();
}

void PictureBox::setSmoothScaling(bool on)
{
    if (m_smooth == on)
        return;
    m_smooth = on;
    update();
}

void PictureBox::paintEvent(QPaintEvent *)
{
    paintPicture();
    if (!hasFocus())
        return;
    // The focus: a frame two pixels wide in the highlight colour, seen on any photograph.
    QPainter p(this);
    p.setPen(QPen(palette().color(QPalette::Highlight), 2));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(rect()).adjusted(1, 1, -1, -1));
}

void PictureBox::paintPicture()
{
    if (m_image.isNull())
        return;
    // A picture painted at a density it was not made for (a screen change the events did not
    // tell) is made again after this paint.
    if (!m_densityCheckQueued && deviceRatio() != m_ratio) {
        m_densityCheckQueued = true;
        QMetaObject::invokeMethod(this, guard(this, this, &PictureBox::checkDensity),
                                  Qt::QueuedConnection);
    }
    QPainter p(this);
    if (m_part.isValid() && !m_natural.isEmpty()) {
        // The image may hold more (or fewer) pixels than the natural size says.
        const qreal sx = qreal(m_image.width()) / m_natural.width();
        const qreal sy = qreal(m_image.height()) / m_natural.height();
        const QRectF source(m_part.x() * sx, m_part.y() * sy, m_part.width() * sx,
                            m_part.height() * sy);
        p.setRenderHint(QPainter::SmoothPixmapTransform, m_smooth);
        p.drawImage(m_partTarget, m_image, source);
        return;
    }
    const QRect target = m_stretch ? rect() : QRect(QPoint(0, 0), m_natural);
    const qreal ratio = p.device()->devicePixelRatio();
    if (ratio == 1.0 && target.size() == m_image.size()) {
        p.drawImage(target.topLeft(), m_image);
        return;
    }
    // Scaled straight into the window: a scaled copy would cost fresh memory on every picture.
    // An image of exactly the target's device size is copied pixel for pixel.
    p.setRenderHint(QPainter::SmoothPixmapTransform,
                    m_smooth && deviceSize(target.size(), ratio) != m_image.size());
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
