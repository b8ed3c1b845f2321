#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <QStringList>

namespace kraeved::mkdisc {

// A short PCM tone with a soft start and end, for the event sounds.
struct Tone {
    int frequency = 880;
    int milliseconds = 120;
    int sampleRate = 22050;
    int bits = 16; // 8 (unsigned) or 16 (signed)
    int channels = 1;
};

// A complete RIFF WAVE file of the tone.
QByteArray wavTone(const Tone &tone);

// The ffmpeg program: $KRAEVED_FFMPEG when set, else "ffmpeg" on the PATH. Throws Error with
// a clear message when it cannot be found.
QString ffmpegProgram();

// Runs ffmpeg with the arguments (no shell), quietly and without standard input. Throws Error
// with the end of its messages when it fails.
void runFfmpeg(const QStringList &arguments);

// An MP3 song of whole seconds: a little tune of sine tones chosen by the seed, mono, written
// bit-exactly so the same call gives the same bytes. The title goes into the ID3 tag.
void makeSong(const QString &filePath, int seconds, int seed, const QString &title);

// An AVI film: MPEG-4 part 2 video with the fourcc DX50 at 25 frames per second, exactly
// `frames` frames long (the header's dwTotalFrames), with an MP3 sound track. The picture is
// ffmpeg's moving test pattern, tinted by the seed, with the title card drawn over its bottom.
void makeFilm(const QString &filePath, int frames, QSize frameSize, int seed, const QString &title);

} // namespace kraeved::mkdisc
