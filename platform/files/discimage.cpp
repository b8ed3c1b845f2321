#include "platform/files/discimage.h"

#include "platform/files/error.h"

#include "platform/files/cdsheet.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>
#include <QScopeGuard>

#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <deque>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kraeved {

namespace {

Q_LOGGING_CATEGORY(lcImage, "kraeved.image", QtWarningMsg)

constexpr qint64 Block = ISO_BLOCKSIZE;
// Far beyond any real disc of the encyclopedia (a few tens of thousands of names, eight levels).
constexpr int MaxDepth = 32;
constexpr qsizetype MaxNames = 400'000;
// A directory larger than this is taken for a damaged record, not read.
constexpr qint64 MaxDirectoryBytes = 8 * 1024 * 1024;

// The library's own log handler ends the process on an error; this one only tells the debug log.
void quietLog(cdio_log_level_t level, const char message[])
{
    if (level >= CDIO_LOG_WARN)
        qCDebug(lcImage) << "libcdio:" << message;
}

void installLogHandler()
{
    static std::once_flag once;
    std::call_once(once, [] { cdio_log_set_handler(quietLog); });
}

// The name as the program matches it: without the version suffix (";1") and without the bare
// dot a plain name without an extension carries ("README.;1").
QString cleanName(QString name)
{
    const qsizetype semicolon = name.lastIndexOf(u';');
    if (semicolon > 0) {
        bool digits = semicolon + 1 < name.size();
        for (qsizetype i = semicolon + 1; i < name.size(); ++i)
            digits = digits && name[i].isDigit();
        if (digits)
            name.truncate(semicolon);
    }
    if (name.size() > 1 && name.endsWith(u'.'))
        name.chop(1);
    return name;
}

QDateTime timeOf(const struct tm &t)
{
    const QDate date(t.tm_year + 1900, t.tm_mon + 1, t.tm_mday);
    const QTime time(t.tm_hour, t.tm_min, t.tm_sec);
    if (!date.isValid() || !time.isValid())
        return QDateTime();
    return QDateTime(date, time);
}

// A directory record's recording time, as the library reads it.
QDateTime timeOf(const unsigned char *record)
{
    iso9660_dtime_t d;
    static_assert(sizeof d == 7);
    std::memcpy(&d, record, sizeof d);
    struct tm t {};
    if (!iso9660_get_dtime(&d, true, &t))
        return QDateTime();
    return timeOf(t);
}

QStringList components(QStringView discPath)
{
    QString p = discPath.toString();
    p.replace(u'\\', u'/');
    return p.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

QDateTime DiscImage::Node::modified() const
{
    return timeOf(recorded.data());
}

namespace {

struct Failure {
    QString reason;
};

[[noreturn]] void refuse(const QString &reason)
{
    throw Failure{reason};
}

} // namespace

QString imageFailureMessage(const QString &imagePath, const QString &reason)
{
    return QStringLiteral("Образ диска «%1» не читается: %2.").arg(imagePath, reason);
}

bool isDiscImageFile(const QString &path)
{
    const QFileInfo info(path);
    return info.exists() && !info.isDir();
}

namespace {

// A file opened for reading only when it is a regular file: a pipe, a device, a socket or a
// folder is refused before anything waits on it (opening a FIFO blocks until a writer comes).
// Returns the descriptor, or -1 with the reason; `shown` names a data file in the reason, empty
// for the image itself.
int openRegular(const QString &path, const QString &dataFile, QString &reason)
{
    const QString shown = dataFile.isEmpty() ? QStringLiteral("файл") : dataFile;
    const QByteArray native = QFile::encodeName(path);
    struct stat st {};
    if (::stat(native.constData(), &st) != 0) {
        reason = errno == ENOENT || errno == ENOTDIR
                     ? QStringLiteral("%1 не найден").arg(shown)
                     : QStringLiteral("%1 не открывается (%2)")
                           .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    const auto notRegular = [&] {
        const QString kind = S_ISDIR(st.st_mode)    ? QStringLiteral("папка")
                             : S_ISFIFO(st.st_mode) ? QStringLiteral("канал (FIFO)")
                             : S_ISSOCK(st.st_mode) ? QStringLiteral("сокет")
                                                    : QStringLiteral("устройство");
        reason = dataFile.isEmpty()
                     ? QStringLiteral("это не обычный файл, а %1").arg(kind)
                     : QStringLiteral("%1 — не обычный файл, а %2").arg(dataFile, kind);
        return -1;
    };
    if (!S_ISREG(st.st_mode))
        return notRegular();
    // Not blocking, in case the name was swapped for a pipe since.
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        reason = QStringLiteral("%1 не открывается (%2)")
                     .arg(shown, QString::fromLocal8Bit(std::strerror(errno)));
        return -1;
    }
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return notRegular();
    }
    return fd;
}

bool readFully(int fd, qint64 pos, char *to, qint64 n)
{
    if (pos < 0)
        return false;
    while (n > 0) {
        const ssize_t got = ::pread(fd, to, size_t(n), off_t(pos));
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        to += got;
        pos += got;
        n -= got;
    }
    return true;
}

} // namespace

// The sectors of the image's data track, read by our own code from the file that holds them (a
// plain image, the file a CUE or TOC sheet names, a track of an NRG): 2048-byte sectors or raw
// frames of 2352 or 2336 bytes, each read at its own place, several in one call.
struct DiscImage::Handle {
    int fd = -1;
    // The file's byte where the user data of the file system's sector 0 would lie (before the
    // track's start when the file system counts from the disc's start).
    qint64 base = 0;
    qint64 frame = Block;
    // The sectors that lie inside the track: every record must lie in [lowest, blocks).
    qint64 lowest = 0;
    qint64 blocks = 0;

    Handle() = default;
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    ~Handle()
    {
        if (fd >= 0)
            ::close(fd);
    }

    // The track's bytes [first, limit) read with sector 0's data at `base`.
    void place(qint64 newBase, qint64 newFrame, qint64 first, qint64 limit)
    {
        base = newBase;
        frame = newFrame;
        lowest = base >= first ? 0 : (first - base + frame - 1) / frame;
        blocks = limit - base >= Block ? (limit - base - Block) / frame + 1 : 0;
        lowest = std::min(lowest, blocks);
    }

    bool readable(qint64 lsn) const
    {
        char block[Block];
        return read(lsn, block, 1);
    }

    bool read(qint64 lsn, char *to, qint64 count) const
    {
        if (lsn < lowest || count <= 0 || lsn + count > blocks)
            return false;
        if (frame == Block)
            return readFully(fd, base + lsn * Block, to, count * Block);
        constexpr qint64 Chunk = 16;
        char frames[Chunk * 2352];
        for (qint64 done = 0; done < count;) {
            const qint64 n = std::min(Chunk, count - done);
            if (!readFully(fd, base + (lsn + done) * frame, frames, (n - 1) * frame + Block))
                return false;
            for (qint64 k = 0; k < n; ++k)
                std::memcpy(to + (done + k) * Block, frames + k * frame, Block);
            done += n;
        }
        return true;
    }
};
// One file of an image handed out to a DiscFile; keeps the image alive while it is open.
class ImageFileBody : public DiscFile::Body {
public:
    ImageFileBody(std::shared_ptr<const DiscImage> image, const DiscImage::Node &node)
        : m_image(std::move(image)), m_node(node)
    {
    }
    qint64 readAt(qint64 pos, char *to, qint64 n, QString &reason) override
    {
        return m_image->readAt(m_node, pos, to, n, reason);
    }

private:
    std::shared_ptr<const DiscImage> m_image;
    const DiscImage::Node &m_node;
};

DiscImage::DiscImage(const QString &path) : m_path(path), m_handle(std::make_unique<Handle>())
{
}

DiscImage::~DiscImage() = default;

std::shared_ptr<const DiscImage> DiscImage::open(const QString &path)
{
    installLogHandler();
    std::shared_ptr<DiscImage> image(new DiscImage(path));
    try {
        image->load();
    } catch (const Failure &f) {
        throw Error(imageFailureMessage(path, f.reason));
    }
    return image;
}

namespace {

// The directory records of one directory, checked before the library parses them: every
// record lies inside its sector and holds its name, and with Rock Ridge every system-use entry
// lies inside its record and a continuation points inside the image.
void checkRecords(const QByteArray &dir, bool susp, int suspSkip, qint64 blocks,
                  const QString &shown)
{
    const auto bad = [&] { refuse(QStringLiteral("записи каталога «%1» повреждены").arg(shown)); };
    const auto *p = reinterpret_cast<const unsigned char *>(dir.constData());
    for (qint64 sector = 0; sector < dir.size(); sector += Block) {
        qint64 at = sector;
        const qint64 end = std::min<qint64>(sector + Block, dir.size());
        while (at < end) {
            const int len = p[at];
            if (len == 0)
                break; // the rest of the sector is padding
            if (len < 34 || at + len > end)
                bad();
            const int nameLen = p[at + 32];
            if (33 + nameLen > len)
                bad();
            {
                qint64 su = at + 33 + nameLen + ((nameLen % 2 == 0) ? 1 : 0);
                const qint64 suEnd = at + len;
                // The mode 2 attributes (14 bytes, "XA" at 6) come before any other entry.
                if (su + 14 <= suEnd && p[su + 6] == 'X' && p[su + 7] == 'A')
                    su += 14;
                if (susp)
                    su += suspSkip;
                while (su + 4 <= suEnd) {
                    const int entryLen = p[su + 2];
                    if (entryLen < 4 || su + entryLen > suEnd)
                        bad();
                    if (p[su] == 'C' && p[su + 1] == 'E') {
                        if (entryLen < 28)
                            bad();
                        const auto le32 = [&](qint64 o) {
                            return quint32(p[o]) | quint32(p[o + 1]) << 8 |
                                   quint32(p[o + 2]) << 16 | quint32(p[o + 3]) << 24;
                        };
                        const qint64 ceBlock = le32(su + 4);
                        const qint64 ceOffset = le32(su + 12);
                        const qint64 ceLength = le32(su + 20);
                        if (ceOffset + ceLength > Block || ceBlock + 1 > blocks)
                            bad();
                    }
                    if (p[su] == 'S' && p[su + 1] == 'T')
                        break;
                    su += entryLen;
                }
            }
            at += len;
        }
    }
}

} // namespace

namespace {

quint32 le32(const unsigned char *p)
{
    return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
}

// One name of a folder as its directory record gives it.
struct Record {
    QString name;
    std::array<unsigned char, 7> recorded{};
    qint64 size = 0;
    quint32 lsn = 0;
    bool folder = false;
};

// The Rock Ridge name in a record's system-use area [at, stop), continuation areas followed;
// empty when the record has none.
QString rockRidgeName(const DiscImage::Handle &h, const unsigned char *p, qint64 at, qint64 stop)
{
    QByteArray name;
    bool have = false;
    QByteArray continuation(Block, Qt::Uninitialized);
    for (int hops = 0; hops < 16; ++hops) {
        qint64 ceBlock = -1;
        qint64 ceOffset = 0;
        qint64 ceLength = 0;
        while (at + 4 <= stop) {
            const int len = p[at + 2];
            if (len < 4 || at + len > stop)
                break;
            if (p[at] == 'N' && p[at + 1] == 'M' && len >= 5) {
                if (!(p[at + 4] & 0x06)) { // not "." or ".."
                    name.append(reinterpret_cast<const char *>(p + at + 5), len - 5);
                    have = true;
                }
            } else if (p[at] == 'C' && p[at + 1] == 'E' && len >= 28) {
                ceBlock = le32(p + at + 4);
                ceOffset = le32(p + at + 12);
                ceLength = le32(p + at + 20);
            } else if (p[at] == 'S' && p[at + 1] == 'T') {
                break;
            }
            at += len;
        }
        if (ceBlock < 0 || ceOffset + ceLength > Block || !h.read(ceBlock, continuation.data(), 1))
            break;
        p = reinterpret_cast<const unsigned char *>(continuation.constData());
        at = ceOffset;
        stop = ceOffset + ceLength;
    }
    return have ? QString::fromUtf8(name) : QString();
}

// The names of one directory (checked by checkRecords before), without "." and "..": Joliet
// names from UCS-2, else Rock Ridge names, else the plain ones.
std::vector<Record> directoryRecords(const DiscImage::Handle &h, const QByteArray &dir, bool joliet,
                                     bool susp, int suspSkip)
{
    std::vector<Record> out;
    const auto *p = reinterpret_cast<const unsigned char *>(dir.constData());
    for (qint64 sector = 0; sector < dir.size(); sector += Block) {
        qint64 at = sector;
        const qint64 end = std::min<qint64>(sector + Block, dir.size());
        while (at < end) {
            const int len = p[at];
            if (len < 34 || at + len > end)
                break;
            const int nameLen = p[at + 32];
            if (33 + nameLen > len)
                break;
            const unsigned char *raw = p + at + 33;
            const int flags = p[at + 25];
            if ((nameLen == 1 && raw[0] <= 1) || nameLen == 0 || (flags & 0x04)) {
                at += len; // ".", "..", an associated file
                continue;
            }
            Record r;
            r.folder = flags & 0x02;
            r.lsn = le32(p + at + 2);
            r.size = le32(p + at + 10);
            std::memcpy(r.recorded.data(), p + at + 18, r.recorded.size());
            if (joliet) {
                for (int i = 0; i + 1 < nameLen; i += 2)
                    r.name += QChar(char16_t(raw[i] << 8 | raw[i + 1]));
            } else {
                if (susp) {
                    qint64 su = at + 33 + nameLen + ((nameLen % 2 == 0) ? 1 : 0);
                    if (su + 14 <= at + len && p[su + 6] == 'X' && p[su + 7] == 'A')
                        su += 14;
                    r.name = rockRidgeName(h, p, su + suspSkip, at + len);
                }
                if (r.name.isEmpty())
                    r.name = QString::fromLatin1(reinterpret_cast<const char *>(raw), nameLen);
            }
            r.name = cleanName(r.name);
            out.push_back(std::move(r));
            at += len;
        }
    }
    return out;
}

} // namespace

namespace {

constexpr qint64 MaxSheetBytes = 1024 * 1024;

// The track the file system is looked for in: its file, bytes and frames (0: found from the
// bytes), and the disc's address of its first sector.
struct Candidate {
    QString file;
    qint64 first = 0;
    qint64 limit = -1;
    int frame = 0;
    int dataOffset = 0;
    qint64 lsn = 0;
};

bool isVolumeDescriptor(const char *p)
{
    return std::memcmp(p + 1, "CD001", 5) == 0 && p[6] == 1;
}

// Where the track's sector 0 has its user data and how long its frames are: as the sheet
// says, else from the bytes (the sync pattern of a raw frame, then the volume descriptor at
// sector 16 in each frame size, then the descriptor looked for a little before or after).
std::optional<std::pair<qint64, qint64>> findVolume(int fd, const Candidate &c, qint64 limit)
{
    char vd[8];
    const auto at = [&](qint64 pos0, qint64 frame) -> std::optional<std::pair<qint64, qint64>> {
        const qint64 pos = pos0 + 16 * frame;
        if (pos < c.first || pos + Block > limit || !readFully(fd, pos, vd, 8) ||
            !isVolumeDescriptor(vd))
            return std::nullopt;
        return std::pair{pos0, frame};
    };
    if (c.frame > 0)
        if (auto found = at(c.first + c.dataOffset, c.frame))
            return found;
    static const char sync[12] = {0,          char(0xFF), char(0xFF), char(0xFF),
                                  char(0xFF), char(0xFF), char(0xFF), char(0xFF),
                                  char(0xFF), char(0xFF), char(0xFF), 0};
    char head[16];
    if (readFully(fd, c.first + 16 * 2352, head, 16) && std::memcmp(head, sync, 12) == 0)
        if (auto found = at(c.first + (head[15] == 2 ? 24 : 16), 2352))
            return found;
    if (auto found = at(c.first, Block))
        return found;
    if (auto found = at(c.first + 8, 2336))
        return found;
    // Shifted by a header or a lost piece: the descriptor a few sectors away, anywhere in its
    // frame.
    for (const qint64 frame : {qint64(Block), qint64(2352), qint64(2336)}) {
        std::vector<char> sector(static_cast<size_t>(frame));
        for (int i = 0; i < 32; ++i)
            for (const int sign : {1, -1}) {
                if (i == 0 && sign < 0)
                    continue;
                const qint64 start = c.first + (16 + sign * i) * frame;
                if (start < c.first || start + frame > limit ||
                    !readFully(fd, start, sector.data(), frame))
                    continue;
                for (qint64 q = 0; q + 7 <= frame; ++q)
                    if (sector[size_t(q)] == 1 && isVolumeDescriptor(sector.data() + q))
                        if (auto found = at(start + q - 16 * frame, frame))
                            return found;
            }
    }
    return std::nullopt;
}

quint64 be(const unsigned char *p, int n)
{
    quint64 v = 0;
    for (int i = 0; i < n; ++i)
        v = v << 8 | p[i];
    return v;
}

// The tracks an NRG image's footer lists (its chunks of track descriptions), or none when the
// file has no footer: then it is read as a plain image.
std::vector<Candidate> nrgTracks(int fd, const QString &path, qint64 size)
{
    std::vector<Candidate> out;
    unsigned char tail[12];
    if (size < 12 || !readFully(fd, size - 12, reinterpret_cast<char *>(tail), 12))
        return out;
    qint64 chunk = -1;
    if (std::memcmp(tail, "NER5", 4) == 0)
        chunk = qint64(be(tail + 4, 8));
    else if (std::memcmp(tail + 4, "NERO", 4) == 0)
        chunk = qint64(be(tail + 8, 4));
    for (int n = 0; n < 64 && chunk >= 0 && chunk + 8 <= size - 8; ++n) {
        unsigned char head[8];
        if (!readFully(fd, chunk, reinterpret_cast<char *>(head), 8))
            break;
        const qint64 length = qint64(be(head + 4, 4));
        if (std::memcmp(head, "END!", 4) == 0 || length > 64 * 1024 || chunk + 8 + length > size)
            break;
        QByteArray body(length, Qt::Uninitialized);
        if (!readFully(fd, chunk + 8, body.data(), length))
            break;
        const auto *b = reinterpret_cast<const unsigned char *>(body.constData());
        const bool daox = std::memcmp(head, "DAOX", 4) == 0;
        const bool etn2 = std::memcmp(head, "ETN2", 4) == 0;
        if (daox || std::memcmp(head, "DAOI", 4) == 0) {
            // 22 bytes for the disc, then per track: ISRC, sector size, mode, and the byte of
            // index 0, index 1 and the track's end (8 bytes each in DAOX, 4 in DAOI).
            const int width = daox ? 8 : 4;
            const int entry = 18 + 3 * width;
            qint64 lsn = 0;
            for (qint64 at = 22; at + entry <= length; at += entry) {
                Candidate c;
                c.file = path;
                const int sectorSize = int(be(b + at + 12, 2));
                const int mode = b[at + 14];
                c.first = qint64(be(b + at + 18 + width, width));
                c.limit = qint64(be(b + at + 18 + 2 * width, width));
                c.frame = sectorSize == 2048 || sectorSize == 2336 ? sectorSize : 0;
                c.dataOffset = sectorSize == 2336 ? 8 : 0;
                c.lsn = lsn;
                if (sectorSize > 0 && c.limit > c.first)
                    lsn += (c.limit - c.first) / sectorSize;
                if (mode != 7 && c.limit > c.first) // 7: an audio track
                    out.push_back(c);
            }
        } else if (etn2 || std::memcmp(head, "ETNF", 4) == 0) {
            // Per track: its byte, its length in bytes, its mode and its address.
            const int width = etn2 ? 8 : 4;
            const int entry = 2 * width + 12;
            for (qint64 at = 0; at + entry <= length; at += entry) {
                Candidate c;
                c.file = path;
                c.first = qint64(be(b + at, width));
                c.limit = c.first + qint64(be(b + at + width, width));
                const quint32 mode = quint32(be(b + at + 2 * width, 4));
                c.lsn = qint64(be(b + at + 2 * width + 4, 4));
                if (mode != 7 && c.limit > c.first)
                    out.push_back(c);
            }
        }
        chunk += 8 + length;
    }
    return out;
}

// The data file named on a line of the sheet, as the message names it.
QString dataFileShown(const QString &path)
{
    return QStringLiteral("файл данных «%1»").arg(path);
}

} // namespace

void DiscImage::load()
{
    Handle &h = *m_handle;
    const QFileInfo info(m_path);
    QString reason;
    const int imageFd = openRegular(info.absoluteFilePath(), QString(), reason);
    if (imageFd < 0) {
        if (info.isDir())
            refuse(QStringLiteral("это папка, а не файл образа"));
        refuse(reason);
    }
    const QString suffix = info.suffix().toLower();
    const bool sheet = suffix == u"cue" || suffix == u"toc";
    std::vector<Candidate> candidates;
    if (sheet) {
        const auto closeSheet = qScopeGuard([imageFd] { ::close(imageFd); });
        if (info.size() > MaxSheetBytes)
            refuse(QStringLiteral("файл слишком велик для листа %1").arg(suffix.toUpper()));
        QByteArray text(info.size(), Qt::Uninitialized);
        if (!readFully(imageFd, 0, text.data(), text.size()))
            refuse(QStringLiteral("файл не читается"));
        std::vector<SheetTrack> tracks;
        try {
            tracks = suffix == u"cue" ? readCueSheet(text, info.absolutePath())
                                      : readTocSheet(text, info.absolutePath());
        } catch (const SheetError &e) {
            refuse(e.reason);
        }
        // The last data track first: a CD-Extra or multi-session disc keeps its file system
        // in its last session.
        for (auto it = tracks.rbegin(); it != tracks.rend(); ++it)
            if (it->data)
                candidates.push_back(
                    {it->file, it->start, it->end, it->frame, it->dataOffset, it->lsn});
        if (candidates.empty())
            refuse(QStringLiteral("на образе нет дорожки данных (только звук)"));
    } else {
        h.fd = imageFd;
        if (suffix == u"nrg") {
            std::vector<Candidate> tracks = nrgTracks(imageFd, m_path, info.size());
            candidates.insert(candidates.end(), tracks.rbegin(), tracks.rend());
        }
        candidates.push_back({m_path, 0, -1, 0, 0, 0});
    }

    // The volume descriptors of the first track that has them.
    qint64 first = 0;
    qint64 limit = 0;
    std::optional<std::pair<qint64, qint64>> found;
    const Candidate *chosen = nullptr;
    for (const Candidate &c : candidates) {
        if (sheet) {
            if (h.fd >= 0)
                ::close(h.fd);
            h.fd = openRegular(c.file, dataFileShown(c.file), reason);
            if (h.fd < 0)
                refuse(reason);
        }
        struct stat st {};
        const qint64 size = ::fstat(h.fd, &st) == 0 ? qint64(st.st_size) : 0;
        first = std::clamp<qint64>(c.first, 0, size);
        limit = c.limit < 0 ? size : std::clamp<qint64>(c.limit, first, size);
        found = findVolume(h.fd, c, limit);
        if (found) {
            chosen = &c;
            break;
        }
    }
    if (!found) {
        if (!sheet && suffix != u"nrg")
            refuse(info.size() >= 17 * Block
                       ? QStringLiteral("это не образ диска ISO 9660")
                       : QStringLiteral("это не образ диска ISO 9660 (файл короче его начала)"));
        if (sheet)
            refuse(QStringLiteral("в дорожке данных (%1) нет файловой системы ISO 9660")
                       .arg(dataFileShown(candidates.front().file)));
        refuse(QStringLiteral("на образе нет файловой системы ISO 9660"));
    }
    const qint64 pos0 = found->first;
    const qint64 frame = found->second;

    // The primary volume descriptor and a Joliet one, read from sector 16 to the set's end.
    h.place(pos0, frame, first, limit);
    if (!h.readable(16))
        refuse(QStringLiteral("образ обрезан"));
    QByteArray primary;
    QByteArray joliet;
    for (qint64 s = 16; s < 16 + 64; ++s) {
        QByteArray vd(Block, Qt::Uninitialized);
        if (!h.read(s, vd.data(), 1) || !isVolumeDescriptor(vd.constData()))
            break;
        const auto type = uchar(vd[0]);
        if (type == 255)
            break;
        const char *escape = vd.constData() + 88;
        if (type == 1 && primary.isEmpty())
            primary = vd;
        else if (type == 2 && joliet.isEmpty() && escape[0] == '%' && escape[1] == '/' &&
                 (escape[2] == '@' || escape[2] == 'C' || escape[2] == 'E'))
            joliet = vd;
    }
    if (primary.isEmpty())
        refuse(QStringLiteral("на образе нет основного описателя тома ISO 9660"));
    const bool useJoliet = !joliet.isEmpty();
    const auto *rootRecord =
        reinterpret_cast<const unsigned char *>((useJoliet ? joliet : primary).constData()) + 156;
    const qint64 rootLsn = le32(rootRecord + 2);
    const qint64 rootSize = le32(rootRecord + 10);

    // A file system in a later track counts its sectors from the disc's start or from its
    // track's: the root's own record ("." first) tells which.
    if (chosen->lsn > 0) {
        const auto selfAt = [&](qint64 base) {
            h.place(base, frame, first, limit);
            unsigned char rec[Block];
            return h.read(rootLsn, reinterpret_cast<char *>(rec), 1) && rec[0] >= 34 &&
                   rec[32] == 1 && rec[33] == 0 && le32(rec + 2) == rootLsn;
        };
        const qint64 fromDisc = pos0 - chosen->lsn * frame;
        if (!selfAt(fromDisc) && !selfAt(pos0))
            h.place(fromDisc, frame, first, limit);
    }
    if (rootLsn < 17)
        refuse(QStringLiteral("корневой каталог указывает на служебную область образа "
                              "(сектор %1)")
                   .arg(rootLsn));

    const auto blocksOf = [](qint64 size) { return (size + Block - 1) / Block; };
    const auto checkExtent = [&](qint64 lsn, qint64 size, const QString &shown) {
        if (size > 0 && (lsn < h.lowest || lsn + blocksOf(size) > h.blocks))
            refuse(
                QStringLiteral("образ обрезан или запись «%1» указывает за его конец").arg(shown));
    };
    const auto readDirectory = [&](qint64 lsn, qint64 size, const QString &shown) {
        if (size > MaxDirectoryBytes)
            refuse(QStringLiteral("каталог «%1» слишком велик").arg(shown));
        checkExtent(lsn, size, shown);
        QByteArray bytes(blocksOf(size) * Block, Qt::Uninitialized);
        if (!h.read(lsn, bytes.data(), blocksOf(size)))
            refuse(QStringLiteral("каталог «%1» не читается").arg(shown));
        return bytes;
    };

    Node root;
    root.folder = true;
    root.lsn = quint32(rootLsn);
    root.size = rootSize;
    std::memcpy(root.recorded.data(), rootRecord + 18, root.recorded.size());
    const QByteArray rootRecords = readDirectory(root.lsn, root.size, QStringLiteral("\\"));

    // Rock Ridge: the root's own record ("." first) starts its system-use area with "SP".
    bool susp = false;
    int suspSkip = 0;
    if (!useJoliet) {
        const auto *p = reinterpret_cast<const unsigned char *>(rootRecords.constData());
        const int len = p[0];
        const int nameLen = len >= 34 ? p[32] : 0;
        const int su = 33 + nameLen + ((nameLen % 2 == 0) ? 1 : 0);
        if (len >= su + 7 && p[su] == 'S' && p[su + 1] == 'P' && p[su + 4] == 0xBE &&
            p[su + 5] == 0xEF) {
            susp = true;
            suspSkip = p[su + 6];
        }
    }
    checkRecords(rootRecords, susp, suspSkip, h.blocks, QStringLiteral("\\"));
    m_nodes.push_back(std::move(root));

    struct Pending {
        int node;
        QString shown; // as the program names it: "01\02"
        std::vector<quint32> ancestors;
    };
    std::deque<Pending> pending{{0, QString(), {m_nodes[0].lsn}}};
    QHash<quint32, QString> folders{{m_nodes[0].lsn, QStringLiteral("\\")}};
    while (!pending.empty()) {
        const Pending dir = std::move(pending.front());
        pending.pop_front();
        const Node &folder = m_nodes[size_t(dir.node)];
        const QByteArray records =
            dir.node == 0 ? rootRecords : readDirectory(folder.lsn, folder.size, dir.shown);
        for (const Record &r : directoryRecords(h, records, useJoliet, susp, suspSkip)) {
            if (qsizetype(m_nodes.size()) >= MaxNames)
                refuse(QStringLiteral("в образе слишком много файлов"));
            Node node;
            node.name = r.name;
            if (node.name.isEmpty() || node.name.contains(u'/') || node.name.contains(u'\\'))
                continue;
            node.folder = r.folder;
            node.lsn = r.lsn;
            node.size = r.size;
            node.recorded = r.recorded;
            const QString shown = dir.shown.isEmpty() ? node.name : dir.shown + u'\\' + node.name;
            const QString key = node.name.toUpper();
            if (m_nodes[size_t(dir.node)].children.contains(key))
                continue;
            if (node.folder) {
                if (int(dir.ancestors.size()) > MaxDepth)
                    refuse(QStringLiteral("папки в образе вложены слишком глубоко"));
                if (std::find(dir.ancestors.begin(), dir.ancestors.end(), node.lsn) !=
                    dir.ancestors.end())
                    refuse(QStringLiteral("каталог «%1» ссылается на каталог выше себя (петля)")
                               .arg(shown));
                const auto other = folders.constFind(node.lsn);
                if (other != folders.constEnd())
                    refuse(QStringLiteral("каталоги «%1» и «%2» записаны на одном месте образа")
                               .arg(*other, shown));
                folders.insert(node.lsn, shown);
                if (node.lsn < 17)
                    refuse(QStringLiteral("каталог «%1» указывает на служебную область образа "
                                          "(сектор %2)")
                               .arg(shown)
                               .arg(node.lsn));
                checkRecords(readDirectory(node.lsn, node.size, shown), susp, suspSkip, h.blocks,
                             shown);
            } else {
                checkExtent(node.lsn, node.size, shown);
            }
            const int index = int(m_nodes.size());
            m_nodes[size_t(dir.node)].children.insert(key, index);
            m_nodes.push_back(std::move(node));
            if (m_nodes.back().folder) {
                std::vector<quint32> ancestors = dir.ancestors;
                ancestors.push_back(m_nodes.back().lsn);
                pending.push_back({index, shown, std::move(ancestors)});
            }
        }
    }
}

const DiscImage::Node *DiscImage::find(QStringView discPath) const
{
    const Node *node = &m_nodes[0];
    for (const QString &part : components(discPath)) {
        if (!node->folder)
            return nullptr;
        const auto it = node->children.constFind(cleanName(part).toUpper());
        if (it == node->children.constEnd())
            return nullptr;
        node = &m_nodes[size_t(*it)];
    }
    return node;
}

std::optional<QString> DiscImage::spelling(QStringView discPath) const
{
    const Node *node = &m_nodes[0];
    QStringList spelt;
    for (const QString &part : components(discPath)) {
        if (!node->folder)
            return std::nullopt;
        const auto it = node->children.constFind(cleanName(part).toUpper());
        if (it == node->children.constEnd())
            return std::nullopt;
        node = &m_nodes[size_t(*it)];
        spelt.append(node->name);
    }
    return spelt.join(u'/');
}

QHash<QString, QString> DiscImage::listing(const Node &folder) const
{
    QHash<QString, QString> names;
    names.reserve(folder.children.size());
    for (auto it = folder.children.constBegin(); it != folder.children.constEnd(); ++it)
        names.insert(it.key(), m_nodes[size_t(*it)].name);
    return names;
}

QList<DiscEntry> DiscImage::entries(const Node &folder) const
{
    QList<DiscEntry> result;
    result.reserve(folder.children.size());
    for (const int index : folder.children)
        result.append({m_nodes[size_t(index)].name, m_nodes[size_t(index)].folder});
    return result;
}

std::unique_ptr<DiscFile::Body> DiscImage::body(const Node &file) const
{
    return std::make_unique<ImageFileBody>(shared_from_this(), file);
}

qint64 DiscImage::readAt(const Node &file, qint64 pos, char *to, qint64 n, QString &reason) const
{
    if (pos < 0 || n <= 0 || pos >= file.size)
        return 0;
    n = std::min(n, file.size - pos);
    const std::lock_guard lock(m_lock);
    const Handle &h = *m_handle;
    constexpr qint64 BufferBlocks = 16;
    char buffer[BufferBlocks * Block];
    qint64 done = 0;
    while (done < n) {
        const qint64 at = pos + done;
        const qint64 lsn = qint64(file.lsn) + at / Block;
        const qint64 offset = at % Block;
        const qint64 left = n - done;
        bool ok;
        qint64 take;
        if (offset == 0 && left >= Block) {
            // Whole blocks straight into the caller's buffer.
            const qint64 count = std::min<qint64>(left / Block, 512);
            ok = h.read(lsn, to + done, count);
            take = count * Block;
        } else {
            const qint64 count = std::min(BufferBlocks, (offset + left + Block - 1) / Block);
            ok = h.read(lsn, buffer, count);
            take = std::min(count * Block - offset, left);
            if (ok)
                std::memcpy(to + done, buffer + offset, size_t(take));
        }
        if (!ok) {
            if (done > 0)
                return done;
            reason = QStringLiteral("ошибка чтения образа диска (сектор %1)").arg(lsn);
            return -1;
        }
        done += take;
    }
    return done;
}

} // namespace kraeved
