// bench-strip [--photos DIR] [--rounds N] [--quick] [--at-desktop-scale]
//
// One page of the thumbnail strip: 14 photographs of about 1200x800 without thumbnail files,
// each with a description (the hints are on, as the disc's settings have it). Made here with
// DiscBuilder, or the first 14 JPEG files of DIR copied onto the disc. The main stage runs
// in-process on the offscreen platform, and its real previewFill is timed against
//   - the limit: a bare libjpeg-turbo loop decoding the same 14 files with the DCT scaling the
//     strip asks for (read the file, decode, nothing else), and
//   - the naive way: a full decode of each file, then QImage's smooth scaling to the cell.
// The calls take turns within each round, so load from other processes falls on all alike;
// times are medians in milliseconds, ratios the medians of each round's own ratio. The last
// line is the fill's ratio to the limit. --quick runs one round: only that the benchmark still
// runs (scripts/run-benchmarks.sh --quick).
//
// The run above is at the scale of its display (100 % offscreen). Then the benchmark runs
// itself again under virtual X servers with Xft.dpi 192 and 144, the desktops' 200 % and 150 %
// (tools/bench/common/xftdpi.h): the strip decodes for the device pixels of its cells, and the
// limit decodes the same files at the DCT scale those device sizes need. Their figures come as
// "ratio to limit at 200 %" and "at 150 %"; the last line of all stays the figure of the first
// run. --at-desktop-scale runs at the display's scale alone (what those runs are given).

#include "album/albumcursor.h"
#include "app/mainstage.h"
#include "catalogue/photoname.h"
#include "platform/files/error.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/fitsize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "preview/thumbstrip.h"
#include "tools/bench/common/barejpeg.h"
#include "tools/bench/common/median.h"
#include "tools/bench/common/xftdpi.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/stagerun/stagerun.h"
#include "ui/mainwindow.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>


using namespace kraeved;

namespace {

using bench::median;

constexpr int PagePhotos = 14;


// Milliseconds of each call in each of `rounds` rounds, after one warm-up call each. The calls
// take turns within a round.
std::vector<std::vector<double>> measure(int rounds,
                                         const std::vector<std::function<void()>> &calls)
{
    for (const auto &call : calls)
        call();
    std::vector<std::vector<double>> times(calls.size());
    for (int r = 0; r < rounds; ++r) {
        for (size_t c = 0; c < calls.size(); ++c) {
            QElapsedTimer t;
            t.start();
            calls[c]();
            times[c].push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    return times;
}

// The median of the per-round ratios a / b: the two calls of one round ran side by side, so
// a change of load between rounds falls on both.
double ratioOf(const std::vector<double> &a, const std::vector<double> &b)
{
    std::vector<double> r;
    for (size_t i = 0; i < a.size(); ++i)
        r.push_back(a[i] / b[i]);
    return median(r);
}

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The disc: one theme, one section of 14 photographs with descriptions, no thumbnails; and the
// rest a start reads (the library, the About list), as the least disc has them.
void makeDisc(const QString &root, const QString &photoDir)
{
    DiscBuilder b(root);
    b.minimalDisc();
    b.remove(u"00\\00\\192005S.JPG");
    b.remove(u"00\\00\\192005S.RTF");
    // No event sounds: the fill is timed alone, as it always was.
    b.remove(u"INI\\CLICK.WAV");
    b.remove(u"INI\\LIST.WAV");
    b.themes({u("Улицы")});
    b.sections(0, {u("Соборная площадь")});
    b.iniPictures();
    QStringList taken;
    if (!photoDir.isEmpty()) {
        const QDir dir(photoDir);
        taken = dir.entryList(
            {QStringLiteral("*.jpg"), QStringLiteral("*.JPG"), QStringLiteral("*.jpeg")},
            QDir::Files, QDir::Name);
        if (taken.size() < PagePhotos)
            throw Error(
                QStringLiteral("В папке %1 меньше %2 файлов JPEG").arg(photoDir).arg(PagePhotos));
        taken = taken.mid(0, PagePhotos);
    }
    for (int i = 0; i < PagePhotos; ++i) {
        const int number = 192001 + i * 7;
        const QString description =
            u("<b>Место №%1</b>\nВид с колокольни собора на торговые ряды и гостиный двор; на "
              "переднем плане извозчики у коновязи.\nСнимок из собрания городского музея.")
                .arg(number);
        const QString date = QStringLiteral("%1 год").arg(1890 + i);
        if (taken.isEmpty()) {
            b.photo(0, 0, number, "S",
                    {.size = {1200, 800}, .description = description, .date = date});
        } else {
            QFile f(QDir(photoDir).filePath(taken[i]));
            if (!f.open(QIODevice::ReadOnly))
                throw Error(QStringLiteral("Не удалось открыть %1").arg(f.fileName()));
            b.file(DiscBuilder::photoName(0, 0, number, 'S'), f.readAll());
            b.description(0, 0, number, 'S', description.split(u'\n'), date);
        }
    }
    // The library's and the About page's lists, which the loading sequence reads.
    b.books({QStringLiteral("Книга")});
    b.articles(0, {QStringLiteral("Статья")});
    b.aboutList({QStringLiteral("О диске")});
    b.infoBase();
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QString photoDir;
    int rounds = 21;
    bool alone = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == u"--photos" && i + 1 < args.size()) {
            photoDir = args[++i];
        } else if (args[i] == u"--rounds" && i + 1 < args.size()) {
            rounds = std::max(1, args[++i].toInt());
        } else if (args[i] == u"--quick") {
            rounds = 1;
        } else if (args[i] == u"--at-desktop-scale") {
            alone = true;
        } else {
            std::fprintf(stderr, "usage: bench-strip [--photos DIR] [--rounds N] [--quick] "
                                 "[--at-desktop-scale]\n");
            return 2;
        }
    }

    try {
        QTemporaryDir disc;
        QTemporaryDir system;
        makeDisc(disc.path(), photoDir);
        test::StageRun run(disc.path(), system.path());
        if (!run.start() || !run.loaded) {
            std::fprintf(stderr, "bench-strip: the main stage did not start\n");
            return 1;
        }
        MainStage &stage = run.stage();
        MainWindow &f = stage.form1();
        ThumbStrip &strip = run.parts().strip();
        const AlbumCursor &album = run.parts().cursor();
        const QSize cell(strip.grid().cellWidth, strip.grid().cellHeight);
        // The strip's pictures are made for the device pixels of its cells.
        const qreal ratio = f.contents.thumbnail1->devicePixelRatioF();

        struct File {
            QByteArray path;
            QString fsPath;
            QSize natural;
            QSize fitted;
            QSize device; // fitted in device pixels
            int eighths = 8;
            qint64 bytes = 0;
        };
        std::vector<File> files;
        for (int i = 0; i < album.photoCount(); ++i) {
            File file;
            file.fsPath = *run.parts().disc().find(album.photos().at(i));
            file.path = QFile::encodeName(file.fsPath);
            file.natural = JpegDecoder::naturalSize(file.fsPath);
            file.fitted = fitInside(file.natural, cell);
            file.device = deviceSize(file.fitted, ratio);
            file.eighths = JpegDecoder::scaleEighthsFor(file.natural, file.device);
            file.bytes = QFileInfo(file.fsPath).size();
            files.push_back(file);
        }
        if (int(files.size()) != PagePhotos) {
            std::fprintf(stderr, "bench-strip: the section holds %d photographs, not %d\n",
                         int(files.size()), PagePhotos);
            return 1;
        }

        const auto fill = [&] { strip.previewReset(); };
        const auto limit = [&] {
            for (const File &file : files)
                if (!bench::bareJpegDecode(file.path.constData(), file.eighths))
                    throw Error(QStringLiteral("libjpeg cannot decode %1").arg(file.fsPath));
        };
        JpegDecoder decoder;
        const auto naive = [&] {
            for (const File &file : files) {
                const DecodedPicture pic = decoder.decode(file.fsPath);
                const QImage scaled =
                    pic.image.scaled(file.device, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (scaled.isNull())
                    throw Error(QStringLiteral("scaling: %1").arg(file.fsPath));
            }
        };

        fill();
        // What the fill showed: every slot, each decoded no larger than its scale allows.
        int shown = 0;
        int placeholders = 0;
        const QList<PictureBox *> slots = f.contents.thumbnailSlots();
        for (int s = 0; s < PagePhotos; ++s) {
            if (slots[s]->isHidden())
                continue;
            ++shown;
            if (files[size_t(s)].bytes > ThumbStrip::PreviewSizeLimit)
                ++placeholders;
        }

        // Each comparison in rounds of its own: the naive way's large buffers would leave the
        // caches cold for whatever runs after them.
        f.settings.previewHintsOption->setChecked(true);
        const auto on = measure(rounds, {fill, limit});
        f.settings.previewHintsOption->setChecked(false);
        const auto off = measure(rounds, {fill, limit});
        f.settings.previewHintsOption->setChecked(true);
        const auto slow = measure(rounds, {naive, limit});

        qint64 minBytes = files.front().bytes;
        qint64 maxBytes = minBytes;
        for (const File &file : files) {
            minBytes = std::min(minBytes, file.bytes);
            maxBytes = std::max(maxBytes, file.bytes);
        }
        std::printf("page of %d photographs %dx%d, %lld..%lld bytes, no thumbnail files%s\n",
                    PagePhotos, files.front().natural.width(), files.front().natural.height(),
                    minBytes, maxBytes, photoDir.isEmpty() ? " (drawn)" : "");
        std::printf("scale %g (%s): cell %dx%d, fitted %dx%d, %dx%d device pixels, DCT scale "
                    "%d/8; slots shown %d, placeholders %d\n",
                    ratio, qPrintable(QGuiApplication::platformName()), cell.width(), cell.height(),
                    files.front().fitted.width(), files.front().fitted.height(),
                    files.front().device.width(), files.front().device.height(),
                    files.front().eighths, shown, placeholders);
        if (placeholders > 0)
            std::printf("warning: photographs over %lld bytes are shown as the placeholder\n",
                        ThumbStrip::PreviewSizeLimit);
        std::printf("median of %d rounds, milliseconds for the page:\n", rounds);
        std::printf("  PreviewFill, hints on (the disc's setting)   %8.2f\n", median(on[0]));
        std::printf("  PreviewFill, hints off                       %8.2f\n", median(off[0]));
        std::printf("  limit: bare libjpeg-turbo DCT-scaled decode  %8.2f  (%.2f beside the "
                    "fill without hints)\n",
                    median(on[1]), median(off[1]));
        std::printf("  naive: full decode + QImage smooth scaling   %8.2f\n", median(slow[0]));
        std::printf("ratios, median of the rounds' own ratios:\n");
        std::printf("naive to limit: %.2f\n", ratioOf(slow[0], slow[1]));
        std::printf("hints off, ratio to limit: %.2f\n", ratioOf(off[0], off[1]));
        const double ratioToLimit = ratioOf(on[0], on[1]);
        std::printf("ratio to limit: %.2f\n", ratioToLimit);
        std::fflush(stdout);
        run.close();
        if (!alone) {
            QStringList again{QStringLiteral("--rounds"), QString::number(rounds),
                              QStringLiteral("--at-desktop-scale")};
            if (!photoDir.isEmpty())
                again << QStringLiteral("--photos") << QDir(photoDir).absolutePath();
            QStringList figures;
            for (const auto &[dpi, percent] : {std::pair{192, 200}, std::pair{144, 150}}) {
                const bench::XftDpiRun at = bench::runUnderXftDpi(dpi, QSize(1024, 768), again);
                std::printf("\n== at %d %% (Xft.dpi %d)\n%s", percent, dpi,
                            qPrintable(at.ran ? at.output : at.why + u'\n'));
                if (at.ran && bench::lastRatioToLimit(at.output) < 0)
                    return 1;
                if (!at.ran && !at.why.startsWith(u"no run"))
                    return 1;
                figures << (at.ran
                                ? QStringLiteral("ratio to limit at %1 %: %2")
                                      .arg(percent)
                                      .arg(bench::lastRatioToLimit(at.output), 0, 'f', 2)
                                : QStringLiteral("ratio to limit at %1 %: not run").arg(percent));
            }
            std::printf("\n");
            for (const QString &line : figures)
                std::printf("%s\n", qPrintable(line));
            std::printf("ratio to limit: %.2f\n", ratioToLimit);
        }
    } catch (const Error &e) {
        std::fprintf(stderr, "bench-strip: %s\n", qPrintable(e.message()));
        return 1;
    }
    return 0;
}
