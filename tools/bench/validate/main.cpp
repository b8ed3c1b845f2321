// bench-validate [--rounds N] [--keep DIR] [--quick]
//
// A disc of 10 themes x 10 sections x 50 places: 5,000 old photographs (800x533), new
// photographs and plan-schemes for some places, a thumbnail and a description for every old
// photograph, every other section with its RAZDEL.IND. Pictures are a handful of drawn scenes
// whose bytes are copied, so the disc is made in seconds. Timed, taking turns within each round:
//   - validate (headers only) against the limit: reading every file of the disc once;
//   - validate --decode against the bare decode: libjpeg-turbo decoding every picture the
//     validation decodes, at the same DCT scale (1/8), nothing else.
// Times are medians in milliseconds; ratios are the medians of each round's own ratio. The last
// line is the worse of the two ratios to its target (1.5 and 1.2), as "ratio to limit".

#include "catalogue/discvalidator.h"
#include "platform/files/discpaths.h"
#include "tools/bench/common/barejpeg.h"
#include "tools/bench/common/median.h"
#include "tools/bench/common/scenedisc.h"
#include "tools/mkdisc/discbuilder.h"

#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kraeved;

namespace {

using bench::median;

constexpr int Themes = 10;
constexpr int SectionsPerTheme = 10;
constexpr int PlacesPerSection = 50;

void makeDisc(DiscBuilder &b, int themeCount)
{
    const auto [photos, thumbs] = bench::startSceneDisc(b);
    QStringList themes;
    for (int t = 0; t < themeCount; ++t) {
        themes.append(QStringLiteral("Тема %1").arg(t));
        QStringList sections;
        for (int s = 0; s < SectionsPerTheme; ++s) {
            sections.append(QStringLiteral("Раздел %1").arg(s));
            QList<int> numbers;
            for (int p = 0; p < PlacesPerSection; ++p) {
                const int n = 192000 + p * 211;
                numbers.append(n);
                const int k = (t + s + p) % 4;
                b.file(DiscBuilder::photoName(t, s, n, 'S'), photos[k]);
                b.file(DiscBuilder::photoName(t, s, n, 'I'), thumbs[k]);
                if (p % 2)
                    b.file(DiscBuilder::photoName(t, s, n, 'N'), photos[(k + 1) % 4]);
                if (p % 5 == 0)
                    b.file(DiscBuilder::photoName(t, s, n, 'P'), photos[(k + 2) % 4]);
                b.description(t, s, n, 'S',
                              {QStringLiteral("<b>Место %1</b>").arg(n),
                               QStringLiteral("Вид на улицу с колокольни, слева торговые ряды, "
                                              "справа гостиный двор.")},
                              QStringLiteral("%1 год").arg(1880 + p));
            }
            if (s % 2 == 0)
                b.sectionIndex(t, s, numbers);
        }
        b.sections(t, sections);
    }
    b.themes(themes);
    b.about(0, {.text = {QStringLiteral("О диске")}, .side = {QStringLiteral("Сбоку")}});
    // The information base states what the disc holds, so the findings are none.
    const DiscCounts c = countDisc(DiscPaths(b.root()), 192000, 205100);
    b.infoBase({.oldPhotos = c.album.counts.old,
                .newPhotos = c.album.counts.news,
                .plans = c.album.counts.plans,
                .documents = c.documents,
                .films = 0});
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rounds = 5;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--rounds")); i > 0 && i + 1 < args.size())
        rounds = std::max(1, args[i + 1].toInt());
    // One round on one theme of the disc: only that the benchmark still runs
    // (scripts/run-benchmarks.sh --quick).
    const bool quick = args.contains(QStringLiteral("--quick"));
    if (quick)
        rounds = 1;

    // --keep DIR writes the disc there and leaves it (for profiling kraeved-tool on it).
    QTemporaryDir temp;
    const qsizetype keep = args.indexOf(QStringLiteral("--keep"));
    const QString root = keep > 0 && keep + 1 < args.size() ? args[keep + 1] : temp.path();
    struct {
        QString root;
        const QString &path() const { return root; }
    } dir{root};
    DiscBuilder b(dir.path());
    QElapsedTimer made;
    made.start();
    makeDisc(b, quick ? 1 : Themes);
    std::fprintf(stderr, "disc made in %.1f s\n", made.elapsed() / 1000.0);

    QStringList files, pictures;
    qint64 bytes = 0;
    for (QDirIterator it(dir.path(), QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
        const QString path = it.next();
        files.append(path);
        bytes += it.fileInfo().size();
        if (path.endsWith(QStringLiteral(".JPG")))
            pictures.append(path);
    }

    const DiscPaths disc(dir.path());
    qsizetype findings = 0;
    const auto validate = [&](bool decode) {
        const DiscPaths fresh(dir.path());
        findings = validateDisc(fresh, {.fullDecode = decode}).findings.size();
    };
    const auto readEveryFile = [&] {
        qint64 total = 0;
        for (const QString &path : files) {
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                total += f.readAll().size();
        }
        return total;
    };
    int decodeFailures = 0;
    const auto bareDecode = [&] {
        decodeFailures = 0;
        for (const QString &path : pictures)
            decodeFailures += !bench::bareJpegDecode(QFile::encodeName(path).constData(), 1);
    };

    validate(false);
    validate(true);
    readEveryFile();
    bareDecode();
    std::vector<double> vMs, readMs, vdMs, bareMs, r1, r2;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        validate(false);
        vMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        readEveryFile();
        readMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        validate(true);
        vdMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        bareDecode();
        bareMs.push_back(t.nsecsElapsed() / 1e6);
        r1.push_back(vMs.back() / readMs.back());
        r2.push_back(vdMs.back() / bareMs.back());
    }
    const double headerRatio = median(r1);
    const double decodeRatio = median(r2);
    std::printf(
        "disc: %lld files, %.1f MB, %lld pictures; %lld findings, %d bare-decode failures\n",
        static_cast<long long>(files.size()), bytes / 1e6, static_cast<long long>(pictures.size()),
        static_cast<long long>(findings), decodeFailures);
    std::printf("validate (headers):          %9.1f ms\n", median(vMs));
    std::printf("read every file once:        %9.1f ms   ratio %.2f (target 1.5)\n", median(readMs),
                headerRatio);
    std::printf("validate --decode:           %9.1f ms\n", median(vdMs));
    std::printf("bare DCT-scaled decode (1/8): %8.1f ms   ratio %.2f (target 1.2)\n",
                median(bareMs), decodeRatio);
    std::printf("ratio to limit: %.2f\n", std::max(headerRatio / 1.5, decodeRatio / 1.2));
    return 0;
}
