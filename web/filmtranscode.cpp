#include "web/filmtranscode.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

namespace kraeved::web {

namespace {
// A disc's films are short fragments; a transcoding that takes longer than this has hung.
constexpr int TranscodeMilliseconds = 30 * 60 * 1000;
} // namespace

QString findFfmpeg()
{
    const QString wanted = qEnvironmentVariableIsSet("KRAEVED_FFMPEG")
                               ? qEnvironmentVariable("KRAEVED_FFMPEG")
                               : QStringLiteral("ffmpeg");
    if (wanted.isEmpty())
        return {};
    if (wanted.contains(u'/'))
        return QFile::exists(wanted) ? wanted : QString();
    return QStandardPaths::findExecutable(wanted);
}

bool transcodeFilm(const QString &ffmpeg, const QString &input, const QString &output,
                   QString *error)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // The input is given after "-i" as one argument and the output as a file path, so no name
    // on the disc is ever read as an option.
    p.start(ffmpeg, {QStringLiteral("-nostdin"),
                     QStringLiteral("-hide_banner"),
                     QStringLiteral("-loglevel"),
                     QStringLiteral("error"),
                     QStringLiteral("-y"),
                     QStringLiteral("-i"),
                     QStringLiteral("file:") + input,
                     QStringLiteral("-c:v"),
                     QStringLiteral("libvpx"),
                     QStringLiteral("-deadline"),
                     QStringLiteral("good"),
                     QStringLiteral("-cpu-used"),
                     QStringLiteral("5"),
                     QStringLiteral("-b:v"),
                     QStringLiteral("1M"),
                     QStringLiteral("-c:a"),
                     QStringLiteral("libopus"),
                     QStringLiteral("-b:a"),
                     QStringLiteral("96k"),
                     QStringLiteral("-f"),
                     QStringLiteral("webm"),
                     QStringLiteral("file:") + output});
    bool ok = p.waitForStarted() && p.waitForFinished(TranscodeMilliseconds) &&
              p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (!ok) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        if (error) {
            const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
            *error = said.isEmpty() ? p.errorString() : said.section(u'\n', -1);
        }
        QFile::remove(output);
    }
    return ok;
}

} // namespace kraeved::web
