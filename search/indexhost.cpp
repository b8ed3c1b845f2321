#include "search/indexhost.h"

#include "platform/files/discpaths.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTimer>

#include <fcntl.h>
#include <unistd.h>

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

// Writes every file of a folder, and the folder, through to the disc.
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
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

} // namespace

IndexHost::IndexHost(QString discRoot, QString systemDir, QObject *parent)
    : QObject(parent), m_discRoot(QDir(discRoot).absolutePath()),
      m_systemDir(QDir(systemDir).absolutePath())
{
}

IndexHost::~IndexHost()
{
    stop();
    // Closed before a private folder that holds them goes.
    m_db.reset();
    m_writable.reset();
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
    // Nothing the worker meets on a damaged disc may end the program: a failure it did not
    // expect leaves the search without an index for this run.
    try {
        runSteps();
    } catch (const std::exception &) {
        m_building = false;
    } catch (const Xapian::Error &) {
        m_building = false;
    }
}

void IndexHost::runSteps()
{
    const DiscPaths disc(m_discRoot);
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
    build(fingerprint);
}

bool IndexHost::openExisting(const QString &path, const QString &fingerprint)
{
    if (!QFileInfo(path).isDir())
        return false;
    try {
        Xapian::Database db(nativePath(path));
        if (db.get_metadata(MetaComplete) != "1" ||
            db.get_metadata(MetaFingerprint) != fingerprint.toStdString())
            throw Xapian::DatabaseCorruptError("not a whole index of this disc");
        // Reads a document: a damaged table fails here; damage found later, in a search, has
        // the index rebuilt then.
        if (db.get_doccount() > 0) {
            const Xapian::Document last = db.get_document(db.get_lastdocid());
            (void)last.get_data();
        }
        const std::lock_guard lock(m_mutex);
        m_db = db;
        return true;
    } catch (const Xapian::Error &) {
        // Thrown away and built again, without a word to the user.
        QDir(path).removeRecursively();
        return false;
    }
}

void IndexHost::build(const QString &fingerprint)
{
    m_building = true;
    const DiscPaths disc(m_discRoot);
    const QList<SearchDocument> docs = listDocuments(disc, &m_stop);
    m_total = int(docs.size());
    m_done = 0;
    QMetaObject::invokeMethod(
        this, [this, total = int(docs.size())] { Q_EMIT progress(0, total); },
        Qt::QueuedConnection);

    const QString finalPath = indexPathFor(m_systemDir, fingerprint);
    const QString tempPath =
        finalPath + TemporaryMark + QString::number(QCoreApplication::applicationPid());
    std::optional<Xapian::WritableDatabase> db;
    Storage storage = Storage::SystemFolder;
    try {
        if (!QDir().mkpath(QFileInfo(finalPath).path()))
            throw Xapian::DatabaseCreateError("the system folder cannot be written");
        QDir(tempPath).removeRecursively();
        // Unsynced while it is built: the whole index is written to the disc once, at the end,
        // before it gets its name.
        db.emplace(nativePath(tempPath),
                   Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS | Xapian::DB_NO_SYNC);
    } catch (const Xapian::Error &) {
        // The system folder cannot hold it: a private folder for this run, else memory.
        try {
            m_privateDir = std::make_unique<QTemporaryDir>();
            if (!m_privateDir->isValid())
                throw Xapian::DatabaseCreateError("no temporary folder");
            db.emplace(nativePath(m_privateDir->filePath(QStringLiteral("index"))),
                       Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_BACKEND_GLASS |
                           Xapian::DB_NO_SYNC);
            storage = Storage::Temporary;
        } catch (const Xapian::Error &) {
            db.emplace(std::string(), Xapian::DB_BACKEND_INMEMORY);
            storage = Storage::Memory;
        }
    }
    m_storage = storage;

    auto abandon = [&] {
        {
            const std::lock_guard lock(m_mutex);
            m_db.reset();
            m_writable.reset();
        }
        // The transaction under way is dropped, not written.
        db->close();
        if (storage == Storage::SystemFolder)
            QDir(tempPath).removeRecursively();
        m_building = false;
    };

    try {
        {
            const std::lock_guard lock(m_mutex);
            m_writable = *db;
            m_db = *db;
        }
        db->begin_transaction(false);
        IndexWriter writer(*db);
        QElapsedTimer sinceProgress;
        sinceProgress.start();
        constexpr int BatchSize = 1000;
        for (int i = 0; i < docs.size(); ++i) {
            if (m_stop) {
                abandon();
                return;
            }
            const DocumentText text = readDocumentText(disc, docs[i]);
            {
                const std::lock_guard lock(m_mutex);
                if (!text.skipped)
                    writer.add(docs[i], text, !m_updated.contains(docs[i].key()));
                if ((i + 1) % BatchSize == 0) {
                    db->commit_transaction();
                    db->begin_transaction(false);
                }
            }
            m_done = i + 1;
            if (sinceProgress.elapsed() >= 100 || i + 1 == docs.size()) {
                sinceProgress.restart();
                QMetaObject::invokeMethod(
                    this,
                    [this, done = i + 1, total = int(docs.size())] {
                        Q_EMIT progress(done, total);
                    },
                    Qt::QueuedConnection);
            }
        }
        if (m_stop) {
            abandon();
            return;
        }
        {
            const std::lock_guard lock(m_mutex);
            db->commit_transaction();
            db->set_metadata(MetaFingerprint, fingerprint.toStdString());
            db->set_metadata(MetaDiscRoot, nativePath(m_discRoot));
            db->set_metadata(MetaComplete, "1");
            db->commit();
            if (storage == Storage::SystemFolder) {
                m_db.reset();
                m_writable.reset();
                db->close();
                syncFolder(tempPath);
                // A whole index only ever appears under its final name.
                QDir(finalPath).removeRecursively();
                const QString opened = QDir().rename(tempPath, finalPath) ? finalPath : tempPath;
                m_db.emplace(nativePath(opened));
            }
        }
    } catch (const Xapian::Error &) {
        // The folder failed under the build (a full disc): this run searches nothing more
        // than it has; the next run builds again.
        abandon();
        return;
    }
    m_built = true;
    m_ready = true;
    m_building = false;
    QMetaObject::invokeMethod(
        this, [this] { Q_EMIT ready(); }, Qt::QueuedConnection);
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
        // Another fingerprint of the same disc folder: the disc has changed since.
        bool sameDisc = false;
        try {
            sameDisc =
                Xapian::Database(nativePath(entry.filePath())).get_metadata(MetaDiscRoot) == root;
        } catch (const Xapian::Error &) {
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
            m_writable.reset();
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
    const DiscPaths disc(m_discRoot);
    const std::optional<SearchDocument> doc = describeDescription(disc, discPath);
    if (!doc)
        return;
    const DocumentText text = readDocumentText(disc, *doc);
    if (text.skipped)
        return;
    const std::lock_guard lock(m_mutex);
    try {
        if (m_writable) {
            IndexWriter(*m_writable).add(*doc, text);
            // A build under way must replace it too when it comes to the file.
            m_updated.insert(doc->key());
            return;
        }
        if (!m_db || !m_ready)
            return;
        const QString path = indexPathFor(m_systemDir, m_fingerprint);
        m_db.reset();
        {
            Xapian::WritableDatabase writable(nativePath(path), Xapian::DB_OPEN);
            IndexWriter(writable).add(*doc, text);
            writable.commit();
        }
        m_db.emplace(nativePath(path));
    } catch (const Xapian::Error &) {
        // The index stays as it was; the next change of the disc's lists rebuilds it.
        if (!m_db && m_ready)
            rebuildLater();
    }
}

} // namespace kraeved::search
