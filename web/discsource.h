#pragma once

#include "platform/files/discpaths.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

namespace kraeved::web {

// The one way the exports read the disc: the program's disc (DiscPaths and DiscFile) and its
// bounded readers. Every read is of a regular file, never past its limit, and a failure throws
// Error naming the file.
class DiscSource {
public:
    // A disc folder or a disc image.
    explicit DiscSource(const QString &root) : m_paths(root) {}

    const DiscPaths &paths() const { return m_paths; }
    // Why the disc cannot be read at all (an image that does not open); empty when it can.
    const QString &failure() const { return m_paths.failure(); }

    bool isFile(const QString &discPath) const { return m_paths.isFile(discPath); }
    // The disc has this name, whether or not it can be read: a link out of the disc folder is
    // on the disc too, and reading it says why it is refused instead of passing it over.
    bool holds(const QString &discPath) const
    {
        return m_paths.exists(discPath) || m_paths.leadsOutside(discPath);
    }
    qint64 size(const QString &discPath) const { return m_paths.size(discPath); }
    // The names of a disc folder, upper case -> real name.
    QHash<QString, QString> listing(const QString &discFolder) const
    {
        return m_paths.listing(discFolder);
    }

    // A whole file of at most `limit` bytes (readlimits.h).
    QByteArray read(const QString &discPath, qint64 limit) const;
    // The lines of a list file; none when it is missing or cannot be read.
    QStringList listLines(const QString &discPath) const;
    // The file system path of a disc file, for a program that reads it itself (FFmpeg); empty
    // for a file inside an image, which is read through DiscFile instead.
    QString localPath(const QString &discPath) const;

private:
    DiscPaths m_paths;
};

} // namespace kraeved::web
