#include "web/filmtranscode.h"

#include "platform/files/discfile.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "web/discsource.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>

#include <algorithm>
#include <csignal>
#include <sys/prctl.h>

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

namespace {

constexpr qint64 SoundBitsPerSecond = 64000;
// Used when the film's header does not tell its length.
constexpr qint64 FallbackVideoBitsPerSecond = 1000000;

// The bits per second the film's picture may take so that the WebM stays within the AVI's own
// size: its average rate (size over length, the length from the AVI header's microseconds per
// frame at byte 32 and frame count at byte 48), with room for the container, less the sound.
qint64 videoBitsPerSecond(const DiscSource &disc, const QString &discPath)
{
    try {
        const QByteArray head = readDiscFileHead(disc.paths(), discPath, 56);
        if (head.size() < 56 || !head.startsWith("RIFF"))
            return FallbackVideoBitsPerSecond;
        auto le32 = [&](int at) {
            return qint64(quint8(head[at])) | qint64(quint8(head[at + 1])) << 8 |
                   qint64(quint8(head[at + 2])) << 16 | qint64(quint8(head[at + 3])) << 24;
        };
        const qint64 microseconds = le32(32) * le32(48);
        if (microseconds <= 0)
            return FallbackVideoBitsPerSecond;
        const qint64 total = disc.size(discPath) * 8 * 1000000 / microseconds;
        return std::max<qint64>(100000, total * 85 / 100 - SoundBitsPerSecond);
    } catch (const Error &) {
        return FallbackVideoBitsPerSecond;
    }
}

} // namespace

bool transcodeFilm(const QString &ffmpeg, const DiscSource &disc, const QString &discPath,
                   const QString &output, QString *error)
{
    const QString local = disc.localPath(discPath);
    const QString input =
        local.isEmpty() ? QStringLiteral("pipe:0") : QStringLiteral("file:") + local;
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // An export that is interrupted or gives up ends at once; FFmpeg must not outlive it,
    // writing into a work folder that is gone.
    p.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
    // The input is given after "-i" as one argument and the output as a file path, so no name
    // on the disc is ever read as an option.
    p.start(ffmpeg,
            {QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
             QStringLiteral("-loglevel"), QStringLiteral("error"), QStringLiteral("-y"),
             QStringLiteral("-i"), input,
             // The same film gives the same bytes: no dates, no random identifiers, one
             // encoder thread (a museum checks a copy by comparing it).
             QStringLiteral("-map_metadata"), QStringLiteral("-1"), QStringLiteral("-fflags"),
             QStringLiteral("+bitexact"), QStringLiteral("-flags:v"), QStringLiteral("+bitexact"),
             QStringLiteral("-flags:a"), QStringLiteral("+bitexact"), QStringLiteral("-threads"),
             QStringLiteral("1"),
             // Constrained quality: as good as the source allows, at most its own rate.
             QStringLiteral("-c:v"), QStringLiteral("libvpx"), QStringLiteral("-deadline"),
             QStringLiteral("good"), QStringLiteral("-cpu-used"), QStringLiteral("5"),
             QStringLiteral("-crf"), QStringLiteral("10"), QStringLiteral("-b:v"),
             QString::number(videoBitsPerSecond(disc, discPath)), QStringLiteral("-c:a"),
             QStringLiteral("libopus"), QStringLiteral("-b:a"), QString::number(SoundBitsPerSecond),
             QStringLiteral("-f"), QStringLiteral("webm"), QStringLiteral("file:") + output});
    bool ok = p.waitForStarted();
    QString readFailure;
    if (ok && local.isEmpty()) {
        // The film inside an image goes to FFmpeg piece by piece, never whole in memory.
        try {
            DiscFile file(disc.paths(), discPath);
            QByteArray piece(256 * 1024, Qt::Uninitialized);
            for (;;) {
                const qint64 n = file.read(piece.data(), piece.size());
                if (n <= 0)
                    break;
                p.write(piece.constData(), n);
                while (p.bytesToWrite() > 0 && p.state() == QProcess::Running)
                    p.waitForBytesWritten(1000);
                if (p.state() != QProcess::Running)
                    break;
            }
        } catch (const Error &e) {
            readFailure = e.message();
        }
        p.closeWriteChannel();
    }
    ok = ok && p.waitForFinished(TranscodeMilliseconds) && p.exitStatus() == QProcess::NormalExit &&
         p.exitCode() == 0 && readFailure.isEmpty();
    if (!ok) {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished();
        }
        if (error && !readFailure.isEmpty()) {
            *error = readFailure;
        } else if (error) {
            const QString said = QString::fromLocal8Bit(p.readAll()).trimmed();
            *error = said.isEmpty() ? p.errorString() : said.section(u'\n', -1);
        }
        QFile::remove(output);
    }
    return ok;
}

} // namespace kraeved::web
