/*
 * Turns one section folder into its index in two separate steps. The scan reads the folder and
 * prepares a result holding the photographs, the counts, the target path and the finished bytes,
 * and the write then needs only that result. A caller can therefore look at the scan first and
 * write later, or do both at once.
 */
#include "catalogue/sectionindex.h"

#include "catalogue/atomicfile.h"
#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"

#include <QFileInfo>

namespace kraeved {

SectionIndexResult scanSectionForIndex(const DiscPaths &disc, const QString &folder, int rangeStart,
                                       int rangeEnd)
{
    SectionIndexResult r;
    // The scan joins photograph numbers straight onto the folder, and the variant count compares
    // it with a name's first six characters, so "01\02" has to become "01\02\" before either runs.
    r.folder = folder.endsWith(u'\\') ? folder : folder + u'\\';
    r.indexPath = r.folder + disc::sectionIndexName();
    const QHash<QString, QString> names = disc.listing(r.folder);
    r.photos = scanSectionListing(names, r.folder, rangeStart, rangeEnd, &r.leftOut);
    countSectionVariants(disc, r.folder, names, r.photos, r.newCount, r.planCount);
    r.bytes = sectionIndexBytes(r.photos.names());
    return r;
}

void writeSectionIndex(const DiscPaths &disc, const SectionIndexResult &result)
{
    // The target is always formed from the section folder, never from a photograph's name, so
    // an empty section gets its empty index in its own folder.
    if (!disc.isFolder(result.folder))
        throw Error(QStringLiteral("Невозможно записать файл \"%1\": папка \"%2\" не найдена.")
                        .arg(result.indexPath, result.folder));
    replaceFileContents(disc.pathForWrite(result.indexPath), result.bytes, result.indexPath);
}

SectionIndexResult indexSection(const DiscPaths &disc, const QString &folder, int rangeStart,
                                int rangeEnd)
{
    SectionIndexResult r = scanSectionForIndex(disc, folder, rangeStart, rangeEnd);
    writeSectionIndex(disc, r);
    return r;
}

} // namespace kraeved
