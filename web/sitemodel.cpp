/*
 * Builds an in-memory picture of a disc from its list files, so that later code can walk themes,
 * sections, photographs, books, About entries, songs and films without opening the lists again. An
 * item's position in its list is its number on the disc: folder and file names are computed from
 * it and then checked for existence. Themes are read first, then books, About entries, songs and
 * films, and list problems from these steps gather in one shared list. Only a missing information
 * base, or a theme list that is missing, unreadable or empty, stops the reading with an Error.
 */
#include "web/sitemodel.h"

#include "catalogue/disclayout.h"
#include "catalogue/discvalidator.h"
#include "catalogue/infobase.h"
#include "catalogue/sectionlist.h"
#include "library/librarylists.h"
#include "platform/files/discfile.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/files/textfile.h"
#include "platform/producttexts.h"
#include "web/discsource.h"

namespace kraeved::web {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;

// Both ends are read in one try, so a failure in either replaces the pair with the defaults. The
// range is never half the disc's and half the default.
std::pair<int, int> numberRange(const DiscSource &disc)
{
    InfoBase info;
    info.setLines(disc.listLines(disc::infoBaseFile()));
    try {
        return {info.rangeStart(), info.rangeEnd()};
    } catch (const Error &) {
        return {InfoBase::DefaultRangeStart, InfoBase::DefaultRangeEnd};
    }
}

// The lines of a list file. One the disc must have and lacks, or one that cannot be read, is
// named in problems, in the words of the disc's check.
QStringList readList(const DiscSource &disc, const QString &listFile, bool required,
                     QStringList &problems)
{
    // A missing optional list gives an empty result and no problem; a list that is present but
    // unreadable is reported whether it is required or not.
    if (!disc.holds(listFile)) {
        if (required)
            problems.append(QStringLiteral("%1: Нет файла списка.").arg(listFile));
        return {};
    }
    try {
        return readDiscTextLines(disc.paths(), listFile);
    } catch (const Error &e) {
        problems.append(QStringLiteral("%1: Список не читается: %2").arg(listFile, e.message()));
        return {};
    }
}

// Both songs and films come through here. The list is read as optional, so a disc without it
// yields no items and no complaint.
QList<MediaItem> mediaList(const DiscSource &disc, const QString &listFile, const QString &folder,
                           const QString &extension, QStringList &problems)
{
    QList<MediaItem> out;
    const QStringList titles = readList(disc, listFile, false, problems);
    for (int i = 0; i < titles.size() && i < ReachableItems; ++i) {
        MediaItem m;
        m.index = i;
        m.title = titles[i];
        m.file = folder + disc::twoDigits(i) + extension;
        m.exists = disc.holds(m.file);
        out.append(m);
    }
    return out;
}

} // namespace

bool PhotoEntry::has(PhotoKind kind) const
{
    switch (kind) {
    case PhotoKind::Old:
        return hasOld;
    case PhotoKind::New:
        return hasNew;
    case PhotoKind::Plan:
        return hasPlan;
    case PhotoKind::Thumb:
        return hasThumb;
    }
    // Reached only by a value outside the four kinds; such a kind counts as absent.
    return false;
}

// Counts list entries, so a photograph listed by two sections counts twice, and one whose pictures
// are missing still counts.
int SiteModel::photoCount() const
{
    int n = 0;
    for (const ThemeEntry &t : themes)
        for (const SectionEntry &s : t.sections)
            n += int(s.photos.size());
    return n;
}

// Includes articles whose file is absent, since those stay in their book with exists false.
int SiteModel::articleCount() const
{
    int n = 0;
    for (const BookEntry &b : books)
        n += int(b.articles.size());
    return n;
}

SiteModel readSiteModel(const DiscSource &disc, const DiscSource *secondDisc)
{
    SiteModel model;
    model.title = QString::fromUtf8(producttexts::ProductName);
    model.hasDefaultSectionPicture = disc.isFile(disc::defaultSectionPicture());
    const auto [rangeStart, rangeEnd] = numberRange(disc);

    // Without these a folder is no encyclopedia, and pages made of it would only look like one.
    if (!disc.holds(disc::infoBaseFile()))
        throw Error(QStringLiteral("Это не диск энциклопедии: нет файла \"%1\".")
                        .arg(disc::infoBaseFile()));
    if (!disc.holds(disc::themeListFile()))
        throw Error(QStringLiteral("Это не диск энциклопедии: нет списка тем \"%1\".")
                        .arg(disc::themeListFile()));
    QStringList themes;
    try {
        // Read directly and not through readList, because a failure here must end the reading
        // instead of becoming one more problem.
        themes = readDiscTextLines(disc.paths(), disc::themeListFile());
    } catch (const Error &e) {
        throw Error(QStringLiteral("Это не диск энциклопедии: список тем не читается. %1")
                        .arg(e.message()));
    }
    if (themes.isEmpty())
        throw Error(QStringLiteral("Это не диск энциклопедии: в списке тем \"%1\" нет ни одной "
                                   "темы.")
                        .arg(disc::themeListFile()));
    for (int t = 0; t < themes.size() && t < ReachableItems; ++t) {
        ThemeEntry theme;
        theme.title = themes[t];
        // A section list that is missing or unreadable leaves the theme empty, but the theme is
        // still appended, so the themes after it keep their numbers.
        const QStringList sections = readList(disc, disc::sectionListFile(t), true, model.problems);
        for (int s = 0; s < sections.size() && s < ReachableItems; ++s) {
            SectionEntry section;
            section.theme = t;
            section.section = s;
            section.title = sections[s];
            section.folder = photoname::sectionFolder(t, s);
            // One listing of the folder answers for the section picture and for every photograph
            // that lies in this folder.
            const QHash<QString, QString> names = disc.listing(section.folder);
            section.hasPicture = names.contains(disc::sectionPictureName());
            SectionLoadResult load;
            try {
                load = loadSectionPhotos(disc.paths(), section.folder, rangeStart, rangeEnd);
            } catch (const Error &e) {
                // The section is kept with the reason in failure, so the sections after it are
                // still read.
                section.failure = e.message();
            }
            if (load.fromIndex) {
                // The index is read again as raw bytes to find its bad records. If this fails,
                // failure is set although the photographs already loaded are still added below.
                try {
                    const QByteArray bytes =
                        readDiscFileHead(disc.paths(), load.indexPath, readlimit::IndexFileBytes);
                    for (const Finding &f : indexRecordFindings(section.folder, bytes))
                        section.indexProblems.append(f.path + QStringLiteral(": ") + f.message);
                } catch (const Error &e) {
                    if (section.failure.isEmpty())
                        section.failure = e.message();
                }
            }
            for (const QString &oldName : load.photos.names()) {
                PhotoEntry p;
                p.oldName = oldName;
                p.number = oldName.mid(6, 6).toInt();
                // An index may name a photograph of another folder: that folder's listing
                // tells what it has.
                const QString folder = oldName.left(6);
                const QHash<QString, QString> own =
                    folder == section.folder ? names : disc.listing(folder);
                auto present = [&](PhotoKind kind) {
                    // The name is cut to the part after the folder and put in upper case, because
                    // the listing is keyed by bare file names and the lookup is exact.
                    return own.contains(photoname::withKind(oldName, kind).mid(6).toUpper());
                };
                p.hasOld = present(PhotoKind::Old);
                p.hasNew = present(PhotoKind::New);
                p.hasPlan = present(PhotoKind::Plan);
                p.hasThumb = present(PhotoKind::Thumb);
                section.photos.append(p);
            }
            theme.sections.append(section);
        }
        model.themes.append(theme);
    }

    // Books are numbered by their place among the titles applyIconLine returns, not by raw lines
    // of the file. Article lists below follow the same rule.
    const QStringList books =
        applyIconLine(readList(disc, disc::bookListFile(), true, model.problems)).titles;
    for (int b = 0; b < books.size() && b < ReachableItems; ++b) {
        BookEntry book;
        book.book = b;
        book.title = books[b];
        const QStringList articles =
            applyIconLine(readList(disc, library::articleListFile(b), true, model.problems)).titles;
        for (int a = 0; a < articles.size() && a < ReachableItems; ++a) {
            ArticleEntry article;
            article.book = b;
            article.article = a;
            article.title = articles[a];
            article.file = library::articleFile(b, a);
            // A folder or a pipe where the article should be is there, but unreadable: reported.
            article.exists = disc.holds(article.file);
            book.articles.append(article);
        }
        model.books.append(book);
    }

    const QStringList entries = readList(disc, disc::aboutListFile(), true, model.problems);
    for (int e = 0; e < entries.size() && e < ReachableItems; ++e) {
        AboutItem item;
        item.entry = e;
        item.title = entries[e];
        // The three files are checked independently, so an entry may have a picture or side text
        // without a main text.
        item.hasText = disc.holds(library::aboutText(e));
        item.hasSide = disc.holds(library::aboutSideText(e));
        item.hasPicture = disc.holds(library::aboutPicture(e));
        model.about.append(item);
    }

    model.songs = mediaList(disc, disc::songListFile(), QStringLiteral("MUSIC\\"),
                            QStringLiteral(".MP3"), model.problems);
    // The first disc wins as soon as it has the list file. If that list then proves unreadable,
    // films stay empty and the second disc is not tried.
    if (disc.isFile(disc::filmListFile()))
        model.films = mediaList(disc, disc::filmListFile(), QStringLiteral("VIDEO\\"),
                                QStringLiteral(".AVI"), model.problems);
    else if (secondDisc && secondDisc->isFile(disc::filmListFile())) {
        // The paths and exists flags below refer to the second disc, so whoever opens a film must
        // check this flag to choose the disc.
        model.filmsOnSecondDisc = true;
        model.films = mediaList(*secondDisc, disc::filmListFile(), QStringLiteral("VIDEO\\"),
                                QStringLiteral(".AVI"), model.problems);
    } else
        model.filmsElsewhere = true;
    return model;
}

} // namespace kraeved::web
