#include "web/folderwriter.h"

#include "platform/files/atomicfile.h"
#include "platform/files/error.h"

#include <QDir>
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

void FolderWriter::page(const QString &path, const QString &, const QByteArray &html, bool)
{
    writeFileAtomically(target(path), html);
    counted(html.size());
}

void FolderWriter::data(const QString &path, const QString &, const QByteArray &bytes)
{
    writeFileAtomically(target(path), bytes);
    counted(bytes.size());
}

void FolderWriter::localFile(const QString &path, const QString &, const QString &fsPath)
{
    const QString to = target(path);
    copyFileAtomically(fsPath, to);
    counted(QFileInfo(to).size());
}

} // namespace kraeved::web
