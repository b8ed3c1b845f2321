#include "catalogue/atomicfile.h"

#include "platform/files/atomicfile.h"
#include "platform/files/error.h"

#include <QFileInfo>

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
    // The program's one atomic writer does the write; its message names the file-system path,
    // which is said here as the disc names it.
    try {
        writeFileAtomically(fsPath, bytes);
    } catch (const Error &e) {
        QString message = e.message();
        message.replace(fsPath, discPath);
        throw Error(message);
    }
}

} // namespace kraeved
