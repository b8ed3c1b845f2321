// bench-search [--rounds N] [--quick]
//
// The album description search walks the album photograph by photograph; with the picture gate
// closed, a step should cost about one read of the description. Timed, on the demo disc and on a
// generated album of 2,000 described photographs (4 themes of 5 sections of 100):
//   - the walk: a pattern found nowhere, scope "Весь фотоальбом", from the first photograph of
//     the first section to the end of the album, through the real main window;
//   - the yardstick: reading each description file of the same old photographs and parsing it
//     into a text document, nothing else.
// The limit is three times the yardstick. Times are medians in milliseconds over the rounds; the
// last line is the larger of the two discs' ratios to the limit.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/rtf/rtfreader.h"
#include "platform/widgets/messages.h"
#include "preview/albumsearch.h"
#include "tools/bench/common/median.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/stagerun/stagerun.h"
#include "ui/albumfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTextDocument>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using namespace kraeved;

namespace {

using bench::median;

// The three counts multiply to 4 x 5 x 100 = 2,000 photographs, the figure run() prints before the
// album is written.
constexpr int Themes = 4;
constexpr int SectionsPerTheme = 5;
constexpr int PhotosPerSection = 100;

// Builds the disc from the inside out: each section's files first, then that theme's section list,
// and the theme list after all themes are done.
void writeLargeAlbum(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    // The number 192005 is not on the 37-step grid used below, so this pair would stay as an extra
    // photograph in the first section.
    b.remove(u"00\\00\\192005S.JPG");
    b.remove(u"00\\00\\192005S.RTF");
    // One small picture, copied: the walk never decodes it.
    const QString first = DiscBuilder::photoName(0, 0, 192000, 'S');
    // This is also the name of the first generated photograph, so the loop later writes the same
    // bytes over it.
    b.jpeg(first, {.size = {60, 40}});
    QFile picture(b.filePath(first));
    if (!picture.open(QIODevice::ReadOnly))
        throw Error(QStringLiteral("Не удалось прочитать «%1».").arg(first));
    const QByteArray jpeg = picture.readAll();
    QStringList themes;
    for (int t = 0; t < Themes; ++t) {
        themes << QStringLiteral("Тема %1").arg(t + 1);
        QStringList sections;
        for (int s = 0; s < SectionsPerTheme; ++s) {
            sections << QStringLiteral("Раздел %1").arg(s + 1);
            QList<int> numbers;
            for (int p = 0; p < PhotosPerSection; ++p) {
                // Numbers run from 192000 to 192000 + 99 * 37 = 195663 and repeat in every
                // section; the theme and section passed to photoName tell the files apart.
                const int n = 192000 + p * 37;
                numbers << n;
                b.file(DiscBuilder::photoName(t, s, n, 'S'), jpeg);
                b.description(t, s, n, 'S',
                              {QStringLiteral("<b>Место %1</b>").arg(n),
                               QStringLiteral("Вид улицы с каменными домами и торговыми рядами; "
                                              "вдали видна колокольня, у берега стоят лодки."),
                               QStringLiteral("Снимок сделан с высокого берега реки летом.")},
                              QStringLiteral("%1 год").arg(1890 + p % 30));
            }
            // Sections 0, 2 and 4 of a theme get an index and 1 and 3 do not, so the album holds
            // both kinds.
            if (s % 2 == 0)
                b.sectionIndex(t, s, numbers);
        }
        b.sections(t, sections);
    }
    b.themes(themes);
    b.infoBase();
}

// The ratio is the median of the rounds' own ratios, not walkMs over three times readMs. With
// walks of 30, 60 and 90 ms and reads of 20, 10 and 40 ms the ratios are 0.5, 2.0 and 0.75, so it
// is 0.75, while the medians alone would give 60 / 60 = 1.0.
struct Figures {
    int photos = 0;
    int described = 0;
    double walkMs = 0;
    double readMs = 0;
    double ratio = 0;
};

Figures measure(const QString &discDir, const QString &systemDir, int rounds)
{
    test::StageRun run(discDir, systemDir);
    if (!run.start({}, 120000) || !run.loaded)
        throw Error(QStringLiteral("Программа не загрузилась на диске %1.").arg(discDir));
    QList<MessageRequest> &messages = run.messages;
    MainWindow &f = run.stage().form1();
    AlbumFindDialog &d = run.stage().form5();
    const test::StageAccess parts = run.parts();
    const DiscPaths &disc = parts.disc();
    f.shared.pulseTimer->stop();

    // The description files of every old photograph of the album, as the walk meets them.
    QStringList descriptions;
    Figures fig;
    for (int theme = 0; theme < f.contents.themeList->count(); ++theme) {
        const int sections = int(readDiscTextLines(disc, disc::sectionListFile(theme)).size());
        for (int section = 0; section < sections; ++section) {
            const SectionLoadResult r =
                loadSectionPhotos(disc, photoname::sectionFolder(theme, section),
                                  parts.catalogue().rangeStart(), parts.catalogue().rangeEnd());
            for (const QString &name : r.photos.names()) {
                ++fig.photos;
                if (const auto path = disc.find(photoname::descriptionFor(name)))
                    descriptions << *path;
            }
        }
    }
    fig.described = int(descriptions.size());

    const auto walk = [&] {
        parts.place().selectTheme(0);
        showPage(*f.shared.pages, Page::Album);
        messages.clear();
        f.album.descriptionSearchButton->click();
        d.patternField->setText(QStringLiteral("Трамвайное депо"));
        d.everywhereOption->setChecked(true);
        QElapsedTimer t;
        t.start();
        d.findNextButton->click();
        const double ms = t.nsecsElapsed() / 1e6;
        d.hide();
        if (messages.size() != 1 || !messages.first().text.endsWith(u"в фотоальбоме не найден"))
            throw Error(QStringLiteral("Поиск не дошёл до конца фотоальбома."));
        return ms;
    };
    const auto read = [&] {
        QElapsedTimer t;
        t.start();
        for (const QString &path : descriptions) {
            QTextDocument doc;
            loadRichTextFile(path, doc);
        }
        return t.nsecsElapsed() / 1e6;
    };
    walk();
    read();
    std::vector<double> walkMs, readMs, ratios;
    for (int r = 0; r < rounds; ++r) {
        walkMs.push_back(walk());
        readMs.push_back(read());
        ratios.push_back(walkMs.back() / (3 * readMs.back()));
    }
    fig.walkMs = median(walkMs);
    fig.readMs = median(readMs);
    fig.ratio = median(ratios);
    run.close();
    return fig;
}

void print(const char *title, const Figures &fig)
{
    std::printf("%s: %d old photographs, %d descriptions\n", title, fig.photos, fig.described);
    // The divisor is at least 1, so a disc with no old photographs does not divide by zero.
    std::printf("  whole-album miss:           %9.1f ms (%.3f ms a photograph)\n", fig.walkMs,
                fig.walkMs / std::max(fig.photos, 1));
    std::printf("  read and parse the RTF:     %9.1f ms\n", fig.readMs);
    std::printf("  limit (3x read and parse):  %9.1f ms, ratio %.2f\n", 3 * fig.readMs, fig.ratio);
    std::fflush(stdout);
}

int run(const QStringList &args)
{
    int rounds = 3;
    bool quick = false;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        // One round on the generated album alone (writing the demo disc takes longest): only
        // that the benchmark still runs (scripts/run-benchmarks.sh --quick).
        else if (args[i] == u"--quick")
            quick = true;
    }
    if (quick)
        rounds = 1;

    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку."));
    const QString systemDir = QDir(work.path()).filePath(QStringLiteral("windir"));

    const QString demoDir = QDir(work.path()).filePath(QStringLiteral("demo"));
    if (!quick) {
        std::printf("writing the demo disc ...\n");
        std::fflush(stdout);
        mkdisc::writeDemoDisc(demoDir);
    }
    const QString largeDir = QDir(work.path()).filePath(QStringLiteral("large"));
    std::printf("writing an album of %d described photographs ...\n",
                Themes * SectionsPerTheme * PhotosPerSection);
    std::fflush(stdout);
    writeLargeAlbum(largeDir);

    double worst = 0;
    if (!quick) {
        const Figures demo = measure(demoDir, systemDir, rounds);
        print("demo disc", demo);
        worst = demo.ratio;
    }
    const Figures large = measure(largeDir, systemDir, rounds);
    print("generated album", large);
    std::printf("ratio to limit: %.2f\n", std::max(worst, large.ratio));
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Must come before QApplication is constructed, since that is when Qt picks its platform. A
    // value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments());
    } catch (const Error &e) {
        std::fprintf(stderr, "bench-search: %s\n", qPrintable(e.message()));
        return 1;
    }
}
