/*
 * Turns the text of a CUE sheet or a TOC file into SheetTracks: the file that holds each track,
 * the byte where its index 1 starts and its address on the disc. Both readers decode the text, cut
 * it into words and find the named files through sheetFile. The CUE reader gathers tracks and
 * indexes first and computes positions in a second pass, while the TOC reader keeps a running
 * address and finishes in one. Of the data files only existence and size are asked. Whatever
 * cannot be understood leaves as a SheetError.
 */
#include "platform/files/cdsheet.h"

#include "platform/files/cp1251.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringConverter>

#include <optional>

namespace kraeved {

namespace {

// Far beyond a real sheet: a disc has at most 99 tracks.
constexpr int MaxTracks = 99;

[[noreturn]] void refuseSheet(const QString &reason)
{
    throw SheetError{reason};
}

// A sheet's text: UTF-8 when it is valid UTF-8 (with or without its mark), else Windows-1251,
// as rippers on either system write it.
QString sheetText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8);
    // Decoding happens while the result is stored in the QString, so hasError() means something
    // only after this line. A single invalid sequence sends the whole text to Windows-1251; the
    // two are not mixed.
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        text = decodeCp1251(bytes);
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    return text;
}

// The words of a line; a quoted word keeps its spaces and loses its quotes.
QStringList words(QStringView line)
{
    QStringList out;
    qsizetype i = 0;
    while (i < line.size()) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line[i] == u'"') {
            ++i;
            while (i < line.size() && line[i] != u'"')
                word += line[i++];
            // Steps over the closing quote. Without one the word has taken the rest of the line,
            // and i passes the end, which stops the outer loop as well.
            ++i;
        } else {
            while (i < line.size() && !line[i].isSpace())
                word += line[i++];
        }
        out.append(word);
    }
    return out;
}

// "mm:ss:ff" in sectors (75 a second); a plain number is taken as sectors.
std::optional<qint64> sectorsOf(const QString &msf)
{
    const QStringList parts = msf.split(u':');
    if (parts.size() == 1) {
        bool ok = false;
        const qint64 n = parts[0].toLongLong(&ok);
        return ok && n >= 0 ? std::optional<qint64>(n) : std::nullopt;
    }
    if (parts.size() != 3)
        return std::nullopt;
    qint64 v[3];
    for (int i = 0; i < 3; ++i) {
        bool ok = false;
        v[i] = parts[i].toLongLong(&ok);
        // The bound on each part keeps the sum far from overflowing, even once it is multiplied by
        // a frame size.
        if (!ok || v[i] < 0 || v[i] > 100000)
            return std::nullopt;
    }
    // "02:03:10" gives (2 * 60 + 3) * 75 + 10 = 9235. Seconds and frames are not held below 60 and
    // 75, so "00:00:80" is 80 sectors.
    return (v[0] * 60 + v[1]) * 75 + v[2];
}

// A path without "." and "..": those above the root stay at the root, as the system takes them.
QString cleanFilePath(const QString &path)
{
    QString clean = QDir::cleanPath(path);
    // cleanPath leaves ".." parts at the root as they are. Each turn cuts the three characters
    // "/..", so "/../../a" becomes "/../a" and then "/a".
    while (clean.startsWith(QStringLiteral("/../")))
        clean.remove(0, 3);
    if (clean == u"/..")
        clean = QStringLiteral("/");
    return clean;
}

// -1 stands for a missing file. Callers compare the size with an offset that is never negative, so
// such a file counts as zero sectors and raises no error here.
qint64 fileSize(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() ? info.size() : -1;
}

// A track mode of a sheet: its frame size, where the user data starts in a frame, and whether
// the track holds data (a file system may lie in it).
struct Mode {
    const char16_t *name;
    // Bytes from one sector to the next in the file, the factor that turns sectors into byte
    // offsets.
    int frame;
    int offset;
    bool data;
};

} // namespace

QString sheetFile(const QString &folder, const QString &name)
{
    QString relative = QString(name).replace(u'\\', u'/');
    // Backslashes are already slashes here, so "D:\RIP\DISC.BIN" is known by its drive letter and
    // shrinks to "DISC.BIN".
    const bool drive = relative.size() >= 2 && relative[1] == u':' && relative[0].isLetter();
    if (relative.startsWith(u'/') || drive)
        relative = relative.section(u'/', -1);
    const QString direct = cleanFilePath(QDir(folder).filePath(relative));
    if (relative.isEmpty() || QFileInfo::exists(direct))
        return direct;
    // Each part found without regard to letter case, as sheets written on another system
    // often spell the names otherwise than the files are.
    QString at = folder;
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u"." || part == u"..") {
            at = cleanFilePath(at + u'/' + part);
            continue;
        }
        // The exact spelling is tried first, so that of "a.bin" and "A.BIN" lying side by side the
        // sheet's own is taken; otherwise the first match in the listing wins.
        QString found;
        if (QFileInfo::exists(QDir(at).filePath(part)))
            found = part;
        else
            for (const QString &entry : QDir(at).entryList(QDir::AllEntries | QDir::Hidden |
                                                           QDir::System | QDir::NoDotAndDotDot))
                if (entry.compare(part, Qt::CaseInsensitive) == 0) {
                    found = entry;
                    break;
                }
        // One part without a match ends the search, and the caller gets the path as the sheet
        // spells it, although nothing exists there.
        if (found.isEmpty())
            return direct;
        at = QDir(at).filePath(found);
    }
    return cleanFilePath(at);
}

std::vector<SheetTrack> readCueSheet(const QByteArray &bytes, const QString &folder)
{
    struct Track {
        SheetTrack sheet;
        qint64 firstIndex = -1; // sectors from the file's start: index 0 or 1, whichever first
        // Stays -1 without an INDEX 01 line; the second pass then uses firstIndex, or 0 when the
        // track has no INDEX at all.
        qint64 index1 = -1;
        qint64 pregap = 0; // sectors before the track that no file holds
        // A position in `files` rather than a path: tracks are grouped by their FILE line, even if
        // two lines name the same file.
        int fileNo = -1;
    };
    std::vector<Track> tracks;
    std::vector<QString> files;
    bool any = false;
    for (const QString &line :
         sheetText(bytes).split(QRegularExpression(QStringLiteral("[\r\n]")), Qt::SkipEmptyParts)) {
        const QStringList w = words(line);
        if (w.isEmpty())
            continue;
        const QString key = w[0].toUpper();
        if (key == u"FILE") {
            if (w.size() < 2)
                refuseSheet(QStringLiteral("строка FILE листа CUE без имени файла"));
            files.push_back(sheetFile(folder, w[1]));
            any = true;
        } else if (key == u"TRACK") {
            if (files.empty() || w.size() < 3)
                refuseSheet(QStringLiteral("строка TRACK листа CUE без файла или режима"));
            if (int(tracks.size()) >= MaxTracks)
                refuseSheet(QStringLiteral("в листе CUE слишком много дорожек"));
            Track t;
            t.fileNo = int(files.size()) - 1;
            t.sheet.file = files.back();
            const QString mode = w[2].toUpper();
            static constexpr Mode modes[] = {
                {u"AUDIO", 2352, 0, false},     {u"CDG", 2448, 0, false},
                {u"MODE1/2048", 2048, 0, true}, {u"MODE1/2352", 2352, 16, true},
                {u"MODE2/2048", 2048, 0, true}, {u"MODE2/2324", 2324, 0, false},
                {u"MODE2/2336", 2336, 8, true}, {u"MODE2/2352", 2352, 24, true},
                {u"CDI/2336", 2336, 8, true},   {u"CDI/2352", 2352, 24, true},
            };
            bool known = false;
            for (const Mode &m : modes)
                if (mode == QStringView(m.name)) {
                    t.sheet.frame = m.frame;
                    t.sheet.dataOffset = m.offset;
                    t.sheet.data = m.data;
                    known = true;
                }
            if (!known)
                refuseSheet(QStringLiteral("неизвестный режим дорожки «%1» в листе CUE").arg(w[2]));
            tracks.push_back(t);
        } else if (key == u"INDEX" || key == u"PREGAP") {
            if (tracks.empty() || w.size() < (key == u"INDEX" ? 3 : 2))
                refuseSheet(QStringLiteral("строка %1 листа CUE вне дорожки").arg(key));
            const std::optional<qint64> at = sectorsOf(w.last());
            if (!at)
                refuseSheet(QStringLiteral("неверное время «%1» в листе CUE").arg(w.last()));
            Track &t = tracks.back();
            if (key == u"PREGAP") {
                t.pregap += *at;
                continue;
            }
            if (t.firstIndex < 0)
                t.firstIndex = *at;
            if (w[1].toInt() == 1)
                t.index1 = *at;
        }
    }
    if (!any)
        refuseSheet(QStringLiteral("это не лист CUE (в нём нет строки FILE)"));
    if (tracks.empty())
        refuseSheet(QStringLiteral("в листе CUE нет ни одной дорожки"));

    // Bytes and disc addresses: a file's tracks follow one another in it, files one another on
    // the disc.
    std::vector<SheetTrack> out;
    qint64 fileLsn = 0;
    qint64 gaps = 0;
    // Each turn handles the tracks of one FILE line. The inner loop takes at least track i, so j
    // moves on and the loop ends.
    for (size_t i = 0; i < tracks.size();) {
        const int fileNo = tracks[i].fileNo;
        size_t j = i;
        qint64 byte = 0;
        qint64 lastIndex = 0;
        int lastFrame = tracks[i].sheet.frame;
        for (; j < tracks.size() && tracks[j].fileNo == fileNo; ++j) {
            Track &t = tracks[j];
            if (t.index1 < 0)
                t.index1 = std::max<qint64>(t.firstIndex, 0);
            if (t.firstIndex < 0 || t.firstIndex > t.index1)
                t.firstIndex = t.index1;
            // Offsets are summed track by track because frame sizes may differ within a file.
            // After a MODE1/2048 track at 0, an AUDIO track with index 0 at 1000 and index 1 at
            // 1150 has byte = 1000 * 2048 = 2048000 and start = 2048000 + 150 * 2352 = 2400800.
            byte += std::max<qint64>(t.firstIndex - lastIndex, 0) * lastFrame;
            t.sheet.start = byte + (t.index1 - t.firstIndex) * t.sheet.frame;
            // Not reset between files: a PREGAP shifts this track and all later ones on the disc
            // but no byte offset. After a file of 3000 sectors, PREGAP 00:02:00 puts an index 1 of
            // 0 at 3000 + 150 = 3150.
            gaps += t.pregap;
            t.sheet.lsn = fileLsn + gaps + t.index1;
            // The previous track stops at this one's first index, so a pregap stored in the file
            // lies in neither range. The last track of a file keeps end = -1.
            if (!out.empty() && j > i)
                out.back().end = byte;
            out.push_back(t.sheet);
            lastIndex = t.firstIndex;
            lastFrame = t.sheet.frame;
        }
        const qint64 size = fileSize(files[size_t(fileNo)]);
        // Adds the file's whole length: the sectors up to its last track's first index, then what
        // remains in that track's frames. An incomplete last frame is dropped.
        fileLsn += lastIndex + (size > byte ? (size - byte) / lastFrame : 0);
        i = j;
    }
    return out;
}

std::vector<SheetTrack> readTocSheet(const QByteArray &bytes, const QString &folder)
{
    // The words of the whole text, without comments; braces stand alone.
    QStringList w;
    for (QString line : sheetText(bytes).split(QRegularExpression(QStringLiteral("[\r\n]")))) {
        // A comment starts at "//" outside quotes.
        bool quoted = false;
        for (qsizetype i = 0; i + 1 < line.size(); ++i) {
            if (line[i] == u'"')
                quoted = !quoted;
            else if (!quoted && line[i] == u'/' && line[i + 1] == u'/') {
                line.truncate(i);
                break;
            }
        }
        line.replace(u'{', QStringLiteral(" { ")).replace(u'}', QStringLiteral(" } "));
        w += words(line);
    }
    static constexpr Mode modes[] = {
        {u"AUDIO", 2352, 0, false},       {u"MODE0", 2336, 8, false},
        {u"MODE1", 2048, 0, true},        {u"MODE1_RAW", 2352, 16, true},
        {u"MODE2", 2336, 8, true},        {u"MODE2_FORM1", 2048, 0, true},
        {u"MODE2_FORM2", 2324, 0, false}, {u"MODE2_FORM_MIX", 2336, 8, true},
        {u"MODE2_RAW", 2352, 24, true},
    };
    std::vector<SheetTrack> out;
    bool header = false;
    qint64 lsn = 0;    // the disc's address where the current track begins
    qint64 length = 0; // sectors of the current track so far
    bool haveFile = false;
    // Moves the running address past all the finished track held, including the part before START.
    // The last track needs no closing, as no address follows it.
    const auto closeTrack = [&] {
        lsn += length;
        length = 0;
        haveFile = false;
    };
    for (qsizetype i = 0; i < w.size(); ++i) {
        const QString key = w[i].toUpper();
        const auto next = [&]() -> QString { return i + 1 < w.size() ? w[++i] : QString(); };
        // Takes the next word only if it has a colon, so that a keyword after a missing length is
        // left for the main loop.
        const auto peekLength = [&]() -> std::optional<qint64> {
            if (i + 1 < w.size() && w[i + 1].contains(u':'))
                return sectorsOf(w[++i]);
            return std::nullopt;
        };
        if (key == u"{") {
            // CD-TEXT blocks and the like: skipped, nested braces included.
            int depth = 1;
            // Words inside the braces are passed over unread, so none of them can be taken for a
            // keyword. An unclosed block runs to the end of the text.
            while (depth > 0 && ++i < w.size())
                depth += w[i] == u"{" ? 1 : w[i] == u"}" ? -1 : 0;
        } else if (key == u"CD_DA" || key == u"CD_ROM" || key == u"CD_ROM_XA" || key == u"CD_I") {
            header = true;
        } else if (key == u"TRACK") {
            if (out.size() >= size_t(MaxTracks))
                refuseSheet(QStringLiteral("в файле TOC слишком много дорожек"));
            if (!out.empty())
                closeTrack();
            const QString mode = next().toUpper();
            SheetTrack t;
            bool known = false;
            for (const Mode &m : modes)
                if (mode == QStringView(m.name)) {
                    t.frame = m.frame;
                    t.dataOffset = m.offset;
                    t.data = m.data;
                    known = true;
                }
            if (!known)
                refuseSheet(QStringLiteral("неизвестный режим дорожки «%1» в файле TOC").arg(mode));
            t.lsn = lsn;
            out.push_back(t);
            header = true;
        } else if (out.empty()) {
            continue; // CATALOG and the other words before the first track
        } else if (key == u"DATAFILE" || key == u"FILE" || key == u"AUDIOFILE") {
            SheetTrack &t = out.back();
            const QString path = sheetFile(folder, next());
            qint64 offset = 0;
            if (i + 1 < w.size() && w[i + 1].startsWith(u'#'))
                offset = std::max<qint64>(w[++i].mid(1).toLongLong(), 0);
            std::optional<qint64> startAt;
            // After DATAFILE a time is the length; after the other two the first value is the
            // start and a second one the length. With AUDIO, FILE "a.bin" 00:02:00 00:10:00 starts
            // at 150 * 2352 = 352800 and ends 750 sectors later, at 2116800.
            if (key != u"DATAFILE")
                startAt = i + 1 < w.size() ? sectorsOf(w[i + 1]) : std::nullopt;
            // Consumed only when it was a valid time or number; a keyword in its place stays for
            // the main loop.
            if (startAt)
                ++i;
            offset += startAt.value_or(0) * t.frame;
            std::optional<qint64> sectors = peekLength();
            if (!sectors) {
                const qint64 size = fileSize(path);
                sectors = size > offset ? (size - offset) / t.frame : 0;
            }
            // Only the track's first file sets its path and byte range. Further ones just add to
            // the length, which keeps the addresses of later tracks right.
            if (!haveFile) {
                t.file = path;
                t.start = offset;
                t.end = offset + *sectors * t.frame;
                haveFile = true;
            }
            length += *sectors;
        } else if (key == u"ZERO" || key == u"SILENCE") {
            if (i + 1 < w.size() && !w[i + 1].contains(u':') && !w[i + 1][0].isDigit())
                ++i; // the mode of ZERO
            length += peekLength().value_or(0);
        } else if (key == u"PREGAP") {
            const qint64 gap = peekLength().value_or(0);
            // Both addresses move: the track's own was copied when it was opened, and length,
            // which closeTrack adds, does not include this gap.
            out.back().lsn += gap;
            lsn += gap;
        } else if (key == u"START") {
            // Index 1 lies this far into the track; the sectors before are its pregap.
            const qint64 at = peekLength().value_or(length);
            SheetTrack &t = out.back();
            t.lsn += at;
            if (haveFile)
                t.start += at * t.frame;
        }
    }
    // TRACK sets header too, so this refuses text with no TOC keyword at all, and the next check a
    // TOC that names no track.
    if (!header)
        refuseSheet(QStringLiteral("это не файл TOC (в нём нет ни CD_ROM, ни TRACK)"));
    if (out.empty())
        refuseSheet(QStringLiteral("в файле TOC нет ни одной дорожки"));
    // An audio track may consist of silence alone and keep an empty file name; a data track
    // without a file is refused.
    for (const SheetTrack &t : out)
        if (t.data && t.file.isEmpty())
            refuseSheet(QStringLiteral("у дорожки данных в файле TOC нет строки DATAFILE"));
    return out;
}

} // namespace kraeved
