#include "web/folderwriter.h"

#include "platform/files/atomicfile.h"
#include "platform/files/error.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <algorithm>
#include <cerrno>

namespace kraeved::web {

FolderWriter::FolderWriter(const QString &folder, const QString &shownFolder)
    : m_folder(QDir(folder).absolutePath()),
      m_shownFolder(shownFolder.isEmpty() ? m_folder : shownFolder)
{
    if (!QDir().mkpath(m_folder))
        throw Error(QStringLiteral("Не удалось создать папку %1.").arg(m_folder));
    m_folders.insert(m_folder);
    const int writers = std::clamp(QThread::idealThreadCount(), 1, WritersMost);
    for (int i = 0; i < writers; ++i)
        m_threads.emplace_back([this] { writeLoop(); });
}

FolderWriter::~FolderWriter()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_closing = true;
    }
    m_work.notify_all();
    for (std::thread &t : m_threads)
        t.join();
}

void FolderWriter::writeLoop()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        if (!m_closing && m_queue.isEmpty()) {
            ++m_idleWriters;
            m_work.wait(hold, [this] { return m_closing || !m_queue.isEmpty(); });
            --m_idleWriters;
        }
        if (m_queue.isEmpty())
            return;
        Pending next = m_queue.takeFirst();
        const bool skip = !m_failure.isEmpty();
        hold.unlock();
        QString failure;
        if (!skip) {
            QFile f(next.file);
            errno = 0;
            const bool ok = f.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                            f.write(next.bytes) == next.bytes.size() && f.flush();
            const QString reason = writeFailureReason(errno, f.errorString());
            f.close();
            if (!ok || f.error() != QFileDevice::NoError) {
                QFile::remove(next.file);
                failure =
                    QStringLiteral("Не удалось записать файл %1: %2").arg(next.shownFile, reason);
            }
        }
        hold.lock();
        m_queuedBytes -= next.bytes.size();
        if (m_failure.isEmpty())
            m_failure = failure;
        if (m_waitingForRoom > 0)
            m_room.notify_all();
    }
}

void FolderWriter::waitForRoom(std::unique_lock<std::mutex> &hold,
                               const std::function<bool()> &ready)
{
    ++m_waitingForRoom;
    m_room.wait(hold, ready);
    --m_waitingForRoom;
}

void FolderWriter::throwFailure()
{
    if (!m_failure.isEmpty())
        throw Error(m_failure);
}

void FolderWriter::finish()
{
    std::unique_lock<std::mutex> hold(m_lock);
    waitForRoom(hold, [this] { return m_queue.isEmpty() && m_queuedBytes == 0; });
    throwFailure();
}

QString FolderWriter::target(const QString &path)
{
    // The exporter names files by the disc's numbers; a name that climbs out is a fault here.
    Q_ASSERT(!path.contains(QLatin1String("..")) && !path.startsWith(u'/'));
    const QString file = QDir(m_folder).filePath(path);
    const QString dir = QFileInfo(file).absolutePath();
    // A few folders hold thousands of files: each is made (and looked at) once.
    if (!m_folders.contains(dir)) {
        if (!QDir().mkpath(dir))
            throw Error(QStringLiteral("Не удалось создать папку %1.").arg(dir));
        m_folders.insert(dir);
    }
    return file;
}

void FolderWriter::write(const QString &path, const QByteArray &bytes)
{
    // The folder is made anew by every export and holds nothing the user wrote, so a file is
    // not synced to the disc one by one (thousands of syncs would be most of the export's
    // time); every write and the close are checked, and a file left short is removed.
    const QString file = target(path);
    bool wake = false;
    {
        std::unique_lock<std::mutex> hold(m_lock);
        if (m_failure.isEmpty() && m_queuedBytes >= QueuedBytesMost)
            waitForRoom(hold,
                        [this] { return !m_failure.isEmpty() || m_queuedBytes < QueuedBytesMost; });
        throwFailure();
        m_queue.append({file, QDir(m_shownFolder).filePath(path), bytes});
        m_queuedBytes += bytes.size();
        // A writer busy with a file takes the next one itself: only an idle one needs a call.
        wake = m_idleWriters > 0;
    }
    if (wake)
        m_work.notify_one();
    counted(bytes.size());
}

void FolderWriter::page(const QString &path, const QString &, const QByteArray &html, bool)
{
    write(path, html);
}

void FolderWriter::data(const QString &path, const QString &, const QByteArray &bytes)
{
    write(path, bytes);
}

void FolderWriter::localFile(const QString &path, const QString &, const QString &fsPath)
{
    finish();
    const QString to = target(path);
    try {
        copyFileAtomically(fsPath, to);
    } catch (const Error &e) {
        QString message = e.message();
        throw Error(message.replace(m_folder, m_shownFolder));
    }
    counted(QFileInfo(to).size());
}

} // namespace kraeved::web
