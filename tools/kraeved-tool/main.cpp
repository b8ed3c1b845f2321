#include "tools/kraeved-tool/toolcommands.h"

#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <unistd.h>

int main(int argc, char **argv)
{
    // Descriptions are read as rich text, which needs fonts but never a screen.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's start-up chatter (a missing XDG_RUNTIME_DIR) is not the tool's
    // output; fatal messages still go through.
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtFatalMsg || type == QtCriticalMsg)
                std::fprintf(stderr, "%s\n", qPrintable(text));
        });
    QGuiApplication app(argc, argv);
    qInstallMessageHandler(previous);
    QTextStream out(stdout);
    QTextStream err(stderr);
    kraeved::tool::Output output{out, err, isatty(fileno(stdout)) != 0};
    const int code = kraeved::tool::run(app.arguments().mid(1), output);
    out.flush();
    err.flush();
    return code;
}
