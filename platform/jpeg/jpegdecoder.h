#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>

#include <memory>

namespace kraeved {

class DiscFile;

// A decoded JPEG picture. The image may be smaller than the natural size when it was decoded
// with DCT scaling for a reduced view; the picture control then draws it at the natural size.
struct DecodedPicture {
    QImage image;            // always QImage::Format_RGB32 (opaque, 0xffRRGGBB)
    QSize naturalSize;       // the size the file's frame header states
    int scaleEighths = 8;    // the DCT scale used: image is naturalSize * scaleEighths / 8
    bool partial = false;    // the file ends early: only its first part is shown, the rest grey
};

// Counters of the shared image-buffer pool (for tests and the benchmark).
struct JpegBufferStats {
    qint64 allocations = 0;    // buffers taken fresh from the system
    qint64 reuses = 0;         // buffers handed out again after an image gave them back
    qint64 retainedBytes = 0;  // bytes kept in the pool right now, ready for reuse
    qint64 outstanding = 0;    // buffers held by live images right now
};

// Decodes JPEG files with libjpeg-turbo. Widget-free; errors are thrown as kraeved::Error with a
// Russian message that names the file and libjpeg's reason.
//
// Memory: the file is read once into a buffer the decoder keeps for the next file. The pixels
// go straight from libjpeg into a buffer from a process-wide pool; the returned
// QImage owns it until its last copy is gone, and then the buffer goes back to the pool for the
// next decode of a similar size (fresh pages are costly here). The image never aliases memory a
// later decode writes. One decoder serves one thread at a time; forThisThread() gives each
// thread its own.
//
// Accepted: baseline, extended, progressive and arithmetic-coded 8-bit JPEGs in grayscale,
// YCbCr, RGB, CMYK and YCCK (Adobe's inverted CMYK convention). Refused with an error:
// 12-bit and lossless files (this libjpeg cannot decode them), pictures wider or taller than
// MaxSide or larger than MaxPixels, and damaged data: a header that does not read, entropy
// data that does not decode, a progression with missing coefficients. A file cut short after
// its header (the end of a broken copy missing) decodes as far as it goes, the rest grey, and
// comes back marked partial. Harmless oddities libjpeg warns about still decode:
// stray bytes before a marker, an unknown Adobe transform code, a bad ICC chunk, a newer JFIF
// revision, odd SOS parameters in a sequential file.
class JpegDecoder {
public:
    static constexpr int MaxSide = 30000;
    static constexpr qint64 MaxPixels = 100'000'000;
    // Files larger than this are refused before reading them.
    static constexpr qint64 MaxFileBytes = 256 * 1024 * 1024;

    JpegDecoder();
    ~JpegDecoder();
    JpegDecoder(const JpegDecoder &) = delete;
    JpegDecoder &operator=(const JpegDecoder &) = delete;

    // The decoder of the calling thread.
    static JpegDecoder &forThisThread();

    // The size the frame header states, read from the start of the file without decoding the
    // picture. Throws when the header is damaged, the format is one this decoder refuses, or
    // the picture exceeds the size limits: a size returned here is one decode() accepts.
    static QSize naturalSize(const QString &path);
    static QSize naturalSize(DiscFile &file);
    static QSize naturalSize(const QByteArray &bytes, const QString &fileName);

    // Decodes a file (read once into memory) or bytes already in memory; fileName names the
    // picture in error messages. With a valid minSize the picture is decoded with DCT scaling
    // at the scale scaleEighthsFor(natural, minSize) gives.
    DecodedPicture decode(const QString &path, QSize minSize = {});
    DecodedPicture decode(const QByteArray &bytes, const QString &fileName, QSize minSize = {});

    // The DCT scale rule. The caller says "I will show this picture at minSize"; the answer is
    // the smallest M in 1..8 such that both sides of scaledSize(natural, M) are at least the
    // requested sides, so a picture stretched to minSize never shows fewer pixels than it has
    // room for. A side <= 0 in minSize is not constrained (QSize() constrains neither); a
    // request no reduction satisfies gives 8 (full size; never enlarged). A caller that keeps
    // the aspect ratio and fits the picture inside a box passes the fitted size
    // (natural.scaled(box, Qt::KeepAspectRatio)), which is what "fit inside" needs and no more.
    static int scaleEighthsFor(QSize natural, QSize minSize);
    // The output size libjpeg gives at M/8: each side is ceil(side * M / 8).
    static QSize scaledSize(QSize natural, int eighths);

    static JpegBufferStats bufferStats();
    // The most bytes the pool keeps for reuse; 0 frees every buffer as soon as its image is
    // gone (the benchmark compares both).
    static constexpr qint64 DefaultBufferRetainLimit = qint64(160) << 20;
    static void setBufferRetainLimit(qint64 bytes);

private:
    struct State;
    std::unique_ptr<State> d;
};

} // namespace kraeved
