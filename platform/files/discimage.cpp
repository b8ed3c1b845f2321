#include "platform/files/discimage.h"

#include "platform/files/error.h"

#include <QFile>
#include <QFileInfo>
#include <QLoggingCategory>

#include <cdio/cdio.h>
#include <cdio/iso9660.h>
#include <cdio/logging.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <unordered_set>

namespace kraeved {

namespace {

Q_LOGGING_CATEGORY(lcImage, "kraeved.image", QtWarningMsg)

constexpr qint64 Block = ISO_BLOCKSIZE;
// Far beyond any real disc of the encyclopedia (a few tens of thousands of names, eight levels).
constexpr int MaxDepth = 32;
constexpr qsizetype MaxNames = 400'000;
// A directory larger than this is taken for a damaged record, not read.
constexpr qint64 MaxDirectoryBytes = 8 * 1024 * 1024;
// The extensions read. Rock Ridge records are checked before the library parses them.
constexpr iso_extension_mask_t Extensions = ISO_EXTENSION_ALL;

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

QStringList components(QStringView discPath)
{
    QString p = discPath.toString();
    p.replace(u'\\', u'/');
    return p.split(u'/', Qt::SkipEmptyParts);
}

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

struct DiscImage::Handle {
    iso9660_t *iso = nullptr;
    CdIo_t *cdio = nullptr;
    // 2048-byte sectors straight from the file: several blocks may be read in one call. Raw
    // frames are read one block per call, as the library reads those correctly only so.
    bool multiBlock = false;
    // The blocks that can be read: every record must lie below this.
    qint64 blocks = 0;

    ~Handle()
    {
        if (iso)
            iso9660_close(iso);
        if (cdio)
            cdio_destroy(cdio);
    }

    bool read(qint64 lsn, char *to, qint64 count) const
    {
        if (lsn < 0 || count <= 0 || lsn + count > qint64(0x7fffffff))
            return false;
        if (iso)
            return iso9660_iso_seek_read(iso, to, lsn_t(lsn), long(count)) == long(count * Block);
        return cdio_read_data_sectors(cdio, to, lsn_t(lsn), ISO_BLOCKSIZE, uint32_t(count)) ==
               DRIVER_OP_SUCCESS;
    }

    bool readable(qint64 lsn) const
    {
        char block[Block];
        return read(lsn, block, 1);
    }

    iso9660_stat_t *root() const
    {
        return iso ? iso9660_ifs_stat(iso, "/") : iso9660_fs_stat(cdio, "/");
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

// One entry of a folder as its directory record gives it.
struct DirectoryRecord {
    QString name; // without ";1"
    std::array<unsigned char, 7> recorded{};
    qint64 size = 0;
    quint32 lsn = 0;
    bool folder = false;
    bool moreExtents = false; // the file goes on in the next record
};

// The entries of a folder from its records, checked before by checkRecords: "." and ".." left
// out. A name is Rock Ridge's where the record has one, else Joliet's (UCS-2) on a Joliet
// tree, else the record's own.
QList<DirectoryRecord> directoryRecords(const QByteArray &dir, bool susp, int suspSkip, bool joliet)
{
    QList<DirectoryRecord> out;
    const auto *p = reinterpret_cast<const unsigned char *>(dir.constData());
    const auto le32 = [&](qint64 o) {
        return quint32(p[o]) | quint32(p[o + 1]) << 8 | quint32(p[o + 2]) << 16 |
               quint32(p[o + 3]) << 24;
    };
    for (qint64 sector = 0; sector < dir.size(); sector += Block) {
        qint64 at = sector;
        const qint64 end = std::min<qint64>(sector + Block, dir.size());
        while (at < end) {
            const int len = p[at];
            if (len == 0)
                break;
            const int nameLen = p[at + 32];
            const unsigned char *name = p + at + 33;
            const qint64 record = at;
            at += len;
            if (nameLen == 1 && (name[0] == 0 || name[0] == 1))
                continue; // "." and ".."
            DirectoryRecord entry;
            const int flags = p[record + 25];
            entry.folder = (flags & ISO_DIRECTORY) != 0;
            entry.moreExtents = (flags & ISO_MULTIEXTENT) != 0;
            entry.lsn = le32(record + 2);
            entry.size = le32(record + 10);
            std::memcpy(entry.recorded.data(), p + record + 18, entry.recorded.size());
            QByteArray rockName;
            {
                qint64 su = record + 33 + nameLen + ((nameLen % 2 == 0) ? 1 : 0);
                const qint64 suEnd = record + len;
                if (su + 14 <= suEnd && p[su + 6] == 'X' && p[su + 7] == 'A')
                    su += 14;
                if (susp)
                    su += suspSkip;
                while (su + 4 <= suEnd) {
                    const int entryLen = p[su + 2];
                    if (entryLen < 4 || su + entryLen > suEnd)
                        break;
                    if (p[su] == 'S' && p[su + 1] == 'T')
                        break;
                    // A name in one or more pieces; "." and ".." names are not names.
                    if (p[su] == 'N' && p[su + 1] == 'M' && entryLen >= 5 &&
                        (p[su + 4] & ~1) == 0) {
                        rockName.append(reinterpret_cast<const char *>(p + su + 5), entryLen - 5);
                    }
                    su += entryLen;
                }
            }
            if (!rockName.isEmpty()) {
                entry.name = cleanName(QString::fromUtf8(rockName));
            } else if (joliet) {
                QString joined(nameLen / 2, Qt::Uninitialized);
                for (int i = 0; i < nameLen / 2; ++i)
                    joined[i] = QChar(char16_t(name[2 * i] << 8 | name[2 * i + 1]));
                entry.name = cleanName(joined);
            } else {
                entry.name = cleanName(
                    QString::fromUtf8(reinterpret_cast<const char *>(name), nameLen));
            }
            out.append(std::move(entry));
        }
    }
    return out;
}

} // namespace

void DiscImage::load()
{
    Handle &h = *m_handle;
    const QFileInfo info(m_path);
    if (!info.exists())
        refuse(QStringLiteral("файл не найден"));
    if (info.isDir())
        refuse(QStringLiteral("это папка, а не файл образа"));
    const QByteArray native = QFile::encodeName(info.absoluteFilePath());
    const QString suffix = info.suffix().toLower();
    if (suffix == u"cue" || suffix == u"toc" || suffix == u"nrg") {
        const driver_id_t driver = suffix == u"cue"   ? DRIVER_BINCUE
                                   : suffix == u"toc" ? DRIVER_CDRDAO
                                                      : DRIVER_NRG;
        h.cdio = cdio_open(native.constData(), driver);
        if (!h.cdio)
            refuse(QStringLiteral("это не образ компакт-диска или его файл данных не найден"));
        if (!iso9660_fs_read_superblock(h.cdio, Extensions))
            refuse(QStringLiteral("на образе нет файловой системы ISO 9660"));
    } else {
        h.iso = iso9660_open_ext(native.constData(), Extensions);
        h.multiBlock = h.iso != nullptr;
        if (!h.iso)
            h.iso = iso9660_open_fuzzy_ext(native.constData(), Extensions, 32);
        if (!h.iso)
            refuse(QStringLiteral("это не образ диска ISO 9660"));
    }

    // The readable length: the last block that reads, found by halving (a cut-short image
    // ends early, and a raw image's frames are longer than its blocks).
    {
        qint64 lo = 16; // the volume descriptor, read by the opening
        qint64 hi = info.size() / Block + 2;
        if (h.cdio) {
            const lsn_t last = cdio_get_disc_last_lsn(h.cdio);
            if (last != CDIO_INVALID_LSN)
                hi = std::max<qint64>(hi, qint64(last) + 2);
        }
        if (!h.readable(lo))
            refuse(QStringLiteral("образ обрезан"));
        while (hi - lo > 1) {
            const qint64 mid = lo + (hi - lo) / 2;
            if (h.readable(mid))
                lo = mid;
            else
                hi = mid;
        }
        h.blocks = lo + 1;
    }

    const auto blocksOf = [](qint64 size) { return (size + Block - 1) / Block; };
    const auto checkExtent = [&](qint64 lsn, qint64 size, const QString &shown) {
        if (size > 0 && lsn + blocksOf(size) > h.blocks)
            refuse(
                QStringLiteral("образ обрезан или запись «%1» указывает за его конец").arg(shown));
    };
    const auto readDirectory = [&](qint64 lsn, qint64 size, const QString &shown) {
        if (size > MaxDirectoryBytes)
            refuse(QStringLiteral("каталог «%1» слишком велик").arg(shown));
        checkExtent(lsn, size, shown);
        QByteArray bytes(blocksOf(size) * Block, Qt::Uninitialized);
        const qint64 step = h.multiBlock ? 64 : 1;
        for (qint64 b = 0; b < blocksOf(size); b += step) {
            const qint64 count = std::min(step, blocksOf(size) - b);
            if (!h.read(lsn + b, bytes.data() + b * Block, count))
                refuse(QStringLiteral("каталог «%1» не читается").arg(shown));
        }
        return bytes;
    };

    iso9660_stat_t *rootStat = h.root();
    if (!rootStat)
        refuse(QStringLiteral("корневой каталог не читается"));
    Node root;
    root.folder = true;
    root.lsn = rootStat->lsn;
    root.size = rootStat->size;
    iso9660_stat_free(rootStat);
    const QByteArray rootRecords = readDirectory(root.lsn, root.size, QStringLiteral("\\"));
    // The root's date is that of its own record ("." first).
    if (rootRecords.size() >= 34)
        std::memcpy(root.recorded.data(), rootRecords.constData() + 18, root.recorded.size());

    // Rock Ridge: the root's own record ("." first) starts its system-use area with "SP".
    bool susp = false;
    int suspSkip = 0;
    {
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

    // Each folder's records are read once, checked, and parsed here: the names (Rock Ridge's,
    // else Joliet's, else the plain one), kinds, extents and dates of its entries.
    const bool joliet =
        (h.iso ? iso9660_ifs_get_joliet_level(h.iso) : cdio_get_joliet_level(h.cdio)) != 0;
    // A folder's records are read when its turn comes, so that only one folder's are held.
    struct Pending {
        int node;
        QString shown; // as the program names it: "01\02"
        int depth;
    };
    std::deque<Pending> pending{{0, QString(), 0}};
    std::unordered_set<quint32> folders{m_nodes[0].lsn};
    while (!pending.empty()) {
        const Pending dir = std::move(pending.front());
        pending.pop_front();
        QByteArray records = rootRecords;
        if (dir.node != 0) {
            const Node &folder = m_nodes[size_t(dir.node)];
            records = readDirectory(folder.lsn, folder.size, dir.shown);
            checkRecords(records, susp, suspSkip, h.blocks, dir.shown);
        }
        // A file written in several extents: its records follow each other under one name.
        int extending = -1;
        for (const DirectoryRecord &record :
             directoryRecords(records, susp, suspSkip, joliet)) {
            if (extending >= 0 && m_nodes[size_t(extending)].name == record.name) {
                m_nodes[size_t(extending)].size += record.size;
                if (!record.moreExtents)
                    extending = -1;
                continue;
            }
            extending = -1;
            if (qsizetype(m_nodes.size()) >= MaxNames)
                refuse(QStringLiteral("в образе слишком много файлов"));
            Node node;
            node.name = record.name;
            if (node.name.isEmpty() || node.name.contains(u'/') || node.name.contains(u'\\'))
                continue;
            node.folder = record.folder;
            node.lsn = record.lsn;
            node.size = record.size;
            node.recorded = record.recorded;
            const QString shown = dir.shown.isEmpty() ? node.name : dir.shown + u'\\' + node.name;
            const QString key = node.name.toUpper();
            if (m_nodes[size_t(dir.node)].children.contains(key))
                continue;
            if (node.folder) {
                if (dir.depth + 1 > MaxDepth)
                    refuse(QStringLiteral("папки в образе вложены слишком глубоко"));
                if (!folders.insert(node.lsn).second)
                    refuse(QStringLiteral("каталог «%1» ссылается на каталог выше себя (петля)")
                               .arg(shown));
            }
            checkExtent(node.lsn, node.size, shown);
            const int index = int(m_nodes.size());
            m_nodes[size_t(dir.node)].children.insert(key, index);
            m_nodes.push_back(std::move(node));
            if (m_nodes.back().folder)
                pending.push_back({index, shown, dir.depth + 1});
            else if (record.moreExtents)
                extending = index;
        }
    }
}

static_assert(sizeof(iso9660_dtime_t) == sizeof(DiscImage::Node::recorded));

QDateTime DiscImage::Node::modified() const
{
    struct tm t = {};
    if (!iso9660_get_dtime(reinterpret_cast<const iso9660_dtime_t *>(recorded.data()), true, &t))
        return QDateTime();
    return timeOf(t);
}

const DiscImage::Node *DiscImage::find(QStringView discPath) const
{
    const Node *node = &m_nodes[0];
    for (const QString &part : components(discPath)) {
        if (!node->folder)
            return nullptr;
        const auto it = node->children.constFind(cleanName(part.toUtf8().constData()).toUpper());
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
        const auto it = node->children.constFind(cleanName(part.toUtf8().constData()).toUpper());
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
        if (h.multiBlock && offset == 0 && left >= Block) {
            // Whole blocks straight into the caller's buffer.
            const qint64 count = std::min<qint64>(left / Block, 512);
            ok = h.read(lsn, to + done, count);
            take = count * Block;
        } else {
            const qint64 count =
                h.multiBlock ? std::min(BufferBlocks, (offset + left + Block - 1) / Block) : 1;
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
