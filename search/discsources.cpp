/*
 * Turns a disc's list files into a flat list of search documents, reads the text behind each one,
 * and hashes the lists into the name the disc's index is kept under. The index host takes the
 * fingerprint first and calls listDocuments only when no usable index has that name; the building
 * threads then pass each document to readDocumentText. When a description is saved,
 * describeDescription makes its document again from the path alone, and the key must come out as
 * it did in the full walk. Read errors of list and text files are caught here and become empty
 * lists or skipped texts.
 */
#include "search/discsources.h"

#include "catalogue/disclayout.h"
#include "catalogue/infobase.h"
#include "catalogue/sectionlist.h"
#include "library/librarylists.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/rtf/rtfreader.h"

#include <QCryptographicHash>
#include <QDataStream>
#include <QIODevice>

namespace kraeved::search {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;
// Bumped whenever what the index holds changes: an index of another version is rebuilt.
constexpr int IndexFormat = 3;

// A null flag means the walk cannot be stopped. Relaxed order is enough, as the flag guards no
// other data.
bool stopped(const std::atomic_bool *stop)
{
    return stop && stop->load(std::memory_order_relaxed);
}

// The lines of a list file, or none when it cannot be read.
QStringList listLines(const DiscPaths &disc, const QString &discPath)
{
    try {
        return readDiscTextLines(disc, discPath);
    } catch (const Error &) {
        return {};
    }
}

// Both bounds are read in one try, so a failure on either gives the two defaults together, never
// one bound from the file and the other from the defaults.
std::pair<int, int> numberRange(const DiscPaths &disc)
{
    InfoBase info;
    info.setLines(listLines(disc, disc::infoBaseFile()));
    try {
        return {info.rangeStart(), info.rangeEnd()};
    } catch (const Error &) {
        return {InfoBase::DefaultRangeStart, InfoBase::DefaultRangeEnd};
    }
}

// The default branch takes PhotoKind::Old and also any letter describeDescription casts to
// PhotoKind that is neither New nor Plan.
DocKind kindOfPhoto(PhotoKind kind)
{
    switch (kind) {
    case PhotoKind::New:
        return DocKind::NewPhoto;
    case PhotoKind::Plan:
        return DocKind::PlanPhoto;
    default:
        return DocKind::OldPhoto;
    }
}

// True for bytes no text file holds: NUL, or many control characters at the start.
bool looksBinary(const QByteArray &bytes)
{
    const qsizetype n = std::min<qsizetype>(bytes.size(), 4096);
    int control = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        if (c == 0)
            return true;
        if (c < 0x20 && c != '\r' && c != '\n' && c != '\t' && c != '\f')
            ++control;
    }
    // More than one control byte in twenty counts as binary: of 4096 bytes, 204 still pass (4080)
    // and 205 do not (4100). An empty file gives 0 > 0 and passes as text.
    return control * 20 > n;
}

} // namespace

// Upper case makes the key independent of how a path is spelt, so a saved description finds the
// entry the walk made for it. The lower-case "section:" prefix cannot collide with an upper-cased
// path.
QString SearchDocument::key() const
{
    if (kind == DocKind::Section)
        return QStringLiteral("section:") + photoname::sectionFolder(theme, section);
    return discPath.toUpper();
}

QString SearchDocument::photoName() const
{
    return isPhoto()
               ? photoname::make(photoname::sectionFolder(theme, section), number, photoKind())
               : QString();
}

PhotoKind SearchDocument::photoKind() const
{
    switch (kind) {
    case DocKind::NewPhoto:
        return PhotoKind::New;
    case DocKind::PlanPhoto:
        return PhotoKind::Plan;
    default:
        return PhotoKind::Old;
    }
}

bool SearchDocument::isPhoto() const
{
    return kind == DocKind::OldPhoto || kind == DocKind::NewPhoto || kind == DocKind::PlanPhoto;
}

QString SearchDocument::placeText() const
{
    static const QString dash = QStringLiteral(" — ");
    static const QString step = QStringLiteral(" › ");
    switch (kind) {
    case DocKind::OldPhoto:
    case DocKind::NewPhoto:
    case DocKind::PlanPhoto: {
        const QString variant = kind == DocKind::OldPhoto   ? QStringLiteral("(старое)")
                                : kind == DocKind::NewPhoto ? QStringLiteral("(новое)")
                                                            : QStringLiteral("(план-схема)");
        // The number is padded to the six digits of the file name: 7 is shown as 000007.
        return QStringLiteral("Фото %1 %2").arg(number, 6, 10, QLatin1Char('0')).arg(variant) +
               dash + themeTitle + step + sectionTitle;
    }
    case DocKind::Article:
        return QStringLiteral("Статья") + dash + bookTitle + step + articleTitle;
    case DocKind::About:
        return QStringLiteral("О программе") + dash + entryTitle;
    case DocKind::Section:
        return QStringLiteral("Раздел") + dash + themeTitle + step + sectionTitle;
    }
    return QString();
}

// The fields have no tags or names, so deserialize must read them in exactly this order and with
// these integer widths. Adding, removing or moving one calls for a new IndexFormat, else stored
// documents are misread.
QByteArray SearchDocument::serialize() const
{
    QByteArray out;
    QDataStream s(&out, QIODevice::WriteOnly);
    s << quint8(kind) << discPath << qint32(theme) << qint32(section) << qint32(number)
      << qint32(book) << qint32(article) << qint32(entry) << themeTitle << sectionTitle << bookTitle
      << articleTitle << entryTitle;
    return out;
}

SearchDocument SearchDocument::deserialize(const QByteArray &bytes)
{
    SearchDocument d;
    QDataStream s(bytes);
    quint8 kind = 0;
    qint32 theme = -1, section = -1, number = -1, book = -1, article = -1, entry = -1;
    s >> kind >> d.discPath >> theme >> section >> number >> book >> article >> entry >>
        d.themeTitle >> d.sectionTitle >> d.bookTitle >> d.articleTitle >> d.entryTitle;
    // A stored number above the last enumerator becomes About, so the switches over DocKind never
    // meet a value outside the enum. This relies on Section staying last.
    d.kind = kind <= quint8(DocKind::Section) ? DocKind(kind) : DocKind::About;
    d.theme = theme;
    d.section = section;
    d.number = number;
    d.book = book;
    d.article = article;
    d.entry = entry;
    return d;
}

// A stop returns what was gathered so far with nothing to mark it as partial; the caller has to
// look at its own flag before taking the list as whole.
QList<SearchDocument> listDocuments(const DiscPaths &disc, const std::atomic_bool *stop)
{
    QList<SearchDocument> out;
    const auto [rangeStart, rangeEnd] = numberRange(disc);

    const QStringList themes = listLines(disc, disc::themeListFile());
    for (int t = 0; t < themes.size() && t < ReachableItems && !stopped(stop); ++t) {
        const QStringList sections = listLines(disc, disc::sectionListFile(t));
        for (int s = 0; s < sections.size() && s < ReachableItems && !stopped(stop); ++s) {
            SearchDocument section;
            section.kind = DocKind::Section;
            section.theme = t;
            section.section = s;
            section.themeTitle = themes[t];
            section.sectionTitle = sections[s];
            out.append(section);

            const QString folder = photoname::sectionFolder(t, s);
            // One listing for each section answers all the existence checks below without asking
            // the disc about every file. Names are looked up in upper case and without the folder:
            // mid(6) of 01\02\192001S.JPG is 192001S.JPG.
            const QHash<QString, QString> names = disc.listing(folder);
            // A section whose index cannot be read (a bad sector) keeps its name row; its
            // photographs are left out, as the album shows none of them either.
            SectionLoadResult load;
            try {
                load = loadSectionPhotos(disc, folder, rangeStart, rangeEnd);
            } catch (const Error &) {
                continue;
            }
            for (const QString &oldName : load.photos.names()) {
                for (PhotoKind kind : {PhotoKind::Old, PhotoKind::New, PhotoKind::Plan}) {
                    const QString name = photoname::withKind(oldName, kind);
                    const QString desc = photoname::descriptionFor(name);
                    // A variant is shown only when its picture exists; a listed old photograph
                    // is shown (as missing) even without one.
                    if (kind != PhotoKind::Old && !names.contains(name.mid(6).toUpper()))
                        continue;
                    // This holds for old photographs too: the description is the text to be
                    // indexed, so without its file there is no document.
                    if (!names.contains(desc.mid(6).toUpper()))
                        continue;
                    // The copy carries the section's numbers and titles over; only the kind, the
                    // file and the photograph's number differ.
                    SearchDocument d = section;
                    d.kind = kindOfPhoto(kind);
                    d.discPath = desc;
                    d.number = name.mid(6, 6).toInt();
                    out.append(d);
                }
            }
        }
    }

    // Book numbers are positions among the titles applyIconLine returns, not among the raw lines
    // of the file. The article lists are named by these numbers, and discFingerprint has to count
    // books the same way.
    const QStringList books = applyIconLine(listLines(disc, disc::bookListFile())).titles;
    for (int b = 0; b < books.size() && b < ReachableItems && !stopped(stop); ++b) {
        const QStringList articles =
            applyIconLine(listLines(disc, library::articleListFile(b))).titles;
        for (int a = 0; a < articles.size() && a < ReachableItems; ++a) {
            SearchDocument d;
            d.kind = DocKind::Article;
            d.discPath = library::articleFile(b, a);
            d.book = b;
            d.article = a;
            d.bookTitle = books[b];
            d.articleTitle = articles[a];
            if (disc.isFile(d.discPath))
                out.append(d);
        }
    }

    const QStringList entries = listLines(disc, disc::aboutListFile());
    for (int e = 0; e < entries.size() && e < ReachableItems && !stopped(stop); ++e) {
        SearchDocument d;
        d.kind = DocKind::About;
        d.discPath = library::aboutText(e);
        d.entry = e;
        d.entryTitle = entries[e];
        if (disc.isFile(d.discPath))
            out.append(d);
    }
    return out;
}

std::optional<SearchDocument> describeDescription(const DiscPaths &disc, const QString &discPath)
{
    // TT\SS\NNNNNNK.RTF: the photograph's name with RTF for JPG.
    const QString photo = discPath.left(discPath.size() - 3) + QStringLiteral("JPG");
    // The form is checked before any digits are taken, so the conversions below work on a
    // well-formed name: 01\02\192001S.RTF gives theme 1, section 2, number 192001. The extension
    // must be in upper case. Whether the file exists is left to readDocumentText.
    if (discPath.size() != photoname::Length || !discPath.endsWith(QStringLiteral(".RTF")) ||
        !photoname::isWellFormed(photo))
        return std::nullopt;
    SearchDocument d;
    d.theme = photo.left(2).toInt();
    d.section = photo.mid(3, 2).toInt();
    d.number = photo.mid(6, 6).toInt();
    d.kind = kindOfPhoto(PhotoKind(photoname::kindOf(photo).unicode()));
    d.discPath = discPath;
    // value() gives an empty title when the list is unreadable or too short, so the document is
    // still made.
    d.themeTitle = listLines(disc, disc::themeListFile()).value(d.theme);
    d.sectionTitle = listLines(disc, disc::sectionListFile(d.theme)).value(d.section);
    return d;
}

// "A\nB\n" gives body "A" and dating "B", and "A\nB\n\n" gives the same. With one more line end
// the dating is empty and "B" stays in the body.
DocumentText splitDating(const QString &plainText)
{
    // Every paragraph of the text ends with a line end; the last one ends no line of its own.
    QStringList lines = (plainText.endsWith(u'\n') ? plainText.chopped(1) : plainText).split(u'\n');
    if (lines.size() > 1 && lines.back().isEmpty())
        lines.removeLast();
    DocumentText out;
    // The list has at least one item even for an empty text, since split() then returns one empty
    // string, so takeLast() is always allowed. A text of one line is all dating and has an empty
    // body.
    out.dating = lines.takeLast().trimmed();
    out.body = lines.join(u'\n');
    return out;
}

DocumentText readDocumentText(const DiscPaths &disc, const SearchDocument &doc,
                              const ReadLimits &limits)
{
    DocumentText out;
    if (doc.kind == DocKind::Section) {
        out.body = doc.themeTitle + u'\n' + doc.sectionTitle;
        return out;
    }
    // Set before the file is touched, so that every early return below reports a skipped text; it
    // is cleared only at the end.
    out.skipped = true;
    if (!disc.exists(doc.discPath))
        return out;
    // Only a regular file is read (a folder, a pipe or a device named like a text never is),
    // never past the limit, and a read error ends the reading instead of hanging it.
    QByteArray bytes;
    try {
        bytes = readDiscFileHead(disc, doc.discPath, limits.fileBytes);
    } catch (const Error &) {
        return out;
    }
    // RTF is let through first because it may carry raw binary data of its own; only other files
    // are judged by their bytes.
    if (!isRtf(bytes) && looksBinary(bytes))
        return out;

    QString plain = readRichOrPlainText(bytes);
    if (plain.size() > limits.textChars)
        plain.truncate(limits.textChars);
    if (doc.isPhoto())
        out = splitDating(plain);
    else
        out.body = plain;
    out.skipped = false;
    return out;
}

// Covers the lists and section indexes, not the descriptions or articles themselves: editing a
// text keeps the name, and a saved description reaches the index through updateDescription
// instead. IndexFormat goes in first, so raising it changes every name and an older index is no
// longer found.
QString discFingerprint(const DiscPaths &disc)
{
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(QByteArray::number(IndexFormat));
    auto addFile = [&](const QString &discPath) {
        hash.addData(discPath.toUtf8());
        const qint64 size = disc.size(discPath);
        // A negative size is hashed as well, so a list that appears or disappears changes the
        // result; the time is added only when there is a size.
        hash.addData(QByteArray::number(size));
        if (size >= 0)
            hash.addData(QByteArray::number(disc.modified(discPath).toMSecsSinceEpoch()));
    };
    // The information base by its content (it is small; its date may be kept when copied).
    if (disc.exists(disc::infoBaseFile())) {
        try {
            hash.addData(readDiscFileHead(disc, disc::infoBaseFile(), 64 * 1024));
        } catch (const Error &) {
        }
    }
    addFile(disc::themeListFile());
    const int themes = int(listLines(disc, disc::themeListFile()).size());
    // The same limit as in listDocuments: lists the walk never reaches do not affect the name.
    for (int t = 0; t < themes && t < ReachableItems; ++t) {
        addFile(disc::sectionListFile(t));
        const int sections = int(listLines(disc, disc::sectionListFile(t)).size());
        for (int s = 0; s < sections && s < ReachableItems; ++s)
            addFile(photoname::sectionFolder(t, s) + disc::sectionIndexName());
    }
    addFile(disc::bookListFile());
    const int books = int(applyIconLine(listLines(disc, disc::bookListFile())).titles.size());
    for (int b = 0; b < books && b < ReachableItems; ++b)
        addFile(library::articleListFile(b));
    addFile(disc::aboutListFile());
    // Twenty hex digits keep 80 of the hash's 160 bits. The name becomes a folder name, and hex
    // digits alone can never contain the mark of a temporary index.
    return QString::fromLatin1(hash.result().toHex().left(20));
}

} // namespace kraeved::search
