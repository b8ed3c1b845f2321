#pragma once

#include "platform/files/discpaths.h"
#include "search/searchindex.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class QTemporaryDir;

namespace kraeved::search {

// The search index of one disc for one run of the program. It lives in the system folder,
// named by the disc's fingerprint ("search/<fingerprint>"), and is built by a worker thread
// the first time the disc is seen: into a temporary folder that is renamed into place only
// when the index is whole, so a close or a crash during the build never leaves an index that
// would be taken for a whole one. The next run opens it; a changed disc (another fingerprint)
// gets a new one and the old one of that disc goes; an index that cannot be opened or fails
// while searching is thrown away and built again. Where the system folder cannot be written,
// the index is built in a private temporary folder (or, failing that, in memory) for this run.
//
// The index is built in parts, one per processor core (at most eight), each by a thread of its
// own; a search reads all parts as one index. Searching works during the build, over what is
// indexed so far: a search holds every part's lock, a building thread only its own part's, and
// only to add a document.
class IndexHost : public QObject {
    Q_OBJECT
public:
    enum class Storage { None, SystemFolder, Temporary, Memory };

    IndexHost(QString discRoot, QString systemDir, QObject *parent = nullptr);
    // The same over a disc already open: an image is read through that one open image.
    IndexHost(const DiscPaths &disc, QString systemDir, QObject *parent = nullptr);
    // Stops the worker (it leaves between two documents) and waits for it.
    ~IndexHost() override;

    // Starts the worker: it opens the disc's index or builds it. Returns at once.
    void start();
    // Asks the worker to stop and waits for it; a partial index is thrown away.
    void stop();
    // Waits until the worker has opened or built the index (for a tool without an event loop).
    void wait();

    bool isReady() const { return m_ready.load(); }
    bool isBuilding() const { return m_building.load(); }
    int indexedCount() const { return m_done.load(); }
    int documentCount() const { return m_total.load(); }
    Storage storage() const { return m_storage.load(); }
    // True when this run built the index (false when an existing one was opened).
    bool builtThisRun() const { return m_built.load(); }
    // The folder of the disc's index in the system folder.
    QString indexPath() const;
    // The folder the index of a disc with this fingerprint has.
    static QString indexPathFor(const QString &systemDir, const QString &fingerprint);

    // Searches what is indexed so far. An index that fails here is rebuilt.
    SearchResult search(const QString &text, int maxHits = 200);
    // Reads a description file again and replaces its document (the maintainer saved it).
    void updateDescription(const QString &discPath);
    // How many parts this run's index has (0 before it is opened or built).
    int shardCount() const;
    // The parts a build makes; by default one per core (at most eight), one for a small disc.
    // Set before start().
    void setShardsToBuild(int parts) { m_shardsToBuild = parts; }

    // The processor time of this run's build, in milliseconds: each part's, in the thread that
    // built it, and the worker's besides its own part (the fingerprint, the document list,
    // creating, committing and renaming the parts). Empty parts when no build ran. Read it once
    // the worker has ended (wait()).
    struct BuildTimes {
        std::vector<double> partMs;
        double serialMs = 0;
    };
    BuildTimes buildTimes() const;

Q_SIGNALS:
    // Every few documents of a build.
    void progress(int done, int total);
    // The index is whole (built or opened).
    void ready();

private:
    // One part of the index being built, or of a temporary or memory index kept for the run.
    struct Shard {
        std::optional<Xapian::WritableDatabase> db;
        std::mutex mutex; // held to add a document, and (all parts) to search
        int passed = 0;   // the documents of the build list this part has gone past
        QString path;     // its folder in the system folder, written through when built
    };

    void run();
    void runSteps();
    // Opens the existing index when it is whole and of this disc; false otherwise.
    bool openExisting(const QString &path, const QString &fingerprint);
    // A build in three jobs: the parts created where the index can live (the system folder,
    // else a private temporary folder, else memory), the parts filled by one thread each, and
    // the whole committed and, in the system folder, written through and renamed. `disc` is the
    // one the fingerprint was taken of: the folders it has listed are not listed again.
    void build(const QString &fingerprint, const DiscPaths &disc);
    struct BuildPaths {
        QString final;     // the index's folder in the system folder
        QString temporary; // where it is built before it gets that name
    };
    Storage createParts(std::vector<std::unique_ptr<Shard>> &shards, const BuildPaths &paths);
    // False when a part failed or the build was stopped.
    bool fillParts(const QList<SearchDocument> &docs);
    // False when the commit failed (the build is then abandoned).
    bool commitParts(const QString &fingerprint, Storage storage, const BuildPaths &paths);
    // Drops the parts (and, in the system folder, what was written of them).
    void abandonBuild(Storage storage, const BuildPaths &paths);
    // Indexes every count-th document from `first` into the part; false when stopped.
    bool buildShard(Shard &shard, int first, int count, const QList<SearchDocument> &docs);
    void removeStaleIndexes(const QString &keep);
    void rebuildLater();
    // Locks every part, in order (the caller holds m_mutex).
    std::vector<std::unique_lock<std::mutex>> lockShards() const;

    // A disc of its own for each build and search: a folder anew (its listings cached per
    // thread), an image as the open one (which any thread may read).
    DiscPaths disc() const;

    const QString m_discRoot;
    const std::optional<DiscPaths> m_image;
    const QString m_systemDir;
    QString m_fingerprint; // set by the worker

    mutable std::mutex m_mutex;           // guards m_db, m_shards, m_docIndex, m_fingerprint
    std::optional<Xapian::Database> m_db; // what searches read: every part as one index
    std::vector<std::unique_ptr<Shard>> m_shards; // during a build; kept for a temporary or
                                                  // memory index
    QHash<QString, int> m_docIndex; // a document's place in the build list, by its key
    std::unique_ptr<QTemporaryDir> m_privateDir;
    QSet<QString> m_updated; // documents the maintainer saved during a build, not yet indexed
                             // (written with every part locked, read with its own part's)
    std::atomic_int m_shardCount{0};
    int m_shardsToBuild = 0;

    std::thread m_worker;
    std::atomic_bool m_stop{false};
    std::atomic_bool m_ready{false};
    std::atomic_bool m_building{false};
    std::atomic_bool m_built{false};
    std::atomic_bool m_rebuildPending{false};
    std::atomic_int m_done{0};
    std::atomic_int m_total{0};
    std::atomic<Storage> m_storage{Storage::None};
    BuildTimes m_buildTimes; // guarded by m_mutex
};

} // namespace kraeved::search
