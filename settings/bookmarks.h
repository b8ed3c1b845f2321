#pragma once

#include "library/placehistory.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace kraeved {

class DiscPaths;

// A place the reader kept: the place, its title as it was shown, the reader's own note, when it
// was kept, and for a photograph its file (the thumbnail).
struct Bookmark {
    ReaderPlace place;
    QString title;
    QString note;
    QDateTime added;
    QString photoName; // TT\SS\NNNNNNK.JPG of a photograph, else empty
};

// The reader's bookmarks and recent places of one disc, as kept in the system folder. One text
// file per disc, named by the disc's information base (so that a copy or an image of the same
// disc shares it): bookmarks/<id>.txt, UTF-8, LF line ends:
//
//     KRAEVED-BOOKMARKS 1
//     bookmark<TAB>KIND<TAB>NUMBERS<TAB>ADDED<TAB>PHOTO<TAB>TITLE<TAB>NOTE
//     recent<TAB>KIND<TAB>NUMBERS<TAB>ADDED<TAB>PHOTO<TAB>TITLE
//
// KIND is contents, photo, article, about or film; NUMBERS the place's numbers separated by
// spaces (contents: theme section; photo: theme section slot variant-letter; article: book
// article position; about: entry; film: film); ADDED an ISO 8601 date and time; a tab, a line
// end or a backslash inside a text is written \t, \n, \\. Lines in the order kept (the oldest
// bookmark first, the most recent place first); a line that cannot be read is skipped.
class BookmarkStore {
public:
    static constexpr int RecentLimit = 50;

    // The disc's name among the files: a digest of its information base.
    static QString discId(const DiscPaths &disc);
    static QString filePath(const QString &systemDir, const QString &discId);

    QList<Bookmark> bookmarks; // oldest first
    QList<Bookmark> recent;    // most recent first

    // Reads the file; a missing file is an empty store. Throws Error when it cannot be read.
    static BookmarkStore load(const QString &path);
    // Writes the file atomically (the folder made when missing); a full disc throws Error and
    // leaves the old file as it was.
    void save(const QString &path) const;

    static QByteArray serialise(const BookmarkStore &store);
    static BookmarkStore parse(const QByteArray &bytes);

    // Puts `place` at the head of the recent places (once: an earlier visit of the same place
    // goes), keeping at most RecentLimit.
    void addRecent(const Bookmark &place);
};

} // namespace kraeved
