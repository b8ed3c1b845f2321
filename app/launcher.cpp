/*
 * Starts the program in two stages and settles which disc it opens. The launcher stage copies the
 * running executable into the system folder and starts that copy detached, with WIN as its first
 * argument, by which the second stage is recognised. The scale factor travels to the copy in its
 * environment. Disc selection tries the mounts, then the remembered disc, then the user, and uses
 * one check for the last two.
 */
#include "app/launcher.h"

#include "catalogue/disclayout.h"
#include "frame/screenscale.h"
#include "platform/files/atomicfile.h"
#include "platform/files/discchoice.h"
#include "platform/files/discimage.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/translations.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QScreen>

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace kraeved {

// Returns the message to show the user, or an empty string when the disc is usable; callers test
// only for emptiness.
QString discFault(const QString &disc)
{
    const QString marker = disc::infoBaseFile();
    if (isDiscImageFile(disc)) {
        const DiscPaths image(QFileInfo(disc).absoluteFilePath());
        // An image that could not be read is reported with its own reason, before the lack of the
        // marker file could be blamed.
        if (!image.failure().isEmpty())
            return image.failure();
        if (!image.isFile(marker))
            return QStringLiteral("Образ диска «%1» — не диск энциклопедии: в нём нет файла "
                                  "\"%2\".")
                .arg(image.root(), marker);
        return QString();
    }
    const QFileInfo folder(disc);
    if (!folder.isDir())
        return QStringLiteral("Папка диска \"%1\" не найдена.").arg(disc);
    if (!DiscPaths(folder.absoluteFilePath()).isFile(marker))
        return QStringLiteral("Папка «%1» — не диск энциклопедии: в ней нет файла \"%2\".")
            .arg(folder.absoluteFilePath(), marker);
    return QString();
}

// The second value of the result is an exit code that counts when the disc is empty: 0 after a
// cancelled dialog, 1 after an unusable choice.
StartDisc chooseStartDisc(const QString &systemDir, const QStringList &mounts)
{
    // A disc found here skips discFault, as the search was already given the same marker file.
    QString disc = findDiscFolder(mounts, disc::infoBaseFile());
    if (disc.isEmpty()) {
        disc = rememberedDisc(systemDir);
        const QString fault = disc.isEmpty() ? QString() : discFault(disc);
        if (!fault.isEmpty()) {
            showMessage(nullptr, QMessageBox::Warning,
                        QStringLiteral("Диск, открытый в прошлый раз, не открывается:"), fault);
            // Forgetting it keeps the same warning from returning at the next start; the cleared
            // path then leads on to the dialog.
            forgetDisc(systemDir);
            disc.clear();
        }
    }
    if (disc.isEmpty()) {
        const std::optional<QString> chosen = askOpenFileName(nullptr, openDiscDialogRequest());
        if (!chosen)
            return {QString(), 0};
        disc = discOfChoice(*chosen);
        const QString fault =
            disc.isEmpty() ? QStringLiteral("Файл «%1» не найден.").arg(*chosen) : discFault(disc);
        if (!fault.isEmpty()) {
            showMessage(nullptr, QMessageBox::Critical,
                        QStringLiteral("Работа программы невозможна:"), fault);
            return {QString(), 1};
        }
    }
    return {disc, 0};
}

// The order matters: permissions first, then the probe, then the copy, and the mode last, on the
// file that the copy put in place.
CopyResult installProgramCopy(const QString &source, const QString &target)
{
    // Clear a read-only attribute so that an old copy is overwritten without complaint (and
    // so that the probe below meets the running state, not the permission).
    if (QFileInfo::exists(target))
        QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
    // A running executable cannot be opened for writing (ETXTBSY). The copy itself is
    // replaced by a rename, which would succeed under a running program, so ask first; the
    // probe neither truncates nor changes the old copy.
    const QByteArray native = QFile::encodeName(target);
    // Without O_CREAT a first installation fails here with ENOENT and goes on to the copy. So does
    // any error but ETXTBSY, leaving copyFileAtomically to report the real obstacle.
    const int probe = ::open(native.constData(), O_WRONLY | O_CLOEXEC);
    if (probe >= 0)
        ::close(probe);
    else if (errno == ETXTBSY)
        return {CopyResult::Busy, {}};
    try {
        copyFileAtomically(source, target);
    } catch (const Error &e) {
        return {CopyResult::Failed, e.message()};
    }
    // Mode 0755: the copy must be executable for runLauncher to start it.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                      QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                      QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                      QFileDevice::ExeOther);
    return {CopyResult::Copied, {}};
}

bool isMainStageArgument(const QStringList &arguments)
{
    // Only the first argument counts, by a case-sensitive prefix, so runLauncher has to put WIN
    // before the arguments it passes on.
    return !arguments.isEmpty() && arguments.first().startsWith(QStringLiteral("WIN"));
}

QProcessEnvironment programEnvironment(const QScreen *screen)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    if (!screen)
        return env;
    // The scale is decided before the program's window exists: Qt fixes it at the start.
    const double ratio = screen->devicePixelRatio();
    const QSize logical = screen->geometry().size();
    // Qt gives the geometry in logical pixels; 1280x720 at a ratio of 1.5 becomes 1920x1080 device
    // pixels.
    const QSize device(qRound(logical.width() * ratio), qRound(logical.height() * ratio));
    const auto factor =
        scaleFactorSetting(ratio, env.value(QStringLiteral("QT_SCALE_FACTOR")).toLocal8Bit(),
                           fittingScale(device, ratio));
    // Without a factor the inherited QT_SCALE_FACTOR, if there is one, stays as it was.
    if (factor)
        env.insert(QStringLiteral("QT_SCALE_FACTOR"), QString::fromLatin1(*factor));
    return env;
}

// Returns the launcher's exit code: 0 as soon as the copy has started, without waiting for it to
// end, and 1 after a message otherwise.
int runLauncher(const QStringList &passOn)
{
    installRussianTranslations();
    // The running executable itself, not a name relative to the current folder.
    const QString source = QStringLiteral("/proc/self/exe");
    // The name comes from the application path, since the link in /proc would name the copy "exe".
    const QString name = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    const QString target = QDir(systemFolder()).filePath(name);
    const CopyResult copied = installProgramCopy(source, target);
    QCoreApplication::processEvents();
    if (copied.status == CopyResult::Busy) {
        showMessage(nullptr, QMessageBox::Critical, target,
                    QStringLiteral("Программа уже запущена или некорректно завершена"));
        return 1;
    }
    if (copied.status == CopyResult::Failed) {
        showMessage(nullptr, QMessageBox::Critical, target,
                    QStringLiteral("Не удалось скопировать программу в \"%1\".\n%2")
                        .arg(target, copied.reason));
        return 1;
    }
    QStringList args{QStringLiteral("WIN")};
    args += passOn;
    QProcess copy;
    copy.setProgram(target);
    copy.setArguments(args);
    // Keeping the current folder lets relative paths among the passed arguments still resolve in
    // the copy.
    copy.setWorkingDirectory(QDir::currentPath());
    copy.setProcessEnvironment(programEnvironment(QGuiApplication::primaryScreen()));
    if (!copy.startDetached()) {
        showMessage(nullptr, QMessageBox::Critical, target,
                    QStringLiteral("Невозможно выполнить файл"));
        return 1;
    }
    return 0;
}

} // namespace kraeved
