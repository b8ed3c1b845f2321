#include "tools/mkdisc/imagewriter.h"

#include "platform/files/error.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kraeved::mkdisc {

namespace {

QString programOf(IsoFlavour flavour)
{
    return flavour == IsoFlavour::Joliet ? QStringLiteral("xorriso")
                                         : QStringLiteral("genisoimage");
}

void run(const QString &program, const QStringList &arguments)
{
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        throw Error(QStringLiteral("Программа %1 не установлена.").arg(program));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(exe, arguments);
    if (!p.waitForFinished(300000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw Error(QStringLiteral("%1 не записал образ: %2")
                        .arg(program, QString::fromLocal8Bit(p.readAll().right(2000))));
}

} // namespace

bool canWriteImage(IsoFlavour flavour)
{
    return !QStandardPaths::findExecutable(programOf(flavour)).isEmpty();
}

void writeIsoImage(const QString &folder, const QString &imagePath, IsoFlavour flavour,
                   const QString &volumeId)
{
    QFile::remove(imagePath);
    switch (flavour) {
    case IsoFlavour::Joliet:
        run(QStringLiteral("xorriso"),
            {QStringLiteral("-as"), QStringLiteral("mkisofs"), QStringLiteral("-quiet"),
             QStringLiteral("-J"), QStringLiteral("-joliet-long"), QStringLiteral("-V"), volumeId,
             QStringLiteral("-o"), imagePath, folder});
        break;
    case IsoFlavour::RockRidge:
        run(QStringLiteral("genisoimage"),
            {QStringLiteral("-quiet"), QStringLiteral("-R"), QStringLiteral("-V"), volumeId,
             QStringLiteral("-o"), imagePath, folder});
        break;
    case IsoFlavour::Plain:
        run(QStringLiteral("genisoimage"), {QStringLiteral("-quiet"), QStringLiteral("-V"),
                                            volumeId, QStringLiteral("-o"), imagePath, folder});
        break;
    }
}

void writeBinCue(const QString &isoPath, const QString &binPath, const QString &cuePath)
{
    QFile in(isoPath);
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть образ %1.").arg(isoPath));
    QFile out(binPath);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Не удалось записать файл %1.").arg(binPath));
    const auto bcd = [](int v) { return char(((v / 10) << 4) | (v % 10)); };
    QByteArray frame(2352, '\0');
    for (qint64 lsn = 0;; ++lsn) {
        const QByteArray data = in.read(2048);
        if (data.isEmpty())
            break;
        frame.fill('\0');
        frame[0] = '\0';
        for (int i = 1; i <= 10; ++i)
            frame[i] = char(0xFF);
        // The address in minutes, seconds and frames, counted from the 2-second lead-in.
        const qint64 lba = lsn + 150;
        frame[12] = bcd(int(lba / (60 * 75)));
        frame[13] = bcd(int(lba / 75 % 60));
        frame[14] = bcd(int(lba % 75));
        frame[15] = 1; // MODE1
        std::memcpy(frame.data() + 16, data.constData(), size_t(data.size()));
        if (out.write(frame) != frame.size())
            throw Error(QStringLiteral("Не удалось записать файл %1.").arg(binPath));
    }
    out.close();
    QFile cue(cuePath);
    if (!cue.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw Error(QStringLiteral("Не удалось записать файл %1.").arg(cuePath));
    cue.write(
        QStringLiteral("FILE \"%1\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n")
            .arg(QFileInfo(binPath).fileName())
            .toUtf8());
}

} // namespace kraeved::mkdisc
