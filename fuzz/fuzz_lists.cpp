// libFuzzer target: the list files of the disc (themes, sections, books, a book's articles,
// About, songs, films) as the program reads them: Windows-1251 lines, and for the library's
// lists the icon line at the end.

#include "fuzz/fuzzcheck.h"
#include "library/librarylists.h"
#include "platform/files/cp1251.h"
#include "platform/files/textfile.h"

using namespace kraeved;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const QStringList lines = splitTextLines(bytes);
    check(lines.size() <= bytes.size(), "more lines than bytes");

    // Each line is the bytes up to the next CR LF, LF or CR, decoded, and encodes back to
    // them: a list written back unchanged is byte-identical apart from its line ends.
    QByteArray written;
    qsizetype pos = 0;
    for (const QString &line : lines) {
        const QByteArray encoded = encodeCp1251(line);
        check(QByteArrayView(bytes).sliced(pos).startsWith(encoded), "a line is not its bytes");
        pos += encoded.size();
        if (pos < bytes.size()) {
            check(bytes[pos] == '\r' || bytes[pos] == '\n', "a line stops before its end");
            pos += bytes[pos] == '\r' && pos + 1 < bytes.size() && bytes[pos + 1] == '\n' ? 2 : 1;
        }
        written += encoded;
        written += "\r\n";
    }
    check(pos == bytes.size(), "the lines leave bytes of the file out");
    check(splitTextLines(written) == lines, "lines written with CR LF read back differently");

    const IconList icons = applyIconLine(lines);
    check(icons.icons.size() == icons.titles.size(), "a title without its icon slot");
    for (int icon : icons.icons)
        check(icon >= -1 && icon <= 9, "an icon outside the image list");
    check(icons.titles.size() <= lines.size(), "more titles than lines");
    check(withoutIconLine(lines) == icons.titles, "the statistics count other titles than shown");
    return 0;
}
