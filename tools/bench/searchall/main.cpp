// bench-searchall [--quick] [--keep DIR]
//
// A disc of 10 themes x 10 sections x 25 places: 2,500 old photographs with descriptions, 1,500
// new photographs and 1,000 plan-schemes with theirs (5,000 description files), and 5 books of
// 100 articles of about 5 KB each. Pictures are one tiny JPEG's bytes; the texts are varied
// Russian sentences. --quick makes a disc a tenth the size (seconds, for a CI run). Printed:
//   - the index build (the worker and its part builders, one part per core up to eight, into a
//     fresh system folder, to the renamed whole index) against the limit: reading and parsing
//     the same RTF files with the program's RTF reader alone; 5 rounds of each in turns, each
//     figure the median of its rounds; the ratio is the last line, "ratio to limit" (target at
//     most 2.0). Beside the wall times, the processor time of both (all threads): the build's
//     processor time against the limit's is the work itself, which the machine's load does not
//     move; divided by the parts, it is the floor of the wall ratio if the parts were of equal
//     work and nothing ran alone (printed as before). The floor measured is printed after it:
//     the build's processor time taken thread by thread (each part's in its thread, the
//     worker's fingerprint, document list and commit beside its own part), so the build cannot
//     end before the worker's own work and its longest part even with an idle core for each
//     part, and takes longer where the cores (those the process may use; two, as on a small
//     machine) are fewer than the parts;
//   - opening the existing index as the next start does (target under 50 ms);
//   - 200 queries on the warm index (one, two and three words, a phrase, a prefix, a
//     misspelling), each with the snippets of its first 20 rows as the window shows them:
//     median and 95th percentile (target under 10 ms);
//   - the peak memory the build adds (target under 80 MB).

#include "platform/files/discpaths.h"
#include "platform/rtf/rtfreader.h"
#include "search/discsources.h"
#include "search/indexhost.h"
#include "tools/bench/common/median.h"
#include "tools/bench/common/procstatus.h"
#include "tools/mkdisc/discbuilder.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTextDocument>

#include <sched.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <numeric>
#include <thread>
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
    "улица",     "улицы",      "улицей",   "Соборная", "площадь",    "дом",      "купец",
    "гимназия",  "пожар",      "ярмарка",  "мост",     "берег",      "Луговка",  "фонарь",
    "трактир",   "аптека",     "сад",      "церковь",  "колокольня", "мостовая", "булыжник",
    "лавка",     "ёлка",       "зимой",    "летом",    "фотограф",   "ателье",   "дума",
    "усадьба",   "набережная", "пристань", "паром",    "вокзал",     "почта",    "телеграф",
    "кинотеатр", "школа",      "больница", "завод",    "мельница",   "переулок", "проспект",
    "бульвар",   "рынок",      "часовня",  "каланча",  "депо",       "казармы",  "острог",
    "слобода",
};
constexpr int WordCount = int(sizeof(Words) / sizeof(Words[0]));

// A sentence of 8 to 14 words picked by a seed, with a year now and then.
QString sentence(quint32 &seed)
{
    auto next = [&seed] {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    QStringList words;
    const int n = 8 + int(next() % 7);
    for (int i = 0; i < n; ++i)
        words.append(QString::fromUtf8(Words[next() % WordCount]));
    if (next() % 4 == 0)
        words.insert(int(next() % n), QString::number(1850 + next() % 120));
    QString s = words.join(u' ') + u'.';
    s[0] = s[0].toUpper();
    return s;
}

QStringList paragraphs(quint32 seed, int characters)
{
    QStringList out;
    int total = 0;
    while (total < characters) {
        QString p;
        for (int s = 0; s < 4; ++s)
            p += sentence(seed) + u' ';
        total += int(p.size()) * 2; // Cyrillic letters take two bytes of RTF escapes and more
        out.append(p.trimmed());
    }
    return out;
}

QByteArray tinyJpeg()
{
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPG");
    return bytes;
}

void makeDisc(DiscBuilder &b, const Size &size)
{
    b.minimalDisc();
    const QByteArray jpeg = tinyJpeg();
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
                    b.file(DiscBuilder::photoName(t, s, number, kind), jpeg);
                    b.description(t, s, number, kind, paragraphs(quint32(place * 3 + kind), 600),
                                  QStringLiteral("Около %1 года").arg(1860 + place % 80));
                }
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

// The processor time the process has used so far, all its threads, in milliseconds.
double processorMs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
           double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
}

double percentile(std::vector<double> v, double q)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, size_t(q * double(v.size() - 1) + 0.5))];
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
        size = {5, 4, 13, 2, 25};

    QTemporaryDir work;
    const QString discDir = keepAt > 0 && keepAt + 1 < args.size()
                                ? args[keepAt + 1]
                                : work.filePath(QStringLiteral("disc"));
    QElapsedTimer timer;
    timer.start();
    {
        DiscBuilder b(discDir);
        makeDisc(b, size);
    }
    const DiscPaths disc(discDir);
    const QList<search::SearchDocument> docs = search::listDocuments(disc);
    int descriptions = 0, articles = 0;
    for (const search::SearchDocument &d : docs) {
        descriptions += d.isPhoto() ? 1 : 0;
        articles += d.kind == search::DocKind::Article ? 1 : 0;
    }
    std::printf("disc: %d descriptions, %d articles, %lld documents in all (made in %.1f s)\n",
                descriptions, articles, qint64(docs.size()), double(timer.elapsed()) / 1000.0);

    // Where a build's time goes: the texts (reader and plain text), then the indexing alone.
    timer.restart();
    QList<search::DocumentText> texts;
    for (const search::SearchDocument &d : docs)
        texts.append(search::readDocumentText(disc, d));
    const double extractMs = double(timer.nsecsElapsed()) / 1e6;
    timer.restart();
    {
        Xapian::WritableDatabase db(work.filePath(QStringLiteral("alone")).toStdString(),
                                    Xapian::DB_CREATE_OR_OVERWRITE | Xapian::DB_NO_SYNC);
        search::IndexWriter writer(db);
        for (int i = 0; i < docs.size(); ++i)
            writer.add(docs[i], texts[i], true);
        writer.writeSpelling();
        db.commit();
    }
    const double indexMs = double(timer.nsecsElapsed()) / 1e6;
    texts.clear();

    // The limit (the program's reader alone on the same files) and the build (the worker and
    // its part builders, into a fresh system folder each round) in turns, round by round, so
    // that the machine's load meets both alike; each figure is the median of its rounds (one
    // round with --quick). Processor time (all threads of the process) is measured beside the
    // wall time: it does not grow when other work on the machine takes the cores. The last
    // round's index is opened below.
    const int rounds = quick ? 1 : 5;
    std::vector<double> limitRounds, limitCpuRounds, buildRounds, buildCpuRounds;
    // Per round: the longest part's processor time, the parts' sum and the worker's own work
    // besides its part.
    std::vector<double> longestPartRounds, partsSumRounds, serialRounds;
    QString systemDir;
    long peakAdded = 0;
    int parts = 0;
    for (int round = 0; round < rounds; ++round) {
        double cpuBefore = processorMs();
        timer.restart();
        for (const search::SearchDocument &d : docs) {
            if (d.discPath.isEmpty())
                continue;
            QTextDocument text;
            loadRichTextFile(disc, d.discPath, text);
        }
        limitRounds.push_back(double(timer.nsecsElapsed()) / 1e6);
        limitCpuRounds.push_back(processorMs() - cpuBefore);

        systemDir = work.filePath(QStringLiteral("windir%1").arg(round));
        const long rssBefore = bench::statusKb("VmRSS:");
        bench::resetPeak();
        cpuBefore = processorMs();
        timer.restart();
        search::IndexHost host(discDir, systemDir);
        host.start();
        host.wait();
        buildRounds.push_back(double(timer.nsecsElapsed()) / 1e6);
        buildCpuRounds.push_back(processorMs() - cpuBefore);
        if (!host.isReady() || !host.builtThisRun()) {
            std::fprintf(stderr, "the index was not built\n");
            return 1;
        }
        if (round == 0)
            peakAdded = bench::statusKb("VmHWM:") - rssBefore;
        parts = host.shardCount();
        const search::IndexHost::BuildTimes times = host.buildTimes();
        longestPartRounds.push_back(
            times.partMs.empty() ? 0 : *std::max_element(times.partMs.begin(), times.partMs.end()));
        partsSumRounds.push_back(std::accumulate(times.partMs.begin(), times.partMs.end(), 0.0));
        serialRounds.push_back(times.serialMs);
    }
    const double limitMs = bench::median(limitRounds);
    const double buildMs = bench::median(buildRounds);

    // The next start: the existing index is opened.
    timer.restart();
    search::IndexHost host(discDir, systemDir);
    host.start();
    host.wait();
    const double openMs = double(timer.nsecsElapsed()) / 1e6;
    if (host.builtThisRun()) {
        std::fprintf(stderr, "the index was built again instead of opened\n");
        return 1;
    }

    // 200 queries on the warm index.
    const QStringList queries = {
        QStringLiteral("улица"),
        QStringLiteral("соборная площадь"),
        QStringLiteral("дом купец пожар"),
        QStringLiteral("\"соборная площадь\""),
        QStringLiteral("колок"),
        QStringLiteral("улиуа"),
        QStringLiteral("1905"),
        QStringLiteral("гимназия мост"),
        QStringLiteral("ёлка зимой"),
        QStringLiteral("пристань паром вокзал"),
        QStringLiteral("набер"),
        QStringLiteral("трактер"),
        QStringLiteral("\"лавка трактир\""),
        QStringLiteral("аптеки"),
        QStringLiteral("с"),
        QStringLiteral("раздел 3"),
        QStringLiteral("мельница завод"),
        QStringLiteral("фотограф ателье 1870"),
        QStringLiteral("слободой"),
        QStringLiteral("кинотеатор"),
    };
    for (const QString &q : queries) // warm up
        host.search(q);
    std::vector<double> times;
    long rows = 0;
    for (int i = 0; i < 200; ++i) {
        const QString &q = queries[i % queries.size()];
        timer.restart();
        const search::SearchResult r = host.search(q);
        for (int k = 0; k < r.hits.size() && k < 20; ++k)
            r.matcher.snippetHtml(r.hits[k].body);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        rows += r.hits.size();
    }

    const double ratio = buildMs / limitMs;
    const double limitCpuMs = bench::median(limitCpuRounds);
    const double buildCpuMs = bench::median(buildCpuRounds);
    std::printf("read and parse alone (limit): %.0f ms (processor %.0f ms); %d rounds in turns "
                "with the build, medians\n",
                limitMs, limitCpuMs, rounds);
    std::printf("index build: %.0f ms in %d parts at once (processor %.0f ms in all threads; texts "
                "alone %.0f ms, indexing alone %.0f ms, both in one thread)\n",
                buildMs, parts, buildCpuMs, extractMs, indexMs);
    std::printf("processor time, build against limit: %.2f (the work itself, whatever the "
                "machine's load); over %d parts %.2f: the floor of the ratio to limit, with an "
                "idle core for each part\n",
                buildCpuMs / limitCpuMs, parts, buildCpuMs / limitCpuMs / std::max(parts, 1));
    // The floor measured: the worker's own work runs alone, the parts side by side. With an
    // idle core for every part the build cannot end before the worker's work and its longest
    // part; with fewer cores than parts the parts' work is shared out over the cores there are.
    // Processor time stands for wall time here, as it does for the limit (one thread, its
    // processor time within a few per cent of its wall time).
    const double longestPartMs = bench::median(longestPartRounds);
    const double partsSumMs = bench::median(partsSumRounds);
    const double serialMs = bench::median(serialRounds);
    cpu_set_t affinity;
    CPU_ZERO(&affinity);
    const int cores = sched_getaffinity(0, sizeof affinity, &affinity) == 0
                          ? std::max(1, CPU_COUNT(&affinity))
                          : int(std::thread::hardware_concurrency());
    const auto floorOn = [&](int freeCores) {
        const double share = partsSumMs / double(std::clamp(freeCores, 1, std::max(parts, 1)));
        return (serialMs + std::max(longestPartMs, share)) / limitCpuMs;
    };
    std::printf("the build's processor time: the worker's own work %.0f ms, the parts %.0f ms in "
                "all, the longest part %.0f ms (medians)\n",
                serialMs, partsSumMs, longestPartMs);
    std::printf("floor of the ratio to limit: %.2f with an idle core for each of the %d parts "
                "(%.2f on the %d cores this process may use, %.2f on 2)\n",
                floorOn(parts), parts, floorOn(cores), cores, floorOn(2));
    std::printf("open existing index: %.1f ms (target < 50)\n", openMs);
    std::printf("200 queries with 20 snippets each: median %.2f ms, p95 %.2f ms (target p95 < 10); "
                "%ld rows\n",
                percentile(times, 0.5), percentile(times, 0.95), rows);
    std::printf("peak memory added by the build: %.1f MB (target < 80)\n",
                double(peakAdded) / 1024.0);
    std::printf("ratio to limit: %.2f\n", ratio);
    return 0;
}
