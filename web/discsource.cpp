/*
 * Hands each read on to the bounded readers with the object's own DiscPaths; read() lets an Error
 * through, while listLines() turns it into an empty list.
 */
#include "web/discsource.h"

#include "platform/files/discfile.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/files/textfile.h"

namespace kraeved::web {

QByteArray DiscSource::read(const QString &discPath, qint64 limit) const
{
    return readDiscFile(m_paths, discPath, limit);
}

QStringList DiscSource::listLines(const QString &discPath) const
{
    if (!m_paths.isFile(discPath))
        return {};
    try {
        return readDiscTextLines(m_paths, discPath);
    } catch (const Error &) {
        // A list that fails partway gives nothing, not the lines read before the error.
        return {};
    }
}

QString DiscSource::localPath(const QString &discPath) const
{
    return m_paths.find(discPath).value_or(QString());
}

} // namespace kraeved::web
