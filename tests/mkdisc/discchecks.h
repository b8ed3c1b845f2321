#pragma once

// Small readers the generator's tests use to check files without the program's own loaders.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QString>
#include <QtEndian>

namespace discchecks {

inline QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// The lines of a text file that must end every line with CR LF; `ok` is false when a bare CR or
// LF occurs or the file does not end with a line break.
inline QList<QByteArray> crlfLines(const QByteArray &bytes, bool *ok)
{
    QList<QByteArray> lines;
    *ok = bytes.endsWith("\r\n");
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        if (bytes[i] == '\r') {
            if (i + 1 >= bytes.size() || bytes[i + 1] != '\n') {
                *ok = false;
                continue;
            }
            lines.append(bytes.mid(start, i - start));
            start = i + 2;
            ++i;
        } else if (bytes[i] == '\n') {
            *ok = false;
        }
    }
    if (start < bytes.size())
        lines.append(bytes.mid(start));
    return lines;
}

inline quint32 le32(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + 4 > bytes.size())
        return 0;
    return qFromLittleEndian<quint32>(bytes.constData() + at);
}

inline quint16 le16(const QByteArray &bytes, qsizetype at)
{
    if (at < 0 || at + 2 > bytes.size())
        return 0;
    return qFromLittleEndian<quint16>(bytes.constData() + at);
}

struct AviFacts {
    bool riff = false;
    quint32 microSecPerFrame = 0;
    quint32 totalFrames = 0;
    QByteArray videoHandler;     // fccHandler of the video stream header
    QByteArray videoCompression; // biCompression of the video format
    quint16 audioFormat = 0;     // wFormatTag of the audio format (0x55: MP3)
};

inline AviFacts aviFacts(const QByteArray &avi)
{
    AviFacts facts;
    facts.riff = avi.startsWith("RIFF") && avi.mid(8, 4) == "AVI " && avi.mid(24, 4) == "avih";
    facts.microSecPerFrame = le32(avi, 32);
    facts.totalFrames = le32(avi, 48);
    // Each stream list holds "strh" (type, handler, ...) and then "strf" (its format).
    qsizetype at = 0;
    while ((at = avi.indexOf("strh", at)) >= 0 && at < 64 * 1024) {
        const QByteArray type = avi.mid(at + 8, 4);
        const qsizetype format = avi.indexOf("strf", at + 8);
        if (type == "vids") {
            facts.videoHandler = avi.mid(at + 12, 4);
            if (format > 0)
                facts.videoCompression = avi.mid(format + 8 + 16, 4);
        } else if (type == "auds" && format > 0) {
            facts.audioFormat = le16(avi, format + 8);
        }
        at += 4;
    }
    return facts;
}

} // namespace discchecks
