#pragma once

#include "web/sitesink.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace kraeved::web {

// The web edition: every page and file written under one folder (created when missing). A
// write that fails (a full disc) throws Error naming the file and leaves no half file. The
// files are written by a few threads of the writer's own while the next pages are made (most
// of a file's cost is the file system's work of making it, which threads share out); what
// waits for them is bounded, and a failure is thrown by the next call (or finish()).
class FolderWriter : public SiteSink {
public:
    // `shownFolder` names the folder in messages when the files are written elsewhere first
    // (a folder beside it, renamed into its place at the end); `folder` itself when empty.
    explicit FolderWriter(const QString &folder, const QString &shownFolder = {});
    ~FolderWriter() override;

    void page(const QString &path, const QString &title, const QByteArray &html,
              bool front) override;
    void data(const QString &path, const QString &mime, const QByteArray &bytes) override;
    void localFile(const QString &path, const QString &mime, const QString &fsPath) override;
    // Waits until every file is written; throws the first failure.
    void finish() override;

private:
    struct Pending {
        QString file;
        QString shownFile;
        QByteArray bytes;
    };
    // What may wait for the writing threads.
    static constexpr qint64 QueuedBytesMost = 64 * 1024 * 1024;
    // The writing threads at most.
    static constexpr int WritersMost = 4;

    QString target(const QString &path);
    void write(const QString &path, const QByteArray &bytes);
    void writeLoop();
    void waitForRoom(std::unique_lock<std::mutex> &hold, const std::function<bool()> &ready);
    void throwFailure();

    QString m_folder;
    QString m_shownFolder;
    std::mutex m_lock;
    // Two conditions, each woken only when someone waits on it: a wake-up is a system call and,
    // on a loaded machine, a switch between threads, and one for every file given (all writers
    // woken for each) was most of the export's own time.
    std::condition_variable m_work; // the writers: a file is queued, or the writer closes
    std::condition_variable m_room; // write() and finish(): a file is written
    int m_idleWriters = 0;          // writers waiting on m_work
    int m_waitingForRoom = 0;       // callers waiting on m_room
    QList<Pending> m_queue;
    qint64 m_queuedBytes = 0;
    bool m_closing = false;
    QString m_failure; // the first write that failed
    QSet<QString> m_folders; // the folders made already
    std::vector<std::thread> m_threads;
};

} // namespace kraeved::web
