#include "platform/widgets/windowpicture.h"

#include <QBackingStore>
#include <QList>
#include <QPaintDevice>
#include <QPixmap>
#include <QWidget>
#include <QWindow>

#include <algorithm>
#include <cstdio>

namespace kraeved {

namespace {

// Whether something inside `window` is drawn by OpenGL: its pixels are put on the screen beside
// the backing store, not into it. The program's own widgets draw no OpenGL (the film is rendered
// in software); a style or plugin might.
bool hasOpenGlPart(const QWidget &window)
{
    const QList<QWidget *> children = window.findChildren<QWidget *>();
    return std::any_of(children.begin(), children.end(), [](const QWidget *w) {
        return w->isVisible() && w->inherits("QOpenGLWidget");
    });
}

} // namespace

QImage windowPicture(QWidget &window)
{
    QWindow *handle = window.windowHandle();
    QBackingStore *store = window.isWindow() ? window.backingStore() : nullptr;
    if (window.isVisible() && handle && handle->isExposed() && store && !hasOpenGlPart(window)) {
        // Everything pending is painted now, so the store holds the window as a grab renders it.
        window.repaint();
        QPaintDevice *device = store->paintDevice();
        const QSize wanted = (QSizeF(window.size()) * window.devicePixelRatioF()).toSize();
        if (device && device->devType() == QInternal::Image &&
            static_cast<QImage *>(device)->size() == wanted) {
            const QImage &image = *static_cast<QImage *>(device);
            if (image.format() != QImage::Format_ARGB32_Premultiplied ||
                window.testAttribute(Qt::WA_TranslucentBackground))
                return image;
            // An opaque window kept in a premultiplied store (as X11's is, for faster painting)
            // has full alpha everywhere, so its pixels are the very words of RGB32, the format a
            // grab gives: read as such, they go into a file without a converted copy.
            QImage opaque(image.constBits(), image.width(), image.height(), image.bytesPerLine(),
                          QImage::Format_RGB32);
            opaque.setDevicePixelRatio(image.devicePixelRatio());
            return opaque;
        }
    }
    return window.grab().toImage();
}

} // namespace kraeved
