#pragma once

#include "catalogue/photoname.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kraeved::web {

class DiscSource;

// What the disc holds, as the exports walk it: every list read once, every file known to exist
// or not. Texts and pictures are read later, one page at a time.

struct PhotoEntry {
    int number = 0;
    QString oldName;       // TT\SS\NNNNNNS.JPG as the section lists it
    bool hasOld = false;   // the S picture exists
    bool hasNew = false;   // the N picture exists
    bool hasPlan = false;  // the P picture exists
    bool hasThumb = false; // the I picture exists

    bool has(PhotoKind kind) const;
};

struct SectionEntry {
    int theme = 0;
    int section = 0;
    QString title;
    QString folder;           // TT\SS\ .
    bool hasPicture = false;  // TT\SS\RAZDEL.JPG
    QList<PhotoEntry> photos; // in the album's order
    QString failure;          // why its photographs could not be listed, when they could not
    QStringList indexProblems; // records of its index the album passes over
};

struct ThemeEntry {
    QString title;
    QList<SectionEntry> sections;
};

struct ArticleEntry {
    int book = 0;
    int article = 0;
    QString title;
    QString file; // TEXT\BB\AA.RTF
    bool exists = false;
};

struct BookEntry {
    int book = 0;
    QString title;
    QList<ArticleEntry> articles;
};

struct AboutItem {
    int entry = 0;
    QString title;
    bool hasText = false;
    bool hasSide = false;
    bool hasPicture = false;
};

struct MediaItem {
    int index = 0;
    QString title;
    QString file; // MUSIC\NN.MP3 or VIDEO\NN.AVI on the disc that holds them
    bool exists = false;
};

struct SiteModel {
    QString title;
    QList<ThemeEntry> themes;
    QList<BookEntry> books;
    QList<AboutItem> about;
    QList<MediaItem> songs;
    QList<MediaItem> films;
    // The film list is on neither the disc nor a second disc given.
    bool filmsElsewhere = false;
    bool filmsOnSecondDisc = false;        // the films are read from the second disc
    bool hasDefaultSectionPicture = false; // INI\RAZDEL.JPG
    // What is wrong with the lists and indexes, as the disc's check names it: a list the disc
    // must have and lacks, a list that cannot be read, records an index has that are no
    // photograph's name.
    QStringList problems;

    int photoCount() const;
    int articleCount() const;
};

// Reads the lists of the disc (and of the second disc, which holds the films when the first
// lacks them; null for none). A list that cannot be read leaves out what it lists and is named
// in problems. Throws Error for a disc that is no encyclopedia: no information base, or no
// theme list with a theme in it.
SiteModel readSiteModel(const DiscSource &disc, const DiscSource *secondDisc);

} // namespace kraeved::web
