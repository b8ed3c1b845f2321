// bench-jpeg [FILE...] [--view WxH] [--runs N]
// Without files it decodes one generated 1600x1200 photograph, so the full run of
// scripts/run-benchmarks.sh works as it is.
// bench-jpeg --quick: one run only, to show that the benchmark still runs
// (scripts/run-benchmarks.sh --quick).
//
// For each file: the header read; then full and DCT-scaled decodes by
//   - our decoder as the program runs it (pixel buffers reused from the pool),
//   - our decoder handing out a copy instead of the pooled buffer,
//   - a bare libjpeg loop (fresh decompressor and output buffer per decode),
//   - our decoder with buffer reuse off (every decode allocates anew; glibc still recycles
//     heap pages for blocks under its mmap threshold, at most 32 MiB, so only larger pictures
//     fault in fresh pages each time).
// Figures are medians in milliseconds (the first three take turns, so load from other
// processes falls on them alike) with minor page faults per decode. Last, painting the picture
// scaled into the view from RGB32, RGB888 and (grayscale files) Grayscale8.

#include "tools/bench/common/barejpeg.h"
#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

#include <sys/resource.h>

using kraeved::DecodedPicture;
using kraeved::JpegDecoder;

namespace {

long minorFaults()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_minflt;
}

struct Figure {
    double ms = 0;
    double faults = 0;
};

// Median time and mean minor faults of each call over `runs` rounds, after one warm-up call
// each. The calls take turns within a round, so load from other processes on a shared machine
// falls on all of them alike.
std::vector<Figure> measure(int runs, const std::vector<std::function<void()>> &calls)
{
    for (const auto &call : calls)
        call();
    std::vector<std::vector<double>> times(calls.size());
    std::vector<long> faults(calls.size(), 0);
    for (int i = 0; i < runs; ++i) {
        for (size_t c = 0; c < calls.size(); ++c) {
            const long f0 = minorFaults();
            QElapsedTimer t;
            t.start();
            calls[c]();
            times[c].push_back(double(t.nsecsElapsed()) / 1e6);
            faults[c] += minorFaults() - f0;
        }
    }
    std::vector<Figure> figures;
    for (size_t c = 0; c < calls.size(); ++c) {
        std::sort(times[c].begin(), times[c].end());
        figures.push_back({times[c][times[c].size() / 2], double(faults[c]) / runs});
    }
    return figures;
}

Figure measure(int runs, const std::function<void()> &call)
{
    return measure(runs, std::vector<std::function<void()>>{call}).front();
}


double pageFaultMicros()
{
    const size_t bytes = size_t(64) << 20;
    QElapsedTimer t;
    t.start();
    auto *p = static_cast<volatile char *>(std::malloc(bytes));
    for (size_t i = 0; i < bytes; i += 4096)
        p[i] = 1;
    const double us = double(t.nsecsElapsed()) / 1e3;
    std::free(const_cast<char *>(p));
    return us / double(bytes / 4096);
}

void printRow(const char *what, QSize size, const Figure &f)
{
    std::printf("  %-34s %5dx%-5d %9.2f ms %9.0f faults\n", what, size.width(), size.height(),
                f.ms, f.faults);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QSize view(800, 600);
    int runs = 7;
    QStringList files;
    bool quick = false;
    const QStringList args = app.arguments().mid(1);
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == "--view" && i + 1 < args.size()) {
            const QStringList wh = args[++i].split('x');
            if (wh.size() == 2)
                view = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (args[i] == "--runs" && i + 1 < args.size()) {
            runs = std::max(1, args[++i].toInt());
        } else if (args[i] == "--quick") {
            quick = true;
        } else {
            files << args[i];
        }
    }
    QTemporaryDir generated;
    if (quick)
        runs = 1;
    if (files.isEmpty()) {
        QImage picture(1600, 1200, QImage::Format_RGB32);
        QPainter p(&picture);
        QLinearGradient sky(0, 0, 1600, 1200);
        sky.setColorAt(0, QColor(90, 140, 200));
        sky.setColorAt(1, QColor(230, 200, 150));
        p.fillRect(picture.rect(), sky);
        for (int i = 0; i < 40; ++i)
            p.fillRect(QRect(i * 40, 600 - (i * 37) % 300, 30, 600), QColor(120 + i, 90, 60));
        p.end();
        const QString file = generated.filePath(QStringLiteral("generated.jpg"));
        if (!picture.save(file, "JPG", 88)) {
            std::fprintf(stderr, "bench-jpeg: cannot write %s\n", qPrintable(file));
            return 1;
        }
        files << file;
    }
    std::printf("fresh memory: %.2f us per 4 KiB page (64 MiB touched once)\n",
                pageFaultMicros());
    std::printf("view %dx%d, median of %d runs after one warm-up\n\n", view.width(),
                view.height(), runs);

    JpegDecoder decoder;
    for (const QString &file : std::as_const(files)) {
        const QByteArray local = QFile::encodeName(file);
        std::printf("%s (%lld bytes)\n", qPrintable(QFileInfo(file).fileName()),
                    QFileInfo(file).size());
        QSize natural;
        try {
            natural = JpegDecoder::naturalSize(file);
            DecodedPicture probe = decoder.decode(file);
        } catch (const kraeved::Error &e) {
            std::printf("  refused: %s\n\n", e.what());
            continue;
        }
        // Fit the view keeping the aspect ratio: what a caller showing it there asks for.
        const QSize want = natural.scaled(view, Qt::KeepAspectRatio).boundedTo(natural);
        const int m = JpegDecoder::scaleEighthsFor(natural, want);
        const QSize scaled = JpegDecoder::scaledSize(natural, m);

        const Figure header = measure(runs * 5, [&] { JpegDecoder::naturalSize(file); });
        std::printf("  %-34s %5dx%-5d %9.3f ms %9.0f faults\n", "header only", natural.width(),
                    natural.height(), header.ms, header.faults);

        for (const bool full : {true, false}) {
            const QSize ask = full ? QSize() : want;
            const QSize out = full ? natural : scaled;
            const QString label = full ? QStringLiteral("full") : QStringLiteral("%1/8").arg(m);

            unsigned w = 0, h = 0;
            const std::vector<Figure> f = measure(
                runs, {[&] { DecodedPicture p = decoder.decode(file, ask); },
                       [&] { QImage copy = decoder.decode(file, ask).image.copy(); },
                       [&] { kraeved::bench::bareJpegDecode(local.constData(), full ? 8 : m, &w, &h); }});
            printRow(qPrintable("ours, pooled, " + label), out, f[0]);
            printRow(qPrintable("ours, pooled + copy out, " + label), out, f[1]);
            printRow(qPrintable("bare libjpeg loop, " + label), out, f[2]);
            // Reuse off empties the pool, so this one runs on its own.
            JpegDecoder::setBufferRetainLimit(0);
            printRow(qPrintable("ours, fresh buffer, " + label), out,
                     measure(runs, [&] { DecodedPicture p = decoder.decode(file, ask); }));
            JpegDecoder::setBufferRetainLimit(JpegDecoder::DefaultBufferRetainLimit);
        }

        // Painting the decoded picture scaled into the view, as the picture control does, from
        // the formats a decoder could hand out.
        const QImage rgb32 = decoder.decode(file, want).image;
        bool gray = true;
        for (int y = 0; y < rgb32.height() && gray; y += 7)
            for (int x = 0; x < rgb32.width() && gray; x += 7) {
                const QRgb p = rgb32.pixel(x, y);
                gray = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
            }
        std::vector<std::pair<const char *, QImage>> sources = {
            {"paint scaled from RGB32", rgb32},
            {"paint scaled from RGB888", rgb32.convertToFormat(QImage::Format_RGB888)}};
        if (gray)
            sources.push_back(
                {"paint scaled from Grayscale8", rgb32.convertToFormat(QImage::Format_Grayscale8)});
        QImage target(view, QImage::Format_RGB32);
        for (const auto &source : sources) {
            const QImage &src = source.second;
            printRow(source.first, view, measure(runs, [&] {
                         QPainter p(&target);
                         p.setRenderHint(QPainter::SmoothPixmapTransform, true);
                         p.drawImage(QRect(QPoint(0, 0), view), src);
                     }));
        }
        std::printf("\n");
    }
    return 0;
}
