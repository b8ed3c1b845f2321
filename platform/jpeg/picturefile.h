#pragma once

#include <QByteArray>
#include <QString>

namespace kraeved {

class DiscPaths;

// Reads a picture file of the disc into memory in one go, so that its header and its picture
// are both taken from the same bytes. Throws Error naming the disc path when the file cannot be
// opened or read, or is larger than the decoder accepts.
QByteArray readPictureFile(const DiscPaths &disc, const QString &discPath);

} // namespace kraeved
