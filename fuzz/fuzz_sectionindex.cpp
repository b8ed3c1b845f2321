// libFuzzer target: the index file of a section (TT\SS\RAZDEL.IND): 19-byte records, each a
// photo name the program then opens. Only well-formed names inside the disc folder may come
// out, at most 500, each taken from its own record.

#include "catalogue/sectionlist.h"
#include "fuzz/fuzzcheck.h"

using namespace kraeved;
using fuzz::check;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArray bytes = fuzz::bytesOf(data, size);
    const SectionPhotoList list = parseSectionIndex(bytes);
    check(list.count() <= SectionPhotoList::Capacity, "more names than the list holds");
    check(list.count() <= bytes.size() / 19, "more names than records");

    qsizetype record = 0;
    for (const QString &name : list.names()) {
        check(photoname::isWellFormed(QStringView(name)), "a name that is not a photo name");
        check(!name.contains(QStringLiteral("..")) && !name.startsWith(u'\\'),
              "a name that leaves the disc folder");
        // The name is the start of one of the records after the previous name's.
        const QByteArray latin = name.toLatin1();
        while (record * 19 + 17 <= bytes.size() && bytes.mid(record * 19, 17) != latin)
            ++record;
        check(record * 19 + 17 <= bytes.size(), "a name not taken from a record");
        ++record;
    }

    // What the maintainer's indexing writes for these names reads back as the same names.
    check(parseSectionIndex(sectionIndexBytes(list.names())).names() == list.names(),
          "the index written for the names reads back differently");
    for (int i = -1; i <= list.count(); ++i)
        (void)list.at(i);
    return 0;
}
