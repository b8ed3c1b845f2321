// startup-bare-window --screenshot FILE [--wait MS]
//
// The yardstick of bench-startup: what any Qt program does to start and show itself. Makes the
// application, shows an empty window over the screen's available area (as the screenshot run
// of the program places its main window), waits MS milliseconds (the same waits the program's
// start prescribes, so both runs wait alike), saves a picture of the window into FILE and ends.

#include <QApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>

#include <cstdio>

int main(int argc, char **argv)
{
    // As the program: the desktop's scale, fractional factors kept.
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(
        Qt::HighDpiScaleFactorRoundingPolicy::PassThrough);
    QApplication app(argc, argv);
    QString file;
    int waitMs = 0;
    const QStringList args = QApplication::arguments();
    for (qsizetype i = 1; i + 1 < args.size(); i += 2) {
        if (args[i] == u"--screenshot")
            file = args[i + 1];
        else if (args[i] == u"--wait")
            waitMs = args[i + 1].toInt();
    }
    if (file.isEmpty()) {
        std::fprintf(stderr, "usage: startup-bare-window --screenshot FILE [--wait MS]\n");
        return 2;
    }
    QWidget window;
    window.setWindowTitle(QStringLiteral("startup-bare-window"));
    window.setGeometry(window.screen()->availableGeometry());
    window.show();
    int code = 0;
    // A precise timer: a coarse one (Qt's default) may fire 5 % early or late, which over
    // seconds of waiting is more than this window's own work.
    QTimer::singleShot(waitMs, Qt::PreciseTimer, &window, [&] {
        if (!window.grab().save(file))
            code = 1;
        QApplication::quit();
    });
    QApplication::exec();
    return code;
}
