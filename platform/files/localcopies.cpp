#include "platform/files/localcopies.h"

#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace kraeved {

namespace {

// The file in a run's folder that the run holds locked while it lives.
constexpr const char *LockName = ".kraeved-run.lock";

QString copiesBase()
{
    QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        cache = QDir::tempPath();
    return QDir(cache).filePath(QStringLiteral("kraeved"));
}

} // namespace

void LocalCopies::removeStaleCopies()
{
    const QDir base(copiesBase());
    const QDateTime now = QDateTime::currentDateTimeUtc();
    for (const QFileInfo &run :
         base.entryInfoList({QStringLiteral("run-*")},
                            QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks)) {
        const QByteArray lock = QFile::encodeName(QDir(run.filePath()).filePath(LockName));
        const int fd = ::open(lock.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) {
            // No lock: a run that ended before it took one (or of an older version), unless
            // it was made a moment ago and is taking it now.
            if (errno == ENOENT && run.lastModified().toUTC().secsTo(now) > 60)
                QDir(run.filePath()).removeRecursively();
            continue;
        }
        // The system lets a lock go when its process ends however it ends (kill -9 too).
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0)
            QDir(run.filePath()).removeRecursively();
        ::close(fd);
    }
}

LocalCopies::LocalCopies()
{
    removeStaleCopies();
}

LocalCopies::~LocalCopies()
{
    m_folder.reset();
    if (m_lock >= 0)
        ::close(m_lock);
}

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
        const QString base = copiesBase();
        QDir().mkpath(base);
        // Named by the process for a person looking; a run's life is told by its lock.
        m_folder = std::make_unique<QTemporaryDir>(QDir(base).filePath(
            QStringLiteral("run-%1-XXXXXX").arg(QCoreApplication::applicationPid())));
        if (!m_folder->isValid()) {
            m_folder.reset();
            throw Error(QStringLiteral("Не удалось создать временную папку в \"%1\".").arg(base));
        }
        const QByteArray lock = QFile::encodeName(QDir(m_folder->path()).filePath(LockName));
        m_lock = ::open(lock.constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) != 0) {
            ::close(m_lock);
            m_lock = -1;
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
