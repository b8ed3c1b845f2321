// bench-export [--quick] [--keep DIR]   (a disc already in DIR is used as it is)
//
// A disc of 10 themes x 10 sections x 25 places: 2,500 old photographs (with thumbnails),
// 1,500 new photographs and 1,000 plan-schemes, each with its description (5,000 photographs
// and description files), and 5 books of 100 articles of about 5 KB; no films. The photographs
// are four drawn 800x533 scenes in turn. --quick makes a disc a tenth the size. Printed:
//   - the limit: reading every file of the disc once with the bounded reader and parsing every
//     RTF file with the program's reader into a document;
//   - the web edition (kraeved-tool site's work, in-process, into a fresh folder) against the
//     limit, and against its floor: a plain copy of the files it wrote (every one read and
//     written into a fresh folder, as cp -r would; target at most 1.2);
//   - the ZIM file (kraeved-tool zim's work, in-process) against the two-step pipeline a user
//     would otherwise run: the web edition, then Debian's zimwriterfs over its folder with as
//     many threads as the ZIM writer's (target at most 1.0; left out without zimwriterfs);
//   - for comparison, a plain copy of every file of the disc into a fresh folder and the web
//     edition against it;
//   - the peak memory of the process over both exports (target under 300 MB).
// Each time is the median of 3 rounds (1 with --quick). The last line is the web edition's ratio
// to the copy of its own files.

#include "platform/files/discfile.h"
#include "platform/files/readlimits.h"
#include "platform/rtf/rtfreader.h"
#include "tools/bench/common/median.h"
#include "tools/bench/common/procstatus.h"
#include "tools/bench/common/scenedisc.h"
#include "tools/mkdisc/discbuilder.h"
#include "web/discsource.h"
#include "web/folderwriter.h"
#include "web/siteexport.h"
#include "web/zimwriter.h"

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextDocument>

#include <cstdio>
#include <vector>

using namespace kraeved;

namespace {

struct Size {
    int themes = 10;
    int sections = 10;
    int places = 25;
    int books = 5;
    int articles = 100;
};

const char *const Words[] = {
    "улица",    "улицы",      "улицей",   "Соборная", "площадь",    "дом",      "купец",
    "гимназия", "пожар",      "ярмарка",  "мост",     "берег",      "Луговка",  "фонарь",
    "трактир",  "аптека",     "сад",      "церковь",  "колокольня", "мостовая", "булыжник",
    "лавка",    "ёлка",       "зимой",    "летом",    "фотограф",   "ателье",   "дума",
    "усадьба",  "набережная", "пристань", "паром",    "вокзал",     "почта",    "телеграф",
    "школа",    "больница",   "завод",    "мельница", "переулок",
};
constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

QStringList paragraphs(quint32 seed, int characters)
{
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QStringList out;
    int total = 0;
    while (total < characters) {
        QStringList words;
        const int n = 30 + int(next() % 20);
        for (int i = 0; i < n; ++i)
            words.append(QString::fromUtf8(Words[next() % WordCount]));
        QString p = words.join(u' ') + u'.';
        p[0] = p[0].toUpper();
        total += int(p.size()) * 2;
        out.append(p);
    }
    return out;
}

void makeDisc(DiscBuilder &b, const Size &size)
{
    const bench::ScenePhotos scenes = bench::startSceneDisc(b);
    QStringList themes;
    int place = 0;
    for (int t = 0; t < size.themes; ++t) {
        themes.append(QStringLiteral("Тема %1").arg(t + 1));
        QStringList sections;
        for (int s = 0; s < size.sections; ++s) {
            sections.append(QStringLiteral("Раздел %1 темы %2").arg(s + 1).arg(t + 1));
            for (int p = 0; p < size.places; ++p, ++place) {
                const int number = 192000 + place * 4;
                for (char kind : {'S', 'N', 'P'}) {
                    // Every place has an old photograph; 3 of 5 a new one, 2 of 5 a plan.
                    if ((kind == 'N' && place % 5 >= 3) || (kind == 'P' && place % 5 < 3))
                        continue;
                    b.file(DiscBuilder::photoName(t, s, number, kind),
                           scenes.photos[(place + kind) % scenes.photos.size()]);
                    b.description(t, s, number, kind, paragraphs(quint32(place * 3 + kind), 600),
                                  QStringLiteral("Около %1 года").arg(1860 + place % 80));
                }
                b.file(DiscBuilder::photoName(t, s, number, 'I'),
                       scenes.thumbs[place % scenes.thumbs.size()]);
            }
        }
        b.sections(t, sections);
    }
    b.themes(themes);
    QStringList books;
    for (int k = 0; k < size.books; ++k) {
        books.append(QStringLiteral("Книга %1").arg(k + 1));
        QStringList titles;
        for (int a = 0; a < size.articles; ++a) {
            titles.append(QStringLiteral("Статья %1").arg(a + 1));
            b.article(k, a, paragraphs(quint32(100000 + k * 1000 + a), 5000));
        }
        b.articles(k, titles);
    }
    b.books(books);
    b.infoBase();
}

// The limit: every file of the disc read once, every RTF file parsed into a document.
double readEverything(const QString &discDir, int *files, int *rtfs)
{
    QElapsedTimer t;
    t.start();
    *files = *rtfs = 0;
    QDirIterator it(discDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = readDiscFile(path, readlimit::PictureBytes);
        ++*files;
        if (path.endsWith(QStringLiteral(".RTF"))) {
            QTextDocument doc;
            readRichOrPlain(bytes, doc);
            ++*rtfs;
        }
    }
    return double(t.nsecsElapsed()) / 1e9;
}

// Every file under a folder read once and written once into a fresh folder: the disc's files,
// or the web edition's own (its floor: the same files and bytes without making any).
double copyEverything(const QString &discDir, const QString &out, int *files = nullptr,
                      qint64 *bytesCopied = nullptr)
{
    QDir(out).removeRecursively();
    QElapsedTimer t;
    t.start();
    QDirIterator it(discDir, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QByteArray bytes = readDiscFile(path, readlimit::PictureBytes);
        const QString target = out + path.mid(discDir.size());
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile f(target);
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            std::printf("cannot write %s\n", qPrintable(target));
        if (files)
            ++*files;
        if (bytesCopied)
            *bytesCopied += bytes.size();
    }
    return double(t.nsecsElapsed()) / 1e9;
}

struct SiteRun {
    double seconds = 0;
    web::ExportResult result;
    qint64 bytes = 0;
};

SiteRun writeSite(const QString &discDir, const QString &out)
{
    QDir(out).removeRecursively();
    QElapsedTimer t;
    t.start();
    const web::DiscSource disc(discDir);
    web::FolderWriter sink(out);
    web::ExportOptions options;
    options.films = false;
    SiteRun run;
    run.result = web::exportSite(disc, nullptr, sink, options);
    sink.finish();
    run.seconds = double(t.nsecsElapsed()) / 1e9;
    run.bytes = sink.bytesWritten();
    return run;
}

web::ZimMetadata metadata(const web::DiscSource &disc)
{
    web::ZimMetadata m;
    m.name = QStringLiteral("kraeved_bench");
    m.title = QStringLiteral("Энциклопедия");
    m.description = QStringLiteral("Проба");
    m.creator = m.publisher = QStringLiteral("bench-export");
    m.illustration = web::zimIllustration(disc);
    return m;
}

double writeZim(const QString &discDir, const QString &file, unsigned threads)
{
    QFile::remove(file);
    QElapsedTimer t;
    t.start();
    const web::DiscSource disc(discDir);
    web::ZimWriter sink(file, metadata(disc), threads);
    web::ExportOptions options;
    options.films = false;
    web::exportSite(disc, nullptr, sink, options);
    sink.finish();
    return double(t.nsecsElapsed()) / 1e9;
}

// The two-step pipeline: the web edition, then zimwriterfs over its folder. -1 without it.
double twoStep(const QString &zimwriterfs, const QString &discDir, const QString &site,
               const QString &file, unsigned threads)
{
    QFile::remove(file);
    QElapsedTimer t;
    t.start();
    writeSite(discDir, site);
    QFile icon(site + QStringLiteral("/illustration.png"));
    if (!icon.open(QIODevice::WriteOnly))
        return -1;
    icon.write(metadata(web::DiscSource(discDir)).illustration);
    icon.close();
    QProcess p;
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    p.setStandardOutputFile(QProcess::nullDevice());
    p.start(zimwriterfs,
            {QStringLiteral("--welcome=index.html"),
             QStringLiteral("--illustration=illustration.png"), QStringLiteral("--language=rus"),
             QStringLiteral("--title=Энциклопедия"), QStringLiteral("--description=Проба"),
             QStringLiteral("--creator=bench-export"), QStringLiteral("--publisher=bench-export"),
             QStringLiteral("--name=kraeved_bench"), QStringLiteral("--threads=%1").arg(threads),
             site, file});
    if (!p.waitForFinished(-1) || p.exitCode() != 0) {
        std::printf("zimwriterfs failed (exit code %d)\n", p.exitCode());
        return -1;
    }
    return double(t.nsecsElapsed()) / 1e9;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    const bool quick = args.contains(QStringLiteral("--quick"));
    const int keepAt = int(args.indexOf(QStringLiteral("--keep")));
    Size size;
    if (quick)
        size = {5, 4, 25, 2, 25};
    const int rounds = quick ? 1 : 3;
    const unsigned threads = web::ZimWriter::defaultWorkers();

    QTemporaryDir work;
    const QString discDir = keepAt > 0 && keepAt + 1 < args.size()
                                ? args[keepAt + 1]
                                : work.filePath(QStringLiteral("disc"));
    QElapsedTimer made;
    made.start();
    // A disc kept from an earlier run (--keep DIR) is used again as it is.
    if (!QFile::exists(discDir + QStringLiteral("/INI/KRAEVED.INF"))) {
        DiscBuilder b(discDir);
        makeDisc(b, size);
    }
    const double madeSeconds = double(made.elapsed()) / 1000.0;
    const long baseKb = bench::statusKb("VmRSS:");

    std::vector<double> limit, copy, site, siteCopy, zim, pipeline;
    int siteFiles = 0;
    qint64 siteCopyBytes = 0;
    long sitePeakKb = 0, zimPeakKb = 0;
    int files = 0, rtfs = 0;
    SiteRun last;
    const QString zimwriterfs = QStandardPaths::findExecutable(QStringLiteral("zimwriterfs"));
    for (int r = 0; r < rounds; ++r) {
        limit.push_back(readEverything(discDir, &files, &rtfs));
        copy.push_back(copyEverything(discDir, work.filePath(QStringLiteral("copy"))));
        bench::resetPeak();
        last = writeSite(discDir, work.filePath(QStringLiteral("site")));
        site.push_back(last.seconds);
        sitePeakKb = std::max(sitePeakKb, bench::statusKb("VmHWM:"));
        siteFiles = 0;
        siteCopyBytes = 0;
        siteCopy.push_back(copyEverything(work.filePath(QStringLiteral("site")),
                                          work.filePath(QStringLiteral("sitecopy")), &siteFiles,
                                          &siteCopyBytes));
        bench::resetPeak();
        zim.push_back(writeZim(discDir, work.filePath(QStringLiteral("k.zim")), threads));
        zimPeakKb = std::max(zimPeakKb, bench::statusKb("VmHWM:"));
        if (!zimwriterfs.isEmpty())
            pipeline.push_back(twoStep(zimwriterfs, discDir, work.filePath(QStringLiteral("site2")),
                                       work.filePath(QStringLiteral("k2.zim")), threads));
    }
    std::printf("disc: %d files, %d RTF (made in %.1f s); %d photographs, %d articles, %d pages\n",
                files, rtfs, madeSeconds, last.result.photos, last.result.articles,
                last.result.pages);
    const double limitS = bench::median(limit);
    const double siteS = bench::median(site);
    const double zimS = bench::median(zim);
    const double copyS = bench::median(copy);
    std::printf("limit (read every file once, parse every RTF): %.3f s\n", limitS);
    const double siteCopyS = bench::median(siteCopy);
    std::printf("web edition: %.3f s, %.1f MB written; ratio to the limit %.2f\n", siteS,
                double(last.bytes) / (1024.0 * 1024.0), limitS > 0 ? siteS / limitS : 0.0);
    std::printf("floor, a copy of the web edition's own files into a fresh folder (%d files, "
                "%.1f MB): %.3f s; web edition against it %.2f (target at most 1.2)\n",
                siteFiles, double(siteCopyBytes) / (1024.0 * 1024.0), siteCopyS,
                siteCopyS > 0 ? siteS / siteCopyS : 0.0);
    std::printf("for comparison, a copy of the disc's files into a fresh folder: %.3f s; web "
                "edition against it %.2f\n",
                copyS, copyS > 0 ? siteS / copyS : 0.0);
    const qint64 zimBytes = QFileInfo(work.filePath(QStringLiteral("k.zim"))).size();
    std::printf("ZIM: %.3f s, %.1f MB\n", zimS, double(zimBytes) / (1024.0 * 1024.0));
    bool pipelineOk = !pipeline.empty();
    for (double p : pipeline)
        pipelineOk = pipelineOk && p > 0;
    if (pipelineOk) {
        const double pipeS = bench::median(pipeline);
        const qint64 pipeBytes = QFileInfo(work.filePath(QStringLiteral("k2.zim"))).size();
        std::printf("two steps (web edition, then zimwriterfs --threads=%u): %.3f s, %.1f MB; "
                    "ZIM ratio %.2f (target at most 1.0)\n",
                    threads, pipeS, double(pipeBytes) / (1024.0 * 1024.0), zimS / pipeS);
    } else {
        std::printf("two steps: zimwriterfs not run (not installed or failed)\n");
    }
    std::printf("peak memory: web edition %.1f MB, ZIM %.1f MB (%.1f MB before the exports; "
                "target under 300 MB)\n",
                double(sitePeakKb) / 1024.0, double(zimPeakKb) / 1024.0, double(baseKb) / 1024.0);
    std::printf("ratio to the copy of its files: %.2f\n", siteCopyS > 0 ? siteS / siteCopyS : 0.0);
    return 0;
}
