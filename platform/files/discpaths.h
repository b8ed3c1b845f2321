#pragma once

#include <QDateTime>
#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace kraeved {

// One name in a disc folder, as the disc spells it.
struct DiscEntry {
    QString name;
    bool folder = false;
};

// The disc: the one place that knows where the disc's files are. Everything that reads the disc
// asks it by the disc's own paths (backslashes, upper case: "TEXT\07\11.RTF"): exists, isFile,
// isFolder, size, modified, listing here, and the bytes through DiscFile / readDiscFile /
// readDiscFileHead (discfile.h) and readDiscTextLines (textfile.h), whose limits and messages
// are those of readlimits.h. No other code opens a file of the disc by a path of its own.
//
// The disc is a folder (a mounted disc or a copy) or a disc image file (ISO, BIN/CUE, NRG, TOC:
// discimage.h), read the same way; an image is read-only: pathForWrite refuses it with
// readOnlyImageMessage(), and find() names nothing inside it. Copies share one open image,
// which any number of threads may read at once.
//
// It turns disc paths into files under the disc folder. When the exact name is absent, each
// component is matched without regard to letter case, because discs mounted from ISO images often
// show lower-case names. Directory listings are cached for that fallback and revalidated by the
// directory's modification time, so a file written or a disc swapped during the run is never
// hidden. A path that is absolute or climbs out with ".." is refused: it names nothing, and so
// does a symbolic link that leaves the disc folder (leadsOutside()): a copy of a disc must not
// hand out the computer's own files as its pictures or texts.
class DiscImage;

class DiscPaths {
public:
    // A folder, or an image file, which is opened and indexed here. An image that cannot be
    // read leaves a disc with nothing on it and failure() saying why.
    explicit DiscPaths(const QString &root);

    // The disc folder, or the image file.
    const QString &root() const { return m_root; }
    bool isImage() const { return m_isImage; }
    // Why the disc cannot be read at all (an image that does not open: "Образ диска NAME не
    // читается: REASON."); empty when it can.
    const QString &failure() const { return m_failure; }
    // The open image, or null (a folder, or an image that failed).
    const DiscImage *image() const { return m_image.get(); }

    // True for a relative path without "..", "." components or drive letters.
    static bool isSafe(QStringView discPath);

    // True when a disc path names a symbolic link (or a name under one) whose target is not
    // inside the disc folder, or a link that leads nowhere. Such a name is on the disc but
    // names nothing: find() and everything built on it pass it over, and opening it fails
    // saying why. A link within the disc folder is followed as any name is.
    bool leadsOutside(QStringView discPath) const;

    // The file system path of the existing file or folder a disc path names, or nothing. For
    // writing and for handing a file to another program; reading goes through DiscFile.
    std::optional<QString> find(QStringView discPath) const;
    bool exists(QStringView discPath) const;
    bool isFile(QStringView discPath) const;
    bool isFolder(QStringView discPath) const;
    // The path of an existing file or folder as the disc itself spells it ("01/02/razdel.ind"
    // for "01\02\RAZDEL.IND"), components apart by '/'; nothing when it does not exist.
    std::optional<QString> spelling(QStringView discPath) const;

    // The file a disc path names for writing: the existing file when there is one (whatever
    // its letter case), otherwise the resolved folder plus the name as given. Throws Error for
    // a refused path or a missing folder.
    QString pathForWrite(QStringView discPath) const;

    // Size in bytes, or -1 when the file does not exist.
    qint64 size(QStringView discPath) const;
    // Last modification time, or an invalid QDateTime when the file does not exist.
    QDateTime modified(QStringView discPath) const;

    // The names in a disc folder ("01\02\" or "01\02"), in upper case, mapped to their real
    // names. One directory read, cached until the folder changes. Empty for a missing folder.
    QHash<QString, QString> listing(QStringView discFolder) const;

    // Every name of a disc folder with its kind, from one fresh directory read (not cached).
    QList<DiscEntry> entries(QStringView discFolder) const;

    // Drops every cached listing (a disc was swapped).
    void forget() const
    {
        m_cache.clear();
        m_foldersInside.clear();
    }

private:
    struct Listing {
        QDateTime stamp;  // the folder's modification time when read
        QDateTime readAt; // when it was read
        QHash<QString, QString> names; // upper case -> real name
    };
    const Listing *listingOf(const QString &absDir) const;
    std::optional<QString> resolve(QStringView discPath, bool wantParentOnly) const;
    bool insideRoot(const QString &fsPath) const;
    bool folderInsideRoot(const QString &absDir) const;

    QString m_root;
    QString m_realRoot; // the disc folder with its own links resolved, ending in '/'
    bool m_isImage = false;
    QString m_failure;
    std::shared_ptr<const DiscImage> m_image;
    mutable QHash<QString, Listing> m_cache;
    mutable QHash<QString, bool> m_foldersInside; // folder -> its real place is in the disc
};

// "Образ диска открыт только для чтения": every write refused on an image says this.
QString readOnlyImageMessage();

// The system folder: $KRAEVED_WINDIR when set, else $XDG_DATA_HOME/kraeved
// (~/.local/share/kraeved). Created when missing.
QString systemFolder();

// The first of `roots` or of their immediate subfolders that holds the disc file `marker`
// (a disc path, found whatever its letter case), or an empty string. Used to find a mounted
// disc when the program is started outside the disc folder (from the desktop's menu).
QString findDiscFolder(const QStringList &roots, QStringView marker);

// Where desktops mount removable discs: /media/cdrom…, /media/USER/LABEL,
// /run/media/USER/LABEL, /mnt/….
QStringList mountFolders();

// A file time as text, the one form every window shows dates in: the date as dd.MM.yyyy, then
// a blank and the time as H:mm:ss; the time is left out when it is exactly midnight.
QString fileDateText(const QDateTime &time);

} // namespace kraeved
