// bench-zoom [--rounds N] [--quick]
//
// The zoomed viewer at 200 % desktop scale: a photograph of 6000x4000 (the disc builder's scene
// drawing, encoded as JPEG and decoded in full by the program's decoder) in the viewer's picture
// box over a view of 1280x800 logical pixels (2560x1600 device pixels). 200 operations, zoom
// steps (x1.25 in, then out) around points of the view and pans between them, each followed by
// one paint of the box as the window paints it: only the part in view scaled from the full
// decode. The limit is the same visible area drawn once from an image already scaled to its
// device size (the scaling done beforehand, not timed). The comparison in step paints the same
// operations for two such photographs with the comparison's zoomed frame. Figures are the 95th
// percentiles in milliseconds; memory is the process's resident peak over the decoded picture's
// size. The floor is the same frames drawn without filtering, the cheapest way to resample a
// picture at a new scale: no zoom step can cost less than that. With --quick: 1500x1000 and one
// round. The last line is the viewer's ratio to the limit.

#include "platform/jpeg/jpegdecoder.h"
#include "platform/widgets/picturebox.h"
#include "preview/comparelayout.h"
#include "preview/zoomview.h"
#include "tools/bench/common/procstatus.h"
#include "tools/mkdisc/pictures.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kraeved;

namespace {

constexpr int Operations = 200;
constexpr qreal Ratio = 2.0;
const QSize View(1280, 800);

double percentile95(std::vector<double> values)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t at = size_t(std::ceil(0.95 * double(values.size()))) - 1;
    return values[std::min(at, values.size() - 1)];
}

double millis(const QElapsedTimer &t)
{
    return double(t.nsecsElapsed()) / 1e6;
}

QImage photograph(QSize size, char kind, int seed)
{
    mkdisc::Scene scene;
    scene.size = size;
    scene.seed = seed;
    scene.kind = kind;
    scene.title = QStringLiteral("Пристань");
    const QByteArray jpeg = mkdisc::encodeJpeg(mkdisc::drawScene(scene), 88);
    return JpegDecoder::forThisThread().decode(jpeg, QStringLiteral("bench.jpg")).image;
}

// The i-th operation on the view: zoom steps in to the top, out again, with pans between.
void operate(ZoomView &zoom, int i)
{
    const QPointF at(View.width() * (0.2 + 0.6 * ((i * 37) % 100) / 100.0),
                     View.height() * (0.2 + 0.6 * ((i * 53) % 100) / 100.0));
    if (i % 2 == 0) {
        const bool in = (i / 2) % 24 < 12;
        zoom.zoomAt(in ? ZoomView::Step : 1 / ZoomView::Step, at);
    } else {
        zoom.panBy(QPointF(i % 4 == 1 ? 41 : -37, i % 8 < 4 ? 23 : -29));
    }
}

// The visible part scaled beforehand to its device size: what a frame at the limit draws.
QImage prescaled(const QImage &image, const ZoomView &zoom)
{
    const QRectF part = zoom.visiblePart();
    const QRectF target = zoom.targetRect();
    const QImage cut = image.copy(part.toAlignedRect());
    QImage scaled = cut.scaled(
        QSize(int(std::lround(target.width() * Ratio)), int(std::lround(target.height() * Ratio))),
        Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    scaled.setDevicePixelRatio(Ratio);
    return scaled;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    int rounds = 1;
    QSize photoSize(6000, 4000);
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--rounds") == 0 && i + 1 < argc) {
            rounds = std::max(1, std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--quick") == 0) {
            // Only that the benchmark still runs (scripts/run-benchmarks.sh --quick).
            rounds = 1;
            photoSize = QSize(1500, 1000);
        }
    }

    const long before = bench::statusKb("VmRSS:");
    const QImage oldPhoto = photograph(photoSize, 'S', 7);
    const long decodedKb = long(oldPhoto.sizeInBytes() / 1024);
    const QImage newPhoto = photograph(photoSize, 'N', 8);

    PictureBox box;
    box.resize(View);
    box.setImage(oldPhoto, photoSize, Ratio);
    // The window's backing store at 200 %.
    QImage target(View * Ratio, QImage::Format_RGB32);
    target.setDevicePixelRatio(Ratio);
    target.fill(Qt::black);

    // The viewer's frames first, alone, for the memory they take; then the limit's frames for
    // the same operations.
    bench::resetPeak();
    const long peakBase = bench::statusKb("VmRSS:");
    // The box's frames for the operations, as the viewer paints them.
    const auto boxFrames = [&] {
        std::vector<double> times;
        for (int r = 0; r < rounds; ++r) {
            ZoomView zoom;
            zoom.setPicture(photoSize, QSizeF(View), 0,
                            QPointF(photoSize.width(), photoSize.height()) / 2);
            for (int i = 0; i < Operations; ++i) {
                operate(zoom, i);
                box.setVisiblePart(zoom.visiblePart(), zoom.targetRect());
                QElapsedTimer t;
                t.start();
                box.render(&target);
                times.push_back(millis(t));
            }
        }
        return times;
    };
    const std::vector<double> frames = boxFrames();
    const long viewerPeak = bench::statusKb("VmHWM:");
    // The floor of a zoom step: a new scale resamples every visible device pixel, and the
    // cheapest resampling there is (nearest neighbour, no filtering) is timed for the same
    // operations.
    box.setSmoothScaling(false);
    const std::vector<double> floors = boxFrames();
    box.setSmoothScaling(true);
    std::vector<double> limits, compares;
    for (int r = 0; r < rounds; ++r) {
        ZoomView zoom;
        zoom.setPicture(photoSize, QSizeF(View), 0,
                        QPointF(photoSize.width(), photoSize.height()) / 2);
        for (int i = 0; i < Operations; ++i) {
            operate(zoom, i);
            const QImage limitPicture = prescaled(oldPhoto, zoom);
            QElapsedTimer t;
            t.start();
            {
                QPainter p(&target);
                p.drawImage(zoom.targetRect().topLeft(), limitPicture);
            }
            limits.push_back(millis(t));
        }
    }

    // The comparison in step: two photographs of the same size share the whole view.
    const compare::Layout layout = compare::layoutFor(View, photoSize, photoSize);
    const QRect area(QPoint(0, 0), View);
    for (int r = 0; r < rounds; ++r) {
        ZoomView zoom;
        const QSize shared = layout.shared.size();
        zoom.setPicture(shared, QSizeF(View), 1, QPointF(shared.width(), shared.height()) / 2);
        zoom.setMaxScale(ZoomView::MaxScale * photoSize.width() / layout.fitted[0].width());
        for (int i = 0; i < Operations; ++i) {
            operate(zoom, i);
            compare::ZoomedSide sides[2];
            sides[0] = {&oldPhoto,
                        compare::sideSource(layout, 0, oldPhoto.size(), zoom.visiblePart()),
                        zoom.targetRect()};
            sides[1] = {&newPhoto,
                        compare::sideSource(layout, 1, newPhoto.size(), zoom.visiblePart()),
                        zoom.targetRect()};
            const QRect pictures = zoom.targetRect().toAlignedRect().intersected(area);
            QElapsedTimer t;
            t.start();
            {
                QPainter p(&target);
                compare::paintZoomedFrame(p, area, pictures, sides[0], sides[1], false, 0.5, 0.5);
            }
            compares.push_back(millis(t));
        }
    }

    const double frameMs = percentile95(frames);
    const double limitMs = percentile95(limits);
    std::printf("photograph %dx%d decoded in full (%ld kB), view %dx%d at %.0f %% (%dx%d device "
                "pixels), %d operations x %d rounds\n",
                photoSize.width(), photoSize.height(), decodedKb, View.width(), View.height(),
                Ratio * 100, int(View.width() * Ratio), int(View.height() * Ratio), Operations,
                rounds);
    std::printf("limit (the visible area drawn from an image already scaled) p95: %.3f ms\n",
                limitMs);
    std::printf("comparison in step (two photographs, divided) p95: %.3f ms, ratio %.2f\n",
                percentile95(compares), percentile95(compares) / limitMs);
    // Both photographs' decodes are held by then: the viewer's own share is one of them plus
    // what zooming adds.
    const long zoomKb = std::max(0L, viewerPeak - peakBase);
    std::printf("resident before the decodes %ld kB, with both held %ld kB; zooming adds %ld kB: "
                "the zoomed photograph takes %.2f of its decoded size\n",
                before, peakBase, zoomKb,
                double(decodedKb + zoomKb) / double(std::max(1L, decodedKb)));
    std::printf("floor (the same frames resampled without filtering) p95: %.3f ms, ratio %.2f\n",
                percentile95(floors), percentile95(floors) / limitMs);
    std::printf("viewer zoom step or pan p95: %.3f ms\n", frameMs);
    std::printf("ratio to limit: %.2f\n", frameMs / limitMs);
    return 0;
}
