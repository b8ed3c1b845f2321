/*
 * Gets the list of a section's old photographs by one of two ways, its index file or a scan of the
 * folder's listing, and counts the new and plan variants of what was listed. Both ways fill the
 * same capped list, and the count runs after either of them. Index names are checked for form
 * only, so they may repeat, stand in any order or belong to another section, while scanned names
 * come out sorted and in range.
 */
#include "catalogue/sectionlist.h"

#include "catalogue/disclayout.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"

#include <algorithm>

namespace kraeved {

bool SectionPhotoList::append(const QString &name)
{
    if (m_names.size() >= Capacity)
        return false;
    m_names.append(name);
    return true;
}

SectionPhotoList parseSectionIndex(const QByteArray &bytes)
{
    SectionPhotoList list;
    const qsizetype records = disc::sectionindex::recordCount(bytes);
    // The cap counts names kept, not records read, so malformed records use up no places in the
    // list.
    for (qsizetype r = 0; r < records && list.count() < SectionPhotoList::Capacity; ++r) {
        const QByteArrayView name = disc::sectionindex::record(bytes, r).name;
        if (!photoname::isWellFormed(name))
            continue;
        list.append(QString::fromLatin1(name));
    }
    return list;
}

SectionPhotoList readSectionIndex(const DiscPaths &disc, const QString &indexPath)
{
    // Only the records the list can use are read.
    return parseSectionIndex(readDiscFileHead(disc, indexPath, readlimit::IndexFileBytes));
}

SectionLoadResult loadSectionPhotos(const DiscPaths &disc, const QString &folder, int rangeStart,
                                    int rangeEnd)
{
    SectionLoadResult result;
    const QHash<QString, QString> names = disc.listing(folder);
    // The index name is joined on directly, so the folder must already end in a backslash.
    const QString indexPath = folder + disc::sectionIndexName();
    // The index wins by being there: one that is empty or holds no valid record gives an empty
    // section, not a scan.
    if (names.contains(disc::sectionIndexName()) && disc.isFile(indexPath)) {
        result.fromIndex = true;
        result.indexPath = indexPath;
        result.indexModified = disc.modified(indexPath);
        result.photos = readSectionIndex(disc, indexPath);
    } else {
        result.photos = scanSectionListing(names, folder, rangeStart, rangeEnd);
    }
    countSectionVariants(disc, folder, names, result.photos, result.newCount, result.planCount);
    return result;
}

SectionPhotoList scanSectionListing(const QHash<QString, QString> &names, const QString &folder,
                                    int rangeStart, int rangeEnd, int *leftOut)
{
    // Every NNNNNNS.JPG of the folder whose number lies in the range, ascending.
    QList<int> numbers;
    for (auto it = names.constBegin(); it != names.constEnd(); ++it) {
        const QString &n = it.key();
        // Eleven characters are six digits, the S and ".JPG". Listing keys are upper case, so a
        // file named 192005s.jpg matches too.
        if (n.size() != 11 || n[6] != u'S' || !n.endsWith(QStringLiteral(".JPG")))
            continue;
        // Only ASCII digits pass, so the conversion below cannot fail and gives at most 999999.
        if (!std::all_of(n.begin(), n.begin() + 6, [](QChar c) { return c >= u'0' && c <= u'9'; }))
            continue;
        const int number = QStringView(n).left(6).toInt();
        if (number >= rangeStart && number <= rangeEnd)
            numbers.append(number);
    }
    // A hash has no useful order. Sorting before the list fills makes the 500 photographs kept the
    // ones with the lowest numbers.
    std::sort(numbers.begin(), numbers.end());
    SectionPhotoList photos;
    int dropped = 0;
    for (int number : numbers)
        if (!photos.append(photoname::make(folder, number, PhotoKind::Old)))
            ++dropped;
    if (leftOut)
        *leftOut = dropped;
    return photos;
}

void countSectionVariants(const DiscPaths &disc, const QString &folder,
                          const QHash<QString, QString> &names, const SectionPhotoList &photos,
                          int &newCount, int &planCount)
{
    // Names from the index may point into another section folder, so test each by its own
    // folder's listing.
    newCount = 0;
    planCount = 0;
    for (const QString &name : photos.names()) {
        // From "01\02\192005S.JPG" this takes the folder "01\02\" and the stem "192005", then
        // looks for 192005N.JPG and 192005P.JPG there.
        const QString own = name.left(6);
        const QHash<QString, QString> here = own == folder ? names : disc.listing(own);
        const QString stem = name.mid(6, 6);
        if (here.contains(stem + QStringLiteral("N.JPG")))
            ++newCount;
        if (here.contains(stem + QStringLiteral("P.JPG")))
            ++planCount;
    }
}

QByteArray sectionIndexBytes(const QStringList &names)
{
    QByteArray out;
    out.reserve(names.size() * disc::sectionindex::RecordBytes);
    for (const QString &n : names) {
        out += n.toLatin1();
        out += "\r\n";
    }
    return out;
}

} // namespace kraeved
