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
    QGuiApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    kraeved::tool::Output output{out, err, isatty(fileno(stdout)) != 0};
    const int code = kraeved::tool::run(app.arguments().mid(1), output);
    out.flush();
    err.flush();
    return code;
}
