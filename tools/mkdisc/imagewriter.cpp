/*
 * Turns a folder into an ISO image by running an outside program, then repacks such an image into
 * other CD image layouts in plain C++. The ISO step must come first: the converters read the
 * finished file back in 2048-byte pieces. writeRawFrames is the core, and both the cue and the NRG
 * writers go through it for raw layouts. Nothing is shared between calls except the files on disk,
 * which is why appending callers must write tracks in disc order.
 */
#include "tools/mkdisc/imagewriter.h"

#include "platform/files/error.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <cstring>

namespace kraeved::mkdisc {

namespace {

// The same names are spelled out again in writeIsoImage, so change both together; otherwise
// canWriteImage answers for a program that is not the one run.
QString programOf(IsoFlavour flavour)
{
    return flavour == IsoFlavour::Joliet ? QStringLiteral("xorriso")
                                         : QStringLiteral("genisoimage");
}

void run(const QString &program, const QStringList &arguments)
{
    // Looked up first so that a missing program gets its own message instead of a failed start.
    const QString exe = QStandardPaths::findExecutable(program);
    if (exe.isEmpty())
        throw Error(QStringLiteral("Программа %1 не установлена.").arg(program));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    // With the null device as input, a program that asks a question reads end of file instead of
    // waiting out the time limit.
    p.setStandardInputFile(QProcess::nullDevice());
    p.start(exe, arguments);
    // The limit is 300000 ms, five minutes. A program that never started also makes the wait
    // return false. The exit code means something only after a normal exit, so it is tested last.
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
                   const QString &volumeId, const QStringList &extra)
{
    // An older image goes first, so one left from an earlier run is not mistaken for the result of
    // a failed one. The return value is ignored because it is also false when there was no file.
    QFile::remove(imagePath);
    switch (flavour) {
    case IsoFlavour::Joliet:
        // "-as mkisofs" has to lead: it makes xorriso read the arguments after it as mkisofs
        // options.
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
        // The extra options go in before -o, which keeps the folder as the last argument.
        run(QStringLiteral("genisoimage"),
            QStringList{QStringLiteral("-quiet"), QStringLiteral("-V"), volumeId}
                << extra << QStringList{QStringLiteral("-o"), imagePath, folder});
        break;
    }
}

namespace {

QFile &openForWriting(QFile &out, bool append)
{
    if (!out.open(QIODevice::WriteOnly | (append ? QIODevice::Append : QIODevice::Truncate)))
        throw Error(QStringLiteral("Не удалось записать файл %1.").arg(out.fileName()));
    return out;
}

void put(QFile &out, const QByteArray &bytes)
{
    if (out.write(bytes) != bytes.size())
        throw Error(QStringLiteral("Не удалось записать файл %1.").arg(out.fileName()));
}

} // namespace

qint64 writeRawFrames(const QString &isoPath, const QString &binPath, FrameKind kind,
                      qint64 firstLsn, bool append)
{
    QFile in(isoPath);
    // The image is opened before the output, so a missing image throws before an existing output
    // file is truncated.
    if (!in.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось открыть образ %1.").arg(isoPath));
    QFile out(binPath);
    openForWriting(out, append);
    // Packs two decimal digits into one byte: 16 becomes 0x16. Holds for 0 to 99 only.
    const auto bcd = [](int v) { return char(((v / 10) << 4) | (v % 10)); };
    const int size = kind == FrameKind::Mode2 ? 2336 : 2352;
    QByteArray frame(size, '\0');
    qint64 lsn = firstLsn;
    for (;; ++lsn) {
        const QByteArray data = in.read(2048);
        if (data.isEmpty())
            break;
        // The buffer is reused, so clearing it keeps old data out of the tail when the last read
        // returns fewer than 2048 bytes.
        frame.fill('\0');
        qsizetype at = 0;
        if (kind != FrameKind::Mode2) {
            for (int i = 1; i <= 10; ++i)
                frame[i] = char(0xFF);
            // The address in minutes, seconds and frames, counted from the 2-second lead-in.
            const qint64 lba = lsn + 150;
            // Sector 0 gives 150, stored as 00:02:00; sector 16 gives 166, stored as 00 02 16 in
            // hex digits.
            frame[12] = bcd(int(lba / (60 * 75)));
            frame[13] = bcd(int(lba / 75 % 60));
            frame[14] = bcd(int(lba % 75));
            frame[15] = kind == FrameKind::Mode1Raw ? 1 : 2;
            at = 16;
        }
        if (kind != FrameKind::Mode1Raw)
            at += 8; // the mode 2 subheader (form 1: zero flags)
        // The data lands at offset 16 for Mode1Raw, 24 for Mode2Raw and 8 for Mode2.
        std::memcpy(frame.data() + at, data.constData(), size_t(data.size()));
        put(out, frame);
    }
    return lsn - firstLsn;
}

void writeAudioFrames(const QString &binPath, qint64 frames, bool append)
{
    QFile out(binPath);
    openForWriting(out, append);
    QByteArray frame(2352, '\0');
    for (qint64 f = 0; f < frames; ++f) {
        // Frame 0 starts 0, 7, 14 and frame 1 starts 31, 38, 45. Neighbouring bytes always differ,
        // so a run of 0xFF cannot arise.
        for (qsizetype i = 0; i < frame.size(); ++i)
            frame[i] = char((f * 31 + i * 7) & 0xFF); // a tone, not silence: no sync pattern
        put(out, frame);
    }
}

void writeBinCue(const QString &isoPath, const QString &binPath, const QString &cuePath)
{
    writeRawFrames(isoPath, binPath, FrameKind::Mode1Raw);
    QFile cue(cuePath);
    openForWriting(cue, false);
    // Only the file name is written, so the cue sheet and the bin file must lie in the same
    // folder. INDEX 01 counts from the start of the file, hence zero, although the first frame's
    // header says 00:02:00.
    put(cue,
        QStringLiteral("FILE \"%1\" BINARY\r\n  TRACK 01 MODE1/2352\r\n    INDEX 01 00:00:00\r\n")
            .arg(QFileInfo(binPath).fileName())
            .toUtf8());
}

void writeNrg(const QString &isoPath, const QString &nrgPath, FrameKind kind)
{
    qint64 sectors = 0;
    int sectorSize = 2048;
    if (kind == FrameKind::Cooked) {
        // QFile::copy refuses to overwrite, so for Cooked nrgPath must not exist yet; the raw
        // kinds truncate it.
        if (!QFile::copy(isoPath, nrgPath))
            throw Error(QStringLiteral("Не удалось записать файл %1.").arg(nrgPath));
        sectors = QFileInfo(isoPath).size() / 2048;
    } else {
        sectors = writeRawFrames(isoPath, nrgPath, kind);
        sectorSize = kind == FrameKind::Mode2 ? 2336 : 2352;
    }
    // Appends the low n bytes of v, highest first: 2352 in two bytes is 09 30.
    const auto be = [](QByteArray &to, quint64 v, int n) {
        for (int i = n - 1; i >= 0; --i)
            to.append(char((v >> (8 * i)) & 0xFF));
    };
    const qint64 end = sectors * sectorSize;
    // One DAOX chunk (the disc: 22 bytes; the track: ISRC, sector size, mode, three 8-byte
    // offsets: index 0, index 1, end), then END!, then the footer pointing at the first chunk.
    QByteArray track(12, '\0');
    be(track, quint64(sectorSize), 2);
    track.append(char(kind == FrameKind::Cooked ? 0x00 : kind == FrameKind::Mode2 ? 0x03 : 0x06));
    track.append(3, '\0');
    be(track, 0, 8);
    be(track, 0, 8);
    be(track, quint64(end), 8);
    QByteArray disc;
    // The track entry is 42 bytes, so this field and the chunk length below both come to 64.
    be(disc, quint64(22 + track.size()), 4);
    disc.append(14, '\0');
    disc.append(2, '\0');
    disc.append(char(1));
    disc.append(char(1));
    QByteArray chunks("DAOX");
    be(chunks, quint64(disc.size() + track.size()), 4);
    chunks += disc + track;
    chunks += QByteArray("END!", 4);
    be(chunks, 0, 4);
    chunks += QByteArray("NER5", 4);
    // The chunks directly follow the sectors, so the end of the data is also the offset of DAOX.
    be(chunks, quint64(end), 8);
    QFile out(nrgPath);
    // Must append: the sectors are already in this file.
    openForWriting(out, true);
    put(out, chunks);
}

} // namespace kraeved::mkdisc
