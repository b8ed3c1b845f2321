#pragma once

#include <QString>
#include <QStringList>

#include <atomic>
#include <mutex>
#include <thread>

class QTextStream;

namespace kraeved::tool {

// How an export that cannot go on ends: with one message, exit code 2 and nothing of the
// attempt left behind. What a normal error leaves is cleared by the export's own objects as the
// error passes; this is for the endings no error passes through: SIGINT, SIGTERM, SIGHUP or
// SIGPIPE (the reader of the tool's output went away), an exception thrown inside libzim's or
// Xapian's threads (which would end the process through std::terminate), and a full disc while
// the ZIM is written (libzim 8.1 retries a failed write forever instead of reporting it). Each
// removes the files and folders given to leaveNothingAt, says why in Russian and ends the
// process at once.
//
// Signals and std::terminate belong to the whole process, so one guard at a time holds them,
// from construction to destruction; the guard's own thread does the work a signal handler may
// not do.
class ExportGuard {
public:
    // `target` names what is written (the folder or the ZIM file) in the message of a failure.
    ExportGuard(QTextStream &err, const QString &target);
    ~ExportGuard();
    ExportGuard(const ExportGuard &) = delete;
    ExportGuard &operator=(const ExportGuard &) = delete;

    // A file or folder the attempt makes, removed when it is given up.
    void leaveNothingAt(const QString &path);
    // The attempt succeeded as far as `path` is concerned: it stays.
    void keep(const QString &path);
    // While set, a file system with no room left at `folder` gives the attempt up ("Нет места
    // на диске"), as does `file` reaching the process's file-size limit.
    void watchSpace(const QString &folder, const QString &file);
    void stopWatchingSpace();

    // Removes what the attempt made, prints "kraeved-tool: MESSAGE" and ends the process with
    // exit code 2. Safe from any thread; a second caller waits for the first to end the process.
    [[noreturn]] void abandon(const QString &message);

    // The Russian words for an exception of libzim, Xapian or the C++ library: "Нет места на
    // диске" for a full disc or a file-size limit, else the library's own text.
    static QString describe(std::exception_ptr failure);
    // "Не удалось записать TARGET: REASON".
    QString failureMessage(const QString &reason) const;

private:
    void watch();
    bool outOfSpace();

    QTextStream &m_err;
    QString m_target;
    std::mutex m_lock;
    QStringList m_leftovers;
    QString m_watchedFolder;
    QString m_watchedFile;
    int m_wake[2] = {-1, -1}; // the self-pipe: a signal's number, or 0 to end the watch
    std::atomic<bool> m_abandoning{false};
    std::thread m_watcher;
};

} // namespace kraeved::tool
