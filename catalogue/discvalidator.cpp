/*
 * Checks a whole disc against its own lists and gathers what is wrong as findings, together with
 * counts of photographs, articles and films. Validator::run reads the information base first,
 * because its number range decides which photographs a scanned section holds, then walks the
 * album, library, About pages and media, and last compares the gathered counts with the stated
 * ones. Damage to single files becomes a finding and the walk goes on; a missing disc or
 * information base throws. The free functions at the end reuse the same list reading and index
 * rules for callers that need just folders, counts or index findings.
 */
#include "catalogue/discvalidator.h"

#include "catalogue/disclayout.h"
#include "catalogue/infobase.h"
#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"
#include "platform/files/textfile.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/rtf/rtfreader.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QSet>
#include <QTextBlock>
#include <QTextDocument>

#include <algorithm>

namespace kraeved {

namespace {

// Two-digit numbering reaches list items 0 to 99 only.
constexpr int ReachableItems = 100;
// No list of the disc comes near this; a larger file is not read further.
constexpr qint64 MaxListBytes = 1 << 20;
// Above this length an S, N or P photograph gets a placeholder in the album. The comparison is
// strict: exactly 1 000 000 bytes still passes.
constexpr qint64 AlbumLimitBytes = 1'000'000;
constexpr qint64 StripLimitBytes = 300'000;
// Per index file, at most this many missing photographs are named one by one.
constexpr int MaxNamedMissing = 20;

// Turns a disc path into the form DiscPaths::spelling is compared with: "00\01\" becomes "00/01".
// Trailing slashes go, so that folders compare equal with or without one.
QString fsForm(const QString &discPath)
{
    QString p = discPath;
    p.replace(u'\\', u'/');
    while (p.endsWith(u'/'))
        p.chop(1);
    return p;
}

// The file or folder as the disc spells it, against the spelling the lists use; they differ
// only in letter case when a name exists in another case.
bool sameSpelling(const QString &discPath, const QString &spelling)
{
    return spelling == fsForm(discPath);
}

// One name of a section folder. The hash that holds it is keyed by the upper-case name, while
// `real` keeps the spelling found on the disc.
struct Entry {
    QString real;
    bool dir = false;
};

// A photograph file name taken apart: "000123N.JPG" gives number 123, kind N and rtf false.
struct PhotoFileName {
    int number = -1;
    char16_t kind = 0;
    bool rtf = false;
};

// NNNNNNK.JPG (K one of S N P I) or NNNNNNK.RTF (K one of S N P), upper case.
bool parsePhotoFile(const QString &upper, PhotoFileName &out)
{
    // Six digits, the kind letter, the dot and three letters of extension make 11 characters, with
    // the dot at position 7.
    if (upper.size() != 11 || upper[7] != u'.')
        return false;
    // Compared with '0' to '9' directly, as QChar::isDigit would also accept the digits of other
    // scripts.
    for (int i = 0; i < 6; ++i)
        if (upper[i] < u'0' || upper[i] > u'9')
            return false;
    const QStringView ext = QStringView(upper).mid(8);
    const char16_t k = upper[6].unicode();
    if (ext == u"JPG" && (k == u'S' || k == u'N' || k == u'P' || k == u'I'))
        out.rtf = false;
    else if (ext == u"RTF" && (k == u'S' || k == u'N' || k == u'P'))
        out.rtf = true;
    else
        return false;
    out.number = QStringView(upper).left(6).toInt();
    out.kind = k;
    return true;
}

// Tab, CR and LF are the control bytes a text list may hold; one of the others marks the file as
// something else.
bool hasControlBytes(const QByteArray &bytes)
{
    return std::any_of(bytes.begin(), bytes.end(), [](char c) {
        // Without the cast, bytes from 0x80 up, which Cyrillic text is made of, would be negative
        // where char is signed and would count as control bytes.
        const auto u = static_cast<unsigned char>(c);
        return u < 0x20 && u != '\t' && u != '\r' && u != '\n';
    });
}

// True when every group opened in the RTF text is closed and none closes twice.
bool groupsBalanced(const QByteArray &bytes)
{
    qint64 depth = 0;
    const char *p = bytes.constData();
    const qsizetype n = bytes.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char c = p[i];
        if (c == '\\') {
            ++i; // an escaped brace or backslash is text
        } else if (c == '{') {
            ++depth;
        } else if (c == '}') {
            // Refused at once rather than by the final sum: "}{" also ends at depth 0 although its
            // groups do not match.
            if (--depth < 0)
                return false;
        }
    }
    return depth == 0;
}

// Works for one run: the checks share the report, the information base lines and the number range,
// and run() moves the report out at its end.
class Validator {
public:
    Validator(const DiscPaths &disc, const ValidateOptions &options)
        : m_disc(disc), m_options(options)
    {
    }

    ValidationReport run();

private:
    void add(FindingKind kind, const QString &path, const QString &message)
    {
        m_report.findings.append({kind, path, message});
    }
    std::optional<QString> find(const QString &discPath);
    QHash<QString, Entry> readFolder(const QString &folder) const;
    const Entry *lookup(const QHash<QString, Entry> &entries, const QString &folder,
                        const QString &upperName);
    qint64 checkPicture(const QString &discPath);
    void checkDescription(const QString &discPath);
    void readInfoBase();
    void checkIniFolder();
    void checkAlbum();
    void checkSection(int theme, int section, SectionCount &count);
    void checkIndex(const QString &folder, const QByteArray &bytes,
                    const QHash<QString, Entry> &entries, const SectionPhotoList &scan,
                    const SectionPhotoList &listed);
    void checkText(const QString &discPath);
    void checkLibrary();
    void checkAbout();
    void checkMedia();
    void checkInfoBaseCounts();

    const DiscPaths &m_disc;
    ValidateOptions m_options;
    ValidationReport m_report;
    // Lines of the information base, kept from readInfoBase for the comparison in
    // checkInfoBaseCounts.
    QStringList m_info;
    // The defaults hold unless readInfoBase finds both ends of the range as whole numbers.
    int m_rangeStart = InfoBase::DefaultRangeStart;
    int m_rangeEnd = InfoBase::DefaultRangeEnd;
    // One document serves for the text of each description in turn, instead of a new one per file.
    QTextDocument m_doc;
};

// Gives the spelling found on the disc, or nothing when the name does not exist. A difference in
// letter case is recorded on each call, so a path should be looked up once; a missing name is left
// for the caller to report, since some files are optional.
std::optional<QString> Validator::find(const QString &discPath)
{
    auto found = m_disc.spelling(discPath);
    if (found && !sameSpelling(discPath, *found))
        add(FindingKind::LetterCase, discPath,
            QStringLiteral("Имя записано в другом регистре букв: «%1».").arg(*found));
    return found;
}

// Keyed by upper-case name, so that lookups ignore the disc's letter case. Names that differ only
// in case share a key, and the later one replaces the earlier.
QHash<QString, Entry> Validator::readFolder(const QString &folder) const
{
    QHash<QString, Entry> entries;
    // The entries' types come with the directory read; sizes are taken from the open files
    // later, so the folder costs no status call per name.
    for (const DiscEntry &e : m_disc.entries(folder))
        entries.insert(e.name.toUpper(), {e.name, e.folder});
    return entries;
}

// `upperName` must be in upper case, like the keys. The pointer leads into `entries` and holds as
// long as that hash is unchanged; the entry may be a folder, which the caller has to test where it
// matters.
const Entry *Validator::lookup(const QHash<QString, Entry> &entries, const QString &folder,
                               const QString &upperName)
{
    const auto it = entries.constFind(upperName);
    if (it == entries.constEnd())
        return nullptr;
    if (it->real != upperName)
        add(FindingKind::LetterCase, folder + upperName,
            QStringLiteral("Имя записано в другом регистре букв: «%1».").arg(it->real));
    return &*it;
}

// Checks a picture and returns its file length (-1 when it cannot be opened). The file is opened
// once: its length comes from the open file, and the header is read from its first bytes.
qint64 Validator::checkPicture(const QString &discPath)
{
    // Far more than any header the disc's pictures carry; a longer one is read from the file.
    constexpr qint64 HeaderBytes = 64 * 1024;
    // Set as soon as the file is open, so a damaged picture still returns its length and the size
    // limits in checkSection apply to it as well.
    qint64 size = -1;
    try {
        DiscFile f(m_disc, discPath);
        size = f.size();
        if (size > JpegDecoder::MaxFileBytes)
            throw Error(QStringLiteral("файл слишком велик для рисунка (%1 байт)").arg(size));
        // The full check decodes the picture and drops the result; what counts is whether decoding
        // throws or reports a partial picture.
        if (m_options.fullDecode) {
            // The viewer shows a picture cut short in part; for the maintainer it is damaged.
            if (JpegDecoder::forThisThread()
                    .decode(readPictureFile(m_disc, discPath), discPath, QSize(1, 1))
                    .partial)
                throw Error(QStringLiteral("Рисунок «%1» не читается: файл обрывается раньше "
                                           "конца рисунка.")
                                .arg(discPath));
        } else {
            QByteArray head(HeaderBytes, Qt::Uninitialized);
            // Cut to the bytes really read, so that a short file leaves no uninitialised tail for
            // the decoder.
            head.resize(f.readFully(head.data(), HeaderBytes));
            try {
                JpegDecoder::naturalSize(head, discPath);
            } catch (const Error &) {
                // When the head already held the whole file, the failure is final: a 40 000-byte
                // picture is damaged. One of 200 000 bytes may just have a header longer than the
                // 65 536 bytes read, and gets a second try from the file.
                if (head.size() >= size)
                    throw;
                // The first read moved the position past the head; the header has to be read from
                // the start.
                f.seek(0);
                JpegDecoder::naturalSize(f);
            }
        }
    } catch (const Error &e) {
        add(FindingKind::JpegDamaged, discPath,
            QStringLiteral("Рисунок не читается: %1").arg(e.message()));
    }
    return size;
}

// An article or About text the viewer would refuse: a pipe, a folder or a file larger than the
// viewer reads. Only opened, never read: the texts are read by the viewer when shown.
void Validator::checkText(const QString &discPath)
{
    try {
        DiscFile f(m_disc, discPath);
        if (f.size() > readlimit::RichTextBytes)
            throw Error(QStringLiteral("файл слишком велик (%1 байт при допустимых %2)")
                            .arg(f.size())
                            .arg(readlimit::RichTextBytes));
    } catch (const Error &e) {
        add(FindingKind::TextUnreadable, discPath,
            QStringLiteral("Текст не откроется: %1").arg(e.message()));
    }
}

// The tests go from coarse to fine, and the first that fails ends the check, so one description
// yields at most one finding. The RTF reader sees only text that passed the format and group
// tests.
void Validator::checkDescription(const QString &discPath)
{
    QByteArray bytes;
    try {
        bytes = readDiscFile(m_disc, discPath, readlimit::RichTextBytes);
    } catch (const Error &e) {
        add(FindingKind::DescriptionDamaged, discPath,
            QStringLiteral("Описание не читается: %1").arg(e.message()));
        return;
    }
    if (!isRtf(bytes)) {
        add(FindingKind::DescriptionDamaged, discPath,
            QStringLiteral("Описание не является файлом RTF."));
        return;
    }
    if (!groupsBalanced(bytes)) {
        add(FindingKind::DescriptionDamaged, discPath,
            QStringLiteral("Описание повреждено: группы RTF не закрыты (файл обрезан?)."));
        return;
    }
    // The dating line is the description's last line; one empty line at the very end is the
    // one after the last paragraph break and does not count. Lines are taken at paragraph and
    // line breaks: wrapping depends on the pane's width and never empties the last line.
    readRtf(bytes, m_doc);
    // For the paragraphs "Вид", "1905" and an empty one, the empty one is passed over and "1905"
    // is judged. With two empty paragraphs at the end the second is judged, and the date is
    // reported missing.
    QTextBlock block = m_doc.lastBlock();
    if (block.isValid() && block.text().isEmpty())
        block = block.previous();
    // Within a block, Qt writes a line break as U+2028; section with -1 takes the text after the
    // last one. An invalid block, left when the description is a single empty paragraph, counts as
    // an empty line.
    const QString last = block.isValid() ? block.text().section(QChar(0x2028), -1) : QString();
    if (last.trimmed().isEmpty())
        add(FindingKind::DescriptionNoDate, discPath,
            QStringLiteral("В описании нет строки с датой (последняя строка пуста)."));
}

// Must come before the album check, which needs the range. A missing file throws, as the folder is
// then not taken for the encyclopedia's disc; a short or malformed one is reported and the checks
// go on.
void Validator::readInfoBase()
{
    const QString path = disc::infoBaseFile();
    if (!find(path))
        throw Error(QStringLiteral("«%1» — не диск энциклопедии: нет файла \"%2\".")
                        .arg(m_disc.root(), path));
    m_info = splitTextLines(readDiscFileHead(m_disc, path, MaxListBytes));
    if (m_info.size() < 20)
        add(FindingKind::InfoBaseMalformed, path,
            QStringLiteral("В файле %1 строк, нужно не меньше 20.").arg(m_info.size()));
    // Reads one line, counted from 0, as a whole number; surrounding blanks are allowed. A line
    // that does not parse is reported. One past the end of the file returns nothing silently,
    // because the test for 20 lines has already reported it.
    const auto number = [&](int line) -> std::optional<int> {
        if (line >= m_info.size())
            return std::nullopt;
        bool ok = false;
        const int v = m_info[line].trimmed().toInt(&ok);
        if (!ok) {
            add(FindingKind::InfoBaseMalformed, path,
                QStringLiteral("Строка %1 («%2») не является целым числом.")
                    .arg(line)
                    .arg(m_info[line]));
            return std::nullopt;
        }
        return v;
    };
    const auto start = number(3);
    const auto end = number(5);
    // Called for the findings alone; the values are compared with the disc in checkInfoBaseCounts,
    // which relies on these three lines having been tested here.
    for (int line : {11, 13, 15})
        number(line);
    // Both ends are needed; with one of them unreadable the default range stays whole. A range
    // reported just below is still the one the section checks use.
    if (start && end) {
        if (*start < 0 || *end > 999999 || *start > *end)
            add(FindingKind::InfoBaseMalformed, path,
                QStringLiteral("Диапазон номеров %1-%2 не лежит в шестизначных числах.")
                    .arg(*start)
                    .arg(*end));
        m_rangeStart = *start;
        m_rangeEnd = *end;
    }
}

void Validator::checkIniFolder()
{
    if (!find(disc::defaultSettingsFile()))
        add(FindingKind::MissingFile, disc::defaultSettingsFile(),
            QStringLiteral("Нет файла настроек по умолчанию: программа не запустится."));
    // A missing picture is not passed on to checkPicture, which would report it a second time as
    // damaged.
    for (const QString &picture : {disc::defaultSectionPicture(), disc::placeholderPicture()}) {
        if (!find(picture))
            add(FindingKind::MissingFile, picture, QStringLiteral("Нет рисунка."));
        else
            checkPicture(picture);
    }
}

// Positions in the lists number the folders, so an empty item keeps its place: the third theme has
// index 2 and its sections are read from "02\RAZDEL.INI". Counts add up from section to theme to
// album on the way.
void Validator::checkAlbum()
{
    const QStringList themes =
        readListFile(m_disc, disc::themeListFile(), false, m_report.findings);
    for (int i = 0; i < themes.size(); ++i) {
        ThemeCount t;
        t.index = i;
        t.title = themes[i];
        const QStringList sections =
            readListFile(m_disc, disc::sectionListFile(i), false, m_report.findings);
        for (int j = 0; j < sections.size(); ++j) {
            SectionCount s;
            s.index = j;
            s.title = sections[j];
            s.folder = photoname::sectionFolder(i, j);
            checkSection(i, j, s);
            // Taken before the move, after which `s` is no longer to be read; the same order holds
            // for `t` below.
            t.counts += s.counts;
            t.sections.append(std::move(s));
        }
        m_report.counts.album.counts += t.counts;
        m_report.counts.album.themes.append(std::move(t));
    }
}

// Reads the folder once, groups its photograph files by number, builds the list the album would
// show, from the index or by a scan, and then judges the files against that list. `count` receives
// the section's numbers, and keeps its zeros when the folder is missing.
void Validator::checkSection(int theme, int section, SectionCount &count)
{
    const QString folder = photoname::sectionFolder(theme, section);
    // A plain file under the folder's name also counts as a missing folder.
    if (!find(folder) || !m_disc.isFolder(folder)) {
        add(FindingKind::MissingFile, folder,
            QStringLiteral("Папка раздела не найдена: раздел будет пуст."));
        return;
    }
    // One read of the folder; every name is tested in memory from here on.
    const QHash<QString, Entry> entries = readFolder(folder);
    // The same folder as upper-case name to real name, the form the scan and the variant count
    // take. Both work from it, so the folder is not read again.
    QHash<QString, QString> names;
    names.reserve(entries.size());
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it)
        names.insert(it.key(), it->real);

    // Files that share one six-digit number. The pointers lead into `entries`, which is constant
    // and outlives the places.
    struct Place {
        const Entry *files[4] = {}; // S N P I
        QList<const Entry *> rtf;
    };
    // A sorted map, so that findings come out in order of photograph number.
    QMap<int, Place> places;
    for (auto it = entries.constBegin(); it != entries.constEnd(); ++it) {
        PhotoFileName p;
        if (it->dir || !parsePhotoFile(it.key(), p))
            continue;
        // Called for its letter-case finding; the entry itself is already at hand.
        lookup(entries, folder, it.key());
        Place &place = places[p.number];
        if (p.rtf)
            place.rtf.append(&*it);
        else
            place.files[QStringView(u"SNPI").indexOf(QChar(p.kind))] = &*it;
    }

    // The section's list exactly as the album builds it.
    int leftOut = 0;
    const SectionPhotoList scan =
        scanSectionListing(names, folder, m_rangeStart, m_rangeEnd, &leftOut);
    // The scan stands unless there is an index file. Then the index decides, and the scan serves
    // checkIndex as the picture of what the folder really holds.
    SectionPhotoList listed = scan;
    if (const Entry *index = lookup(entries, folder, disc::sectionIndexName());
        index && !index->dir) {
        const QString indexPath = folder + disc::sectionIndexName();
        QByteArray bytes;
        bool readable = true;
        try {
            bytes = readDiscFileHead(m_disc, indexPath, readlimit::IndexFileBytes);
        } catch (const Error &e) {
            add(FindingKind::IndexMalformed, indexPath,
                QStringLiteral("Индекс не читается: %1").arg(e.message()));
            // An unreadable index leaves the section empty; the scan does not step in for it.
            listed = {};
            readable = false;
        }
        if (readable) {
            listed = parseSectionIndex(bytes);
            checkIndex(folder, bytes, entries, scan, listed);
        }
        // Set for an unreadable index too, which keeps the range test below from running: the
        // range governs scanned sections alone.
        count.fromIndex = true;
    } else if (leftOut > 0) {
        add(FindingKind::SectionOverfull, folder,
            QStringLiteral("В разделе %1 старых фотографий; показаны будут только первые %2.")
                .arg(scan.count() + leftOut)
                .arg(SectionPhotoList::Capacity));
    }
    // News and plans are counted for the listed places, not for the folder, so an orphan N or P
    // does not add to them.
    countSectionVariants(m_disc, folder, names, listed, count.counts.news, count.counts.plans);
    count.counts.old = listed.count();

    // Numbers of the listed photographs of this folder: in "00\01\000123S.JPG" the six digits from
    // position 6 give 123. An index may name other folders, whose numbers must not be matched with
    // files here.
    QSet<int> shown;
    for (const QString &name : listed.names())
        if (name.startsWith(folder))
            shown.insert(name.mid(6, 6).toInt());

    for (auto it = places.constBegin(); it != places.constEnd(); ++it) {
        const int number = it.key();
        const Place &place = it.value();
        // Padded to six digits, as the files are named: number 123 in "00\01\" gives
        // "00\01\000123".
        const QString stem = folder + QStringLiteral("%1").arg(number, 6, 10, QLatin1Char('0'));
        const Entry *s = place.files[0];
        if (!s) {
            for (int k = 1; k < 4; ++k)
                if (place.files[k])
                    add(FindingKind::Orphan, folder + place.files[k]->real.toUpper(),
                        QStringLiteral("Файл без старой фотографии %1S.JPG.").arg(stem));
            for (const Entry *rtf : place.rtf)
                add(FindingKind::Orphan, folder + rtf->real.toUpper(),
                    QStringLiteral("Описание без старой фотографии %1S.JPG.").arg(stem));
        } else if (!shown.contains(number) && !count.fromIndex &&
                   (number < m_rangeStart || number > m_rangeEnd)) {
            // Reported for scanned sections alone; with an index, photographs are listed whatever
            // their number.
            add(FindingKind::PhotoOutOfRange, stem + QStringLiteral("S.JPG"),
                QStringLiteral("Номер вне диапазона %1-%2: фотография не попадёт в раздел.")
                    .arg(m_rangeStart)
                    .arg(m_rangeEnd));
        }
        // -1 stands for a file that is absent or could not be opened, and so never exceeds a
        // limit.
        qint64 sizes[4] = {-1, -1, -1, -1};
        for (int k = 0; k < 4; ++k)
            if (const Entry *e = place.files[k])
                sizes[k] = checkPicture(folder + e->real.toUpper());
        // Size limits matter just for photographs the album shows.
        if (shown.contains(number)) {
            for (int k = 0; k < 3; ++k) {
                if (sizes[k] > AlbumLimitBytes)
                    add(FindingKind::PhotoTooLarge,
                        stem + QChar(u"SNP"[k]) + QStringLiteral(".JPG"),
                        QStringLiteral("Файл %1 байт: в альбоме вместо фотографии будет заглушка.")
                            .arg(sizes[k]));
            }
            if (sizes[0] > StripLimitBytes && !place.files[3])
                add(FindingKind::PreviewTooLarge, stem + QStringLiteral("S.JPG"),
                    QStringLiteral("Файл %1 байт без миниатюры: в предпросмотре будет заглушка.")
                        .arg(sizes[0]));
        }
        for (const Entry *rtf : place.rtf)
            checkDescription(folder + rtf->real.toUpper());
    }
    // The section picture is optional, so its absence is no finding; CatalogueView then falls back
    // to the disc's default.
    if (lookup(entries, folder, disc::sectionPictureName()))
        checkPicture(folder + disc::sectionPictureName());
}

// Tests the index in two ways: whether the files it names exist, and whether its list agrees with
// the scan. `bytes` may hold more records than `listed`, which stops at the list's capacity.
void Validator::checkIndex(const QString &folder, const QByteArray &bytes,
                           const QHash<QString, Entry> &entries, const SectionPhotoList &scan,
                           const SectionPhotoList &listed)
{
    namespace layout = disc::sectionindex;
    const QString indexPath = folder + disc::sectionIndexName();
    const qsizetype records = layout::recordCount(bytes);
    m_report.findings += indexRecordFindings(folder, bytes);
    const QByteArray folderBytes = folder.toLatin1();
    int foreign = 0;
    QStringList missing;
    int missingCount = 0;
    for (qsizetype r = 0; r < records; ++r) {
        const layout::Record rec = layout::record(bytes, r);
        const QByteArrayView name = rec.name;
        // Such records were already counted by indexRecordFindings above; here they are passed
        // over so that they are not reported as missing photographs too.
        if (!photoname::isWellFormed(name) || !rec.oldKind || !rec.lineEnd)
            continue;
        const QString text = QString::fromLatin1(name);
        bool exists = false;
        // A name in this folder is looked up in the listing already read, by the part after the
        // six characters of "TT\SS\". A name elsewhere needs a question to the disc.
        if (name.startsWith(folderBytes)) {
            exists = entries.contains(text.mid(6));
        } else {
            ++foreign;
            exists = m_disc.isFile(text);
        }
        // Counts each missing photograph but keeps the first 20 names: with 25 missing there are
        // 20 findings by name and one more saying that 5 others are missing.
        if (!exists && ++missingCount <= MaxNamedMissing)
            missing.append(text);
    }
    if (foreign > 0)
        add(FindingKind::IndexMalformed, indexPath,
            QStringLiteral("Записей, указывающих в папку другого раздела: %1.").arg(foreign));
    if (records > SectionPhotoList::Capacity)
        add(FindingKind::SectionOverfull, indexPath,
            QStringLiteral("В индексе %1 записей; показаны будут только первые %2.")
                .arg(records)
                .arg(SectionPhotoList::Capacity));
    for (const QString &name : missing)
        add(FindingKind::IndexMissingFile, indexPath,
            QStringLiteral("Индекс называет отсутствующую фотографию %1.").arg(name));
    if (missingCount > MaxNamedMissing)
        add(FindingKind::IndexMissingFile, indexPath,
            QStringLiteral("И ещё отсутствующих фотографий: %1.")
                .arg(missingCount - MaxNamedMissing));
    if (listed.names() != scan.names()) {
        // Sets give the differences both ways. With 1, 2, 3 in the index and 2, 3, 4, 5 in the
        // folder, two are in the folder only and one is in the index only.
        const QSet<QString> inIndex(listed.names().begin(), listed.names().end());
        const QSet<QString> inFolder(scan.names().begin(), scan.names().end());
        add(FindingKind::IndexStale, indexPath,
            QStringLiteral("Индекс устарел: в индексе %1, в папке %2 фотографий; только в папке — "
                           "%3, только в индексе — %4. Переиндексируйте раздел.")
                .arg(listed.count())
                .arg(scan.count())
                .arg((inFolder - inIndex).size())
                .arg((inIndex - inFolder).size()));
    }
}

// The positions of book and article make the file name: book 1, article 12 is "TEXT\01\12.RTF".
// Articles are counted as listed, whether or not their files exist, which is also how countDisc
// counts them.
void Validator::checkLibrary()
{
    const QStringList books = readListFile(m_disc, disc::bookListFile(), true, m_report.findings);
    for (int b = 0; b < books.size(); ++b) {
        const QStringList articles =
            readListFile(m_disc, disc::articleListFile(b), true, m_report.findings);
        m_report.counts.documents += int(articles.size());
        for (int a = 0; a < articles.size(); ++a) {
            const QString path = disc::articleFile(b, a);
            if (!find(path))
                add(FindingKind::MissingFile, path,
                    QStringLiteral("Нет файла статьи «%1» книги «%2».").arg(articles[a], books[b]));
            else
                checkText(path);
        }
    }
}

// An entry has two texts, for index 3 "ABOUT\03.RTF" and "ABOUT\03A.RTF", and both must exist. The
// picture beside them is optional and is checked when present.
void Validator::checkAbout()
{
    const QStringList entries =
        readListFile(m_disc, disc::aboutListFile(), false, m_report.findings);
    for (int e = 0; e < entries.size(); ++e) {
        const QString nn = QStringLiteral("ABOUT\\") + disc::twoDigits(e);
        for (const QString &text : {nn + QStringLiteral(".RTF"), nn + QStringLiteral("A.RTF")})
            if (!find(text))
                add(FindingKind::MissingFile, text,
                    QStringLiteral("Нет текста страницы «%1»: вместо него будет показан путь.")
                        .arg(entries[e]));
            else
                checkText(text);
        const QString picture = nn + QStringLiteral(".JPG");
        if (find(picture))
            checkPicture(picture);
    }
}

// Songs and films are looked up by name and not opened, so damage inside them is not found here.
void Validator::checkMedia()
{
    const QStringList songs =
        readListFile(m_disc, disc::songListFile(), false, m_report.findings, false);
    for (int i = 0; i < songs.size(); ++i) {
        const QString path =
            QStringLiteral("MUSIC\\") + disc::twoDigits(i) + QStringLiteral(".MP3");
        if (!find(path))
            add(FindingKind::MissingFile, path,
                QStringLiteral("Нет файла песни «%1».").arg(songs[i]));
    }
    // The film list may lie on the second disc only; then this disc has no VIDEO folder.
    if (!m_disc.exists(disc::filmListFile()))
        return;
    const QStringList films =
        readListFile(m_disc, disc::filmListFile(), false, m_report.findings, false);
    // Set only when this disc holds the film list. For a negative count infoBaseCountLines gives
    // an empty string, and the comparison below skips it.
    m_report.counts.films = int(films.size());
    for (int i = 0; i < films.size(); ++i) {
        const QString path =
            QStringLiteral("VIDEO\\") + disc::twoDigits(i) + QStringLiteral(".AVI");
        if (!find(path))
            add(FindingKind::MissingFile, path,
                QStringLiteral("Нет файла фильма «%1».").arg(films[i]));
    }
}

// Needs the counts of the album, the library and the films, and so has to follow those checks.
void Validator::checkInfoBaseCounts()
{
    const QStringList expected = infoBaseCountLines(m_report.counts);
    const QString names[] = {
        QStringLiteral("всего фотографий"),    QStringLiteral("старых фотографий"),
        QStringLiteral("новых фотографий"),    QStringLiteral("план-схем"),
        QStringLiteral("статей в библиотеке"), QStringLiteral("фильмов")};
    for (int k = 0; k < 6; ++k) {
        const int line = 9 + 2 * k;
        if (expected[k].isEmpty() || line >= m_info.size())
            continue;
        bool ok = false;
        const int stated = m_info[line].trimmed().toInt(&ok);
        if (!ok && (k == 1 || k == 2 || k == 3))
            continue; // already reported as malformed
        // The parsed number is compared, not the text, so "0150" agrees with 150.
        if (!ok || QString::number(stated) != expected[k])
            add(FindingKind::InfoBaseCount, disc::infoBaseFile(),
                QStringLiteral("Строка %1 (%2): указано «%3», на диске %4.")
                    .arg(line)
                    .arg(names[k], m_info[line], expected[k]));
    }
}

// The order matters at both ends: the range must be known before the album is walked, and the
// stated counts can be compared only after the walk.
ValidationReport Validator::run()
{
    // Without a readable disc there is nothing to report on, so these cases throw instead of
    // adding findings.
    if (!m_disc.failure().isEmpty())
        throw Error(m_disc.failure());
    if (!m_disc.isImage() && !QFileInfo(m_disc.root()).isDir())
        throw Error(QStringLiteral("Папка диска \"%1\" не найдена.").arg(m_disc.root()));
    // The document is refilled for each description; an undo history of those changes would serve
    // nothing.
    m_doc.setUndoRedoEnabled(false);
    readInfoBase();
    checkIniFolder();
    checkAlbum();
    checkLibrary();
    checkAbout();
    checkMedia();
    checkInfoBaseCounts();
    // Leaves the member moved from, so a Validator is not to be run again.
    return std::move(m_report);
}

} // namespace

// Gives each kind a fixed word that does not depend on the Russian message. The switch has no
// default, which lets the compiler warn when a new kind is left out.
QString findingCode(FindingKind kind)
{
    switch (kind) {
    case FindingKind::ListTooLong:
        return QStringLiteral("list-too-long");
    case FindingKind::ListNotText:
        return QStringLiteral("list-not-text");
    case FindingKind::ListEmptyItem:
        return QStringLiteral("list-empty-item");
    case FindingKind::MissingFile:
        return QStringLiteral("missing-file");
    case FindingKind::IndexMalformed:
        return QStringLiteral("index-malformed");
    case FindingKind::IndexMissingFile:
        return QStringLiteral("index-missing-file");
    case FindingKind::IndexStale:
        return QStringLiteral("index-stale");
    case FindingKind::SectionOverfull:
        return QStringLiteral("section-overfull");
    case FindingKind::PhotoOutOfRange:
        return QStringLiteral("photo-out-of-range");
    case FindingKind::PhotoTooLarge:
        return QStringLiteral("photo-too-large");
    case FindingKind::PreviewTooLarge:
        return QStringLiteral("preview-too-large");
    case FindingKind::JpegDamaged:
        return QStringLiteral("jpeg-damaged");
    case FindingKind::DescriptionDamaged:
        return QStringLiteral("description-damaged");
    case FindingKind::DescriptionNoDate:
        return QStringLiteral("description-no-date");
    case FindingKind::TextUnreadable:
        return QStringLiteral("text-unreadable");
    case FindingKind::Orphan:
        return QStringLiteral("orphan");
    case FindingKind::InfoBaseMalformed:
        return QStringLiteral("infobase-malformed");
    case FindingKind::InfoBaseCount:
        return QStringLiteral("infobase-count");
    case FindingKind::LetterCase:
        return QStringLiteral("letter-case");
    }
    return QString();
}

// Reads a list file into its items and adds what is wrong with it to `findings`. It does not throw
// for an unreadable file: that gives an empty list and a finding. Empty items are kept, since an
// item's position numbers its folder or file, and at most 100 items are returned.
QStringList readListFile(const DiscPaths &disc, const QString &discPath, bool iconLine,
                         QList<Finding> &findings, bool required)
{
    const auto spelt = disc.spelling(discPath);
    // A folder under the list's name counts as a missing file. With `required` false the absence
    // passes in silence.
    if (!spelt || !disc.isFile(discPath)) {
        if (required)
            findings.append(
                {FindingKind::MissingFile, discPath, QStringLiteral("Нет файла списка.")});
        return {};
    }
    if (!sameSpelling(discPath, *spelt))
        findings.append({FindingKind::LetterCase, discPath,
                         QStringLiteral("Имя записано в другом регистре букв: «%1».").arg(*spelt)});
    QByteArray bytes;
    qint64 size = 0;
    try {
        DiscFile f(disc, discPath);
        size = f.size();
        // At most MaxListBytes are read, and the second resize cuts the buffer to what actually
        // arrived. `size` keeps the full length for the finding below.
        bytes.resize(std::min(size, MaxListBytes));
        bytes.resize(f.readFully(bytes.data(), bytes.size()));
    } catch (const Error &e) {
        findings.append({FindingKind::ListNotText, discPath,
                         QStringLiteral("Список не читается: %1").arg(e.message())});
        return {};
    }
    if (size > MaxListBytes)
        findings.append({FindingKind::ListNotText, discPath,
                         QStringLiteral("Файл %1 байт слишком велик для списка; прочитан первый "
                                        "мегабайт.")
                             .arg(size)});
    if (hasControlBytes(bytes))
        findings.append({FindingKind::ListNotText, discPath,
                         QStringLiteral("Список содержит управляющие символы: это не текстовый "
                                        "файл.")});
    QStringList items = splitTextLines(bytes);
    // With `iconLine`, a last line that begins with a digit is not an item. It goes before the
    // tests below, so it enters neither the item count nor the limit of 100.
    if (iconLine && !items.isEmpty() && !items.last().isEmpty() && items.last()[0] >= u'0' &&
        items.last()[0] <= u'9')
        items.removeLast();
    int empty = 0, firstEmpty = -1;
    // The counter moves for blank items only, and its value before the step tells the first one.
    // The message counts lines from 1, hence the + 1.
    for (int i = 0; i < items.size(); ++i)
        if (items[i].trimmed().isEmpty() && empty++ == 0)
            firstEmpty = i;
    if (empty > 0)
        findings.append({FindingKind::ListEmptyItem, discPath,
                         QStringLiteral("Пустых строк в списке: %1 (первая — строка %2).")
                             .arg(empty)
                             .arg(firstEmpty + 1)});
    if (items.size() > ReachableItems) {
        findings.append({FindingKind::ListTooLong, discPath,
                         QStringLiteral("В списке %1 строк; программе доступны только первые %2.")
                             .arg(items.size())
                             .arg(ReachableItems)});
        // Cut because two digits cannot name more: twoDigits(100) is "10", the same as for item
        // 10. Blank items were counted before the cut, so the number given covers the whole list.
        items = items.mid(0, ReachableItems);
    }
    return items;
}

QStringList infoBaseCountLines(const DiscCounts &counts)
{
    const PhotoCounts &c = counts.album.counts;
    return {QString::number(c.total()),
            QString::number(c.old),
            QString::number(c.news),
            QString::number(c.plans),
            QString::number(counts.documents),
            counts.films < 0 ? QString() : QString::number(counts.films)};
}

// Judges the form of the records alone, without looking for the files. It gives at most two
// findings, one for a wrong length and one for all bad records together.
QList<Finding> indexRecordFindings(const QString &folder, const QByteArray &bytes)
{
    namespace layout = disc::sectionindex;
    const QString indexPath = folder + disc::sectionIndexName();
    QList<Finding> findings;
    // Records are 19 bytes long: a file of 3 809 bytes holds 200 of them and 9 bytes over.
    if (layout::remainderBytes(bytes) != 0)
        findings.append({FindingKind::IndexMalformed, indexPath,
                         QStringLiteral("Длина файла %1 байт не кратна %2: %3 байт в конце лишние.")
                             .arg(bytes.size())
                             .arg(layout::RecordBytes)
                             .arg(layout::remainderBytes(bytes))});
    int bad = 0, firstBad = -1;
    const qsizetype records = layout::recordCount(bytes);
    for (qsizetype r = 0; r < records; ++r) {
        const layout::Record rec = layout::record(bytes, r);
        // Counts a bad record and remembers the first one in a single step, as the old value of
        // `bad` is 0 just once.
        if ((!photoname::isWellFormed(rec.name) || !rec.oldKind || !rec.lineEnd) && bad++ == 0)
            firstBad = int(r);
    }
    if (bad > 0)
        findings.append(
            {FindingKind::IndexMalformed, indexPath,
             QStringLiteral(
                 "Записей, не являющихся именем старой фотографии: %1 (первая — запись %2).")
                 .arg(bad)
                 .arg(firstBad + 1)});
    return findings;
}

// Folders in list order, named by position whether or not they exist on the disc. A section list
// that cannot be read adds its findings and no folders.
QStringList listedSectionFolders(const DiscPaths &disc, QList<Finding> &findings)
{
    // Without the theme list there are no sections to name, so its absence throws rather than
    // becoming a finding that gives an empty result.
    if (!disc.isFile(disc::themeListFile()))
        throw Error(QStringLiteral("Файл \"%1\" не найден.").arg(disc::themeListFile()));
    QStringList folders;
    const QStringList themes = readListFile(disc, disc::themeListFile(), false, findings);
    for (int i = 0; i < themes.size(); ++i) {
        const QStringList sections = readListFile(disc, disc::sectionListFile(i), false, findings);
        for (int j = 0; j < sections.size(); ++j)
            folders.append(photoname::sectionFolder(i, j));
    }
    return folders;
}

// Produces the counts without the checks. The library and the films go through readListFile, as in
// the validator, so the icon line and the limit of 100 items apply alike; the findings are
// dropped.
DiscCounts countDisc(const DiscPaths &disc, int rangeStart, int rangeEnd)
{
    DiscCounts counts;
    counts.album = countAlbum(disc, rangeStart, rangeEnd);
    QList<Finding> ignored;
    const QStringList books = readListFile(disc, disc::bookListFile(), true, ignored);
    for (int b = 0; b < books.size(); ++b)
        counts.documents += int(readListFile(disc, disc::articleListFile(b), true, ignored).size());
    // As in checkMedia, the film count is set only when the list is on this disc.
    if (disc.exists(disc::filmListFile()))
        counts.films = int(readListFile(disc, disc::filmListFile(), false, ignored).size());
    return counts;
}

// A new Validator is made per call, so no finding or count carries over from an earlier one.
// Throws Error when the disc cannot be read or has no information base.
ValidationReport validateDisc(const DiscPaths &disc, const ValidateOptions &options)
{
    return Validator(disc, options).run();
}

} // namespace kraeved
