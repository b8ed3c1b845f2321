#include "search/indexhost.h"

#include "platform/files/discpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <sys/resource.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <system_error>

namespace kraeved::search {

namespace {

const QString TemporaryMark = QStringLiteral(".tmp-");

std::string nativePath(const QString &path)
{
    return QFile::encodeName(path).toStdString();
}

// A temporary index folder whose builder has ended (its process id is gone).
bool isAbandoned(const QString &name)
{
    const int at = int(name.indexOf(TemporaryMark));
    if (at < 0)
        return false;
    bool ok = false;
    const qint64 pid = name.mid(at + TemporaryMark.size()).toLongLong(&ok);
    if (!ok)
        return true;
    return pid != QCoreApplication::applicationPid() &&
           !QFileInfo::exists(QStringLiteral("/proc/%1").arg(pid));
}

// Writes every file of a folder and its subfolders, and the folders, through to the disc.
void syncFolder(const QString &path)
{
    const QDir dir(path);
    for (const QString &name : dir.entryList(QDir::Files)) {
        const int fd = ::open(QFile::encodeName(dir.filePath(name)).constData(), O_RDONLY);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
    }
    for (const QString &name : dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
        syncFolder(dir.filePath(name));
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

// The folder of one part of an index.
QString shardPath(const QString &indexPath, int shard)
{
    return indexPath + u'/' + QString::number(shard);
}

// The parts of a build: one per core, at most eight; one for a small disc. The indexing is
// several times the work of reading the texts, and the parts share it out: eight parts search
// as fast as four and hold a few megabytes more while they are built.
int shardsFor(qsizetype documents)
{
    constexpr qsizetype SmallDisc = 200;
    if (documents < SmallDisc)
        return 1;
    return std::clamp(int(std::thread::hardware_concurrency()), 1, 8);
}

constexpr int MaxShards = 16;

// An index on disc: its first part, which carries the metadata, and all parts as one.
struct OpenedIndex {
    Xapian::Database first;
    Xapian::Database all;
};

OpenedIndex openIndex(const QString &path)
{
    OpenedIndex index{Xapian::Database(nativePath(shardPath(path, 0))), Xapian::Database()};
    const int shards = std::atoi(index.first.get_metadata(MetaShards).c_str());
    if (shards < 1 || shards > MaxShards)
        throw Xapian::DatabaseCorruptError("the index does not say how many parts it has");
    index.all.add_database(index.first);
    for (int i = 1; i < shards; ++i)
        index.all.add_database(Xapian::Database(nativePath(shardPath(path, i))));
    return index;
}

// The processor time the calling thread has used so far, in milliseconds.
double threadProcessorMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Building threads yield to the window's thread: the album stays smooth while they work.
void lowerThreadPriority()
{
    ::setpriority(PRIO_PROCESS, id_t(::gettid()), 5);
}

} // namespace

IndexHost::IndexHost(QString discRoot, QString systemDir, QObject *parent)
    : QObject(parent), m_discRoot(QDir(discRoot).absolutePath()),
      m_systemDir(QDir(systemDir).absolutePath())
{
}

IndexHost::IndexHost(const DiscPaths &disc, QString systemDir, QObject *parent)
    : QObject(parent), m_discRoot(disc.root()),
      m_image(disc.isImage() ? std::optional<DiscPaths>(disc) : std::nullopt),
      m_systemDir(QDir(systemDir).absolutePath())
{
}

DiscPaths IndexHost::disc() const
{
    return m_image ? *m_image : DiscPaths(m_discRoot);
}

IndexHost::~IndexHost()
{
    stop();
    // Closed before a private folder that holds them goes.
    m_db.reset();
    m_shards.clear();
    m_privateDir.reset();
}

QString IndexHost::indexPathFor(const QString &systemDir, const QString &fingerprint)
{
    return systemDir + QStringLiteral("/search/") + fingerprint;
}

QString IndexHost::indexPath() const
{
    const std::lock_guard lock(m_mutex);
    return m_fingerprint.isEmpty() ? QString() : indexPathFor(m_systemDir, m_fingerprint);
}

void IndexHost::start()
{
    if (m_worker.joinable())
        return;
    m_stop = false;
    m_worker = std::thread([this] { run(); });
}

void IndexHost::stop()
{
    m_stop = true;
    if (m_worker.joinable())
        m_worker.join();
}

void IndexHost::wait()
{
    if (m_worker.joinable())
        m_worker.join();
}

void IndexHost::run()
{
    const double startMs = threadProcessorMs();
    // Nothing the worker meets on a damaged disc may end the program: a failure it did not
    // expect leaves the search without an index for this run.
    try {
        runSteps();
    } catch (const std::exception &) {
        m_building = false;
    } catch (const Xapian::Error &) {
        m_building = false;
    }
    const std::lock_guard lock(m_mutex);
    // The worker built the first part itself.
    m_buildTimes.serialMs = threadProcessorMs() - startMs -
                            (m_buildTimes.partMs.empty() ? 0.0 : m_buildTimes.partMs.front());
}

IndexHost::BuildTimes IndexHost::buildTimes() const
{
    const std::lock_guard lock(m_mutex);
    return m_buildTimes;
}

void IndexHost::runSteps()
{
    const DiscPaths disc = this->disc();
    const QString fingerprint = discFingerprint(disc);
    {
        const std::lock_guard lock(m_mutex);
        m_fingerprint = fingerprint;
    }
    if (m_stop)
        return;
    if (openExisting(indexPathFor(m_systemDir, fingerprint), fingerprint)) {
        m_storage = Storage::SystemFolder;
        m_ready = true;
        QMetaObject::invokeMethod(
            this, [this] { Q_EMIT ready(); }, Qt::QueuedConnection);
        removeStaleIndexes(fingerprint);
        return;
    }
    build(fingerprint, disc);
}

int IndexHost::shardCount() const
{
    return m_shardCount.load();
}

std::vector<std::unique_lock<std::mutex>> IndexHost::lockShards() const
{
    std::vector<std::unique_lock<std::mutex>> locks;
    locks.reserve(m_shards.size());
    for (const auto &shard : m_shards)
        locks.emplace_back(shard->mutex);
    return locks;
}

bool IndexHost::openExisting(const QString &path, const QString &fingerprint)
{
    if (!QFileInfo(path).isDir())
        return false;
    try {
        OpenedIndex index = openIndex(path);
        if (index.first.get_metadata(MetaComplete) != "1" ||
            index.first.get_metadata(MetaFingerprint) != fingerprint.toStdString())
            throw Xapian::DatabaseCorruptError("not a whole index of this disc");
        // Reads a document of every part: a damaged table fails here; damage found later, in a
        // search, has the index rebuilt then.
        const Xapian::doccount documents = index.all.get_doccount();
        if (documents > 0) {
            const Xapian::docid last = index.all.get_lastdocid();
            const Xapian::docid parts = Xapian::docid(index.all.size());
            for (Xapian::docid id = last; id > 0 && id + parts > last; --id) {
                try {
                    (void)storedDocument(index.all.get_document(id));
                } catch (const Xapian::DocNotFoundError &) {
                }
            }
        }
        const std::lock_guard lock(m_mutex);
        m_shardCount = int(index.all.size());
        m_db = index.all;
        return true;
    } catch (const Xapian::Error &) {
        // Thrown away and built again, without a word to the user.
        QDir(path).removeRecursively();
        return false;
    }
}

bool IndexHost::buildShard(Shard &shard, int first, int count, const QList<SearchDocument> &docs)
{
    const DiscPaths disc = this->disc();
    IndexWriter writer(*shard.db);
    QElapsedTimer sinceProgress;
    sinceProgress.start();
    constexpr int BatchSize = 1000;
    int added = 0;
    // Batches in transactions, so that a stop drops the batch under way instead of writing
    // it; the memory backend has none.
    const bool batches = m_storage != Storage::Memory;
    if (batches)
        shard.db->begin_transaction(false);
    for (int i = first; i < docs.size(); i += count) {
        if (m_stop)
            return false;
        const SearchDocument &doc = docs[i];
        DocumentText text = readDocumentText(disc, doc);
        {
            const std::lock_guard lock(shard.mutex);
            const bool saved = m_updated.contains(doc.key());
            // The maintainer saved it since it was read: read again, the saved text counts.
            if (saved)
                text = readDocumentText(disc, doc);
            if (!text.skipped)
                writer.add(doc, text, !saved);
            shard.passed = i + 1;
            if (++added % BatchSize == 0 && batches) {
                shard.db->commit_transaction();
                shard.db->begin_transaction(false);
            }
        }
        const int done = ++m_done;
        // The first part tells the progress of all, every tenth of a second.
        if (first == 0 && (sinceProgress.elapsed() >= 100 || done == docs.size())) {
            sinceProgress.restart();
            QMetaObject::invokeMethod(
                this, [this, done, total = int(docs.size())] { Q_EMIT progress(done, total); },
                Qt::QueuedConnection);
        }
    }
    if (m_stop)
        return false;
    {
        const std::lock_guard lock(shard.mutex);
        shard.passed = int(docs.size());
        if (batches)
            shard.db->commit_transaction();
        writer.writeSpelling();
        shard.db->commit();
    }
    // Each part written through to the disc by its own thread, all at once and outside the
    // lock (searches go on): the end of the build then finds little left to write.
    if (!shard.path.isEmpty())
        syncFolder(shard.path);
    return true;
}

// The parts are written unsynced while they are built: the whole index is written to the disc
// once, at the end, before it gets its name.
IndexHost::Storage IndexHost::createParts(std::vector<std::unique_ptr<Shard>> &shards,
                                          const BuildPaths &paths)
{
    constexpr int OnDisc =
        Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS | Xapian::DB_NO_SYNC;
    const int shardCount = int(shards.size());
    try {
        if (!QDir().mkpath(QFileInfo(paths.final).path()))
            throw Xapian::DatabaseCreateError("the system folder cannot be written");
        QDir(paths.temporary).removeRecursively();
        if (!QDir().mkpath(paths.temporary))
            throw Xapian::DatabaseCreateError("the system folder cannot be written");
        for (int i = 0; i < shardCount; ++i)
            shards[size_t(i)]->db.emplace(nativePath(shardPath(paths.temporary, i)), OnDisc);
        for (int i = 0; i < shardCount; ++i)
            shards[size_t(i)]->path = shardPath(paths.temporary, i);
        return Storage::SystemFolder;
    } catch (const Xapian::Error &) {
        // The system folder cannot hold it: a private folder for this run, else memory.
        QDir(paths.temporary).removeRecursively();
    }
    try {
        m_privateDir = std::make_unique<QTemporaryDir>();
        if (!m_privateDir->isValid())
            throw Xapian::DatabaseCreateError("no temporary folder");
        for (int i = 0; i < shardCount; ++i)
            shards[size_t(i)]->db.emplace(nativePath(shardPath(m_privateDir->path(), i)), OnDisc);
        return Storage::Temporary;
    } catch (const Xapian::Error &) {
        for (int i = 0; i < shardCount; ++i)
            shards[size_t(i)]->db.emplace(std::string(), Xapian::DB_BACKEND_INMEMORY);
        return Storage::Memory;
    }
}

bool IndexHost::fillParts(const QList<SearchDocument> &docs)
{
    const int shardCount = int(m_shards.size());
    // Every part but the first is built by a thread of its own; this thread builds the first.
    std::atomic_bool failed{false};
    std::vector<double> partMs(size_t(shardCount), 0.0);
    auto buildPart = [&](int i) {
        const double startMs = threadProcessorMs();
        lowerThreadPriority();
        try {
            if (!buildShard(*m_shards[size_t(i)], i, shardCount, docs))
                failed = true;
        } catch (const Xapian::Error &) {
            failed = true;
        } catch (const std::exception &) {
            failed = true;
        }
        partMs[size_t(i)] = threadProcessorMs() - startMs;
    };
    std::vector<std::thread> helpers;
    for (int i = 1; i < shardCount && !failed; ++i) {
        try {
            helpers.emplace_back(buildPart, i);
        } catch (const std::system_error &) {
            failed = true; // no thread for this part: the index would not be whole
        }
    }
    if (!failed)
        buildPart(0);
    for (std::thread &t : helpers)
        t.join();
    {
        const std::lock_guard lock(m_mutex);
        m_buildTimes.partMs = std::move(partMs);
    }
    return !failed;
}

void IndexHost::abandonBuild(Storage storage, const BuildPaths &paths)
{
    const std::lock_guard lock(m_mutex);
    m_db.reset();
    // The transaction under way is dropped, not written.
    for (const auto &shard : m_shards)
        shard->db->close();
    m_shards.clear();
    if (storage == Storage::SystemFolder)
        QDir(paths.temporary).removeRecursively();
    m_building = false;
}

bool IndexHost::commitParts(const QString &fingerprint, Storage storage, const BuildPaths &paths)
{
    // Parts closed at the end go when their locks are released, not under them.
    std::vector<std::unique_ptr<Shard>> closed;
    try {
        const std::lock_guard lock(m_mutex);
        const auto locks = lockShards();
        // Written last, once every part is committed: only a whole index says it is whole.
        Xapian::WritableDatabase &first = *m_shards.front()->db;
        first.set_metadata(MetaFingerprint, fingerprint.toStdString());
        first.set_metadata(MetaDiscRoot, nativePath(m_discRoot));
        first.set_metadata(MetaShards, std::to_string(m_shards.size()));
        first.set_metadata(MetaComplete, "1");
        first.commit();
        if (storage == Storage::SystemFolder) {
            // Searched where it was built while it is written through to the disc.
            for (const auto &shard : m_shards)
                shard->db->close();
            closed.swap(m_shards);
            m_db = openIndex(paths.temporary).all;
        }
    } catch (const Xapian::Error &) {
        abandonBuild(storage, paths);
        return false;
    }
    if (storage == Storage::SystemFolder) {
        // Outside the lock: a search meanwhile does not wait for the disc.
        syncFolder(paths.temporary);
        // A whole index only ever appears under its final name.
        QString opened = paths.temporary;
        QDir(paths.final).removeRecursively();
        if (QDir().rename(paths.temporary, paths.final))
            opened = paths.final;
        const std::lock_guard lock(m_mutex);
        try {
            m_db = openIndex(opened).all;
        } catch (const Xapian::Error &) {
            m_db.reset();
        }
    }
    return true;
}

void IndexHost::build(const QString &fingerprint, const DiscPaths &disc)
{
    m_building = true;
    const QList<SearchDocument> docs = listDocuments(disc, &m_stop);
    m_total = int(docs.size());
    m_done = 0;
    QMetaObject::invokeMethod(
        this, [this, total = int(docs.size())] { Q_EMIT progress(0, total); },
        Qt::QueuedConnection);

    const int shardCount =
        m_shardsToBuild > 0 ? std::min(m_shardsToBuild, MaxShards) : shardsFor(docs.size());
    BuildPaths paths;
    paths.final = indexPathFor(m_systemDir, fingerprint);
    paths.temporary =
        paths.final + TemporaryMark + QString::number(QCoreApplication::applicationPid());
    std::vector<std::unique_ptr<Shard>> shards;
    for (int i = 0; i < shardCount; ++i)
        shards.push_back(std::make_unique<Shard>());
    const Storage storage = createParts(shards, paths);
    m_storage = storage;
    {
        const std::lock_guard lock(m_mutex);
        m_shards = std::move(shards);
        m_shardCount = shardCount;
        m_docIndex.clear();
        for (int i = 0; i < docs.size(); ++i)
            m_docIndex.insert(docs[i].key(), i);
        Xapian::Database all;
        for (const auto &shard : m_shards)
            all.add_database(*shard->db);
        m_db = all;
    }

    // A part that failed (a full disc under the build) leaves this run without more than it
    // has; the next run builds again.
    if (!fillParts(docs) || m_stop) {
        abandonBuild(storage, paths);
        return;
    }
    if (!commitParts(fingerprint, storage, paths))
        return;

    m_built = true;
    m_ready = true;
    m_building = false;
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT ready(); }, Qt::QueuedConnection);
    // Descriptions saved while the build was ending are written into the whole index now (again,
    // for those the parts had read after the saving: the same text).
    QSet<QString> saved;
    {
        const std::lock_guard lock(m_mutex);
        saved.swap(m_updated);
    }
    for (const QString &discPath : std::as_const(saved))
        updateDescription(discPath);
    if (storage == Storage::SystemFolder)
        removeStaleIndexes(fingerprint);
}

void IndexHost::removeStaleIndexes(const QString &keep)
{
    const QDir folder(m_systemDir + QStringLiteral("/search"));
    const std::string root = nativePath(m_discRoot);
    for (const QFileInfo &entry : folder.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString name = entry.fileName();
        if (name == keep || m_stop)
            continue;
        if (name.contains(TemporaryMark)) {
            if (isAbandoned(name))
                QDir(entry.filePath()).removeRecursively();
            continue;
        }
        // Another fingerprint of the same disc folder: the disc has changed since. An index of
        // an earlier kind (a single part in the folder itself) is read where it lies.
        bool sameDisc = false;
        for (const QString &part : {shardPath(entry.filePath(), 0), entry.filePath()}) {
            try {
                sameDisc = Xapian::Database(nativePath(part)).get_metadata(MetaDiscRoot) == root;
                break;
            } catch (const Xapian::Error &) {
            }
        }
        if (sameDisc)
            QDir(entry.filePath()).removeRecursively();
    }
}

void IndexHost::rebuildLater()
{
    if (m_rebuildPending.exchange(true))
        return;
    QTimer::singleShot(0, this, [this] {
        stop();
        const QString path = indexPath();
        {
            const std::lock_guard lock(m_mutex);
            m_db.reset();
            m_shards.clear();
        }
        if (!path.isEmpty())
            QDir(path).removeRecursively();
        m_ready = false;
        m_built = false;
        m_rebuildPending = false;
        start();
    });
}

SearchResult IndexHost::search(const QString &text, int maxHits)
{
    const std::lock_guard lock(m_mutex);
    if (!m_db)
        return {};
    // Parts being built, or kept in memory, are read with nothing added meanwhile.
    const auto locks = lockShards();
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            return runQuery(*m_db, text, maxHits);
        } catch (const Xapian::DatabaseModifiedError &) {
            m_db->reopen();
        } catch (const Xapian::Error &) {
            if (m_ready && m_storage == Storage::SystemFolder)
                rebuildLater();
            return {};
        }
    }
    return {};
}

void IndexHost::updateDescription(const QString &discPath)
{
    const DiscPaths disc = this->disc();
    const std::optional<SearchDocument> doc = describeDescription(disc, discPath);
    if (!doc)
        return;
    const DocumentText text = readDocumentText(disc, *doc);
    if (text.skipped)
        return;
    const QString key = doc->key();
    const std::lock_guard lock(m_mutex);
    try {
        if (!m_shards.empty()) {
            // A build under way, or an index kept for this run only.
            const auto locks = lockShards();
            const int at = m_docIndex.value(key, -1);
            Shard &shard = *m_shards[at >= 0 ? size_t(at) % m_shards.size() : 0];
            if (m_building && at >= 0 && shard.passed <= at) {
                // Its part has not come to it yet: it reads the saved file when it does.
                m_updated.insert(key);
                return;
            }
            IndexWriter(*shard.db).add(*doc, text);
            if (!m_building && m_storage != Storage::Memory)
                shard.db->commit();
            return;
        }
        if (m_building) {
            // No part is open yet, or the build is ending: the whole index takes it once it is in
            // place.
            m_updated.insert(key);
            return;
        }
        if (!m_db || !m_ready)
            return;
        const QString path = indexPathFor(m_systemDir, m_fingerprint);
        const int parts = int(m_db->size());
        m_db.reset();
        {
            // The part that holds the document, or the first for a description new to it.
            int holder = 0;
            for (int i = 0; i < parts; ++i) {
                if (Xapian::Database(nativePath(shardPath(path, i))).term_exists(keyTerm(key))) {
                    holder = i;
                    break;
                }
            }
            Xapian::WritableDatabase writable(nativePath(shardPath(path, holder)), Xapian::DB_OPEN);
            IndexWriter(writable).add(*doc, text);
            writable.commit();
        }
        m_db = openIndex(path).all;
    } catch (const Xapian::Error &) {
        // The index stays as it was; the next change of the disc's lists rebuilds it.
        if (!m_db && m_ready)
            rebuildLater();
    }
}

} // namespace kraeved::search
