// bench-display [DISC] [--rounds N] [--no-sound] [--quick] [--scale F] [--at-desktop-scale]
//
// Starts the program's main stage on a disc folder (by default the demo disc, written into a
// temporary folder first), opens the section with the most photographs on the album page and
// shows every photograph of it the way the user does: End, then Home, then Page Down up to the
// last one, each key sent to the main window and the window's pending work (painting included)
// done before the clock stops. The limit is libjpeg-turbo alone: read the same file (the
// placeholder where the album shows one) and decode it at the DCT scale the shown size needs.
// Both are measured over several rounds, taking turns; the figures are medians per photograph,
// as wall-clock time and as CPU time of the program's thread (on a shared machine the wall clock
// also counts other processes). Then the display is timed once more with the window's painting
// switched off, to show how much of the difference painting takes, and the photograph's own
// paint is timed alone (each decoded picture drawn by Qt at its shown place into an image of the
// window's device size): the limit with it is the floor of any display of the photograph at that
// scale, printed beside the limit. The last line reads
// "ratio to limit: X.XX": the sum of the display CPU times over the sum of the limits' CPU times.
// The settings are the disc's, so each photograph also asks for the click sound; --no-sound
// switches the event sounds off to time the display alone. Then the same photographs are shown
// again through Back ("through Back"), from the last to the first, against the CPU time the
// Page Downs that first led to them took. --quick runs one round on a small
// generated disc (unless DISC is given): only that the benchmark still runs.
//
// The run above is at 100 % scaling. Then the program runs itself again under virtual X
// servers with Xft.dpi 192 and 144, as desktops set 200 % and 150 % (tools/bench/common/xftdpi.h;
// a screen of 800x600 logical pixels, so the layout is the one at 100 %): the album decodes for
// the device pixels, and the limit decodes the same files at the DCT scale those device sizes
// need. Their last lines come as "ratio to limit at 200 %" and "at 150 %"; the last line of all
// stays the figure at 100 %. --scale F runs one scale alone through Qt's own QT_SCALE_FACTOR
// (offscreen, a developer's override); --at-desktop-scale runs at the display's scale alone.

#include "album/albumcursor.h"
#include "album/photodisplay.h"
#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "catalogue/disclayout.h"
#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "library/placehistory.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/picturebox.h"
#include "tools/bench/common/barejpeg.h"
#include "tools/bench/common/median.h"
#include "tools/bench/common/xftdpi.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/stagerun/stagerun.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <vector>


using namespace kraeved;

namespace {

using bench::median;

// CPU time of the calling thread: unlike the wall clock, it does not count the time other
// processes on a shared machine hold the processor.
double threadCpuMs()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

struct Photo {
    QString name;       // disc path of the photograph
    QByteArray decoded; // file the album decodes for it (the placeholder for large files)
    QSize natural;
    PhotoPlacement place;
    int eighths = 8;
    std::vector<double> display; // wall clock
    std::vector<double> limit;
    std::vector<double> displayCpu; // thread CPU time
    std::vector<double> limitCpu;
    std::vector<double> unpaintedCpu; // display CPU time with painting off
    std::vector<double> photoPaintCpu; // the decoded picture alone drawn at its shown place
};

void sendKey(MainWindow &f, Qt::Key key)
{
    QWidget *target = f.focusWidget() ? f.focusWidget() : &f;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QApplication::sendEvent(target, &release);
}

int run(const QStringList &args)
{
    int rounds = 7;
    bool sound = true;
    bool quick = false;
    QString discArg;
    QString scaleArg;
    for (int i = 1; i < args.size(); ++i) {
        if (args[i] == u"--rounds" && i + 1 < args.size())
            rounds = std::max(1, args[++i].toInt());
        else if (args[i] == u"--no-sound")
            sound = false;
        else if (args[i] == u"--quick")
            quick = true;
        else if (args[i] == u"--scale" && i + 1 < args.size())
            scaleArg = args[++i];
        else if (args[i] == u"--at-desktop-scale")
            scaleArg = QStringLiteral("desktop");
        else
            discArg = args[i];
    }

    QTemporaryDir work;
    if (!work.isValid())
        throw Error(QStringLiteral("Не удалось создать временную папку."));
    QString discDir;
    if (quick)
        rounds = 1;
    if (discArg.isEmpty() && quick) {
        // The least disc, with four photographs of the album's size in its section.
        discDir = QDir(work.path()).filePath(QStringLiteral("disc"));
        DiscBuilder b(discDir);
        b.minimalDisc();
        for (int i = 1; i <= 4; ++i)
            b.photo(0, 0, 192005 + i * 10, "S", {.size = {1200, 800}});
        b.infoBase();
    } else if (discArg.isEmpty()) {
        discDir = QDir(work.path()).filePath(QStringLiteral("disc"));
        std::printf("writing the demo disc into %s ...\n", qPrintable(discDir));
        std::fflush(stdout);
        mkdisc::writeDemoDisc(discDir);
    } else {
        discDir = QDir(discArg).absolutePath();
    }
    // The user's own settings and counters stay untouched: a temporary system folder.
    test::StageRun run(discDir);
    run.answer = [](const MessageRequest &r) {
        std::printf("message: %s\n", qPrintable(r.text.left(120)));
        return QMessageBox::Ok;
    };
    if (!run.start({}, 60000) || !run.loaded)
        throw Error(QStringLiteral("Программа не загрузилась на диске %1.").arg(discDir));
    MainWindow &f = run.stage().form1();
    const test::StageAccess parts = run.parts();
    const AlbumCursor &album = parts.cursor();
    const CatalogueView &catalogue = parts.catalogue();
    const DiscPaths &disc = parts.disc();

    // The section with the most photographs.
    int bestTheme = -1;
    int bestSection = -1;
    int bestCount = 0;
    for (int theme = 0; theme < f.contents.themeList->count(); ++theme) {
        const int sections = int(readDiscTextLines(disc, disc::sectionListFile(theme)).size());
        for (int section = 0; section < sections; ++section) {
            const SectionLoadResult r =
                loadSectionPhotos(disc, photoname::sectionFolder(theme, section),
                                  catalogue.rangeStart(), catalogue.rangeEnd());
            if (r.photos.count() > bestCount) {
                bestCount = r.photos.count();
                bestTheme = theme;
                bestSection = section;
            }
        }
    }
    if (bestCount < 2)
        throw Error(
            QStringLiteral("На диске %1 нет раздела из двух фотографий и более.").arg(discDir));

    // Chosen as the user chooses: the theme, the section, then the album page.
    f.contents.themeList->setCurrentIndex(bestTheme);
    f.contents.sectionList->setCurrentRow(bestSection);
    showPage(*f.shared.pages, Page::Album);
    f.album.descriptionSearchButton->setFocus();
    if (!sound)
        f.settings.eventSoundOption->setChecked(false);
    QCoreApplication::processEvents();
    if (album.photoCount() != bestCount)
        throw Error(QStringLiteral("Раздел не загрузился."));

    const qreal ratio = f.album.photo->deviceRatio();
    std::vector<Photo> photos;
    for (int i = 0; i < bestCount; ++i) {
        Photo p;
        p.name = album.photos().at(i);
        const bool tooLarge = disc.size(p.name) > PhotoDisplay::MaxAlbumFileBytes;
        const std::optional<QString> file =
            disc.find(tooLarge ? disc::placeholderPicture() : p.name);
        if (!file)
            throw Error(QStringLiteral("Файл %1 не найден.").arg(p.name));
        p.decoded = QFile::encodeName(*file);
        p.natural = JpegDecoder::naturalSize(*file);
        p.place = PhotoDisplay::fitInPanel(f.album.photoFrame->size(), p.natural);
        // The album decodes for the shown size in the screen's device pixels.
        p.eighths =
            p.place.scaled
                ? JpegDecoder::scaleEighthsFor(p.natural, deviceSize(p.place.rect.size(), ratio))
                : 8;
        photos.push_back(p);
    }

    // One warm-up pass of each, then the rounds; the two take turns within a round.
    const auto displayPass = [&](bool record) {
        sendKey(f, Qt::Key_End);
        QCoreApplication::processEvents();
        for (int i = 0; i < bestCount; ++i) {
            const double cpu0 = threadCpuMs();
            QElapsedTimer t;
            t.start();
            sendKey(f, i == 0 ? Qt::Key_Home : Qt::Key_PageDown);
            QCoreApplication::processEvents();
            const double ms = double(t.nsecsElapsed()) / 1e6;
            const double cpu = threadCpuMs() - cpu0;
            if (album.currentIndex() != i)
                throw Error(QStringLiteral("Фотография %1 не показана.").arg(i + 1));
            if (record && !f.updatesEnabled()) {
                photos[size_t(i)].unpaintedCpu.push_back(cpu);
            } else if (record) {
                photos[size_t(i)].display.push_back(ms);
                photos[size_t(i)].displayCpu.push_back(cpu);
            }
        }
    };
    const auto limitPass = [&](bool record) {
        for (Photo &p : photos) {
            const double cpu0 = threadCpuMs();
            QElapsedTimer t;
            t.start();
            if (!bench::bareJpegDecode(p.decoded.constData(), p.eighths))
                throw Error(QStringLiteral("libjpeg не прочитал %1.")
                                .arg(QString::fromLocal8Bit(p.decoded)));
            const double ms = double(t.nsecsElapsed()) / 1e6;
            const double cpu = threadCpuMs() - cpu0;
            if (record) {
                p.limit.push_back(ms);
                p.limitCpu.push_back(cpu);
            }
        }
    };
    // The photograph's own paint: each picture as the album decodes it, drawn by Qt into an image
    // of the window's device size and of its backing store's format at the shown place, smoothly
    // where the sizes differ, as the album's picture control draws it. It is what any program
    // showing the photograph sharp at this scale pays on top of the decode.
    std::vector<QImage> decodedPictures;
    for (const Photo &p : photos)
        decodedPictures.push_back(
            JpegDecoder::forThisThread()
                .decode(QString::fromLocal8Bit(p.decoded),
                        p.place.scaled ? deviceSize(p.place.rect.size(), ratio) : QSize())
                .image);
    const QPaintDevice *store = f.backingStore() ? f.backingStore()->paintDevice() : nullptr;
    const QImage::Format storeFormat = store && store->devType() == QInternal::Image
                                           ? static_cast<const QImage *>(store)->format()
                                           : QImage::Format_ARGB32_Premultiplied;
    QImage canvas(deviceSize(f.size(), ratio), storeFormat);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(Qt::white);
    const QPoint frameAt = f.album.photoFrame->mapTo(&f, QPoint(0, 0));
    const auto photoPaintPass = [&](bool record) {
        for (size_t i = 0; i < photos.size(); ++i) {
            Photo &p = photos[i];
            const QImage &picture = decodedPictures[i];
            const QRect target =
                p.place.scaled ? p.place.rect : QRect(p.place.rect.topLeft(), p.natural);
            const double cpu0 = threadCpuMs();
            {
                QPainter painter(&canvas);
                painter.setRenderHint(QPainter::SmoothPixmapTransform,
                                      deviceSize(target.size(), ratio) != picture.size());
                painter.drawImage(target.translated(frameAt), picture);
            }
            if (record)
                p.photoPaintCpu.push_back(threadCpuMs() - cpu0);
        }
    };
    displayPass(false);
    limitPass(false);
    photoPaintPass(false);
    for (int round = 0; round < rounds; ++round) {
        displayPass(true);
        limitPass(true);
        photoPaintPass(true);
    }
    f.setUpdatesEnabled(false);
    for (int round = 0; round < rounds; ++round)
        displayPass(true);
    f.setUpdatesEnabled(true);

    // Back through the photographs the pass showed, from the last to the first: each Back is
    // timed as the Page Down that first led to it was.
    const int backSteps = std::min(bestCount - 1, PlaceHistory::DefaultLimit - 1);
    std::vector<std::vector<double>> backCpu(size_t(std::max(backSteps, 0)));
    for (int round = 0; round < rounds && backSteps > 0; ++round) {
        displayPass(false);
        for (int i = bestCount - 2; i >= bestCount - 1 - backSteps; --i) {
            const double cpu0 = threadCpuMs();
            f.shared.backAction->trigger();
            QCoreApplication::processEvents();
            const double cpu = threadCpuMs() - cpu0;
            if (album.currentIndex() != i)
                throw Error(QStringLiteral("Назад не вернул к фотографии %1.").arg(i + 1));
            backCpu[size_t(bestCount - 2 - i)].push_back(cpu);
        }
    }

    std::printf(
        "bench-display: %s, section %s \"%s\", %d photographs, panel %dx%d at scale %g, "
        "%d rounds, event sounds %s (medians in ms; wall clock, and CPU time of the program's "
        "thread in brackets)\n",
        qPrintable(QDir::toNativeSeparators(discDir)),
        qPrintable(photoname::sectionFolder(bestTheme, bestSection)),
        qPrintable(f.contents.sectionList->item(bestSection)->text()), bestCount,
        f.album.photoFrame->width(), f.album.photoFrame->height(), ratio, rounds,
        f.settings.eventSoundOption->isChecked() ? "on" : "off");
    std::printf("%-18s %-9s %-9s %-5s %17s %17s %13s\n", "photograph", "natural", "shown", "DCT",
                "display", "libjpeg", "ratio");
    double wallDisplay = 0;
    double wallLimit = 0;
    double cpuDisplay = 0;
    double cpuLimit = 0;
    double cpuUnpainted = 0;
    double cpuPhotoPaint = 0;
    const auto size = [](QSize s) {
        return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
    };
    for (const Photo &p : photos) {
        const double d = median(p.display);
        const double l = median(p.limit);
        const double dc = median(p.displayCpu);
        const double lc = median(p.limitCpu);
        wallDisplay += d;
        wallLimit += l;
        cpuDisplay += dc;
        cpuLimit += lc;
        cpuUnpainted += median(p.unpaintedCpu);
        cpuPhotoPaint += median(p.photoPaintCpu);
        std::printf(
            "%-18s %-9s %-9s %-5s %7.2f (%7.2f) %7.2f (%7.2f) %5.2f (%5.2f)%s\n",
            qPrintable(p.name), qPrintable(size(p.natural)), qPrintable(size(p.place.rect.size())),
            qPrintable(QStringLiteral("%1/8").arg(p.eighths)), d, dc, l, lc, l > 0 ? d / l : 0.0,
            lc > 0 ? dc / lc : 0.0, p.decoded.endsWith("NONE.JPG") ? "  placeholder" : "");
    }
    std::printf("total: display %.2f ms (CPU %.2f), libjpeg %.2f ms (CPU %.2f)\n", wallDisplay,
                cpuDisplay, wallLimit, cpuLimit);
    std::printf("without painting: display CPU %.2f ms, ratio %.2f\n", cpuUnpainted,
                cpuLimit > 0 ? cpuUnpainted / cpuLimit : 0.0);
    std::printf("wall-clock ratio: %.2f\n", wallLimit > 0 ? wallDisplay / wallLimit : 0.0);
    std::printf("the photograph's own paint at this scale: CPU %.2f ms; libjpeg with it %.2f ms, "
                "its ratio to the limit %.2f (a floor no display of the photograph goes under), "
                "the display's ratio to it %.2f\n",
                cpuPhotoPaint, cpuLimit + cpuPhotoPaint,
                cpuLimit > 0 ? (cpuLimit + cpuPhotoPaint) / cpuLimit : 0.0,
                cpuLimit + cpuPhotoPaint > 0 ? cpuDisplay / (cpuLimit + cpuPhotoPaint) : 0.0);
    double backTotal = 0;
    double roadTotal = 0;
    for (int k = 0; k < int(backCpu.size()); ++k) {
        backTotal += median(backCpu[size_t(k)]);
        roadTotal += median(photos[size_t(bestCount - 2 - k)].displayCpu);
    }
    if (!backCpu.empty())
        std::printf("through Back: display CPU %.2f ms for %d photographs, the roads that led "
                    "there %.2f ms (ratio %.2f)\n",
                    backTotal, int(backCpu.size()), roadTotal,
                    roadTotal > 0 ? backTotal / roadTotal : 0.0);
    // On a shared machine the wall clock also counts other processes; the CPU time of the
    // thread that does the work is the steadier figure, and it is the one compared.
    const double ratioToLimit = cpuLimit > 0 ? cpuDisplay / cpuLimit : 0.0;
    std::printf("ratio to limit: %.2f\n", ratioToLimit);
    std::fflush(stdout);

    run.close();
    if (scaleArg.isEmpty()) {
        QStringList again{discDir, QStringLiteral("--rounds"), QString::number(rounds),
                          QStringLiteral("--at-desktop-scale")};
        if (!sound)
            again.append(QStringLiteral("--no-sound"));
        QStringList figures;
        for (const auto &[dpi, percent] : {std::pair{192, 200}, std::pair{144, 150}}) {
            const bench::XftDpiRun at = bench::runUnderXftDpi(dpi, QSize(800, 600), again);
            std::printf("\n== at %d %% (Xft.dpi %d)\n%s", percent, dpi,
                        qPrintable(at.ran ? at.output : at.why + u'\n'));
            if ((at.ran && bench::lastRatioToLimit(at.output) < 0) ||
                (!at.ran && !at.why.startsWith(u"no run")))
                return 1;
            figures << (at.ran ? QStringLiteral("ratio to limit at %1 %: %2")
                                     .arg(percent)
                                     .arg(bench::lastRatioToLimit(at.output), 0, 'f', 2)
                               : QStringLiteral("ratio to limit at %1 %: not run").arg(percent));
        }
        std::printf("\n");
        for (const QString &line : figures)
            std::printf("%s\n", qPrintable(line));
        std::printf("ratio to limit: %.2f\n", ratioToLimit);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // A scale other than 1 is set before the application reads it; on the offscreen platform
    // the screen gets as many more device pixels, so the window is laid out as at scale 1.
    double scale = 1;
    for (int i = 1; i + 1 < argc; ++i)
        if (qstrcmp(argv[i], "--scale") == 0)
            scale = std::max(0.5, QByteArray(argv[i + 1]).toDouble());
    QTemporaryDir configDir;
    if (scale != 1) {
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
        const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
        if (platform.isEmpty() || platform == "offscreen") {
            QFile config(QDir(configDir.path()).filePath(QStringLiteral("screen.json")));
            if (config.open(QIODevice::WriteOnly)) {
                config.write(QStringLiteral(R"({"screens": [{"name": "scaled", "x": 0, "y": 0, )"
                                            R"("width": %1, "height": %2, "dpr": 1}]})")
                                 .arg(qRound(800 * scale))
                                 .arg(qRound(600 * scale))
                                 .toUtf8());
                config.close();
                qputenv("QT_QPA_PLATFORM",
                        "offscreen:configfile=" + QFile::encodeName(config.fileName()));
            }
        }
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    try {
        return run(QCoreApplication::arguments());
    } catch (const Error &e) {
        std::fprintf(stderr, "bench-display: %s\n", qPrintable(e.message()));
        return 1;
    }
}
