#include "platform/files/localcopies.h"

#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace kraeved {

LocalCopies::LocalCopies() = default;

LocalCopies::~LocalCopies() = default;

QString LocalCopies::copyPath(const QString &discPath) const
{
    // The disc's own folders under the run's folder, so the copy keeps its name.
    return QDir(m_folder->path()).filePath(QString(discPath).replace(u'\\', u'/'));
}

bool LocalCopies::needsCopy(const DiscPaths &disc, const QString &discPath) const
{
    return disc.isImage() && !(m_folder && QFileInfo::exists(copyPath(discPath)));
}

QString LocalCopies::localFile(const DiscPaths &disc, const QString &discPath,
                               const Progress &progress)
{
    if (!disc.isImage()) {
        if (const auto path = disc.find(discPath))
            return *path;
        throwUnreadableFile(discPath, QStringLiteral("файл не найден"));
    }
    if (!DiscPaths::isSafe(discPath))
        throwUnreadableFile(discPath, QStringLiteral("файл не найден"));
    if (!m_folder) {
        QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
        if (cache.isEmpty())
            cache = QDir::tempPath();
        const QString base = QDir(cache).filePath(QStringLiteral("kraeved"));
        QDir().mkpath(base);
        m_folder =
            std::make_unique<QTemporaryDir>(QDir(base).filePath(QStringLiteral("run-XXXXXX")));
        if (!m_folder->isValid()) {
            m_folder.reset();
            throw Error(QStringLiteral("Не удалось создать временную папку в \"%1\".").arg(base));
        }
    }
    const QString target = copyPath(discPath);
    if (QFileInfo::exists(target))
        return target;
    QDir().mkpath(QFileInfo(target).absolutePath());
    DiscFile in(disc, discPath);
    // Read in pieces into a file of its own, renamed into place only when whole.
    QByteArray piece(1 << 20, Qt::Uninitialized);
    const QString part = target + QStringLiteral(".part");
    {
        QFile out(part);
        if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw Error(QStringLiteral("Не удалось записать файл \"%1\".").arg(part));
        qint64 done = 0;
        for (;;) {
            const qint64 n = in.read(piece.data(), piece.size());
            if (n == 0)
                break;
            if (out.write(piece.constData(), n) != n) {
                out.remove();
                throw Error(QStringLiteral("Не удалось записать файл \"%1\".").arg(part));
            }
            done += n;
            if (progress)
                progress(done, in.size());
        }
        if (!out.flush()) {
            out.remove();
            throw Error(QStringLiteral("Не удалось записать файл \"%1\".").arg(part));
        }
    }
    if (!QFile::rename(part, target)) {
        QFile::remove(part);
        throw Error(QStringLiteral("Не удалось записать файл \"%1\".").arg(target));
    }
    return target;
}

} // namespace kraeved
