#pragma once

#include "tools/mkdisc/discbuilder.h"

#include <QList>
#include <QString>

namespace kraeved::mkdisc {

// The demo disc's content as tables, so that tests and benchmarks can find "the section with
// more than 14 photographs" or "the 93-second film" without repeating the generator's choices.
// Photo numbers ascend with the years within each section; every number is used once.

enum DemoPlaceFlag : unsigned {
    Progressive = 1, // the S and N files are progressive JPEGs
    Grayscale = 2,   // the S file is a one-component (grey) JPEG
    TrailingNul = 4, // the description files end with a zero byte after "}\r\n"
    LargeThumb = 8,  // the I file is 120x80 (or 54x80), larger than the strip's 99x66 cell
};

struct DemoPlace {
    int number;
    const char *kinds;     // the files present: S always, N, P, I optional
    const char *described; // the variants with a description file, of S, N, P
    int width;             // size of the S, N and P pictures
    int height;
    const char *name;    // UTF-8
    int year;            // of the old photograph
    qint64 oldBytes = 0; // exact length of the S file; 0: as encoded
    qint64 newBytes = 0; // exact length of the N file; 0: as encoded
    unsigned flags = 0;
};

struct DemoSection {
    const char *title;
    bool index;   // TT\SS\RAZDEL.IND lists the places
    bool picture; // TT\SS\RAZDEL.JPG exists
    QList<DemoPlace> places;
    QList<int> strays; // S files outside the number range 192000-205100, which no scan finds
};

struct DemoTheme {
    const char *title;
    QList<DemoSection> sections;
};

enum class DemoArticleKind { Rtf, Missing, PlainText };

struct DemoArticle {
    const char *title;
    int paragraphs; // body paragraphs of an RTF article
    DemoArticleKind kind = DemoArticleKind::Rtf;
};

struct DemoBook {
    const char *title;
    const char *iconLine; // last line of TITLE.INI; empty: none
    QList<DemoArticle> articles;
};

const QList<DemoTheme> &demoAlbum();
const QList<DemoBook> &demoLibrary();
QString demoBookIconLine(); // last line of TEXT\TEXT.INI
QStringList demoAboutTitles();
QList<DiscBuilder::Song> demoSongs();
QList<DiscBuilder::Film> demoFilms();

// The description paragraphs and the date the demo disc writes for one variant of a place.
QStringList demoDescription(const DemoPlace &place, char kind);
QString demoDate(const DemoPlace &place, char kind);

struct DemoOptions {
    QString secondDisc;             // when set, also write a second disc holding only VIDEO
    bool filmsOnSecondDisc = false; // the first disc then has no VIDEO folder at all
    bool lowerCaseNames = false;    // every name in lower case, as an ISO image mounts
};

// Writes the complete demo disc into `root` (created when missing; files of the same names are
// replaced). Deterministic: the same bytes on every run.
void writeDemoDisc(const QString &root, const DemoOptions &options = {});

} // namespace kraeved::mkdisc
