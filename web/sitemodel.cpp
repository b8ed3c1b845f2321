#include "web/sitemodel.h"

#include "catalogue/disclayout.h"
#include "catalogue/infobase.h"
#include "catalogue/sectionlist.h"
#include "library/librarylists.h"
#include "platform/files/error.h"
#include "platform/producttexts.h"
#include "web/discsource.h"

namespace kraeved::web {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;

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

QList<MediaItem> mediaList(const DiscSource &disc, const QString &listFile, const QString &folder,
                           const QString &extension)
{
    QList<MediaItem> out;
    const QStringList titles = disc.listLines(listFile);
    for (int i = 0; i < titles.size() && i < ReachableItems; ++i) {
        MediaItem m;
        m.index = i;
        m.title = titles[i];
        m.file = folder + disc::twoDigits(i) + extension;
        m.exists = disc.paths().exists(m.file);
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
    return false;
}

int SiteModel::photoCount() const
{
    int n = 0;
    for (const ThemeEntry &t : themes)
        for (const SectionEntry &s : t.sections)
            n += int(s.photos.size());
    return n;
}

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

    const QStringList themes = disc.listLines(disc::themeListFile());
    for (int t = 0; t < themes.size() && t < ReachableItems; ++t) {
        ThemeEntry theme;
        theme.title = themes[t];
        const QStringList sections = disc.listLines(disc::sectionListFile(t));
        for (int s = 0; s < sections.size() && s < ReachableItems; ++s) {
            SectionEntry section;
            section.theme = t;
            section.section = s;
            section.title = sections[s];
            section.folder = photoname::sectionFolder(t, s);
            const QHash<QString, QString> names = disc.listing(section.folder);
            section.hasPicture = names.contains(disc::sectionPictureName());
            SectionLoadResult load;
            try {
                load = loadSectionPhotos(disc.paths(), section.folder, rangeStart, rangeEnd);
            } catch (const Error &e) {
                section.failure = e.message();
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

    const QStringList books = applyIconLine(disc.listLines(disc::bookListFile())).titles;
    for (int b = 0; b < books.size() && b < ReachableItems; ++b) {
        BookEntry book;
        book.book = b;
        book.title = books[b];
        const QStringList articles =
            applyIconLine(disc.listLines(library::articleListFile(b))).titles;
        for (int a = 0; a < articles.size() && a < ReachableItems; ++a) {
            ArticleEntry article;
            article.book = b;
            article.article = a;
            article.title = articles[a];
            article.file = library::articleFile(b, a);
            // A folder or a pipe where the article should be is there, but unreadable: reported.
            article.exists = disc.paths().exists(article.file);
            book.articles.append(article);
        }
        model.books.append(book);
    }

    const QStringList entries = disc.listLines(disc::aboutListFile());
    for (int e = 0; e < entries.size() && e < ReachableItems; ++e) {
        AboutItem item;
        item.entry = e;
        item.title = entries[e];
        item.hasText = disc.paths().exists(library::aboutText(e));
        item.hasSide = disc.paths().exists(library::aboutSideText(e));
        item.hasPicture = disc.paths().exists(library::aboutPicture(e));
        model.about.append(item);
    }

    model.songs =
        mediaList(disc, disc::songListFile(), QStringLiteral("MUSIC\\"), QStringLiteral(".MP3"));
    if (disc.isFile(disc::filmListFile()))
        model.films = mediaList(disc, disc::filmListFile(), QStringLiteral("VIDEO\\"),
                                QStringLiteral(".AVI"));
    else if (secondDisc && secondDisc->isFile(disc::filmListFile())) {
        model.filmsOnSecondDisc = true;
        model.films = mediaList(*secondDisc, disc::filmListFile(), QStringLiteral("VIDEO\\"),
                                QStringLiteral(".AVI"));
    } else
        model.filmsElsewhere = true;
    return model;
}

} // namespace kraeved::web
