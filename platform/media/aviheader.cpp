#include "platform/media/aviheader.h"

#include <QFile>
#include <QtEndian>

namespace kraeved {

std::optional<qint64> aviTotalFrames(QByteArrayView head)
{
    if (head.size() < AviHeaderBytes)
        return std::nullopt;
    // RIFF <size> 'AVI ' LIST <size> 'hdrl' 'avih' <size> then the main header, whose fifth
    // 32-bit field is the frame count.
    if (head.first(4) != "RIFF" || head.sliced(8, 4) != "AVI " || head.sliced(12, 4) != "LIST" ||
        head.sliced(20, 4) != "hdrl" || head.sliced(24, 4) != "avih")
        return std::nullopt;
    return qint64(qFromLittleEndian<quint32>(head.data() + 48));
}

std::optional<qint64> readAviTotalFrames(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return aviTotalFrames(file.read(AviHeaderBytes));
}

} // namespace kraeved
