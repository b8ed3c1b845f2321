// bench-statistics [--rounds N] [--wide] [--quick]
//
// The album statistics walk every section. The disc made here has 10 themes of 10 sections,
// 50 places per section (5,000 old photographs, with new photographs, plan-schemes and
// thumbnails besides), every other section with its RAZDEL.IND. Timed:
//   - the count: countAlbum on a fresh DiscPaths (no listing cached from the round before);
//   - the yardstick: one plain directory read (QDir::entryList) of each of the 100 section
//     folders, nothing else.
// With --wide the program's main stage is started on that disc (offscreen) and the whole
// extended statistics are timed instead of the count: counting every section and writing the
// table of contents into the library pane, the window's pending work included; the program's
// cached folder listings are dropped before each round, so every round reads every folder.
// The limit is twice the yardstick. Times are medians in milliseconds over the rounds, the
// two calls taking turns within a round; the last line is the timed work's ratio to the limit.

#include "album/statistics.h"
#include "app/mainstage.h"
#include "catalogue/albumcount.h"
#include "catalogue/photoname.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/widgets/messages.h"
#include "tools/bench/common/median.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/stagerun/stagerun.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kraeved;

namespace {

using bench::median;

constexpr int Themes = 10;
constexpr int SectionsPerTheme = 10;
constexpr int PlacesPerSection = 50;

void makeDisc(DiscBuilder &b, bool wholeProgram)
{
    if (wholeProgram) {
        // What the program needs to start: its settings (the preview off), pictures, a
        // library book and the About list.
        b.defaultSettings({{25, QStringLiteral("0")}, {37, QStringLiteral("0")}});
        b.iniPictures();
        b.books({QStringLiteral("История города")});
        b.articles(0, {QStringLiteral("Основание города")});
        b.article(0, 0, {QStringLiteral("Текст статьи.")});
        b.aboutList({QStringLiteral("О диске")});
        b.about(0, {.text = {QStringLiteral("О диске")}});
    }
    b.infoBase();
    QStringList themes;
    for (int t = 0; t < Themes; ++t) {
        themes.append(QStringLiteral("Тема %1").arg(t));
        QStringList sections;
        for (int s = 0; s < SectionsPerTheme; ++s) {
            sections.append(QStringLiteral("Раздел %1").arg(s));
            QList<int> numbers;
            for (int p = 0; p < PlacesPerSection; ++p) {
                const int n = 192000 + p * 211;
                numbers.append(n);
                // Counting looks at names only, so the files hold a few bytes.
                for (char k : {'S', 'I', p % 2 ? 'N' : 'P', p % 3 ? 'R' : 'N'})
                    b.file(k == 'R' ? DiscBuilder::photoName(t, s, n, 'S')
                                          .replace(QStringLiteral("S.JPG"), QStringLiteral("S.RTF"))
                                    : DiscBuilder::photoName(t, s, n, k),
                           "x");
            }
            if (s % 2 == 0)
                b.sectionIndex(t, s, numbers);
        }
        b.sections(t, sections);
    }
    b.themes(themes);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 21;
    const QStringList args = app.arguments();
    if (const qsizetype i = args.indexOf(QStringLiteral("--rounds")); i > 0 && i + 1 < args.size())
        rounds = std::max(1, args[i + 1].toInt());
    const bool wide = args.contains(QStringLiteral("--wide"));
    // One round: only that the benchmark still runs (scripts/run-benchmarks.sh --quick).
    if (args.contains(QStringLiteral("--quick")))
        rounds = 1;

    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    makeDisc(b, wide);
    QStringList folders;
    for (int t = 0; t < Themes; ++t)
        for (int s = 0; s < SectionsPerTheme; ++s)
            folders.append(dir.path() + u'/' + DiscBuilder::twoDigits(t) + u'/' +
                           DiscBuilder::twoDigits(s));

    PhotoCounts counted;
    qsizetype entries = 0;
    // With --wide, the program on that disc, a temporary system folder its own. The photographs
    // are a few bytes each: the one shown at start is reported as damaged, which does not
    // matter here; any message is printed, as one may say why the program did not start.
    std::unique_ptr<test::StageRun> run;
    if (wide) {
        run = std::make_unique<test::StageRun>(dir.path());
        run->answer = [](const MessageRequest &r) {
            std::fprintf(stderr, "message: %s\n", qPrintable(r.text));
            return QMessageBox::Ok;
        };
        // The damaged picture's error box ends start() early; loading goes on behind it.
        run->start({}, 60000);
        if (!QTest::qWaitFor([&] { return run->loaded || run->finished; }, 60000) || !run->loaded) {
            std::fprintf(stderr, "Программа не загрузилась на диске %s.\n", qPrintable(dir.path()));
            return 1;
        }
    }
    const auto count = [&] {
        if (run) {
            const test::StageAccess parts = run->parts();
            parts.disc().forget();
            parts.statistics().showWideStatistics();
            QCoreApplication::processEvents();
            return;
        }
        const DiscPaths disc(dir.path());
        counted = countAlbum(disc, 192000, 205100).counts;
    };
    const auto readFolders = [&] {
        entries = 0;
        for (const QString &f : folders)
            entries += QDir(f)
                           .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden |
                                      QDir::System)
                           .size();
    };
    count();
    readFolders();
    std::vector<double> countMs, readMs, ratios;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer t;
        t.start();
        count();
        countMs.push_back(t.nsecsElapsed() / 1e6);
        t.restart();
        readFolders();
        readMs.push_back(t.nsecsElapsed() / 1e6);
        ratios.push_back(countMs.back() / readMs.back());
    }
    if (wide) // what the table of contents showed is checked by the tests; here the disc
        counted = countAlbum(DiscPaths(dir.path()), 192000, 205100).counts;
    std::printf("disc: %d sections, %d old, %d new, %d plan-schemes; %lld directory entries\n",
                Themes * SectionsPerTheme, counted.old, counted.news, counted.plans,
                static_cast<long long>(entries));
    if (wide)
        std::printf("extended statistics (program): %8.2f ms\n", median(countMs));
    else
        std::printf("count album (statistics):      %8.2f ms\n", median(countMs));
    std::printf("one directory read per section: %7.2f ms\n", median(readMs));
    std::printf("limit (2x directory reads):     %7.2f ms\n", 2 * median(readMs));
    std::printf("ratio to limit: %.2f\n", median(ratios) / 2.0);
    return counted.old == Themes * SectionsPerTheme * PlacesPerSection ? 0 : 1;
}
