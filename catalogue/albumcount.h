#pragma once

#include <QList>
#include <QString>

namespace kraeved {

class DiscPaths;

// Photographs of one section, a theme or the whole album, counted as the statistics count them:
// a section's list comes from its RAZDEL.IND when there is one, else from a scan of the number
// range (see loadSectionPhotos); N and P are counted for the listed places only.
struct PhotoCounts {
    int old = 0;   // S
    int news = 0;  // N
    int plans = 0; // P

    int total() const { return old + news + plans; }
    PhotoCounts &operator+=(const PhotoCounts &o)
    {
        old += o.old;
        news += o.news;
        plans += o.plans;
        return *this;
    }
    friend bool operator==(const PhotoCounts &, const PhotoCounts &) = default;
};

struct SectionCount {
    int index = 0;  // position in the theme's section list
    QString title;  // the line of TT\RAZDEL.INI
    QString folder; // "TT\SS\"
    bool fromIndex = false;
    PhotoCounts counts;
};

struct ThemeCount {
    int index = 0;
    QString title; // the line of INI\THEME.INI
    QList<SectionCount> sections;
    PhotoCounts counts; // sum over the sections
};

struct AlbumCount {
    QList<ThemeCount> themes;
    PhotoCounts counts; // sum over the themes
};

// Counts one section of a theme (one read of its folder, plus its index file when it has one).
SectionCount countSection(const DiscPaths &disc, int theme, int section, int rangeStart,
                          int rangeEnd);

// Counts every section listed in TT\RAZDEL.INI; the theme's title is left to the caller.
// Throws Error when the section list cannot be read.
ThemeCount countTheme(const DiscPaths &disc, int theme, int rangeStart, int rangeEnd);

// Counts every theme of INI\THEME.INI and every section of each, in list order. Lists longer
// than 100 lines are walked only as far as the program can reach (100 items). Throws Error when
// a list file cannot be read.
AlbumCount countAlbum(const DiscPaths &disc, int rangeStart, int rangeEnd);

} // namespace kraeved
