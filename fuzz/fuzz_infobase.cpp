// libFuzzer target: the information base (INI\KRAEVED.INF): its lines and every figure the
// program takes from it. A damaged file may only end in Error.

#include "catalogue/infobase.h"
#include "fuzz/fuzzcheck.h"
#include "platform/files/textfile.h"

using namespace kraeved;
using fuzz::tolerate;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    InfoBase ib;
    ib.setLines(splitTextLines(fuzz::bytesOf(data, size)));
    tolerate([&] {
        const int start = ib.rangeStart();
        const int end = ib.rangeEnd();
        (void)start;
        (void)end;
    });
    tolerate([&] { (void)ib.updateDate(); });
    tolerate([&] { (void)ib.totalPhotos(); });
    tolerate([&] { (void)ib.oldCount(); });
    tolerate([&] { (void)ib.newCount(); });
    tolerate([&] { (void)ib.planCount(); });
    tolerate([&] { (void)ib.documentCount(); });
    tolerate([&] { (void)ib.filmCount(); });
    // Lines around the ones the program reads, also past the end of a short file.
    for (int i = -1; i <= 21; ++i)
        tolerate([&] { (void)ib.line(i); });
    return 0;
}
