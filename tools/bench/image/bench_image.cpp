// bench-image [--rounds N] [--quick]
//
// The program on a disc image against the same disc as a folder, in one run. The disc is the
// generated album of 5,000 photographs (10 themes x 10 sections x 50 places, thumbnails and
// descriptions, as bench-startup makes it) with a short film, written as a folder and, by
// xorriso, as a Joliet ISO image of it. The main stage runs in-process on the offscreen
// platform (null video and audio outputs); each round times, for the folder and then the image:
//   - the start to the loaded state,
//   - paging through 200 photographs (four sections, 50 each) with the strip following,
//   - the first frame of the film from the press of Play.
// Figures are medians in milliseconds; each ratio is image / folder, whose target is at most
// 1.1. Then the memory an open image adds (its index: the resident set before and after opening
// it), whose target is under 10 MB. The last line is the worst ratio to its limit, as
// "ratio to limit: X.XX". --quick runs one round on a small disc: only that the benchmark still
// runs (scripts/run-benchmarks.sh --quick).

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "media/cinema.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/media/mediaplayer.h"
#include "tools/bench/common/median.h"
#include "tools/bench/common/scenedisc.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/imagewriter.h"
#include "tools/stagerun/stageaccess.h"
#include "tools/stagerun/stagerun.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kraeved;

namespace {

void makeDisc(const QString &root, int themes, int sections, int places)
{
    DiscBuilder b(root);
    const auto [photos, thumbs] = bench::startSceneDisc(b);
    QStringList themeTitles;
    for (int t = 0; t < themes; ++t) {
        themeTitles.append(QStringLiteral("Тема %1").arg(t + 1));
        QStringList sectionTitles;
        for (int s = 0; s < sections; ++s) {
            sectionTitles.append(QStringLiteral("Раздел %1").arg(s + 1));
            for (int p = 0; p < places; ++p) {
                const int n = 192000 + p * 211;
                const int k = (t + s + p) % 4;
                b.file(DiscBuilder::photoName(t, s, n, 'S'), photos[k]);
                b.file(DiscBuilder::photoName(t, s, n, 'I'), thumbs[k]);
                if (p % 2)
                    b.file(DiscBuilder::photoName(t, s, n, 'N'), photos[(k + 1) % 4]);
                b.description(t, s, n, 'S',
                              {QStringLiteral("<b>Место %1</b>").arg(n),
                               QStringLiteral("Вид на улицу с колокольни, слева торговые ряды, "
                                              "справа гостиный двор.")},
                              QStringLiteral("%1 год").arg(1880 + p));
            }
        }
        b.sections(t, sectionTitles);
    }
    b.themes(themeTitles);
    b.films({{.title = QStringLiteral("Полёт"), .frames = 250, .frameSize = QSize(320, 240)}});
    b.infoBase();
}

double rssMegabytes()
{
    QFile f(QStringLiteral("/proc/self/statm"));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QList<QByteArray> fields = f.readAll().split(' ');
    return fields.size() > 1 ? fields[1].toDouble() * 4096.0 / (1024.0 * 1024.0) : 0;
}

struct Figures {
    double start = 0, paging = 0, film = 0;
};

// One run of the program on `disc`; throws Error when a step does not come through.
Figures runOnce(const QString &disc, int sections, int places)
{
    Figures out;
    QElapsedTimer clock;
    clock.start();
    test::StageRun run(disc);
    if (!run.start() || !run.loaded)
        throw Error(QStringLiteral("the program did not load on %1").arg(disc));
    out.start = double(clock.nsecsElapsed()) / 1e6;
    MainWindow &f = run.stage().form1();
    f.shared.pulseTimer->stop();

    AlbumPlace &place = run.parts().place();
    place.selectTheme(0);
    showPage(*f.shared.pages, Page::Album);
    clock.restart();
    int shown = 0;
    for (int s = 0; s < sections && shown < 200; ++s) {
        place.selectSection(s);
        ++shown;
        for (int p = 1; p < places && shown < 200; ++p, ++shown)
            f.album.nextPhotoButton->click();
    }
    QCoreApplication::processEvents();
    out.paging = double(clock.nsecsElapsed()) / 1e6;

    showPage(*f.shared.pages, Page::Cinema);
    run.parts().cinema().cinemaTick();
    MediaPlayer &film = run.parts().cinema().filmPlayer();
    clock.restart();
    f.cinema.filmPlayButton->click();
    while (film.positionFrames() < 1 && clock.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    if (film.positionFrames() < 1)
        throw Error(QStringLiteral("the film did not start on %1").arg(disc));
    out.film = double(clock.nsecsElapsed()) / 1e6;
    return out;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("KRAEVED_MPV_VO", "null");
    qputenv("KRAEVED_MPV_AO", "null");
    QApplication app(argc, argv);
    QStandardPaths::setTestModeEnabled(true);
    bool quick = false;
    int rounds = 3;
    const QStringList args = app.arguments();
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--quick")
            quick = true;
        else if (args[i] == u"--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
    }
    if (quick)
        rounds = 1;
    if (!mkdisc::canWriteImage(mkdisc::IsoFlavour::Joliet) ||
        QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty()) {
        std::printf("xorriso or ffmpeg is not installed: no image to measure\n");
        std::printf("ratio to limit: 0.00\n");
        return 0;
    }
    try {
        QTemporaryDir dir;
        const QString folder = dir.filePath(QStringLiteral("disc"));
        const QString iso = dir.filePath(QStringLiteral("disc.iso"));
        const int themes = quick ? 1 : 10, sections = quick ? 4 : 10, places = quick ? 10 : 50;
        makeDisc(folder, themes, sections, places);
        mkdisc::writeIsoImage(folder, iso, mkdisc::IsoFlavour::Joliet);
        std::printf("disc: %d photographs, image %.1f MB\n", themes * sections * places,
                    double(QFileInfo(iso).size()) / (1024.0 * 1024.0));

        // The memory of an open image: its index of every name.
        double added = 0;
        {
            const double before = rssMegabytes();
            QElapsedTimer clock;
            clock.start();
            const DiscPaths open(iso);
            const double openMs = double(clock.nsecsElapsed()) / 1e6;
            if (!open.failure().isEmpty())
                throw Error(open.failure());
            added = rssMegabytes() - before;
            std::printf("opening the image (its index of every name): %.1f ms\n", openMs);
        }

        std::vector<double> startRatio, pagingRatio, filmRatio;
        std::vector<double> startFolder, startImage, pagingFolder, pagingImage, filmFolder,
            filmImage;
        for (int r = 0; r < rounds; ++r) {
            const Figures a = runOnce(folder, sections, places);
            const Figures b = runOnce(iso, sections, places);
            startFolder.push_back(a.start);
            startImage.push_back(b.start);
            pagingFolder.push_back(a.paging);
            pagingImage.push_back(b.paging);
            filmFolder.push_back(a.film);
            filmImage.push_back(b.film);
            startRatio.push_back(b.start / a.start);
            pagingRatio.push_back(b.paging / a.paging);
            filmRatio.push_back(b.film / a.film);
        }
        const auto line = [](const char *what, const std::vector<double> &folderMs,
                             const std::vector<double> &imageMs, const std::vector<double> &ratio) {
            std::printf(
                "%-34s folder %8.1f ms  image %8.1f ms  image/folder %.2f (target <= 1.1)\n", what,
                bench::median(folderMs), bench::median(imageMs), bench::median(ratio));
        };
        line("start to loaded:", startFolder, startImage, startRatio);
        line("paging 200 photographs:", pagingFolder, pagingImage, pagingRatio);
        line("first frame of the film:", filmFolder, filmImage, filmRatio);
        std::printf("memory added by an open image: %.1f MB (target < 10)\n", added);
        const double worst = std::max({bench::median(startRatio), bench::median(pagingRatio),
                                       bench::median(filmRatio)}) /
                             1.1;
        std::printf("ratio to limit: %.2f\n", std::max(worst, added / 10.0));
    } catch (const Error &e) {
        std::fprintf(stderr, "bench-image: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
