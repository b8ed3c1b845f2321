#include "app/launcher.h"
#include "app/mainstage.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/widgets/messages.h"
#include "ui/tform1.h"

#include <QApplication>
#include <QDir>
#include <QTimer>

#include <clocale>
#include <cstdio>

using namespace kraeved;

namespace {

struct CommandLine {
    bool mainStage = false;
    bool maintainer = false;
    QString discDir;
    QString screenshot;
};

CommandLine parse(const QStringList &args)
{
    CommandLine c;
    c.mainStage = isMainStageArgument(args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if (a == u"--maintainer")
            c.maintainer = true;
        else if (a == u"--disc" && i + 1 < args.size())
            c.discDir = args[++i];
        else if (a == u"--screenshot" && i + 1 < args.size())
            c.screenshot = args[++i];
    }
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    // The window is laid out in pixels for 96 dots per inch and does not scale.
    qputenv("QT_ENABLE_HIGHDPI_SCALING", "0");
    QApplication app(argc, argv);
    // The media library needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    QCoreApplication::processEvents();

    const CommandLine cmd = parse(app.arguments().mid(1));
    if (!cmd.discDir.isEmpty() && !QDir::setCurrent(cmd.discDir)) {
        showMessage(nullptr, QMessageBox::Critical, QStringLiteral("Работа программы невозможна:"),
                    QStringLiteral("Папка диска \"%1\" не найдена.").arg(cmd.discDir));
        return 1;
    }
    if (!cmd.mainStage) {
        QStringList passOn;
        if (cmd.maintainer)
            passOn << QStringLiteral("--maintainer");
        return runLauncher(passOn);
    }

    MainStageOptions options;
    options.maintainer = cmd.maintainer;
    options.screenshotPath = cmd.screenshot;
    int code = 0;
    bool screenshotSaved = true;
    const bool started = runGuarded(nullptr, [&] {
        auto stage = startMainStage(QDir::currentPath(), systemFolder(), options);
        QObject::connect(stage.get(), &MainStage::finished, &app, &QApplication::quit);
        if (!options.screenshotPath.isEmpty()) {
            QObject::connect(stage.get(), &MainStage::loaded, stage.get(), [&] {
                QTimer::singleShot(1500, stage.get(), [&] {
                    screenshotSaved = stage->form1().grab().save(options.screenshotPath);
                    if (!screenshotSaved)
                        std::fprintf(
                            stderr, "kraeved: %s\n",
                            qUtf8Printable(
                                QStringLiteral("Невозможно записать снимок окна в файл \"%1\"")
                                    .arg(options.screenshotPath)));
                    stage->form1().close();
                });
            });
        }
        code = app.exec();
    });
    if (!started || !screenshotSaved)
        return 1;
    return code;
}
