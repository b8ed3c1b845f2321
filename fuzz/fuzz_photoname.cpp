// libFuzzer target: photo names. The first line is a number range (two numbers, as the
// information base gives them); every further line is a name as a section folder's listing or
// an index names it. The scan of a section keeps only NNNNNNS.JPG names of the range, in
// ascending order, at most 500; the names made from them are well-formed; the derived names
// (other variant, description) never grow past a photo name.

#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "fuzz/fuzzcheck.h"
#include "platform/files/textfile.h"

#include <QHash>

using namespace kraeved;
using fuzz::check;

namespace {

void checkName(const QString &name)
{
    const QByteArray latin = name.toLatin1();
    const bool formed = photoname::isWellFormed(QStringView(name));
    const bool latinOnly = QString::fromLatin1(latin) == name;
    if (latinOnly)
        check(photoname::isWellFormed(QByteArrayView(latin)) == formed,
              "the name checks of text and bytes disagree");
    const QChar kind = photoname::kindOf(name);
    const QString other = photoname::withKind(name, PhotoKind::New);
    check(other.size() == name.size(), "another variant's name has another length");
    const QString description = photoname::descriptionFor(name);
    check(description.endsWith(QStringLiteral("RTF")), "a description name without RTF");
    check(description.size() <= 23, "a description name longer than any photo name's");
    if (formed) {
        check(kind == u'S' || kind == u'N' || kind == u'P' || kind == u'I', "an unknown kind");
        check(photoname::isWellFormed(QStringView(other)), "another variant is not a photo name");
        check(description == name.left(14) + QStringLiteral("RTF"),
              "a description beside another file than its photograph");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    QStringList lines = splitTextLines(fuzz::bytesOf(data, size));
    int rangeStart = 192000;
    int rangeEnd = 205100;
    if (!lines.isEmpty()) {
        const QStringList range = lines.takeFirst().split(u' ', Qt::SkipEmptyParts);
        bool ok = false;
        if (range.size() == 2) {
            const int a = range[0].toInt(&ok);
            const int b = ok ? range[1].toInt(&ok) : 0;
            if (ok) {
                rangeStart = a;
                rangeEnd = b;
            }
        }
    }

    QHash<QString, QString> listing;
    for (const QString &line : std::as_const(lines)) {
        checkName(line);
        listing.insert(line.toUpper(), line);
    }
    const QString folder = photoname::sectionFolder(0, 0);
    int leftOut = -1;
    const SectionPhotoList photos =
        scanSectionListing(listing, folder, rangeStart, rangeEnd, &leftOut);
    check(photos.count() <= SectionPhotoList::Capacity, "more photographs than the list holds");
    check(leftOut >= 0 && (leftOut == 0 || photos.count() == SectionPhotoList::Capacity),
          "photographs left out of a list with room");
    int previous = -1;
    for (const QString &name : photos.names()) {
        check(photoname::isWellFormed(QStringView(name)), "a scanned name is not a photo name");
        check(name.startsWith(folder), "a scanned name outside its folder");
        check(photoname::kindOf(name) == u'S', "a scanned name is not an old photograph");
        const int number = QStringView(name).sliced(6, 6).toInt();
        check(number >= rangeStart && number <= rangeEnd, "a scanned number outside the range");
        check(number > previous, "scanned numbers out of order");
        check(listing.contains(name.sliced(6)), "a scanned name the folder does not hold");
        previous = number;
        checkName(name);
    }
    return 0;
}
