#pragma once

#include "catalogue/sectionlist.h"

#include <QByteArray>
#include <QString>

namespace kraeved {

class DiscPaths;

// What indexing a section found and wrote.
struct SectionIndexResult {
    QString folder;          // the section folder "TT\SS\"
    QString indexPath;       // "TT\SS\RAZDEL.IND"
    SectionPhotoList photos; // the old photographs, ascending, at most 500
    int newCount = 0;        // listed photographs whose N file exists
    int planCount = 0;       // listed photographs whose P file exists
    int leftOut = 0;         // old photographs of the range beyond the 500 the list holds
    QByteArray bytes;        // the index file's content: 19 bytes per photograph

    int oldCount() const { return photos.count(); }
};

// Scans a section folder for its index: one read of the folder, every NNNNNNS.JPG whose number
// lies in the range (both ends included) taken in ascending order, whatever an existing
// RAZDEL.IND says. Nothing is written. A missing folder scans as an empty section.
SectionIndexResult scanSectionForIndex(const DiscPaths &disc, const QString &folder, int rangeStart,
                                       int rangeEnd);

// Writes result.bytes to result.indexPath, into the section's own folder also when the section
// has no photograph (an empty index file). The old file is replaced as one step, so a failure
// leaves it whole; throws Error naming the file and the reason (missing folder, read-only
// folder or file, full disk).
void writeSectionIndex(const DiscPaths &disc, const SectionIndexResult &result);

// The maintainer's indexing command without its window: scanSectionForIndex, then
// writeSectionIndex. Returns what was written and the counts the section shows afterwards.
// The viewer and kraeved-tool both index through this, so their files are byte-identical.
SectionIndexResult indexSection(const DiscPaths &disc, const QString &folder, int rangeStart,
                                int rangeEnd);

} // namespace kraeved
