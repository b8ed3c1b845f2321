#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <memory>

namespace kraeved {

class DiscPaths;

// The message for a disc file that cannot be read, whatever the reason: "Не удалось прочитать
// файл NAME: REASON". Every reader of disc files uses it, so a pipe, a folder, a file too large
// for its kind and a bad sector all read alike and name the file.
QString unreadableFileMessage(const QString &shownName, const QString &reason);
[[noreturn]] void throwUnreadableFile(const QString &shownName, const QString &reason);

// One disc file open for reading: the one way any code reads a file of the disc, and also the
// stream the media library plays from (read, seek, size). Opened by its disc path from the disc
// (DiscPaths: a folder or an image) or, for files that are not on a disc, by a file system path.
// A file of a folder is opened without blocking (a named pipe or a device never stalls the
// opening) and only when it is a regular file; a pipe, a socket, a device or a folder throws
// Error as an unreadable file. Reads report a read error (a bad sector, a record of an image
// that points past its end) instead of ending early, and give up on a file that keeps answering
// "try again" (readlimits.h). shownName names the file in messages (a disc path); the file
// system path when empty. Every failure throws Error with unreadableFileMessage. One DiscFile
// belongs to one thread at a time; any number of them may be open on one disc at once.
class DiscFile {
public:
    // What an image hands out for one of its files: reads at a position, -1 with a reason on
    // failure. Lives in the image's code (discimage.h).
    class Body {
    public:
        virtual ~Body() = default;
        virtual qint64 readAt(qint64 pos, char *to, qint64 n, QString &reason) = 0;
    };

    DiscFile(const QString &path, const QString &shownName = {});
    // The file a disc path names on the disc; a missing file fails as "файл не найден".
    DiscFile(const DiscPaths &disc, QStringView discPath);
    // A file of an image (used by the image's own code).
    DiscFile(std::unique_ptr<Body> body, qint64 size, const QString &shownName);
    ~DiscFile();
    DiscFile(const DiscFile &) = delete;
    DiscFile &operator=(const DiscFile &) = delete;

    // The size the file system states when it was opened.
    qint64 size() const { return m_size; }
    const QString &shownName() const { return m_shownName; }

    // Reads up to n bytes; returns how many (0 only at the end of the file). Throws Error on a
    // read error.
    qint64 read(char *to, qint64 n);
    // Reads until n bytes or the end of the file; returns how many.
    qint64 readFully(char *to, qint64 n);
    // Moves the read position; false when the file system refuses.
    bool seek(qint64 pos);
    qint64 pos() const { return m_pos; }

    [[noreturn]] void fail(const QString &reason) const;

private:
    void openPath(const QString &path);

    std::unique_ptr<Body> m_body;
    int m_fd = -1;
    qint64 m_size = 0;
    qint64 m_pos = 0;
    QString m_shownName;
};

// Reads a whole disc file of at most limit bytes (a limit of readlimits.h). A larger file, or
// one that grows past the limit while being read, is unreadable. The disc's own files are read
// by their disc path; the path forms are for files beside the disc (the user's settings).
QByteArray readDiscFile(const DiscPaths &disc, QStringView discPath, qint64 limit);
QByteArray readDiscFile(const QString &path, qint64 limit, const QString &shownName = {});
// Reads only the first count bytes of a disc file (all of it when shorter).
QByteArray readDiscFileHead(const DiscPaths &disc, QStringView discPath, qint64 count);
QByteArray readDiscFileHead(const QString &path, qint64 count, const QString &shownName = {});

} // namespace kraeved
