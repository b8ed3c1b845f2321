// libFuzzer target: the AVI main header the cinema reads the film length from.

#include "fuzz/fuzzcheck.h"
#include "platform/media/aviheader.h"

using namespace kraeved;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const std::optional<qint64> frames = aviTotalFrames(bytes);
    if (frames) {
        check(bytes.size() >= AviHeaderBytes && bytes.startsWith("RIFF"),
              "a frame count from a file that is no AVI");
        check(*frames >= 0 && *frames <= 0xffffffffLL, "a frame count outside 32 bits");
    }
    // Only the header counts: what follows it changes nothing.
    check(aviTotalFrames(QByteArrayView(bytes).first(qMin(bytes.size(), AviHeaderBytes))) == frames,
          "the frame count depends on bytes past the header");
    return 0;
}
