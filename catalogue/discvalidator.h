#pragma once

#include "catalogue/albumcount.h"

#include <QList>
#include <QString>

#include <functional>

namespace kraeved {

class DiscPaths;

// What may look wrong to a user of a disc, one kind per rule the maintainer can act on.
enum class FindingKind {
    ListTooLong,        // a list file of more than 100 items: the rest cannot be reached
    ListNotText,        // a list file with control characters or too large to be a list
    ListEmptyItem,      // an empty line in a list: an item without a title
    MissingFile,        // a file or folder the disc names (list item, required file) is missing
    IndexMalformed,     // RAZDEL.IND with a record that is no photo name of its section
    IndexMissingFile,   // an index record names a photograph that does not exist
    IndexStale,         // the index lists other photographs than a scan of the folder finds
    SectionOverfull,    // more than 500 old photographs: the rest cannot be reached
    PhotoOutOfRange,    // an old photograph whose number lies outside the range: never found
    PhotoTooLarge,      // over 1,000,000 bytes: the album shows the placeholder
    PreviewTooLarge,    // over 300,000 bytes without a thumbnail: the strip shows the placeholder
    JpegDamaged,        // a picture that does not decode (header, or whole with fullDecode)
    DescriptionDamaged, // a description that is not RTF or whose groups do not close
    DescriptionNoDate,  // a description without a dating line
    TextUnreadable,     // an article or About text that is no regular file or too large to read
    Orphan,             // an N, P, I or RTF file of a place without its S photograph
    InfoBaseMalformed,  // INI\KRAEVED.INF too short, or a number line that is no number
    InfoBaseCount,      // a count of lines 9 to 19 differs from what the disc holds
    LetterCase,         // a name that exists only in another letter case
};

// The short English code of a kind ("list-too-long"), for --json and tests.
QString findingCode(FindingKind kind);

struct Finding {
    FindingKind kind;
    QString path;    // the disc path concerned ("00\01\192005S.JPG")
    QString message; // what is wrong, in Russian, as the program's own messages are
};

struct ValidateOptions {
    // Decode every picture whole (with DCT scaling to 1/8, which still reads all of its data)
    // instead of its header only.
    bool fullDecode = false;
};

// What the disc holds, counted while validating: the album as the statistics count it and the
// values lines 9 to 19 of INI\KRAEVED.INF should hold.
struct DiscCounts {
    AlbumCount album;
    int documents = 0; // article titles of all books (icon lines left out)
    int films = -1;    // titles of VIDEO\FILMS.INI; -1 when the list is not on this disc
};

struct ValidationReport {
    QList<Finding> findings;
    DiscCounts counts;
};

// Checks a whole disc for what would look wrong to a user. Each file is read at most once;
// pictures are checked by their header unless fullDecode asks for more. Disc content never
// steers a path outside the disc: list items name files only by their position, index records
// are checked before use. Throws Error only when the disc cannot be read at all (no folder, no
// readable INI\KRAEVED.INF); everything else is a finding.
ValidationReport validateDisc(const DiscPaths &disc, const ValidateOptions &options = {});

// Reads a list file as the program does and keeps the items it can reach; `findings` gets what
// is wrong with the file. With iconLine, a last line starting with a digit is taken off as the
// icon line of the library's lists. Returns nothing (and a MissingFile finding when required)
// when the file is missing.
QStringList readListFile(const DiscPaths &disc, const QString &discPath, bool iconLine,
                         QList<Finding> &findings, bool required = true);

// What is wrong with the records of a section index's bytes as such: a length that is no
// whole number of records, records that are no old photograph's name. The album passes such
// records over; these findings say so.
QList<Finding> indexRecordFindings(const QString &folder, const QByteArray &bytes);

// Every section folder ("TT\SS\") the theme list and the themes' section lists name, in list
// order, read as the program reads them. Throws Error when the theme list is missing; what is
// wrong with a list (a missing section list among them) goes into `findings`.
QStringList listedSectionFolders(const DiscPaths &disc, QList<Finding> &findings);

// The counts alone, without the checks: the album as the statistics count it, the article
// titles of every book and the film titles. Throws Error when the theme list or a section list
// cannot be read, as the statistics would stop there.
DiscCounts countDisc(const DiscPaths &disc, int rangeStart, int rangeEnd);

// The values lines 9, 11, 13, 15, 17 and 19 of the information base should hold, in that order
// (line 19 empty when the film list is not on the disc).
QStringList infoBaseCountLines(const DiscCounts &counts);

} // namespace kraeved
