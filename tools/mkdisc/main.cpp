// kraeved-mkdisc DIR [--second-disc DIR2] [--films-on-second-disc] [--lower-case]
// Writes the demo disc of the encyclopedia into DIR (and the second, video-only disc into DIR2),
// and, when xorriso is installed, each as an ISO image beside its folder: DIR.iso, DIR2.iso.

#include "platform/files/error.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/mkdisc/imagewriter.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

// Writes the folders first and the images from them afterwards. Returns 0 on success, 1 when an
// Error was thrown and 2 for a wrong number of folders. An error while imaging leaves the folders
// already written in place.
int main(int argc, char **argv)
{
    // Pictures are drawn with fonts, which need a GUI application; without a display the
    // offscreen platform serves.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
        qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The platform plugin is chosen in this constructor, so the variable above has to be set
    // before it.
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("kraeved-mkdisc"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Записывает демонстрационный диск «Энциклопедии Верхнелуговска» в папку DIR."));
    parser.addHelpOption();
    parser.addPositionalArgument(QStringLiteral("DIR"), QStringLiteral("папка первого диска"));
    const QCommandLineOption secondDisc(
        QStringLiteral("second-disc"),
        QStringLiteral("записать также второй диск (только VIDEO) в папку DIR2"),
        QStringLiteral("DIR2"));
    const QCommandLineOption filmsOnSecond(
        QStringLiteral("films-on-second-disc"),
        QStringLiteral("не записывать фильмы на первый диск (нужен --second-disc)"));
    const QCommandLineOption lowerCase(
        QStringLiteral("lower-case"),
        QStringLiteral("все имена файлов и папок строчными буквами, как на смонтированном образе"));
    parser.addOption(secondDisc);
    parser.addOption(filmsOnSecond);
    parser.addOption(lowerCase);
    // Ends the program itself for --help and for unknown options or a missing option value, so the
    // code below sees only well-formed options.
    parser.process(app);

    const QStringList positional = parser.positionalArguments();
    if (positional.size() != 1) {
        std::fprintf(stderr, "%s\n", qPrintable(parser.helpText()));
        return 2;
    }

    kraeved::mkdisc::DemoOptions options;
    // Empty when the option is absent, and the tests below take empty to mean that there is no
    // second disc.
    options.secondDisc = parser.value(secondDisc);
    options.filmsOnSecondDisc = parser.isSet(filmsOnSecond);
    options.lowerCaseNames = parser.isSet(lowerCase);
    // An absolute path also loses a trailing slash. Without that, "disc/" plus ".iso" would name a
    // file inside the folder instead of disc.iso beside it.
    const QString root = QDir(positional.first()).absolutePath();
    try {
        QElapsedTimer timer;
        timer.start();
        kraeved::mkdisc::writeDemoDisc(root, options);
        std::printf("Демонстрационный диск записан в %s", qPrintable(root));
        if (!options.secondDisc.isEmpty())
            std::printf(", второй диск — в %s",
                        qPrintable(QDir(options.secondDisc).absolutePath()));
        // The time covers writing the folders only, as the images are made after this line.
        std::printf(" (%.1f с)\n", timer.elapsed() / 1000.0);
        // Without xorriso the images are skipped without a message and the exit status is still 0.
        if (kraeved::mkdisc::canWriteImage(kraeved::mkdisc::IsoFlavour::Joliet)) {
            QStringList folders{root};
            if (!options.secondDisc.isEmpty())
                folders << QDir(options.secondDisc).absolutePath();
            for (const QString &folder : folders) {
                // Both discs get the default volume label, since none is passed. If the second
                // image fails, the first one stays on disk.
                kraeved::mkdisc::writeIsoImage(folder, folder + QStringLiteral(".iso"),
                                               kraeved::mkdisc::IsoFlavour::Joliet);
                std::printf("Образ диска: %s.iso\n", qPrintable(folder));
            }
        }
    } catch (const kraeved::Error &e) {
        // Standard error keeps the failure apart from the progress lines on standard output.
        std::fprintf(stderr, "kraeved-mkdisc: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
