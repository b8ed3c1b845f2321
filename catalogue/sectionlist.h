#pragma once

#include "catalogue/photoname.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>

#include <functional>

namespace kraeved {

class DiscPaths;

// The old photographs (kind S) of the current section, in list order, at most 500.
class SectionPhotoList {
public:
    static constexpr int Capacity = 500;

    void clear() { m_names.clear(); }
    // Appends a name; returns false (and drops it) when the list is full.
    bool append(const QString &name);
    int count() const { return int(m_names.size()); }
    // The name in slot i, or an empty text for an empty slot (any i, also beyond 500).
    QString at(int i) const { return i >= 0 && i < m_names.size() ? m_names[i] : QString(); }
    const QStringList &names() const { return m_names; }

private:
    QStringList m_names;
};

// What one section load found.
struct SectionLoadResult {
    SectionPhotoList photos;
    int newCount = 0;
    int planCount = 0;
    bool fromIndex = false;  // read from RAZDEL.IND rather than scanned
    QString indexPath;       // the index file's disc path when fromIndex
    QDateTime indexModified; // its last-modification time
};

// Reads the records of a section index file: 19 bytes each, the first 17 a photo name. A
// remainder shorter than a record is ignored; a record that is not a well-formed photo name is
// skipped; at most 500 names are kept.
SectionPhotoList parseSectionIndex(const QByteArray &bytes);

// Reads a section index file by its disc path; throws Error when it cannot be read.
SectionPhotoList readSectionIndex(const DiscPaths &disc, const QString &indexPath);

// Builds a section's photo list: from TT\SS\RAZDEL.IND when the file exists, otherwise by
// looking for every number of the range (both ends included, ascending) with an S file in the
// folder. The folder is read once and the names tested in memory. N and P variants are
// counted for every listed photograph.
SectionLoadResult loadSectionPhotos(const DiscPaths &disc, const QString &folder, int rangeStart,
                                    int rangeEnd);

// The old photographs a scan of a section folder finds in its listing (upper-case name -> real
// name, as DiscPaths::listing gives it): every NNNNNNS.JPG whose number lies in the range, both
// ends included, ascending. At most 500 are kept; `leftOut`, when given, gets how many more
// the folder holds.
SectionPhotoList scanSectionListing(const QHash<QString, QString> &names, const QString &folder,
                                    int rangeStart, int rangeEnd, int *leftOut = nullptr);

// Counts the N and P variants of the listed photographs into newCount and planCount. `names` is
// the listing of `folder`; a name in another folder is tested by that folder's own listing.
void countSectionVariants(const DiscPaths &disc, const QString &folder,
                          const QHash<QString, QString> &names, const SectionPhotoList &photos,
                          int &newCount, int &planCount);

// The index file's content for a list of names: one 17-character record and CR LF each.
QByteArray sectionIndexBytes(const QStringList &names);

} // namespace kraeved
