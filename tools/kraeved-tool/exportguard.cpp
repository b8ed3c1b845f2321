/*
 * Makes an export that cannot go on remove what it has written and exit with status 2. Signals, an
 * unhandled exception and a full disc all lead to abandon(), which deletes the registered paths
 * and reports one reason. A signal handler only writes the signal's number to a pipe; the watcher
 * thread reads it and does the work that is not allowed inside a handler. The same thread checks
 * free space whenever the pipe stays quiet. Callers register a path before writing to it, and
 * m_lock covers the paths shared with the watcher.
 */
#include "tools/kraeved-tool/exportguard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <xapian.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <iterator>
#include <poll.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace kraeved::tool {

namespace {

// The guard that holds the process's signals and terminate handler, and its self-pipe: what
// a signal handler may touch.
ExportGuard *activeGuard = nullptr;
// -1 while no guard is active; the handler then writes nothing.
volatile sig_atomic_t wakeFd = -1;

constexpr int GuardedSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
struct sigaction previousActions[std::size(GuardedSignals)];
std::terminate_handler previousTerminate = nullptr;

// Less than this left on the ZIM's file system, twice in a row: libzim is stuck on a full disc.
constexpr qint64 RoomLeastBytes = 64 * 1024;
constexpr int WatchMilliseconds = 250;

void onSignal(int number)
{
    // The interrupted code may be about to read errno, which write() can change.
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(number);
    if (wakeFd >= 0) [[maybe_unused]]
        const ssize_t written = ::write(wakeFd, &byte, 1);
    errno = saved;
}

[[noreturn]] void onTerminate()
{
    // abandon() does not return, so abort() is reached only without an active guard.
    if (activeGuard)
        activeGuard->abandon(
            activeGuard->failureMessage(ExportGuard::describe(std::current_exception())));
    std::abort();
}

QString signalName(int number)
{
    switch (number) {
    case SIGINT:
        return QStringLiteral("SIGINT");
    case SIGTERM:
        return QStringLiteral("SIGTERM");
    case SIGHUP:
        return QStringLiteral("SIGHUP");
    case SIGPIPE:
        return QStringLiteral("SIGPIPE");
    }
    return QString::number(number);
}

} // namespace

ExportGuard::ExportGuard(QTextStream &err, const QString &target) : m_err(err), m_target(target)
{
    // The handlers find the guard through globals, so two cannot be active at once.
    Q_ASSERT(!activeGuard);
    if (::pipe2(m_wake, O_CLOEXEC) != 0) {
        m_wake[0] = m_wake[1] = -1;
        return;
    }
    activeGuard = this;
    wakeFd = m_wake[1];
    for (size_t i = 0; i < std::size(GuardedSignals); ++i) {
        struct sigaction action = {};
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // System calls that can be restarted resume after the handler instead of failing with
        // EINTR in the writing threads.
        action.sa_flags = SA_RESTART;
        sigaction(GuardedSignals[i], &action, &previousActions[i]);
    }
    previousTerminate = std::set_terminate(onTerminate);
    m_watcher = std::thread([this] { watch(); });
}

ExportGuard::~ExportGuard()
{
    if (m_wake[1] < 0)
        return;
    // Handlers are restored before the pipe closes, so later signals go to the previous actions.
    std::set_terminate(previousTerminate);
    for (size_t i = 0; i < std::size(GuardedSignals); ++i)
        sigaction(GuardedSignals[i], &previousActions[i], nullptr);
    wakeFd = -1;
    // No signal has the number 0, so watch() takes it as the request to return. The join must
    // precede the closing, since the thread polls this pipe.
    const unsigned char end = 0;
    [[maybe_unused]] const ssize_t written = ::write(m_wake[1], &end, 1);
    m_watcher.join();
    ::close(m_wake[0]);
    ::close(m_wake[1]);
    activeGuard = nullptr;
}

// The path need not exist yet: abandon() passes over a missing one.
void ExportGuard::leaveNothingAt(const QString &path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_leftovers.append(path);
}

void ExportGuard::keep(const QString &path)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_leftovers.removeAll(path);
}

// Both values change under one lock, so the watcher never pairs a new folder with an old file. An
// empty folder turns the check off.
void ExportGuard::watchSpace(const QString &folder, const QString &file)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_watchedFolder = folder;
    m_watchedFile = file;
}

void ExportGuard::stopWatchingSpace()
{
    watchSpace({}, {});
}

void ExportGuard::watch()
{
    int fullTimes = 0;
    for (;;) {
        pollfd wake{m_wake[0], POLLIN, 0};
        // The timeout is also the interval between space checks.
        const int ready = ::poll(&wake, 1, WatchMilliseconds);
        if (ready > 0) {
            unsigned char number = 0;
            if (::read(m_wake[0], &number, 1) == 1) {
                if (number == 0)
                    return;
                abandon(QStringLiteral("Прервано сигналом %1: ничего не записано.")
                            .arg(signalName(number)));
            }
            continue;
        }
        fullTimes = outOfSpace() ? fullTimes + 1 : 0;
        if (fullTimes >= 2) {
            QString folder;
            {
                // The lock ends with this block because abandon() takes the same non-recursive
                // mutex.
                std::lock_guard<std::mutex> hold(m_lock);
                folder = m_watchedFolder;
            }
            abandon(failureMessage(
                QStringLiteral("Нет места на диске (%1)").arg(QDir::toNativeSeparators(folder))));
        }
    }
}

bool ExportGuard::outOfSpace()
{
    QString folder, file;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        folder = m_watchedFolder;
        file = m_watchedFile;
    }
    if (folder.isEmpty())
        return false;
    struct statvfs room {};
    if (::statvfs(QFile::encodeName(folder).constData(), &room) == 0) {
        // The super-user may fill the blocks kept in reserve; anyone else stops before them.
        const auto blocks = ::geteuid() == 0 ? room.f_bfree : room.f_bavail;
        // With 4096-byte blocks, 15 free ones (61440 bytes) count as full and 16 (65536) do not.
        if (qint64(blocks) * qint64(room.f_frsize) < RoomLeastBytes)
            return true;
    }
    // This limit applies to a single file's size, so the file is measured: under a limit of
    // 1048576 bytes it counts as full from 983040.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY) {
        const QFileInfo written(file);
        if (written.exists() && written.size() + RoomLeastBytes >= qint64(limit.rlim_cur))
            return true;
    }
    return false;
}

void ExportGuard::abandon(const QString &message)
{
    bool first = false;
    // Only the first caller cleans up and reports. Others wait here until the process exits, in a
    // loop because pause() returns after each handled signal.
    if (!m_abandoning.compare_exchange_strong(first, true)) {
        for (;;)
            ::pause();
    }
    QStringList leftovers;
    {
        std::lock_guard<std::mutex> hold(m_lock);
        leftovers = m_leftovers;
    }
    // Twice: a writing thread may still have made a file in a folder being removed.
    for (int pass = 0; pass < 2; ++pass) {
        for (const QString &path : leftovers) {
            // A link to a folder is removed as a link, leaving the folder's contents alone.
            const QFileInfo info(path);
            if (info.isDir() && !info.isSymLink())
                QDir(path).removeRecursively();
            else
                QFile::remove(path);
        }
    }
    // Flushed here because _exit() runs no destructors, which also spares it waiting for threads
    // still writing.
    m_err << QStringLiteral("kraeved-tool: %1").arg(message) << Qt::endl;
    m_err.flush();
    ::_exit(2);
}

QString ExportGuard::failureMessage(const QString &reason) const
{
    return QStringLiteral("Не удалось записать %1: %2")
        .arg(QDir::toNativeSeparators(m_target), reason);
}

QString ExportGuard::describe(std::exception_ptr failure)
{
    QString text;
    try {
        // A null pointer, as when terminate is called without an exception, falls through to the
        // unknown-error text.
        if (failure)
            std::rethrow_exception(failure);
        text = QStringLiteral("неизвестная ошибка");
    } catch (const Xapian::Error &e) {
        text = QStringLiteral("ошибка поискового указателя (Xapian): ") +
               QString::fromStdString(e.get_msg());
        if (e.get_error_string())
            text += QStringLiteral(" (%1)").arg(QString::fromLocal8Bit(e.get_error_string()));
    } catch (const std::exception &e) {
        text = QString::fromLocal8Bit(e.what());
    } catch (...) {
        text = QStringLiteral("неизвестная ошибка");
    }
    // Only the text is left to go by, so a message containing the system's wording for one of
    // these codes is replaced whole by the plain reason.
    for (const int code : {ENOSPC, EFBIG, EDQUOT})
        if (text.contains(QString::fromLocal8Bit(std::strerror(code))))
            return QStringLiteral("Нет места на диске");
    return text;
}

} // namespace kraeved::tool
