#include "app/capture.h"
#include "app/launcher.h"
#include "app/mainstage.h"
#include "app/runlog.h"
#include "catalogue/disclayout.h"
#include "platform/files/discchoice.h"
#include "platform/files/discimage.h"
#include "platform/files/discpaths.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/endsignals.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/translations.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>
#include <QStringList>

#include <clocale>
#include <cstdio>

using namespace kraeved;

namespace {

constexpr const char *HelpText =
    "Использование: kraeved [ОБРАЗ | --disc ПАПКА|ОБРАЗ] [--second-disc ПАПКА|ОБРАЗ]\n"
    "                      [--maintainer]\n"
    "               kraeved WIN [--disc ПАПКА|ОБРАЗ] [--second-disc ПАПКА|ОБРАЗ] [--maintainer]\n"
    "\n"
    "Энциклопедия Верхнелуговска: просмотр фотоальбома, библиотеки и видеофрагментов диска.\n"
    "\n"
    "Запущенная без WIN, программа копирует себя в системную папку ($KRAEVED_WINDIR,\n"
    "иначе ~/.local/share/kraeved) и запускает копию с WIN в папке диска.\n"
    "Диск - папка (вставленный диск или его копия) или образ диска, который читается\n"
    "без подключения: ISO, BIN/CUE, NRG, TOC. Без диска программа спрашивает его и\n"
    "запоминает выбранный.\n"
    "\n"
    "  ОБРАЗ, --disc ПАПКА|ОБРАЗ\n"
    "                 диск (по умолчанию текущая папка)\n"
    "  --second-disc ПАПКА|ОБРАЗ\n"
    "                 второй диск, с видеофрагментами\n"
    "  --maintainer   режим сопровождающего: правка описаний и индексов разделов\n"
    "  WIN            запустить саму программу, без копирования\n"
    "  -h, --help     показать эту справку и выйти\n"
    "  -v, --version  показать версию и выйти\n"
    "\n"
    "Подробнее: man kraeved\n";

struct CommandLine {
    bool mainStage = false;
    bool maintainer = false;
    bool help = false;
    bool version = false;
    QString error; // says what is wrong: an option we do not know, one without its value
    QString discDir;
    QString secondDisc;
    QString screenshot;
    QString capture;
    QString messages;
    QString press;
};

// Read before the application exists, so that --help and --version work without a display.
CommandLine parse(const QStringList &args)
{
    CommandLine c;
    c.mainStage = isMainStageArgument(args);
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == u"--maintainer")
            c.maintainer = true;
        else if (a == u"-h" || a == u"--help")
            c.help = true;
        else if (a == u"-v" || a == u"--version")
            c.version = true;
        else if (a == u"--disc" && hasValue)
            c.discDir = args[++i];
        else if (a == u"--second-disc" && hasValue)
            c.secondDisc = args[++i];
        // Hidden options of the screenshot runs (scripts/screenshots.sh, the end-to-end test).
        else if (a == u"--screenshot" && hasValue)
            c.screenshot = args[++i];
        else if (a == u"--capture" && hasValue)
            c.capture = args[++i];
        // Hidden options of the unattended runs (the damaged-disc tests): app/runlog.h.
        else if (a == u"--messages" && hasValue)
            c.messages = args[++i];
        else if (a == u"--press" && hasValue)
            c.press = args[++i];
        else if (!c.error.isEmpty())
            continue;
        else if (a == u"--disc" || a == u"--second-disc" || a == u"--screenshot" ||
                 a == u"--capture" || a == u"--messages" || a == u"--press")
            c.error = QStringLiteral("у параметра %1 нет значения").arg(a);
        else if (a.startsWith(u'-'))
            c.error = QStringLiteral("неизвестный параметр: %1").arg(a);
        // A disc named without --disc: the file the desktop opens the program with.
        else if (!(i == 0 && c.mainStage) && c.discDir.isEmpty())
            c.discDir = a;
        else if (!(i == 0 && c.mainStage))
            c.error = QStringLiteral("лишний параметр: %1").arg(a);
    }
    if (c.error.isEmpty() && !c.capture.isEmpty() && !CaptureTarget::parse(c.capture))
        c.error = QStringLiteral("неизвестное значение --capture: %1").arg(c.capture);
    return c;
}

} // namespace

int main(int argc, char **argv)
{
    QStringList args;
    for (int i = 1; i < argc; ++i)
        args << QString::fromLocal8Bit(argv[i]);
    const CommandLine cmd = parse(args);
    if (!cmd.error.isEmpty()) {
        std::fprintf(stderr, "kraeved: %s\n\n%s", cmd.error.toLocal8Bit().constData(), HelpText);
        return 2;
    }
    if (cmd.help) {
        std::fputs(HelpText, stdout);
        return 0;
    }
    if (cmd.version) {
        std::printf("kraeved %s\n", KRAEVED_VERSION);
        return 0;
    }

    // The window is laid out in logical pixels and follows the desktop's scale; 125 % and
    // 150 % stay as the desktop says instead of being rounded to a whole factor.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    // The compositor finds the program's icon and name through its desktop entry.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.example.Kraeved"));
    // The media library needs the C numeric locale.
    std::setlocale(LC_NUMERIC, "C");
    installRussianTranslations();
    QCoreApplication::processEvents();

    if (!cmd.messages.isEmpty())
        logMessagesTo(cmd.messages);
    // A disc folder becomes the current folder, as the program has always run in it; an image
    // is opened where it lies.
    QString image;
    const auto takeDisc = [&](const QString &disc) {
        if (isDiscImageFile(disc))
            image = QFileInfo(disc).absoluteFilePath();
        else if (!QDir::setCurrent(disc)) {
            showMessage(nullptr, QMessageBox::Critical,
                        QStringLiteral("Работа программы невозможна:"),
                        QStringLiteral("Папка диска \"%1\" не найдена.").arg(disc));
            return false;
        }
        return true;
    };
    if (!cmd.discDir.isEmpty() && !takeDisc(cmd.discDir))
        return 1;
    if (!cmd.mainStage) {
        // A disc is remembered, and the program started on it, only once it is known to open:
        // a refused image is said here, ends the launcher with 1 and is never taken again.
        const auto refuse = [](const QString &fault) {
            showMessage(nullptr, QMessageBox::Critical,
                        QStringLiteral("Работа программы невозможна:"), fault);
            return 1;
        };
        if (cmd.discDir.isEmpty() && !DiscPaths(QDir::currentPath()).isFile(disc::infoBaseFile())) {
            // Started outside a disc folder (from the desktop's menu): a mounted disc, else the
            // disc opened last, else the one the user points at.
            const StartDisc start = chooseStartDisc(systemFolder(), mountFolders());
            if (start.disc.isEmpty())
                return start.exitCode;
            if (!takeDisc(start.disc))
                return 1;
            rememberDisc(systemFolder(), image.isEmpty() ? QDir::currentPath() : image);
        } else if (!cmd.discDir.isEmpty()) {
            const QString fault = discFault(image.isEmpty() ? QDir::currentPath() : image);
            if (!fault.isEmpty())
                return refuse(fault);
            rememberDisc(systemFolder(), image.isEmpty() ? QDir::currentPath() : image);
        }
        QStringList passOn;
        if (!image.isEmpty())
            passOn << QStringLiteral("--disc") << image;
        if (!cmd.secondDisc.isEmpty())
            passOn << QStringLiteral("--second-disc")
                   << QFileInfo(cmd.secondDisc).absoluteFilePath();
        if (cmd.maintainer)
            passOn << QStringLiteral("--maintainer");
        return runLauncher(passOn);
    }

    MainStageOptions options;
    options.maintainer = cmd.maintainer;
    if (!cmd.secondDisc.isEmpty())
        options.secondDisc = QFileInfo(cmd.secondDisc).absoluteFilePath();
    options.screenshotPath = cmd.screenshot;
    int code = 0;
    bool screenshotSaved = true;
    // A disc that did not load (a refused image, no information base) ends with 1.
    bool loaded = false;
    const bool started = runGuarded(nullptr, [&] {
        auto stage =
            startMainStage(image.isEmpty() ? QDir::currentPath() : image, systemFolder(), options);
        QObject::connect(stage.get(), &MainStage::finished, &app, &QApplication::quit);
        // Logout, shutdown or a closed terminal end the program as closing its window does.
        MainStage *ending = stage.get();
        handleEndSignals(ending, [ending] { ending->form1().close(); });
        QObject::connect(stage.get(), &MainStage::loaded, &app,
                         guard(nullptr, [&loaded] { loaded = true; }));
        if (!cmd.press.isEmpty())
            schedulePressAndClose(*stage, cmd.press);
        if (!options.screenshotPath.isEmpty())
            scheduleScreenshot(*stage, CaptureTarget::parse(cmd.capture).value_or(CaptureTarget{}),
                               options.screenshotPath, &screenshotSaved);
        code = app.exec();
    });
    if (!started || !screenshotSaved || !loaded)
        return 1;
    return code;
}
