#include "platform/jpeg/picturefile.h"

#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"

#include <QFile>

namespace kraeved {

QByteArray readPictureFile(const QString &fsPath, const QString &discPath)
{
    QFile file(fsPath);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(
            QStringLiteral("Не удалось открыть файл %1: %2").arg(discPath, file.errorString()));
    if (file.size() > JpegDecoder::MaxFileBytes)
        throw Error(QStringLiteral("Файл %1 слишком велик для картинки (%2 байт)")
                        .arg(discPath)
                        .arg(file.size()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Error(
            QStringLiteral("Не удалось прочитать файл %1: %2").arg(discPath, file.errorString()));
    return bytes;
}

} // namespace kraeved
