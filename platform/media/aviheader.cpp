#include "platform/media/aviheader.h"

#include "platform/files/discfile.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"

#include <QtEndian>

namespace kraeved {

std::optional<qint64> readAviTotalFrames(const QString &path)
{
    QByteArray head;
    try {
        head = readDiscFileHead(path, readlimit::AviHeaderBytes);
    } catch (const Error &) {
        return std::nullopt;
    }
    if (head.size() < 52)
        return std::nullopt;
    // RIFF <size> 'AVI ' LIST <size> 'hdrl' 'avih' <size> then the main header, whose fifth
    // 32-bit field is the frame count.
    const char *d = head.constData();
    if (head.left(4) != "RIFF" || head.mid(8, 4) != "AVI " || head.mid(12, 4) != "LIST" ||
        head.mid(20, 4) != "hdrl" || head.mid(24, 4) != "avih")
        return std::nullopt;
    return qint64(qFromLittleEndian<quint32>(d + 48));
}

} // namespace kraeved
