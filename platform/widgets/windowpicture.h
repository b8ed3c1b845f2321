#pragma once

#include <QImage>

class QWidget;

namespace kraeved {

// The picture of a shown window as it is on the screen, in device pixels. The window is painted
// afresh into its own backing store and that store's image is handed out, sharing its pixels, so
// no second picture of the window's size is made (at 200 % a maximised window's picture is
// 20 MB). A window the store cannot hold whole (hidden, not yet exposed, or with a part drawn by
// OpenGL, which the store does not carry) is rendered into a new picture instead, as
// QWidget::grab does. Save or copy the picture before anything else paints the window.
QImage windowPicture(QWidget &window);

} // namespace kraeved
