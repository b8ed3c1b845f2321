/*
 * Counts the photographs of an album from the bottom up: a section's photo list gives its three
 * counts, a theme adds up its sections, and the album adds up its themes. The titles come from the
 * list files, and a title's position in its list is the number that selects the folder. Callers
 * pass the photo number range down unchanged to the section loader.
 */
#include "catalogue/albumcount.h"

#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"

namespace kraeved {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;

} // namespace

SectionCount countSection(const DiscPaths &disc, int theme, int section, int rangeStart,
                          int rangeEnd)
{
    SectionCount c;
    c.index = section;
    c.folder = photoname::sectionFolder(theme, section);
    const SectionLoadResult load = loadSectionPhotos(disc, c.folder, rangeStart, rangeEnd);
    c.fromIndex = load.fromIndex;
    c.counts = {load.photos.count(), load.newCount, load.planCount};
    return c;
}

ThemeCount countTheme(const DiscPaths &disc, int theme, int rangeStart, int rangeEnd)
{
    ThemeCount t;
    t.index = theme;
    const QStringList titles = readDiscTextLines(disc, disc::sectionListFile(theme));
    for (int j = 0; j < titles.size() && j < ReachableItems; ++j) {
        SectionCount s = countSection(disc, theme, j, rangeStart, rangeEnd);
        // countSection knows just the position, so the title is filled in here: the third line (j
        // = 2) belongs to folder SS 02.
        s.title = titles[j];
        t.counts += s.counts;
        t.sections.append(std::move(s));
    }
    return t;
}

AlbumCount countAlbum(const DiscPaths &disc, int rangeStart, int rangeEnd)
{
    AlbumCount a;
    const QStringList titles = readDiscTextLines(disc, disc::themeListFile());
    for (int i = 0; i < titles.size() && i < ReachableItems; ++i) {
        ThemeCount t = countTheme(disc, i, rangeStart, rangeEnd);
        t.title = titles[i];
        a.counts += t.counts;
        a.themes.append(std::move(t));
    }
    return a;
}

} // namespace kraeved
