#include "web/folderwriter.h"

#include "platform/files/atomicfile.h"
#include "platform/files/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kraeved::web {

FolderWriter::FolderWriter(const QString &folder) : m_folder(QDir(folder).absolutePath())
{
    if (!QDir().mkpath(m_folder))
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(m_folder));
}

QString FolderWriter::target(const QString &path)
{
    // The exporter names files by the disc's numbers; a name that climbs out is a fault here.
    Q_ASSERT(!path.contains(QLatin1String("..")) && !path.startsWith(u'/'));
    const QString file = QDir(m_folder).filePath(path);
    const QString dir = QFileInfo(file).absolutePath();
    if (!QDir().mkpath(dir))
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(dir));
    return file;
}

void FolderWriter::write(const QString &path, const QByteArray &bytes)
{
    // The folder is made anew by every export and holds nothing the user wrote, so a file is
    // not synced to the disc one by one (thousands of syncs would be most of the export's
    // time); every write and the close are checked, and a file left short is removed.
    const QString file = target(path);
    QFile f(file);
    const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                    f.write(bytes) == bytes.size() && f.flush();
    const QString reason = f.errorString();
    f.close();
    if (!ok || f.error() != QFileDevice::NoError) {
        QFile::remove(file);
        throw Error(QStringLiteral("Не удалось записать файл %1: %2").arg(file, reason));
    }
    counted(bytes.size());
}

void FolderWriter::page(const QString &path, const QString &, const QByteArray &html, bool)
{
    write(path, html);
}

void FolderWriter::data(const QString &path, const QString &, const QByteArray &bytes)
{
    write(path, bytes);
}

void FolderWriter::localFile(const QString &path, const QString &, const QString &fsPath)
{
    const QString to = target(path);
    copyFileAtomically(fsPath, to);
    counted(QFileInfo(to).size());
}

} // namespace kraeved::web
