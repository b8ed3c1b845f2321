#include "app/launcher.h"

#include "platform/files/discpaths.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace kraeved {

CopyResult installProgramCopy(const QString &source, const QString &target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return CopyResult::Busy;
    // Clear a read-only attribute so that an old copy is overwritten without complaint.
    if (QFileInfo::exists(target))
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    QFile out(target);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return CopyResult::Busy;
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return CopyResult::Busy;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return CopyResult::Busy;
    }
    out.close();
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    return out.error() == QFileDevice::NoError ? CopyResult::Copied : CopyResult::Busy;
}

bool isMainStageArgument(const QStringList &arguments)
{
    return !arguments.isEmpty() && arguments.first().startsWith(QStringLiteral("WIN"));
}

int runLauncher(const QStringList &passOn)
{
    installRussianTranslations();
    // The running executable itself, not a name relative to the current folder.
    const QString source = QStringLiteral("/proc/self/exe");
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString target = QDir(systemFolder()).filePath(name);
    const CopyResult copied = installProgramCopy(source, target);
    QCoreApplication::processEvents();
    if (copied != CopyResult::Copied) {
        showMessage(nullptr, QMessageBox::Critical, target,
                    QStringLiteral("Программа уже запущена или некорректно завершена"));
        return 1;
    }
    QStringList args{QStringLiteral("WIN")};
    args += passOn;
    if (!QProcess::startDetached(target, args, QDir::currentPath())) {
        showMessage(nullptr, QMessageBox::Critical, target,
                    QStringLiteral("Невозможно выполнить файл"));
        return 1;
    }
    return 0;
}

} // namespace kraeved
