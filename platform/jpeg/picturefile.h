#pragma once

#include <QByteArray>
#include <QString>

namespace kraeved {

// Reads a picture file into memory in one go, so that its header and its picture are both
// taken from the same bytes. discPath names the file in error messages. Throws Error when the
// file cannot be opened or read, or is larger than the decoder accepts.
QByteArray readPictureFile(const QString &fsPath, const QString &discPath);

} // namespace kraeved
