#pragma once

#include <QImage>
#include <QPixmap>
#include <QRect>
#include <QRectF>
#include <QSize>
#include <QString>

class QPainter;
class QTextDocument;

namespace kraeved {

class DiscPaths;

// Widget-free parts of the then-and-now comparison: where the two photographs go, how they are
// prepared once per size, how a frame is painted, and what the caption says.
namespace compare {

// The two photographs of a place.
enum class Side { Old = 0, New = 1 };

// Photograph files longer than this are not decoded for the comparison: the album's
// placeholder picture stands in for them, as on the album page.
constexpr qint64 MaxPhotoFileBytes = 1'000'000;

// Keys move the divider (or the blend) by this share of the whole.
constexpr double KeyStep = 0.05;

// Where the photographs go in an area.
struct Layout {
    // The rectangle both photographs are shown in (the same for both).
    QRect shared;
    // The size each photograph is scaled to; it covers `shared` and is centred on it, so the
    // part of it outside `shared` is cut off.
    QSize fitted[2];
};

// The layout for two photographs of natural sizes oldSize and newSize in an area of the given
// size. Both are brought to the same scale box: the area, but no larger than the larger of the
// two photographs in each direction (neither photograph is enlarged beyond what the other needs
// to match it). Each is fitted into that box keeping its proportions; `shared` is the part both
// fitted photographs cover, centred in the area. Photographs of the same proportions fill it
// exactly; of different proportions (4:3 beside 3:2) each loses a strip at two opposite edges.
// An empty size for a photograph makes an empty layout.
Layout layoutFor(QSize area, QSize oldSize, QSize newSize);

// The divider's x in the area for a split in 0..1 (the share of `shared` left of the divider,
// which shows the old photograph).
int dividerX(const QRect &shared, double split);
// The split a point at x makes, clamped to 0..1 (points outside `shared` go to its edges).
double splitAt(const QRect &shared, int x);
// A split or blend moved by steps key steps, clamped to 0..1.
double stepped(double value, int steps);

// A decoded photograph brought to its fitted size and cut to the shared rectangle: the image
// painted on every frame. Opaque, in the screen's format. `fitted` and `shared` are logical;
// the picture has them in the device pixels of `ratio` and carries that device pixel ratio.
QPixmap prepareSide(const QImage &decoded, QSize fitted, const QRect &shared, qreal ratio = 1.0);

// One frame of the divided view: the old photograph left of the divider, the new one right of
// it, each a clipped copy of its prepared picture, and the divider line. `prepared` must both
// have shared.size().
void paintDivided(QPainter &p, const QRect &shared, const QPixmap &oldPrepared,
                  const QPixmap &newPrepared, double split);
// One frame of the blend: the old photograph with the new one over it at blend 0..1 (0 only
// the old one, 1 only the new one).
void paintBlend(QPainter &p, const QRect &shared, const QPixmap &oldPrepared,
                const QPixmap &newPrepared, double blend);

// A whole frame of the picture area: the background around the shared rectangle, then the
// divided view or the blend. This is what the window paints.
void paintFrame(QPainter &p, const QRect &area, const QRect &shared, const QPixmap &oldPrepared,
                const QPixmap &newPrepared, bool blendMode, double split, double blend);

// One photograph of a zoomed frame: its decoded image, the part of it in view (in the image's
// own pixels) and where that part is drawn.
struct ZoomedSide {
    const QImage *image = nullptr;
    QRectF source;
    QRectF target;
};

// The part of a side's decoded image (of imageSize pixels) that shows the part `frame` of the
// shared rectangle (in its own coordinates, 0..shared.size()) in the layout.
QRectF sideSource(const Layout &layout, int side, QSize imageSize, const QRectF &frame);

// A whole zoomed frame: as paintFrame, each photograph's part in view scaled straight from its
// decoded image into its target (smooth unless `smooth` is off); `pictures` is the rectangle
// the photographs cover, which the divider divides, the background shows around it.
void paintZoomedFrame(QPainter &p, const QRect &area, const QRect &pictures,
                      const ZoomedSide &oldSide, const ZoomedSide &newSide, bool blendMode,
                      double split, double blend, bool smooth = true);

// The dating text of a photograph: the last line of its description file (TT\SS\NNNNNNK.RTF)
// as the album splits it off, laid out like `layoutModel` (the album's description pane: its
// font, margin and text width; nullptr breaks lines only at paragraph ends). Empty when the
// photograph has no description. Throws Error when the description cannot be read.
QString datingText(const DiscPaths &disc, const QString &photoName,
                   const QTextDocument *layoutModel);

// The place a comparison shows: its old and new photograph and what the caption says of them.
struct Subject {
    QString sectionTitle; // the title of the section the place is in
    QString photoNumber;  // the six-digit number of the place
    QString oldPhoto;     // disc path of the old photograph, TT\SS\NNNNNNS.JPG
    QString newPhoto;     // disc path of the new photograph, TT\SS\NNNNNNN.JPG
    QString oldDating;    // dating texts; empty when a photograph has no description
    QString newDating;
};

// True when the place of a photo name (any kind letter) has both an old and a new photograph.
bool canCompare(const DiscPaths &disc, const QString &photoName);

// The subject for the place of a photo name (any kind letter), with the dating texts read as
// datingText reads them. Throws Error when a description cannot be read.
Subject subjectFor(const DiscPaths &disc, const QString &sectionTitle, const QString &photoName,
                   const QTextDocument *layoutModel);

// The window's caption line: the place (section title and photo number) and the dating texts
// the photographs have.
QString captionText(const QString &sectionTitle, const QString &photoNumber,
                    const QString &oldDating, const QString &newDating);

} // namespace compare
} // namespace kraeved
