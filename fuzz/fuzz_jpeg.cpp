// libFuzzer target: a picture file through the program's JPEG decoder as the album shows it:
// the natural size read from the header, then the picture decoded for the photograph's panel
// and for a thumbnail cell, with DCT scaling and the decoder's size limits. A damaged file may
// only end in Error; a decoded picture has exactly the size the scale rule gives.

#include "fuzz/fuzzcheck.h"
#include "platform/jpeg/jpegdecoder.h"

using namespace kraeved;
using fuzz::check;

namespace {

// Pictures above this many pixels are only measured, not decoded: they take the same code
// paths as smaller ones, only for longer than a fuzzing run should wait for one input.
constexpr qint64 DecodedPixels = 4'000'000;

const QString Name = QStringLiteral("00\\00\\192005S.JPG");

void decodeFor(JpegDecoder &decoder, const QByteArray &bytes, QSize natural, QSize box)
{
    const QSize fitted = natural.scaled(box, Qt::KeepAspectRatio);
    try {
        const DecodedPicture picture = decoder.decode(bytes, Name, fitted);
        check(picture.naturalSize == natural, "the decoded size differs from the header's");
        check(picture.scaleEighths == JpegDecoder::scaleEighthsFor(natural, fitted),
              "a scale other than the rule's");
        check(picture.image.size() == JpegDecoder::scaledSize(natural, picture.scaleEighths),
              "a picture of another size than its scale gives");
        check(picture.image.format() == QImage::Format_RGB32, "a picture not in RGB32");
    } catch (const Error &e) {
        check(!e.message().isEmpty(), "an error without a message");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    QSize natural;
    try {
        natural = JpegDecoder::naturalSize(bytes, Name);
    } catch (const Error &e) {
        check(!e.message().isEmpty(), "an error without a message");
        // What the header check refuses, the decoder refuses too.
        bool decoded = true;
        try {
            (void)JpegDecoder::forThisThread().decode(bytes, Name, QSize(99, 66));
        } catch (const Error &) {
            decoded = false;
        }
        check(!decoded, "a picture decoded whose header was refused");
        return 0;
    }
    check(natural.width() > 0 && natural.height() > 0, "an empty natural size");
    check(natural.width() <= JpegDecoder::MaxSide && natural.height() <= JpegDecoder::MaxSide &&
              qint64(natural.width()) * natural.height() <= JpegDecoder::MaxPixels,
          "a natural size beyond the limits");
    if (qint64(natural.width()) * natural.height() > DecodedPixels)
        return 0;
    JpegDecoder &decoder = JpegDecoder::forThisThread();
    decodeFor(decoder, bytes, natural, QSize(600, 400)); // the photograph's panel
    decodeFor(decoder, bytes, natural, QSize(99, 66));   // a cell of the thumbnail strip
    return 0;
}
