#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

namespace kraeved {

// Encodes a picture as a baseline JPEG file (JFIF, 4:2:0) with libjpeg-turbo. Any QImage format
// is accepted (converted to 32-bit RGB first; alpha is dropped). `name` names the picture in
// error messages. Throws Error for an empty image or when libjpeg fails.
QByteArray encodeJpeg(const QImage &image, const QString &name, int quality = 90);

} // namespace kraeved
