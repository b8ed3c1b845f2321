/*
 * Reads files as one positioned stream, whether the bytes come from a file descriptor or from a
 * Body supplied by a disc image. The constructors settle which source is used or throw, and read
 * and seek then branch on m_body. m_pos follows both sources, but a descriptor also has the
 * kernel's own offset, so seek has to move the two together. The readDiscFile functions open a
 * DiscFile for the length of one call and collect its bytes through readBounded.
 */
#include "platform/files/discfile.h"

#include "platform/files/discimage.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/readlimits.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace kraeved {

QString unreadableFileMessage(const QString &shownName, const QString &reason)
{
    return QStringLiteral("Не удалось прочитать файл %1: %2").arg(shownName, reason);
}

void throwUnreadableFile(const QString &shownName, const QString &reason)
{
    throw Error(unreadableFileMessage(shownName, reason), shownName);
}

namespace {

QString systemReason(int code)
{
    // ENOENT has a fixed wording, which the image branch of the constructor borrows by passing the
    // code without any failed system call.
    if (code == ENOENT)
        return QStringLiteral("файл не найден");
    return qt_error_string(code);
}

QString tooLargeReason(qint64 size, qint64 limit)
{
    return QStringLiteral("файл слишком велик (%1 байт при допустимых %2)").arg(size).arg(limit);
}

} // namespace

DiscFile::DiscFile(const QString &path, const QString &shownName)
    : m_shownName(shownName.isEmpty() ? path : shownName)
{
    openPath(path);
}

DiscFile::DiscFile(const DiscPaths &disc, QStringView discPath) : m_shownName(discPath.toString())
{
    if (disc.isImage()) {
        const DiscImage *image = disc.image();
        // An unsafe path is not looked up at all; it yields no node and is reported as not found.
        const DiscImage::Node *node =
            image && DiscPaths::isSafe(discPath) ? image->find(discPath) : nullptr;
        if (!node)
            fail(image ? systemReason(ENOENT) : disc.failure());
        if (node->folder)
            fail(QStringLiteral("это папка, а не файл"));
        m_body = image->body(*node);
        m_size = node->size;
        return;
    }
    const std::optional<QString> path = disc.find(discPath);
    if (!path)
        fail(disc.leadsOutside(discPath)
                 ? QStringLiteral(
                       "это ссылка за пределы папки диска (или в никуда), она не читается")
                 : systemReason(ENOENT));
    openPath(*path);
}

DiscFile::DiscFile(std::unique_ptr<Body> body, qint64 size, const QString &shownName)
    : m_body(std::move(body)), m_size(size), m_shownName(shownName)
{
}

void DiscFile::openPath(const QString &path)
{
    const QByteArray native = QFile::encodeName(path);
    // O_NONBLOCK: opening a named pipe without a writer, or a device, returns at once instead of
    // waiting; a regular file reads the same either way.
    do {
        // The flags matter because the type is checked only after opening: O_NOCTTY keeps a
        // terminal device from becoming the controlling terminal, and O_CLOEXEC keeps the
        // descriptor out of programs started later.
        m_fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    } while (m_fd < 0 && errno == EINTR);
    if (m_fd < 0)
        fail(systemReason(errno));
    struct stat st {};
    if (::fstat(m_fd, &st) != 0) {
        // Saved before close, which may change errno. The descriptor is closed here because fail
        // throws out of a constructor, and the destructor doesn't run for an object that was not
        // fully constructed.
        const int code = errno;
        ::close(m_fd);
        m_fd = -1;
        fail(systemReason(code));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        fail(S_ISDIR(st.st_mode) ? QStringLiteral("это папка, а не файл")
                                 : QStringLiteral("это не обычный файл (канал или устройство)"));
    }
    m_size = qint64(st.st_size);
}

DiscFile::~DiscFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

void DiscFile::fail(const QString &reason) const
{
    throwUnreadableFile(m_shownName, reason);
}

qint64 DiscFile::read(char *to, qint64 n)
{
    if (n <= 0)
        return 0;
    if (m_body) {
        QString reason;
        // The request is cut to what is left: at position 90 of 100 bytes, asking for 50 reads 10.
        // After a seek past the end, max turns the negative remainder into 0.
        const qint64 got =
            m_body->readAt(m_pos, to, std::min(n, std::max<qint64>(0, m_size - m_pos)), reason);
        if (got < 0)
            fail(reason);
        m_pos += got;
        return got;
    }
    // Counts the "try again" answers within this one call; an interrupted read doesn't use up a
    // retry. Once they run out, the same error code is reported as a failure.
    int again = 0;
    for (;;) {
        const ssize_t got = ::read(m_fd, to, size_t(n));
        if (got >= 0) {
            m_pos += got;
            return qint64(got);
        }
        const int code = errno;
        if (code == EINTR)
            continue;
        if ((code == EAGAIN || code == EWOULDBLOCK) && again < readlimit::AgainRetries) {
            ++again;
            std::this_thread::sleep_for(
                std::chrono::milliseconds(readlimit::AgainRetryMilliseconds));
            continue;
        }
        fail(systemReason(code));
    }
}

qint64 DiscFile::readFully(char *to, qint64 n)
{
    qint64 total = 0;
    while (total < n) {
        // A single read may return fewer bytes than asked, so only 0 ends the loop early.
        const qint64 got = read(to + total, n - total);
        if (got == 0)
            break;
        total += got;
    }
    return total;
}

bool DiscFile::seek(qint64 pos)
{
    if (m_body) {
        // A position past the end is accepted here; the next read then has nothing left to ask
        // for.
        if (pos < 0)
            return false;
        m_pos = pos;
        return true;
    }
    // On refusal m_pos stays as it was, still matching the kernel's offset.
    if (pos < 0 || ::lseek(m_fd, off_t(pos), SEEK_SET) == off_t(-1))
        return false;
    m_pos = pos;
    return true;
}

namespace {

// Reads at most limit bytes, growing the buffer only as bytes arrive; past the limit either
// stops (head) or fails.
QByteArray readBounded(DiscFile &file, qint64 limit, bool failPastLimit)
{
    if (failPastLimit && file.size() > limit)
        file.fail(tooLargeReason(file.size(), limit));
    constexpr qint64 Step = 64 * 1024;
    QByteArray bytes;
    qint64 total = 0;
    // One byte past the limit tells a file that grew while it was read.
    const qint64 want = failPastLimit ? limit + 1 : limit;
    // With a limit of 100, strict mode asks for up to 101 bytes: a file of 100 ends with a read of
    // 0 and passes, while a 101st byte makes the check after the loop fail. Head mode stops at 100
    // without looking further.
    while (total < want) {
        const qint64 chunk = std::min(Step, want - total);
        // Doubling keeps the copies few for a long article.
        if (total + chunk > bytes.capacity())
            bytes.reserve(std::min(want, std::max(total + chunk, 2 * bytes.capacity())));
        // Room for a full chunk; after a short read the next round overwrites the unused tail, and
        // the resize after the loop cuts off what remains.
        bytes.resize(total + chunk);
        const qint64 got = file.read(bytes.data() + total, chunk);
        if (got == 0)
            break;
        total += got;
    }
    bytes.resize(total);
    if (failPastLimit && total > limit)
        file.fail(tooLargeReason(total, limit));
    return bytes;
}

} // namespace

QByteArray readDiscFile(const DiscPaths &disc, QStringView discPath, qint64 limit)
{
    DiscFile file(disc, discPath);
    return readBounded(file, limit, true);
}

QByteArray readDiscFileHead(const DiscPaths &disc, QStringView discPath, qint64 count)
{
    DiscFile file(disc, discPath);
    return readBounded(file, count, false);
}

QByteArray readDiscFile(const QString &path, qint64 limit, const QString &shownName)
{
    DiscFile file(path, shownName);
    return readBounded(file, limit, true);
}

QByteArray readDiscFileHead(const QString &path, qint64 count, const QString &shownName)
{
    DiscFile file(path, shownName);
    return readBounded(file, count, false);
}

} // namespace kraeved
