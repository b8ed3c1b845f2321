#pragma once

#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace kraeved {

// A disc image read as a tree of files, nothing mounted: ISO 9660 (plain, Joliet or Rock Ridge)
// in 2048-byte sectors or raw 2352/2336-byte frames (the frame size found from the bytes), and
// CD images: a CUE sheet or a cdrdao TOC file (read by cdsheet.h, their data files looked for
// from the sheet's own folder) and NRG (its footer's track list). The file system is looked for
// in the last data track, at its sector 16. Only regular files are opened, image and data files
// alike, so a pipe or a device never blocks or feeds the program. DiscPaths stands in front of
// it; nothing else uses it directly.
//
// An image is untrusted input. Opening it reads the whole directory tree once into memory and
// checks it: every record must lie inside the image, no folder may lead back to one above it or
// share its place with another, the depth and the number of names are capped, and the
// directory records are checked before they are parsed. Any failure refuses the whole image with
// one message naming it and the reason; a single file that cannot be read later is an unreadable
// file like any other. Names are matched without regard to letter case, the version suffix ";1" and
// a bare final dot left out.
//
// Thread-safe: the image's file is read under a lock, so any number of threads may list
// and read one image at once (each with files of its own).
class DiscImage : public std::enable_shared_from_this<DiscImage> {
public:
    // Opens and indexes an image; throws Error with imageFailureMessage on any failure.
    static std::shared_ptr<const DiscImage> open(const QString &path);
    ~DiscImage();
    DiscImage(const DiscImage &) = delete;
    DiscImage &operator=(const DiscImage &) = delete;

    struct Node {
        QString name; // as the image spells it, without ";1"
        // The record's date as the image holds it, turned into a date only when asked for: few
        // of the names are ever asked for theirs.
        std::array<unsigned char, 7> recorded{};
        QDateTime modified() const;
        qint64 size = 0;
        quint32 lsn = 0;
        bool folder = false;
        QHash<QString, int> children; // upper-case name -> node, for folders
    };

    const QString &path() const { return m_path; }
    // The node a disc path names, or null; the empty path names the root.
    const Node *find(QStringView discPath) const;
    const Node &node(int index) const { return m_nodes[size_t(index)]; }
    std::optional<QString> spelling(QStringView discPath) const;
    QHash<QString, QString> listing(const Node &folder) const;
    QList<DiscEntry> entries(const Node &folder) const;
    // The bytes of a file, read through the image (throws Error as an unreadable file).
    std::unique_ptr<DiscFile::Body> body(const Node &file) const;

    // How many names the index holds, for the memory figure of the benchmark.
    qsizetype nodeCount() const { return qsizetype(m_nodes.size()); }

    struct Handle;

private:
    explicit DiscImage(const QString &path);
    void load();
    qint64 readAt(const Node &file, qint64 pos, char *to, qint64 n, QString &reason) const;

    QString m_path;
    std::unique_ptr<Handle> m_handle;
    mutable std::mutex m_lock;
    std::vector<Node> m_nodes;

    friend class ImageFileBody;
};

// "Образ диска NAME не читается: REASON."
QString imageFailureMessage(const QString &imagePath, const QString &reason);

// True when a path names something the program takes for a disc image rather than a disc
// folder: an existing file that is not a folder.
bool isDiscImageFile(const QString &path);

} // namespace kraeved
