#pragma once

// Small media files made at test time with ffmpeg, in a temporary folder.

#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QStandardPaths>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QtEndian>

namespace kraeved::testing {

class MediaFixtures {
public:
    // Makes every file; false (with why()) when ffmpeg is missing or fails.
    bool make()
    {
        if (!m_dir.isValid()) {
            m_why = QStringLiteral("no temporary folder");
            return false;
        }
        m_ffmpeg = QStandardPaths::findExecutable(QStringLiteral("ffmpeg"));
        if (m_ffmpeg.isEmpty()) {
            m_why = QStringLiteral("ffmpeg is not installed");
            return false;
        }
        // A 3-second song, a 4-second film whose sound runs 0.3 s longer than its picture
        // (as on the disc, where the library's own length estimate then comes out too high),
        // a short and a longer event sound.
        return run({"-f", "lavfi", "-i", "sine=frequency=440:duration=3", "-c:a", "libmp3lame",
                    path("song.mp3")}) &&
               run({"-f", "lavfi", "-i", "testsrc=size=160x120:rate=25:duration=4", "-f", "lavfi",
                    "-i", "sine=frequency=330:duration=4.3", "-c:v", "mpeg4", "-vtag", "DX50", "-r",
                    "25", "-c:a", "libmp3lame", path("film.avi")}) &&
               run({"-f", "lavfi", "-i", "sine=frequency=880:duration=0.3", path("click.wav")}) &&
               writeGarbage() && writePatchedFilm();
    }

    QString why() const { return m_why; }
    QString path(const QString &name) const { return m_dir.filePath(name); }

    QString song() const { return path(QStringLiteral("song.mp3")); }
    QString film() const { return path(QStringLiteral("film.avi")); }
    QString click() const { return path(QStringLiteral("click.wav")); }
    // Random bytes named .mp3.
    QString garbage() const { return path(QStringLiteral("garbage.mp3")); }
    // The film with its header claiming 2325 frames (a 93-second film).
    QString film2325() const { return path(QStringLiteral("film2325.avi")); }

    bool writeFile(const QString &name, const QByteArray &bytes) const
    {
        QFile f(path(name));
        return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
    }

private:
    bool run(QStringList args)
    {
        args.prepend(QStringLiteral("-y"));
        args.prepend(QStringLiteral("error"));
        args.prepend(QStringLiteral("-loglevel"));
        args.prepend(QStringLiteral("-nostdin"));
        QProcess ffmpeg;
        ffmpeg.start(m_ffmpeg, args);
        if (!ffmpeg.waitForFinished(120000) || ffmpeg.exitStatus() != QProcess::NormalExit ||
            ffmpeg.exitCode() != 0) {
            m_why = QStringLiteral("ffmpeg failed: ") + args.join(u' ') + u'\n' +
                    QString::fromLocal8Bit(ffmpeg.readAllStandardError());
            return false;
        }
        return true;
    }

    bool writeGarbage()
    {
        QRandomGenerator random(281);
        QByteArray bytes(20000, '\0');
        for (char &c : bytes)
            c = char(random.bounded(256));
        return writeFile(QStringLiteral("garbage.mp3"), bytes);
    }

    bool writePatchedFilm()
    {
        QFile f(film());
        if (!f.open(QIODevice::ReadOnly))
            return false;
        QByteArray bytes = f.readAll();
        if (bytes.size() < 52)
            return false;
        qToLittleEndian<quint32>(2325, bytes.data() + 48);
        return writeFile(QStringLiteral("film2325.avi"), bytes);
    }

    QTemporaryDir m_dir;
    QString m_ffmpeg;
    QString m_why;
};

} // namespace kraeved::testing
