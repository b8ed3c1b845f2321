/*
 * Answers questions about paths on a disc, whether the disc is a folder in the file system or an
 * image file. The constructor settles which of the two it is, and each query branches on that
 * first. Folder queries go through find, which matches the path without regard to letter case in
 * resolve and then refuses a result whose links lead out of the root. Image queries check the path
 * with isSafe and hand it to DiscImage. Folder listings and link verdicts are kept between calls.
 * The free functions at the end look for disc folders and format dates.
 */
#include "platform/files/discpaths.h"

#include "platform/files/discimage.h"
#include "platform/files/error.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QLocale>
#include <QStandardPaths>

#include <dirent.h>
#include <sys/stat.h>

namespace kraeved {

namespace {

// Both separators count, and empty parts are dropped, so "a\b//c\" gives a, b, c.
QStringList components(QStringView discPath)
{
    QString p = discPath.toString();
    p.replace(u'\\', u'/');
    return p.split(u'/', Qt::SkipEmptyParts);
}

} // namespace

DiscPaths::DiscPaths(const QString &root) : m_root(QDir(root).absolutePath())
{
    if (!isDiscImageFile(m_root)) {
        // The folder may itself be reached through a link (/media/cdrom); what is inside it
        // is judged against where it really is.
        m_realRoot = QFileInfo(m_root).canonicalFilePath();
        // The canonical path is empty when the root does not exist; the plain spelling then stands
        // in for it.
        if (m_realRoot.isEmpty())
            m_realRoot = m_root;
        // The final slash makes the later prefix test stop at a whole name: "/media/cd/" is no
        // prefix of "/media/cd2/".
        if (!m_realRoot.endsWith(u'/'))
            m_realRoot += u'/';
        return;
    }
    m_isImage = true;
    // A failed open does not leave the constructor. The message is kept, m_image stays null, and
    // the queries then answer as if the disc held nothing.
    try {
        m_image = DiscImage::open(m_root);
    } catch (const Error &e) {
        m_failure = e.message();
    }
}

QString readOnlyImageMessage()
{
    return QStringLiteral("Образ диска открыт только для чтения");
}

bool DiscPaths::exists(QStringView discPath) const
{
    if (m_isImage)
        return m_image && isSafe(discPath) && m_image->find(discPath);
    return find(discPath).has_value();
}

// Judges the text alone, without touching the disc. The empty path is refused too, so callers that
// accept the root must test for it before calling.
bool DiscPaths::isSafe(QStringView discPath)
{
    if (discPath.isEmpty())
        return false;
    if (discPath.startsWith(u'\\') || discPath.startsWith(u'/'))
        return false;
    if (discPath.size() >= 2 && discPath[1] == u':')
        return false;
    if (discPath.contains(QChar(0)))
        return false;
    for (const QString &c : components(discPath)) {
        // Only a whole component counts: "a\..\b" is refused, while "a..b" is an ordinary name.
        if (c == u".." || c == u".")
            return false;
    }
    return true;
}

// Returns the folder's names keyed by upper case, or null when the path is no folder. A folder
// that cannot be opened gives an empty listing, not null. The pointer leads into the cache, so
// finish with it before asking for another listing.
const DiscPaths::Listing *DiscPaths::listingOf(const QString &absDir) const
{
    const QFileInfo info(absDir);
    if (!info.isDir())
        return nullptr;
    // The stamp is taken before the names are read. A change made during the reading gives the
    // folder a later stamp, and the next call reads it again.
    const QDateTime stamp = info.lastModified();
    // With a folder changed at 12:00:00, a listing read at 12:00:01 is 1000 ms younger and is read
    // again next time; one read at 12:00:03 passes the 2000 ms limit and is reused.
    auto it = m_cache.find(absDir);
    // A listing is trusted only when the folder has not changed since and it was read well
    // after the folder's last change: a change in the same clock tick as the read would
    // otherwise leave the stamp unchanged and hide the new file ("racy" listing).
    if (it != m_cache.end() && it->stamp == stamp && it->stamp.msecsTo(it->readAt) > 2000)
        return &*it;
    Listing l;
    l.stamp = stamp;
    l.readAt = QDateTime::currentDateTimeUtc();
    // Every name the folder holds, read straight from the folder (no sorting, no file
    // information per name: only the names are kept).
    if (DIR *dir = ::opendir(QFile::encodeName(absDir).constData())) {
        while (const dirent *entry = ::readdir(dir)) {
            const char *raw = entry->d_name;
            if (raw[0] == '.' && (raw[1] == '\0' || (raw[1] == '.' && raw[2] == '\0')))
                continue;
            const QString name = QFile::decodeName(raw);
            // Names that differ only in case share one key, and the one read last stays.
            l.names.insert(name.toUpper(), name);
        }
        ::closedir(dir);
    }
    return &*m_cache.insert(absDir, std::move(l));
}

// Turns a disc path into a file system path, or nothing when some component is missing. Links are
// not judged here: find and leadsOutside pass the result to insideRoot. With wantParentOnly the
// last component is left out and need not exist.
std::optional<QString> DiscPaths::resolve(QStringView discPath, bool wantParentOnly) const
{
    if (!isSafe(discPath))
        return std::nullopt;
    const QStringList parts = components(discPath);
    if (parts.isEmpty())
        return std::nullopt;
    const qsizetype last = wantParentOnly ? parts.size() - 1 : parts.size();
    // Fast path: the exact spelling exists.
    QString exact = m_root;
    for (qsizetype i = 0; i < last; ++i)
        exact += u'/' + parts[i];
    if (QFileInfo::exists(exact))
        return exact;
    // Fallback: match each component without regard to letter case.
    QString cur = m_root;
    // For "DATA\Intro.avi" stored as "data/INTRO.AVI", the root's listing maps DATA to "data",
    // then that folder's listing maps INTRO.AVI to the stored name. A component that exists as
    // spelled is taken without a listing.
    for (qsizetype i = 0; i < last; ++i) {
        const QString candidate = cur + u'/' + parts[i];
        if (QFileInfo::exists(candidate)) {
            cur = candidate;
            continue;
        }
        // Null here means that the path runs through something that is not a folder, such as a
        // file in the middle.
        const Listing *l = listingOf(cur);
        if (!l)
            return std::nullopt;
        const auto hit = l->names.constFind(parts[i].toUpper());
        if (hit == l->names.constEnd())
            return std::nullopt;
        cur += u'/' + *hit;
    }
    return cur;
}

namespace {

// Every component's links resolved: a link anywhere on the way (a folder or the file) that
// points out of `realRoot`, or nowhere, gives a path outside it.
bool resolvesInside(const QString &fsPath, const QString &realRoot)
{
    const QString real = QFileInfo(fsPath).canonicalFilePath();
    // The slash added to the real path lets the root itself match, since realRoot ends with one.
    return !real.isEmpty() && (real + u'/').startsWith(realRoot);
}

} // namespace

bool DiscPaths::folderInsideRoot(const QString &absDir) const
{
    if (absDir == m_root)
        return true;
    // The verdict is kept under the folder's spelling and, unlike a listing, carries no time
    // stamp, so a folder judged once keeps its answer.
    const auto known = m_foldersInside.constFind(absDir);
    if (known != m_foldersInside.constEnd())
        return *known;
    return *m_foldersInside.insert(absDir, resolvesInside(absDir, m_realRoot));
}

bool DiscPaths::insideRoot(const QString &fsPath) const
{
    // A name that is no link is where its folder is, and each folder is judged once: one
    // status call per file instead of one per component of its path.
    struct stat st {};
    // lstat looks at the name itself, not at what a link points to. A link, or a name whose status
    // cannot be had, goes to the full resolution below.
    if (::lstat(QFile::encodeName(fsPath).constData(), &st) == 0 && !S_ISLNK(st.st_mode)) {
        const qsizetype slash = fsPath.lastIndexOf(u'/');
        // A name directly under "/" has its last slash at 0, and cutting there would leave an
        // empty folder path.
        return folderInsideRoot(slash > 0 ? fsPath.left(slash) : QStringLiteral("/"));
    }
    return resolvesInside(fsPath, m_realRoot);
}

std::optional<QString> DiscPaths::find(QStringView discPath) const
{
    if (m_isImage)
        return std::nullopt;
    std::optional<QString> path = resolve(discPath, false);
    if (path && !insideRoot(*path))
        return std::nullopt;
    return path;
}

// Tells a refused path from a missing one, since find returns nothing for both. A broken link
// counts as leading outside: its name is in the listing, but it resolves nowhere.
bool DiscPaths::leadsOutside(QStringView discPath) const
{
    if (m_isImage)
        return false;
    const std::optional<QString> path = resolve(discPath, false);
    return path && !insideRoot(*path);
}

bool DiscPaths::isFile(QStringView discPath) const
{
    if (m_isImage) {
        const DiscImage::Node *n = m_image && isSafe(discPath) ? m_image->find(discPath) : nullptr;
        return n && !n->folder;
    }
    const auto p = find(discPath);
    return p && QFileInfo(*p).isFile();
}

bool DiscPaths::isFolder(QStringView discPath) const
{
    if (m_isImage) {
        const DiscImage::Node *n = m_image && isSafe(discPath) ? m_image->find(discPath) : nullptr;
        return n && n->folder;
    }
    const auto p = find(discPath);
    return p && QFileInfo(*p).isDir();
}

std::optional<QString> DiscPaths::spelling(QStringView discPath) const
{
    if (m_isImage) {
        if (!m_image || !isSafe(discPath))
            return std::nullopt;
        return m_image->spelling(discPath);
    }
    const auto p = find(discPath);
    if (!p)
        return std::nullopt;
    // The extra 1 drops the slash after the root: with root "/media/cd",
    // "/media/cd/data/INTRO.AVI" gives "data/INTRO.AVI".
    return p->mid(m_root.size() + 1);
}

QString DiscPaths::pathForWrite(QStringView discPath) const
{
    if (m_isImage)
        throw Error(readOnlyImageMessage());
    if (!isSafe(discPath))
        throw Error(QStringLiteral("Недопустимый путь к файлу \"%1\".").arg(discPath));
    // An existing file is reused under its stored spelling, so writing "SAVE.DAT" goes to
    // "save.dat" instead of making a second file beside it.
    if (auto existing = find(discPath))
        return *existing;
    const QStringList parts = components(discPath);
    QString folder = m_root;
    if (parts.size() > 1) {
        // The parent must already exist, in any letter case; no folder is created here. The new
        // file's own name keeps the caller's spelling.
        const auto parent = resolve(discPath, true);
        if (!parent)
            throw Error(QStringLiteral("Невозможно создать файл \"%1\": папка не найдена.")
                            .arg(discPath));
        folder = *parent;
    }
    return folder + u'/' + parts.last();
}

// Gives -1 for a folder or for a path that find refuses; 0 is the size of an empty file.
qint64 DiscPaths::size(QStringView discPath) const
{
    if (m_isImage) {
        const DiscImage::Node *n = m_image && isSafe(discPath) ? m_image->find(discPath) : nullptr;
        return n && !n->folder ? n->size : -1;
    }
    const auto p = find(discPath);
    if (!p)
        return -1;
    const QFileInfo info(*p);
    return info.isFile() ? info.size() : -1;
}

QDateTime DiscPaths::modified(QStringView discPath) const
{
    if (m_isImage) {
        const DiscImage::Node *n = m_image && isSafe(discPath) ? m_image->find(discPath) : nullptr;
        return n ? n->modified() : QDateTime();
    }
    const auto p = find(discPath);
    return p ? QFileInfo(*p).lastModified() : QDateTime();
}

QHash<QString, QString> DiscPaths::listing(QStringView discFolder) const
{
    QString folder = discFolder.toString();
    // Trailing separators go first, so "DATA\" works like "DATA", and a lone "\" becomes the empty
    // path, which names the root.
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    if (m_isImage) {
        const DiscImage::Node *n =
            m_image && (folder.isEmpty() || isSafe(folder)) ? m_image->find(folder) : nullptr;
        return n && n->folder ? m_image->listing(*n) : QHash<QString, QString>();
    }
    const auto abs = folder.isEmpty() ? std::optional<QString>(m_root) : find(folder);
    if (!abs)
        return {};
    const Listing *l = listingOf(*abs);
    return l ? l->names : QHash<QString, QString>();
}

QList<DiscEntry> DiscPaths::entries(QStringView discFolder) const
{
    QString folder = discFolder.toString();
    while (folder.endsWith(u'\\') || folder.endsWith(u'/'))
        folder.chop(1);
    if (m_isImage) {
        const DiscImage::Node *n =
            m_image && (folder.isEmpty() || isSafe(folder)) ? m_image->find(folder) : nullptr;
        return n && n->folder ? m_image->entries(*n) : QList<DiscEntry>();
    }
    const auto abs = folder.isEmpty() ? std::optional<QString>(m_root) : find(folder);
    QList<DiscEntry> result;
    if (!abs)
        return result;
    // Without Hidden and System, dot files and broken links would be left out. The order is that
    // of the directory, not sorted.
    QDirIterator it(*abs, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    while (it.hasNext()) {
        it.next();
        // The entry's type comes with the directory read: no status call per name.
        const QFileInfo info = it.fileInfo();
        result.append({info.fileName(), info.isDir()});
    }
    return result;
}

// The environment variable wins over the user's data folder. The call also creates the folder,
// with any missing parents, and a relative value is taken from the current directory.
QString systemFolder()
{
    QString dir = qEnvironmentVariable("KRAEVED_WINDIR");
    if (dir.isEmpty())
        dir = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
              + QStringLiteral("/kraeved");
    QDir().mkpath(dir);
    return QDir(dir).absolutePath();
}

// Tries each root itself, then its direct subfolders in name order, and stops at the first that
// holds the marker file. The order of roots is therefore their priority; an empty string means
// none matched.
QString findDiscFolder(const QStringList &roots, QStringView marker)
{
    for (const QString &root : roots) {
        if (!QFileInfo(root).isDir())
            continue;
        // Going through DiscPaths gives the marker the same case-blind matching and link check as
        // other disc files.
        if (DiscPaths(root).isFile(marker))
            return QDir(root).absolutePath();
        const QDir dir(root);
        const QStringList subfolders =
            dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Readable, QDir::Name);
        for (const QString &name : subfolders) {
            const QString folder = dir.filePath(name);
            if (DiscPaths(folder).isFile(marker))
                return QDir(folder).absolutePath();
        }
    }
    return QString();
}

QStringList mountFolders()
{
    const QString user = qEnvironmentVariable("USER");
    QStringList roots{QStringLiteral("/media")};
    // A search one level deep, as findDiscFolder makes, would not reach "/media/USER/DISC" from
    // "/media", so the user's own folders are listed as roots too.
    if (!user.isEmpty())
        roots << QStringLiteral("/media/") + user << QStringLiteral("/run/media/") + user;
    roots << QStringLiteral("/mnt");
    return roots;
}

QString fileDateText(const QDateTime &time)
{
    if (!time.isValid())
        return QString();
    // The Russian short date and long time formats, whatever the user's locale: the
    // interface is Russian throughout.
    const QString date = time.date().toString(QStringLiteral("dd.MM.yyyy"));
    // Exact midnight is shown as a date alone: 7 May 2003 at 0:00:00 gives "07.05.2003", and at
    // five past nine "07.05.2003 9:05:00".
    if (time.time() == QTime(0, 0))
        return date;
    return date + u' ' + time.time().toString(QStringLiteral("H:mm:ss"));
}

} // namespace kraeved
