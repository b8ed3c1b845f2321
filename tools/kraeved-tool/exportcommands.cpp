#include "tools/kraeved-tool/exportcommands.h"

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

#include <memory>
#include <optional>

namespace kraeved::tool {

namespace {

struct ExportArguments {
    QString disc;
    QString out;
    QString secondDisc;
    bool films = true;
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
    a.out = positional[1];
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

    QTemporaryDir work;
    web::ExportOptions options;
    options.films = a.films;
    options.ffmpeg = a.films ? web::findFfmpeg() : QString();
    options.workFolder = work.path();
    if (a.films && options.ffmpeg.isEmpty())
        o.err << QStringLiteral("Программа FFmpeg не найдена: фильмы будут только перечислены.")
              << Qt::endl;

    std::unique_ptr<web::SiteSink> sink;
    if (kind == ExportKind::Site) {
        sink = std::make_unique<web::FolderWriter>(a.out);
    } else {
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
        // libzim writes its clusters and both indexes here: the longest stage of a ZIM.
        progress.begin(QStringLiteral("Запись ZIM"), 1);
        sink->finish();
        progress.step();
    } else {
        sink->finish();
    }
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
