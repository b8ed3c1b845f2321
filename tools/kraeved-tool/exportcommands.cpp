#include "tools/kraeved-tool/exportcommands.h"

#include "tools/kraeved-tool/exportguard.h"

#include "platform/files/discimage.h"
#include "platform/files/error.h"
#include "platform/producttexts.h"
#include "web/discsource.h"
#include "web/filmtranscode.h"
#include "web/folderwriter.h"
#include "web/siteexport.h"
#include "web/zimwriter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <QTextStream>

#include <atomic>
#include <chrono>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <thread>

#include <cerrno>
#include <cstdio>
#include <sys/stat.h>

namespace kraeved::tool {

namespace {

struct ExportArguments {
    QString disc;
    QString out;
    QString secondDisc;
    bool films = true;
    bool replace = false; // an existing OUT is replaced whole
};

// What an export says while it runs: a bar on a terminal, one line per stage otherwise.
class StageProgress {
public:
    explicit StageProgress(Output &o) : m_o(o) {}
    ~StageProgress() { end(); }

    void begin(const QString &stage, int steps)
    {
        end();
        m_stage = stage;
        m_steps = steps;
        m_done = 0;
        m_timer.start();
        draw();
    }
    // The stage has come as far as `done` of its steps.
    void reach(int done)
    {
        if (done <= m_done)
            return;
        m_done = done - 1;
        step();
    }
    void step()
    {
        ++m_done;
        // A bar redrawn for every one of thousands of pages would cost more than the pages.
        if (m_o.terminal &&
            (m_done == m_steps || m_lastDraw.isValid() == false || m_lastDraw.elapsed() > 100))
            draw();
    }
    void problem(const QString &message)
    {
        if (m_o.terminal && m_drawn)
            m_o.out << u'\n' << Qt::flush;
        m_drawn = false;
        m_o.err << message << Qt::endl;
    }
    void end()
    {
        if (m_stage.isEmpty())
            return;
        if (m_o.terminal) {
            draw();
            m_o.out << u'\n' << Qt::flush;
        } else {
            m_o.out << QStringLiteral("%1: %2 из %3, %4 с")
                           .arg(m_stage)
                           .arg(m_done)
                           .arg(m_steps)
                           .arg(double(m_timer.elapsed()) / 1000.0, 0, 'f', 1)
                    << Qt::endl;
        }
        m_drawn = false;
        m_stage.clear();
    }

private:
    void draw()
    {
        if (!m_o.terminal)
            return;
        constexpr int width = 30;
        const int filled = m_steps > 0 ? std::min(width, m_done * width / m_steps) : width;
        m_o.out << u'\r' << m_stage.leftJustified(12) << QStringLiteral(" [")
                << QString(filled, u'#') << QString(width - filled, u'.') << QStringLiteral("] ")
                << m_done << u'/' << m_steps << Qt::flush;
        m_drawn = true;
        m_lastDraw.start();
    }

    Output &m_o;
    QString m_stage;
    int m_steps = 0;
    int m_done = 0;
    bool m_drawn = false;
    QElapsedTimer m_timer;
    QElapsedTimer m_lastDraw;
};

class ExportUsage : public std::exception {
public:
    explicit ExportUsage(QString text) : message(std::move(text)) {}
    QString message;
};

ExportArguments parseExport(const QStringList &args)
{
    ExportArguments a;
    QStringList positional;
    for (int i = 1; i < args.size(); ++i) {
        const QString &arg = args[i];
        if (arg == u"--no-films") {
            a.films = false;
        } else if (arg == u"--replace") {
            a.replace = true;
        } else if (arg == u"--second-disc") {
            if (++i >= args.size())
                throw ExportUsage(QStringLiteral("после --second-disc нужна папка второго диска"));
            a.secondDisc = args[i];
        } else if (arg.startsWith(u"--second-disc=")) {
            a.secondDisc = arg.mid(14);
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            throw ExportUsage(QStringLiteral("неизвестный параметр %1").arg(arg));
        } else {
            positional.append(arg);
        }
    }
    if (positional.size() < 2)
        throw ExportUsage(QStringLiteral("нужны папка диска и место, куда писать"));
    if (positional.size() > 2)
        throw ExportUsage(QStringLiteral("лишний аргумент %1").arg(positional[2]));
    a.disc = positional[0];
    a.out = QDir::cleanPath(QFileInfo(positional[1]).absoluteFilePath());
    if (!QFileInfo(a.disc).isDir() && !isDiscImageFile(a.disc))
        throw Error(QStringLiteral("Папка диска \"%1\" не найдена.").arg(a.disc));
    if (!a.secondDisc.isEmpty() && !QFileInfo(a.secondDisc).isDir() &&
        !isDiscImageFile(a.secondDisc))
        throw Error(QStringLiteral("Папка второго диска \"%1\" не найдена.").arg(a.secondDisc));
    return a;
}

QString sizeText(qint64 bytes)
{
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    if (bytes >= 1024 * 1024)
        return russian.toString(double(bytes) / (1024.0 * 1024.0), 'f', 1) + QStringLiteral(" МБ");
    return russian.toString(double(bytes) / 1024.0, 'f', 1) + QStringLiteral(" КБ");
}

// Where a path really is, links resolved, also when its last parts do not exist yet.
QString realPath(const QString &path)
{
    QString existing = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString rest;
    while (!QFileInfo::exists(existing) && existing != u"/") {
        rest = u'/' + QFileInfo(existing).fileName() + rest;
        existing = QFileInfo(existing).absolutePath();
    }
    const QString real = QFileInfo(existing).canonicalFilePath();
    return QDir::cleanPath((real.isEmpty() ? existing : real) + rest);
}

bool within(const QString &inner, const QString &outer)
{
    return inner == outer || inner.startsWith(outer.endsWith(u'/') ? outer : outer + u'/');
}

// OUT is neither in a disc folder (the disc would grow by its own edition, or a disc image be
// written over) nor holds one (replacing it would remove the disc); an existing OUT is
// replaced only when asked.
void checkOutPlace(const ExportArguments &a)
{
    const QString out = realPath(a.out);
    for (const QString &discPath : {a.disc, a.secondDisc}) {
        if (discPath.isEmpty())
            continue;
        const QString disc = realPath(discPath);
        if (within(out, disc) || within(disc, out))
            throw Error(
                QStringLiteral("Издание нельзя записать в \"%1\": это место внутри "
                               "диска \"%2\" или папка, в которой диск лежит. Выберите "
                               "другое место.")
                    .arg(QDir::toNativeSeparators(a.out), QDir::toNativeSeparators(discPath)));
    }
    if (!a.replace && (QFileInfo::exists(a.out) || QFileInfo(a.out).isSymLink()))
        throw Error(QStringLiteral("\"%1\" уже есть. Чтобы заменить его целиком, добавьте "
                                   "--replace.")
                        .arg(QDir::toNativeSeparators(a.out)));
}

// The files libzim makes beside a ZIM while writing it.
QStringList zimWorkFiles(const QString &zim)
{
    QStringList files{zim + QStringLiteral(".tmp")};
    for (const char *index : {"_fulltext.idx", "_title.idx"}) {
        files.append(zim + QLatin1String(index));
        files.append(zim + QLatin1String(index) + QStringLiteral(".tmp"));
    }
    return files;
}

// The process's file-creation mask, read without setting it (umask() would change it for the
// writing threads meanwhile).
mode_t fileCreationMask()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok)
                    return mode_t(mask);
            }
        }
    }
    return 022;
}

// The finished site takes OUT's place: the folder it was written in is renamed into place (an
// old OUT moved aside first and removed after), so OUT is at every moment either the old
// content or the whole new site.
void publishSite(QTemporaryDir &staging, const QString &out)
{
    // A temporary folder is made for its owner alone; the site gets a folder's usual mode.
    ::chmod(QFile::encodeName(staging.path()).constData(), 0777 & ~fileCreationMask());
    QString aside;
    if (QFileInfo::exists(out) || QFileInfo(out).isSymLink()) {
        aside = staging.path() + QStringLiteral(".old");
        if (::rename(QFile::encodeName(out).constData(), QFile::encodeName(aside).constData()) != 0)
            throw Error(QStringLiteral("Не удалось заменить \"%1\": %2")
                            .arg(QDir::toNativeSeparators(out), qt_error_string(errno)));
    }
    if (::rename(QFile::encodeName(staging.path()).constData(),
                 QFile::encodeName(out).constData()) != 0) {
        const int code = errno;
        if (!aside.isEmpty())
            ::rename(QFile::encodeName(aside).constData(), QFile::encodeName(out).constData());
        throw Error(QStringLiteral("Не удалось записать \"%1\": %2")
                        .arg(QDir::toNativeSeparators(out), qt_error_string(code)));
    }
    staging.setAutoRemove(false);
    if (!aside.isEmpty()) {
        const QFileInfo old(aside);
        if (old.isDir() && !old.isSymLink())
            QDir(aside).removeRecursively();
        else
            QFile::remove(aside);
    }
}

// libzim tells its stages on standard output ("Resolve redirect", "set index"), which would
// break the tool's own lines; while it writes, those go nowhere.
class ZimChatterMuted {
public:
    explicit ZimChatterMuted(bool mute) : m_muted(mute)
    {
        if (m_muted)
            m_previous = std::cout.rdbuf(nullptr);
    }
    ~ZimChatterMuted() { end(); }
    void end()
    {
        if (!m_muted)
            return;
        std::cout.rdbuf(m_previous);
        std::cout.clear();
        m_muted = false;
    }
    ZimChatterMuted(const ZimChatterMuted &) = delete;
    ZimChatterMuted &operator=(const ZimChatterMuted &) = delete;

private:
    bool m_muted;
    std::streambuf *m_previous = nullptr;
};

qint64 folderBytes(const QString &folder)
{
    qint64 total = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden);
    for (const QFileInfo &e : entries)
        total += e.isDir() ? folderBytes(e.filePath()) : e.size();
    return total;
}

} // namespace

int runExport(const QStringList &args, Output &o, ExportKind kind)
{
    ExportArguments a;
    try {
        a = parseExport(args);
    } catch (const ExportUsage &e) {
        o.err << QStringLiteral("kraeved-tool: %1\n\n").arg(e.message) << usage() << Qt::flush;
        return UsageError;
    }
    const web::DiscSource disc(a.disc);
    if (!disc.failure().isEmpty())
        throw Error(disc.failure());
    std::optional<web::DiscSource> second;
    if (!a.secondDisc.isEmpty()) {
        second.emplace(a.secondDisc);
        if (!second->failure().isEmpty())
            throw Error(second->failure());
    }

    checkOutPlace(a);
    const QString outFolder = QFileInfo(a.out).absolutePath();
    if (!QDir().mkpath(outFolder))
        throw Error(QStringLiteral("Не удалось создать папку %1.")
                        .arg(QDir::toNativeSeparators(outFolder)));

    // From here on, an export that cannot go on leaves nothing of itself behind.
    ExportGuard guard(o.err, a.out);
    QTemporaryDir work;
    if (!work.isValid())
        throw Error(
            QStringLiteral("Не удалось создать временную папку: %1").arg(work.errorString()));
    guard.leaveNothingAt(work.path());
    web::ExportOptions options;
    options.films = a.films;
    options.ffmpeg = a.films ? web::findFfmpeg() : QString();
    options.workFolder = work.path();
    if (a.films && options.ffmpeg.isEmpty())
        o.err << QStringLiteral("Программа FFmpeg не найдена: фильмы будут только перечислены.")
              << Qt::endl;

    std::optional<QTemporaryDir> staging;
    ZimChatterMuted muted(kind == ExportKind::Zim);
    std::unique_ptr<web::SiteSink> sink;
    if (kind == ExportKind::Site) {
        // Written beside OUT, on its file system, and renamed into place when complete.
        staging.emplace(outFolder + QStringLiteral("/.") + QFileInfo(a.out).fileName() +
                        QStringLiteral(".part-XXXXXX"));
        if (!staging->isValid())
            throw Error(QStringLiteral("Не удалось создать папку рядом с %1: %2")
                            .arg(QDir::toNativeSeparators(a.out), staging->errorString()));
        guard.leaveNothingAt(staging->path());
        sink = std::make_unique<web::FolderWriter>(staging->path(), a.out);
    } else {
        for (const QString &file : zimWorkFiles(a.out))
            guard.leaveNothingAt(file);
        guard.watchSpace(outFolder, a.out + QStringLiteral(".tmp"));
        web::ZimMetadata m;
        m.name = QStringLiteral("kraeved_ru_all");
        m.title = QString::fromUtf8(producttexts::ProductName);
        m.description = QStringLiteral("Фотографии города, библиотека, песни и фильмы");
        m.creator = QString::fromUtf8(producttexts::ProductName);
        m.publisher = QStringLiteral("kraeved-tool");
        m.illustration = web::zimIllustration(disc);
        sink = std::make_unique<web::ZimWriter>(a.out, m, web::ZimWriter::defaultWorkers());
    }

    StageProgress progress(o);
    web::ExportProgress hooks;
    hooks.stage = [&](const QString &stage, int steps) { progress.begin(stage, steps); };
    hooks.step = [&] { progress.step(); };
    hooks.problem = [&](const QString &message) { progress.problem(message); };
    const web::ExportResult result =
        web::exportSite(disc, second ? &*second : nullptr, *sink, options, hooks);
    if (kind == ExportKind::Zim) {
        // libzim writes its clusters and both indexes here, the longest stage of a ZIM, and
        // tells nothing while it does: the bar follows the file's growth against the bytes
        // given (less after compression, so it stops short of the end until the file is done).
        progress.begin(QStringLiteral("Запись ZIM"), 100);
        std::exception_ptr failure;
        std::atomic<bool> finished{false};
        std::thread finisher([&] {
            try {
                sink->finish();
            } catch (...) {
                failure = std::current_exception(); // thrown on below, in this thread
            }
            finished = true;
        });
        const qint64 expected = std::max<qint64>(1, sink->bytesWritten());
        const QString written = a.out + QStringLiteral(".tmp");
        while (!finished) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
            const qint64 now = QFileInfo(written).size();
            progress.reach(int(std::min<qint64>(99, now * 100 / expected)));
        }
        finisher.join();
        if (failure)
            std::rethrow_exception(failure);
        progress.reach(100);
    } else {
        sink->finish();
        publishSite(*staging, a.out);
    }
    guard.stopWatchingSpace();
    muted.end();
    progress.end();

    const qint64 bytes = kind == ExportKind::Zim ? QFileInfo(a.out).size() : folderBytes(a.out);
    o.out << QStringLiteral("Записано в %1: страниц %2 (фотографий %3, статей %4, песен %5, "
                            "фильмов %6), файлов %7, %8.")
                 .arg(QDir::toNativeSeparators(a.out))
                 .arg(result.pages)
                 .arg(result.photos)
                 .arg(result.articles)
                 .arg(result.songs)
                 .arg(result.films)
                 .arg(sink->filesWritten())
                 .arg(sizeText(bytes))
          << Qt::endl;
    if (!result.problems.isEmpty()) {
        o.err << QStringLiteral("Не удалось прочитать или сделать файлов: %1 (сказано выше); "
                                "их страницы говорят об этом.")
                     .arg(result.problems.size())
              << Qt::endl;
        return Findings;
    }
    return Clean;
}

} // namespace kraeved::tool
