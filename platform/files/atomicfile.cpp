#include "platform/files/atomicfile.h"

#include "platform/files/discfile.h"
#include "platform/files/error.h"

#include <QFile>
#include <QSaveFile>

#include <cerrno>

namespace kraeved {

namespace {

[[noreturn]] void cannotWrite(const QString &path, const QString &reason)
{
    throw Error(QStringLiteral("Невозможно записать файл \"%1\": %2").arg(path, reason));
}

// One atomic write: open, any number of appends, then an honest commit. Leaving the scope
// without commit() discards the temporary file.
class AtomicWrite {
public:
    explicit AtomicWrite(const QString &path) : m_path(path), m_file(path)
    {
        if (!m_file.open(QIODevice::WriteOnly))
            cannotWrite(m_path, m_file.errorString());
    }

    void append(const char *data, qint64 size)
    {
        errno = 0;
        if (m_file.write(data, size) != size)
            fail();
    }

    void commit()
    {
        // QSaveFile::commit() ignores a failure of its own final flush, so flush and check
        // first: only bytes that reached the file may replace the old one.
        errno = 0;
        if (!m_file.flush() || m_file.error() != QFileDevice::NoError)
            fail();
        if (!m_file.commit())
            cannotWrite(m_path, m_file.errorString());
    }

private:
    [[noreturn]] void fail()
    {
        const QString reason = writeFailureReason(errno, m_file.errorString());
        m_file.cancelWriting();
        cannotWrite(m_path, reason);
    }

    QString m_path;
    QSaveFile m_file;
};

} // namespace

QString writeFailureReason(int code, const QString &libraryReason)
{
    if (code == ENOSPC || code == EDQUOT || code == EFBIG)
        return QStringLiteral("Нет места на диске");
    if ((libraryReason.isEmpty() || libraryReason == u"Unknown error") && code != 0)
        return qt_error_string(code);
    return libraryReason;
}

void writeFileAtomically(const QString &path, QByteArrayView bytes)
{
    AtomicWrite out(path);
    out.append(bytes.data(), bytes.size());
    out.commit();
}

namespace {

void copyInto(DiscFile &in, const QString &target)
{
    AtomicWrite out(target);
    char buffer[1 << 16];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n == 0)
            break;
        out.append(buffer, n);
    }
    out.commit();
}

} // namespace

void copyFileAtomically(const QString &source, const QString &target)
{
    // The source may be a disc file: opened without blocking, only when it is a file, and a read
    // error is reported before anything replaces the target.
    DiscFile in(source);
    copyInto(in, target);
}

void copyFileAtomically(const DiscPaths &disc, QStringView discPath, const QString &target)
{
    DiscFile in(disc, discPath);
    copyInto(in, target);
}

} // namespace kraeved
