#include "catalogue/atomicfile.h"

#include "platform/files/error.h"

#include <QFileInfo>
#include <QSaveFile>

namespace kraeved {

namespace {

// Write-protected as the maintainer marked it: not writable for this process, or with no write
// permission bit at all (which a process with every privilege would otherwise write through).
bool writeProtected(const QFileInfo &info)
{
    // The owner, group and other bits come from the file's mode; the "user" bits would ask the
    // system, which lets a privileged process write anything.
    constexpr auto anyWrite =
        QFileDevice::WriteOwner | QFileDevice::WriteGroup | QFileDevice::WriteOther;
    return !info.isWritable() || !(info.permissions() & anyWrite);
}

} // namespace

void replaceFileContents(const QString &fsPath, const QByteArray &bytes, const QString &discPath)
{
    const QFileInfo target(fsPath);
    const QFileInfo folder(target.absolutePath());
    // Said plainly, since QSaveFile's own reason for these cases is a bare "Permission denied".
    if (!folder.isDir())
        throw Error(
            QStringLiteral("Невозможно записать файл \"%1\": папка не найдена.").arg(discPath));
    if (writeProtected(folder))
        throw Error(QStringLiteral("Невозможно записать файл \"%1\": папка защищена от записи.")
                        .arg(discPath));
    if (target.exists() && writeProtected(target))
        throw Error(QStringLiteral("Невозможно записать файл \"%1\": файл защищён от записи.")
                        .arg(discPath));
    QSaveFile f(fsPath);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw Error(
            QStringLiteral("Невозможно записать файл \"%1\": %2").arg(discPath, f.errorString()));
}

} // namespace kraeved
