/*
 * Turns a reader's bookmarks and recent places into tab-separated text and back, and keeps that
 * text in one file per disc. On saving, serialise builds each record from the small writing
 * helpers and passes the bytes to the atomic writer; on loading, parse takes each record apart
 * with placeFrom and unescaped. The helpers work in pairs, so a change to what one side writes
 * needs the same change in the side that reads, or saved records are skipped or misread.
 */
#include "settings/bookmarks.h"

#include "catalogue/disclayout.h"
#include "platform/files/atomicfile.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace kraeved {

namespace {

// parse compares the first line with this text, so a change here makes it return an empty store
// for files already written.
constexpr char Header[] = "KRAEVED-BOOKMARKS 1";

// Keeps a text inside one field of one line: a raw tab would split the field, a raw line feed the
// record. The backslash is doubled so that a typed backslash and t do not come back as a tab.
// Carriage returns are dropped, so CR LF is stored as a single \n.
QString escaped(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c != u'\r')
            out += c;
    }
    return out;
}

QString unescaped(QStringView text)
{
    QString out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // A backslash at the very end has no partner and is kept, which also keeps the read of the
        // next character inside the view.
        if (c != u'\\' || i + 1 == text.size()) {
            out += c;
            continue;
        }
        const QChar next = text[++i];
        // A doubled backslash ends here as one, and so does an unknown pair: \x gives x.
        out += next == u't' ? QChar(u'\t') : next == u'n' ? QChar(u'\n') : next;
    }
    return out;
}

// These words are the ones placeFrom compares with. A kind outside the switch gives an empty word,
// which placeFrom turns into no place.
QString kindName(ReaderPlace::Kind kind)
{
    switch (kind) {
    case ReaderPlace::Kind::Contents:
        return QStringLiteral("contents");
    case ReaderPlace::Kind::Photo:
        return QStringLiteral("photo");
    case ReaderPlace::Kind::Article:
        return QStringLiteral("article");
    case ReaderPlace::Kind::About:
        return QStringLiteral("about");
    case ReaderPlace::Kind::Film:
        return QStringLiteral("film");
    }
    return {};
}

// The order of the numbers is the order in which placeFrom hands them on: book 2, article 7,
// position 140 is written "2 7 140".
QString numbers(const ReaderPlace &p)
{
    switch (p.kind) {
    case ReaderPlace::Kind::Contents:
        return QStringLiteral("%1 %2").arg(p.theme).arg(p.section);
    case ReaderPlace::Kind::Photo:
        return QStringLiteral("%1 %2 %3 %4")
            .arg(p.theme)
            .arg(p.section)
            .arg(p.photo)
            .arg(kindLetter(p.variant));
    case ReaderPlace::Kind::Article:
        return QStringLiteral("%1 %2 %3").arg(p.book).arg(p.article).arg(p.position);
    case ReaderPlace::Kind::About:
        return QString::number(p.entry);
    case ReaderPlace::Kind::Film:
        return QString::number(p.film);
    }
    return {};
}

// Gives nothing for an unknown kind or a wrong count of numbers: "article" with "2 7" lacks the
// position, so parse skips that line.
std::optional<ReaderPlace> placeFrom(QStringView kind, QStringView numberText)
{
    const QList<QStringView> parts = numberText.split(u' ', Qt::SkipEmptyParts);
    QList<int> n;
    for (int i = 0; i < parts.size(); ++i) {
        // The variant is a letter.
        if (kind == u"photo" && i == 3)
            break;
        bool ok = false;
        n.append(parts[i].toInt(&ok));
        // -1 is let through; whether a number fits the disc's lists is not checked here.
        if (!ok || n.last() < -1)
            return std::nullopt;
    }
    if (kind == u"contents" && n.size() == 2)
        return ReaderPlace::contents(n[0], n[1]);
    // The loop stopped before the letter, so n holds three numbers while parts holds four pieces;
    // a fifth piece fails the test.
    if (kind == u"photo" && n.size() == 3 && parts.size() == 4 && parts[3].size() == 1) {
        const QChar v = parts[3][0];
        const PhotoKind variant = v == u'N'   ? PhotoKind::New
                                  : v == u'P' ? PhotoKind::Plan
                                              : PhotoKind::Old;
        return ReaderPlace::photograph(n[0], n[1], n[2], variant);
    }
    if (kind == u"article" && n.size() == 3)
        return ReaderPlace::libraryArticle(n[0], n[1], n[2]);
    if (kind == u"about" && n.size() == 1)
        return ReaderPlace::aboutEntry(n[0]);
    if (kind == u"film" && n.size() == 1)
        return ReaderPlace::cinemaFilm(n[0]);
    return std::nullopt;
}

QString line(const QString &type, const Bookmark &b, bool withNote)
{
    QStringList fields{type,
                       kindName(b.place.kind),
                       numbers(b.place),
                       b.added.toString(Qt::ISODate),
                       escaped(b.photoName),
                       escaped(b.title)};
    if (withNote)
        fields << escaped(b.note);
    return fields.join(u'\t');
}

} // namespace

// The result names the bookmarks file, so changing the 64 KB read, the hash or the 16 digits kept
// would leave existing files unfound.
QString BookmarkStore::discId(const DiscPaths &disc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(readDiscFileHead(disc, disc::infoBaseFile(), 64 * 1024));
    return QString::fromLatin1(hash.result().toHex().left(16));
}

QString BookmarkStore::filePath(const QString &systemDir, const QString &discId)
{
    return systemDir + QStringLiteral("/bookmarks/") + discId + QStringLiteral(".txt");
}

QByteArray BookmarkStore::serialise(const BookmarkStore &store)
{
    QStringList lines{QString::fromLatin1(Header)};
    for (const Bookmark &b : store.bookmarks)
        lines << line(QStringLiteral("bookmark"), b, true);
    for (const Bookmark &b : store.recent)
        lines << line(QStringLiteral("recent"), b, false);
    return (lines.join(u'\n') + u'\n').toUtf8();
}

BookmarkStore BookmarkStore::parse(const QByteArray &bytes)
{
    BookmarkStore store;
    const QString text = QString::fromUtf8(bytes);
    const QList<QStringView> lines = QStringView(text).split(u'\n');
    if (lines.isEmpty() || lines.first().trimmed() != QLatin1String(Header))
        return store;
    for (const QStringView l : lines.mid(1)) {
        const QList<QStringView> f = l.split(u'\t');
        // A recent line has six fields and a bookmark seven. A bookmark without the seventh still
        // loads, with an empty note.
        if (f.size() < 6)
            continue;
        const std::optional<ReaderPlace> place = placeFrom(f[1], f[2]);
        if (!place)
            continue;
        // The values follow the member order of Bookmark, not the field order of the file, where
        // the date and the photograph come before the title.
        Bookmark b{*place, unescaped(f[5]), f.size() > 6 ? unescaped(f[6]) : QString(),
                   QDateTime::fromString(f[3].toString(), Qt::ISODate), unescaped(f[4])};
        // Recent lines past the limit are dropped; the newest come first, so the oldest are lost.
        // Other line types are ignored.
        if (f[0] == u"bookmark")
            store.bookmarks.append(b);
        else if (f[0] == u"recent" && store.recent.size() < RecentLimit)
            store.recent.append(b);
    }
    return store;
}

BookmarkStore BookmarkStore::load(const QString &path)
{
    QFile file(path);
    if (!file.exists())
        return {};
    if (!file.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать файл %1: %2")
                        .arg(QDir::toNativeSeparators(path), file.errorString()));
    // The file is small; more than a few megabytes is no file of ours.
    return parse(file.read(8 * 1024 * 1024));
}

void BookmarkStore::save(const QString &path) const
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    writeFileAtomically(path, serialise(*this));
}

void BookmarkStore::addRecent(const Bookmark &place)
{
    // Removing first keeps a repeated visit from pushing another place out: 50 places become 49,
    // then 50 again. A new place makes 51, and the resize drops the last, the oldest.
    recent.removeIf([&](const Bookmark &b) { return b.place.sameAs(place.place); });
    recent.prepend(place);
    if (recent.size() > RecentLimit)
        recent.resize(RecentLimit);
}

} // namespace kraeved
