// bench-compare [--rounds N] [--quick]
//
// The then-and-now comparison painted at 1280x1024: an old photograph of 1200x800 and a new one
// of 1200x900 (made with the disc builder's scene drawing, encoded as JPEG and decoded by the
// program's decoder with DCT scaling), prepared once for the size as the window prepares them,
// then painted with the window's own frame routine with the divider at 100 positions from edge
// to edge. The limit is drawing one prepared picture of 1280x1024 into the same target. Each
// frame and a limit draw take turns, so load from other processes falls on both alike. Times
// are medians in milliseconds; the last line is the frame's ratio to the limit.

#include "platform/jpeg/jpegdecoder.h"
#include "preview/comparelayout.h"
#include "tools/mkdisc/pictures.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kraeved;

namespace {

constexpr int Positions = 100;
const QSize Screen(1280, 1024);

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QByteArray sceneJpeg(char kind, QSize size)
{
    mkdisc::Scene scene;
    scene.size = size;
    scene.seed = 7;
    scene.kind = kind;
    scene.title = QStringLiteral("Пристань");
    return mkdisc::encodeJpeg(mkdisc::drawScene(scene), 88);
}

QImage decoded(const QByteArray &jpeg, QSize fitted)
{
    return JpegDecoder::forThisThread().decode(jpeg, QStringLiteral("bench.jpg"), fitted).image;
}

double millis(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    int rounds = 10;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc)
            rounds = std::max(1, std::atoi(argv[++i]));
        // One round: only that the benchmark still runs (scripts/run-benchmarks.sh --quick).
        else if (std::strcmp(argv[i], "--quick") == 0)
            rounds = 1;
    }

    const QSize oldSize(1200, 800);
    const QSize newSize(1200, 900);
    const compare::Layout layout = compare::layoutFor(Screen, oldSize, newSize);
    const QRect area(QPoint(0, 0), Screen);

    const QByteArray oldJpeg = sceneJpeg('S', oldSize);
    const QByteArray newJpeg = sceneJpeg('N', newSize);
    QElapsedTimer prep;
    prep.start();
    const QPixmap oldPrepared =
        compare::prepareSide(decoded(oldJpeg, layout.fitted[0]), layout.fitted[0], layout.shared);
    const QPixmap newPrepared =
        compare::prepareSide(decoded(newJpeg, layout.fitted[1]), layout.fitted[1], layout.shared);
    const double prepareMs = millis(prep);
    const QPixmap limitPicture =
        compare::prepareSide(decoded(sceneJpeg('N', Screen), Screen), Screen, area);

    // The target in the format of a window's backing store.
    QImage target(Screen, QImage::Format_RGB32);
    target.fill(Qt::black);

    std::vector<double> frames, limits, blends;
    for (int r = 0; r <= rounds; ++r) {
        for (int i = 0; i < Positions; ++i) {
            const double split = double(i) / (Positions - 1);
            QElapsedTimer t;
            t.start();
            {
                QPainter p(&target);
                compare::paintFrame(p, area, layout.shared, oldPrepared, newPrepared, false, split,
                                    0);
            }
            const double frame = millis(t);
            t.start();
            {
                QPainter p(&target);
                p.drawPixmap(0, 0, limitPicture);
            }
            const double limit = millis(t);
            t.start();
            {
                QPainter p(&target);
                compare::paintFrame(p, area, layout.shared, oldPrepared, newPrepared, true, 0.5,
                                    split);
            }
            const double blend = millis(t);
            if (r == 0)
                continue; // warm-up round
            frames.push_back(frame);
            limits.push_back(limit);
            blends.push_back(blend);
        }
    }

    const double frameMs = median(frames);
    const double limitMs = median(limits);
    std::printf("screen %dx%d, shared rectangle %dx%d, %d positions x %d rounds\n", Screen.width(),
                Screen.height(), layout.shared.width(), layout.shared.height(), Positions, rounds);
    std::printf("decode and prepare both pictures (once per size): %.2f ms\n", prepareMs);
    std::printf("blend frame median: %.3f ms (not part of the limit)\n", median(blends));
    std::printf("limit (one prepared %dx%d picture) median: %.3f ms\n", Screen.width(),
                Screen.height(), limitMs);
    std::printf("divided frame median: %.3f ms\n", frameMs);
    std::printf("ratio to limit: %.2f\n", frameMs / limitMs);
    return 0;
}
