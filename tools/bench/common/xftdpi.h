#pragma once

// The benchmarks' runs at a desktop's scale: the benchmark started again under a virtual X
// server of its own whose resources say "Xft.dpi: DPI", as GNOME and KDE set them for a scale of
// DPI/96 (192 for 200 %, 144 for 150 %). Qt takes the scale from there, as on a user's desktop;
// no QT_SCALE_FACTOR is involved.

#include <QByteArray>
#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSize>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdio>

namespace kraeved::bench {

struct XftDpiRun {
    bool ran = false; // false: no run (why says what is missing) or the run failed
    QString output;   // what the run printed on standard output
    QString why;
};

// Runs this program with `arguments` under xvfb-run on a screen of `logical` pixels at the
// scale DPI/96 (so that the layout is the one at 100 %), forwarding its standard error.
inline XftDpiRun runUnderXftDpi(int dpi, QSize logical, const QStringList &arguments)
{
    XftDpiRun result;
    const QString xvfbRun = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
    const QString xrdb = QStandardPaths::findExecutable(QStringLiteral("xrdb"));
    if (xvfbRun.isEmpty() || xrdb.isEmpty()) {
        result.why = QStringLiteral("no run: xvfb-run (package xvfb) and xrdb (package "
                                    "x11-xserver-utils) are needed");
        return result;
    }
    const QSize device(qRound(logical.width() * dpi / 96.0), qRound(logical.height() * dpi / 96.0));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"QT_SCALE_FACTOR", "QT_SCREEN_SCALE_FACTORS", "WAYLAND_DISPLAY",
                             "QT_ENABLE_HIGHDPI_SCALING"})
        env.remove(QString::fromLatin1(name));
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // -noreset: the server keeps the resources when xrdb, its first client, disconnects.
    QStringList args{
        QStringLiteral("-a"),
        QStringLiteral("-s"),
        QStringLiteral("-noreset -screen 0 %1x%2x24").arg(device.width()).arg(device.height()),
        QStringLiteral("sh"),
        QStringLiteral("-c"),
        QStringLiteral("echo \"Xft.dpi: $0\" | \"$1\" -nocpp -merge && shift && "
                       "exec \"$@\""),
        QString::number(dpi),
        xrdb,
        QCoreApplication::applicationFilePath()};
    args += arguments;
    child.start(xvfbRun, args);
    if (!child.waitForFinished(-1) || child.exitStatus() != QProcess::NormalExit ||
        child.exitCode() != 0) {
        result.why = QStringLiteral("the run at Xft.dpi %1 failed").arg(dpi);
        return result;
    }
    result.ran = true;
    result.output = QString::fromLocal8Bit(child.readAllStandardOutput());
    return result;
}

// The figure of a run's last "ratio to limit: " line; -1 without one.
inline double lastRatioToLimit(const QString &output)
{
    const QString last = QStringLiteral("ratio to limit: ");
    const qsizetype at = output.lastIndexOf(last);
    if (at < 0)
        return -1;
    bool ok = false;
    const double value = output.mid(at + last.size()).section(u'\n', 0, 0).toDouble(&ok);
    return ok ? value : -1;
}

} // namespace kraeved::bench
