/*
 * Synthesises small media files: WAV tones are computed sample by sample in memory, while MP3
 * songs and AVI films are left to an ffmpeg process. makeSong and makeFilm turn a seed, a length
 * and a title into an argument list and hand it to runFfmpeg, which looks the program up anew on
 * each call and blocks until it ends. No state is kept between calls, so they may come in any
 * order. Bad parameters and failed runs end in an Error with a Russian message.
 */
#include "tools/mkdisc/media.h"

#include "platform/files/error.h"

#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtEndian>

#include <algorithm>
#include <cmath>

namespace kraeved::mkdisc {

namespace {

// Converting through a local buffer gives the same bytes on a big-endian machine: 5328 is written
// as D0 14 00 00.
void appendLe32(QByteArray &out, quint32 v)
{
    char b[4];
    qToLittleEndian(v, b);
    out.append(b, 4);
}

void appendLe16(QByteArray &out, quint16 v)
{
    char b[2];
    qToLittleEndian(v, b);
    out.append(b, 2);
}

// At 25 frames a second one frame lasts 0.04 s, so two decimals express any frame count without
// loss: 30 frames give "1.20". The 'f' format keeps the point as decimal separator, as ffmpeg
// expects.
QString frameSeconds(int frames)
{
    return QString::number(frames / 25.0, 'f', 2);
}

} // namespace

QByteArray wavTone(const Tone &tone)
{
    // The sample loop below has a branch for just these two depths, and the header's field is
    // written from the same value.
    if (tone.bits != 8 && tone.bits != 16)
        throw Error(QStringLiteral("Звук WAV может быть только 8- или 16-битным, а не %1-битным")
                        .arg(tone.bits));
    // A length of zero milliseconds is allowed and gives the 44 header bytes with an empty data
    // chunk.
    if (tone.sampleRate <= 0 || tone.channels <= 0 || tone.milliseconds < 0)
        throw Error(QStringLiteral("Неверные параметры звука WAV"));
    // The product is taken in 64 bits because two minutes at 22050 Hz already reach 2,646,000,000
    // before the division, too much for an int. The default tone has 22050 * 120 / 1000 = 2646
    // frames, or 5292 data bytes.
    const int frames = int(qint64(tone.sampleRate) * tone.milliseconds / 1000);
    const int bytesPerSample = tone.bits / 8;
    const quint32 dataBytes = quint32(frames) * quint32(tone.channels * bytesPerSample);

    QByteArray out;
    out.reserve(44 + int(dataBytes));
    out.append("RIFF");
    // The RIFF size leaves out the first 8 bytes of the file, hence 36 and not 44. For 5292 data
    // bytes it is 5328, in a file of 5336.
    appendLe32(out, 36 + dataBytes);
    out.append("WAVEfmt ");
    // The length of the format chunk: the six fields that follow take 2 + 2 + 4 + 4 + 2 + 2 bytes
    // and must stay in this order.
    appendLe32(out, 16);
    appendLe16(out, 1); // PCM
    appendLe16(out, quint16(tone.channels));
    appendLe32(out, quint32(tone.sampleRate));
    appendLe32(out, quint32(tone.sampleRate * tone.channels * bytesPerSample));
    appendLe16(out, quint16(tone.channels * bytesPerSample));
    appendLe16(out, quint16(tone.bits));
    out.append("data");
    appendLe32(out, dataBytes);

    // The rise takes 1/200 s, which is 110 frames at 22050 Hz. At least 1 keeps the division below
    // valid for sample rates under 200.
    const int attack = std::max(1, tone.sampleRate / 200);
    for (int i = 0; i < frames; ++i) {
        // A soft start and a linear fade over the last third, so the sound does not click.
        double envelope = std::min(1.0, double(i) / attack);
        const int fadeFrom = frames * 2 / 3;
        // With 2646 frames the fade starts after frame 1764 and falls from 881/882 to 1/882 at the
        // last frame.
        if (i > fadeFrom)
            envelope *= double(frames - i) / double(std::max(1, frames - fadeFrom));
        // The factor 0.6 bounds the value to -0.6..0.6, so neither sample format below can
        // overflow.
        const double value =
            0.6 * envelope * std::sin(2.0 * M_PI * tone.frequency * double(i) / tone.sampleRate);
        // Samples are interleaved: one frame holds the same value once for each channel.
        for (int c = 0; c < tone.channels; ++c) {
            // 8-bit WAV samples are unsigned with silence at 128, so the values run from 52 to
            // 204; 16-bit ones are signed and stay within 19660 either way.
            if (tone.bits == 8)
                out.append(char(quint8(std::lround(128.0 + value * 127.0))));
            else
                appendLe16(out, quint16(qint16(std::lround(value * 32767.0))));
        }
    }
    return out;
}

// An empty variable counts as unset. A name that is set but not found is an error and does not
// fall back to the ffmpeg on the PATH; the message then quotes it.
QString ffmpegProgram()
{
    const QString wanted = qEnvironmentVariable("KRAEVED_FFMPEG");
    QString found;
    if (!wanted.isEmpty()) {
        const QFileInfo info(wanted);
        // An absolute path is checked directly, a bare name is searched for on the PATH.
        if (info.isAbsolute())
            found = info.isFile() && info.isExecutable() ? wanted : QString();
        else
            found = QStandardPaths::findExecutable(wanted);
    } else {
        found = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
    }
    if (found.isEmpty())
        throw Error(
            QStringLiteral("Не найдена программа ffmpeg%1: она нужна, чтобы записать песни MP3 "
                           "и фильмы AVI. Установите пакет ffmpeg (apt-get install ffmpeg).")
                .arg(wanted.isEmpty() ? QString() : QStringLiteral(" («%1»)").arg(wanted)));
    return found;
}

// The arguments go to the process as a list, so quotes inside them reach ffmpeg's own filter
// parser untouched. Both callers put the output file last, and the error message below relies on
// that order to name it.
void runFfmpeg(const QStringList &arguments)
{
    QProcess process;
    process.setProgram(ffmpegProgram());
    process.setArguments(QStringList{QStringLiteral("-nostdin"), QStringLiteral("-hide_banner"),
                                     QStringLiteral("-loglevel"), QStringLiteral("error")} +
                         arguments);
    // ffmpeg reports errors on stderr; merging the channels lets the single readAll below collect
    // them.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForStarted(-1))
        throw Error(QStringLiteral("Не удалось запустить ffmpeg («%1»): %2")
                        .arg(process.program(), process.errorString()));
    // There is no time limit, as encoding may take longer than the default 30 seconds. QProcess
    // goes on buffering the output meanwhile, so a full pipe cannot stall ffmpeg.
    process.waitForFinished(-1);
    // The tail is kept because the message that explains the failure tends to come last.
    const QString messages = QString::fromLocal8Bit(process.readAll()).right(1200).trimmed();
    // After a crash the exit code means nothing, so the exit status is tested as well.
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        throw Error(QStringLiteral("ffmpeg завершился с ошибкой (код %1) при записи «%2»: %3")
                        .arg(process.exitCode())
                        .arg(arguments.isEmpty() ? QString() : arguments.last(), messages));
}

void makeSong(const QString &filePath, int seconds, int seed, const QString &title)
{
    if (seconds <= 0)
        throw Error(QStringLiteral("Песня «%1» должна длиться хотя бы секунду").arg(filePath));
    // A tune of three notes a second, stepping through a few notes of a scale chosen by the
    // seed, each note fading a little.
    const int base = 220 + (seed % 7) * 30;
    // For a seed of 5 the base is 370 Hz with 4 notes, 4 semitones apart: 370, 466, 587 and 740
    // Hz, then again from the start. Within each third of a second the amplitude falls from 0.3 to
    // 0.12. The single quotes around the expression keep its commas from being read as separators
    // between filters.
    const int notes = 3 + seed % 4;
    const int interval = 2 + seed % 3;
    const QString expression = QStringLiteral("'0.3*sin(2*PI*t*%1*pow(2,floor(mod(t*3,%2))*%3/12))"
                                              "*(1-0.6*mod(t*3,1))'")
                                   .arg(base)
                                   .arg(notes)
                                   .arg(interval);
    runFfmpeg({QStringLiteral("-f"),
               QStringLiteral("lavfi"),
               QStringLiteral("-i"),
               QStringLiteral("aevalsrc=exprs=%1:s=22050:d=%2").arg(expression).arg(seconds),
               QStringLiteral("-ac"),
               QStringLiteral("1"),
               QStringLiteral("-c:a"),
               QStringLiteral("libmp3lame"),
               QStringLiteral("-b:a"),
               QStringLiteral("64k"),
               QStringLiteral("-fflags"),
               QStringLiteral("+bitexact"),
               QStringLiteral("-flags"),
               QStringLiteral("+bitexact"),
               QStringLiteral("-map_metadata"),
               QStringLiteral("-1"),
               QStringLiteral("-metadata"),
               QStringLiteral("title=") + title,
               QStringLiteral("-f"),
               QStringLiteral("mp3"),
               QStringLiteral("-y"),
               filePath});
}

void makeFilm(const QString &filePath, int frames, QSize frameSize, int seed, const QString &title)
{
    if (frames <= 0)
        throw Error(QStringLiteral("Фильм «%1» должен иметь хотя бы один кадр").arg(filePath));
    // yuv420p stores one colour sample for each 2x2 block of pixels, so both sides must be even.
    if (frameSize.width() < 16 || frameSize.height() < 16 || frameSize.width() % 2 ||
        frameSize.height() % 2)
        throw Error(QStringLiteral("Неподходящий размер кадра фильма «%1»: %2x%3")
                        .arg(filePath)
                        .arg(frameSize.width())
                        .arg(frameSize.height()));

    // The title card over the bottom quarter of the picture, drawn here because ffmpeg's own text
    // filter depends on the fonts of the machine.
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(
            QStringLiteral("Не удалось создать временную папку для фильма «%1»").arg(filePath));
    // Clearing the lowest bit makes the height even: a film 270 high gets 66, not 67, and the card
    // then starts on the even row 204.
    const int cardHeight = std::max(16, frameSize.height() / 4) & ~1;
    QImage card(frameSize.width(), cardHeight, QImage::Format_ARGB32);
    card.fill(QColor(20, 20, 40, 190));
    {
        QPainter p(&card);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setStyleHint(QFont::SansSerif);
        font.setBold(true);
        font.setPixelSize(std::max(8, cardHeight * 40 / 100));
        const int width = QFontMetrics(font).horizontalAdvance(title);
        // A title too wide for nine tenths of the card is scaled in proportion: at 24 pixels and
        // 700 wide on a 320 card it drops to 24 * 320 * 9 / 10 / 700 = 9. Below 6 pixels it is not
        // reduced further.
        if (width > card.width() * 9 / 10 && width > 0)
            font.setPixelSize(std::max(6, font.pixelSize() * card.width() * 9 / 10 / width));
        p.setFont(font);
        p.setPen(QColor(255, 240, 200));
        p.drawText(card.rect(), Qt::AlignCenter, title);
    }
    // The folder lives until this function returns or throws, so the card is there for as long as
    // ffmpeg reads it and is removed afterwards.
    const QString cardPath = QDir(work.path()).filePath(QStringLiteral("card.png"));
    if (!card.save(cardPath, "PNG"))
        throw Error(QStringLiteral("Не удалось записать заставку фильма «%1»").arg(cardPath));

    // A seed of 6 turns the hue by 402 % 360 = 42 degrees and sounds at 330 + 55 = 385 Hz.
    const int hue = (seed * 67) % 360;
    const int tone = 330 + (seed % 5) * 55;
    // Input 0 is the test pattern, 1 the card and 2 the sine; the filter labels and -map refer to
    // them by this order. The pattern and the looped card have no end of their own, so -frames:v
    // is what stops the video, while the sound is cut by its duration.
    runFfmpeg(
        {QStringLiteral("-f"), QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("testsrc2=size=%1x%2:rate=25")
             .arg(frameSize.width())
             .arg(frameSize.height()),
         QStringLiteral("-loop"), QStringLiteral("1"), QStringLiteral("-framerate"),
         QStringLiteral("25"), QStringLiteral("-i"), cardPath, QStringLiteral("-f"),
         QStringLiteral("lavfi"), QStringLiteral("-i"),
         QStringLiteral("sine=frequency=%1:sample_rate=22050:duration=%2")
             .arg(tone)
             .arg(frameSeconds(frames)),
         QStringLiteral("-filter_complex"),
         QStringLiteral(
             "[0:v]hue=h=%1[bg];[bg][1:v]overlay=0:main_h-overlay_h:shortest=1,format=yuv420p[v]")
             .arg(hue),
         QStringLiteral("-map"), QStringLiteral("[v]"), QStringLiteral("-map"),
         QStringLiteral("2:a"), QStringLiteral("-frames:v"), QString::number(frames),
         QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-vtag"),
         QStringLiteral("DX50"), QStringLiteral("-b:v"), QStringLiteral("450k"),
         QStringLiteral("-threads"), QStringLiteral("1"), QStringLiteral("-c:a"),
         QStringLiteral("libmp3lame"), QStringLiteral("-b:a"), QStringLiteral("48k"),
         QStringLiteral("-ac"), QStringLiteral("1"), QStringLiteral("-fflags"),
         QStringLiteral("+bitexact"), QStringLiteral("-flags"), QStringLiteral("+bitexact"),
         // The MP3 encoder's delay would otherwise shift the video by two frames and make
         // the header count them.
         QStringLiteral("-avoid_negative_ts"), QStringLiteral("disabled"),
         QStringLiteral("-map_metadata"), QStringLiteral("-1"), QStringLiteral("-f"),
         QStringLiteral("avi"), QStringLiteral("-y"), filePath});
}

} // namespace kraeved::mkdisc
