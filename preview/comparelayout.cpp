/*
 * Lays out and paints two photographs of one place, old and new, over each other, and composes the
 * texts that go with them. layoutFor fits both into the area and finds the rectangle they share;
 * prepareSide turns each decoded image into a pixmap of exactly that rectangle, and paintFrame
 * draws the pair either divided by a line or blended. For a zoomed view sideSource maps a frame
 * back to image pixels and paintZoomedFrame draws straight from the images. Rectangles are in
 * logical pixels, while image sources are in the image's own pixels. The functions keep no state
 * between calls, so the caller holds layout, split and blend.
 */
#include "preview/comparelayout.h"

#include "catalogue/photoname.h"
#include "platform/files/discpaths.h"
#include "platform/jpeg/devicesize.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/textlines.h"

#include <QPainter>
#include <QRegion>
#include <QTextDocument>

#include <algorithm>
#include <cmath>

namespace kraeved::compare {

namespace {

// The order of Layout::fitted: 0 is the old photograph, 1 the new one. sideSource takes this index
// directly.
int sideIndex(Side side)
{
    return side == Side::Old ? 0 : 1;
}

} // namespace

// Any empty size gives an empty Layout, which the painting functions take as "no pictures".
Layout layoutFor(QSize area, QSize oldSize, QSize newSize)
{
    Layout layout;
    if (area.isEmpty() || oldSize.isEmpty() || newSize.isEmpty())
        return layout;
    // The box is as large as the larger photograph in each direction, but no larger than the area.
    // With an area of 1000x700, an old picture of 600x400 and a new one of 800x600, the box is
    // 800x600; the old one grows to 800x533, the new one stays, and the shared rectangle is
    // 800x533 at (100, 83).
    const QSize box(std::min(area.width(), std::max(oldSize.width(), newSize.width())),
                    std::min(area.height(), std::max(oldSize.height(), newSize.height())));
    layout.fitted[sideIndex(Side::Old)] = oldSize.scaled(box, Qt::KeepAspectRatio);
    layout.fitted[sideIndex(Side::New)] = newSize.scaled(box, Qt::KeepAspectRatio);
    const QSize shared = layout.fitted[0].boundedTo(layout.fitted[1]);
    // A very flat or narrow picture can round to nothing: 1000x2 scaled to a width of 100 has
    // height 0.
    if (shared.isEmpty())
        return Layout{};
    layout.shared = QRect(
        QPoint((area.width() - shared.width()) / 2, (area.height() - shared.height()) / 2), shared);
    return layout;
}

// The first column of the new photograph. For a rectangle starting at 100 and 800 wide, a split of
// 0.25 gives 300; a split of 1 gives 900, one past the last column, so the old photograph fills it
// all.
int dividerX(const QRect &shared, double split)
{
    return shared.left() + int(std::lround(std::clamp(split, 0.0, 1.0) * shared.width()));
}

// The inverse of dividerX: column 300 of that rectangle gives 0.25 again. Positions outside are
// clamped to the nearer edge, and an empty rectangle gives the middle instead of a division by
// zero.
double splitAt(const QRect &shared, int x)
{
    if (shared.width() <= 0)
        return 0.5;
    return std::clamp(double(x - shared.left()) / shared.width(), 0.0, 1.0);
}

// Negative steps go back. Because of the rounding, a KeyStep below 0.0005 would not move a value
// that lies on a whole per mille.
double stepped(double value, int steps)
{
    // Rounded to whole per mille so that twenty steps from 0 land exactly on 1.
    const double moved = std::round((value + steps * KeyStep) * 1000.0) / 1000.0;
    return std::clamp(moved, 0.0, 1.0);
}

QPixmap prepareSide(const QImage &decoded, QSize fitted, const QRect &shared, qreal ratio)
{
    if (decoded.isNull() || fitted.isEmpty() || shared.isEmpty())
        return QPixmap();
    const QSize deviceFitted = deviceSize(fitted, ratio);
    const QSize deviceShared = deviceSize(shared.size(), ratio);
    // An image decoded to exactly the fitted size is used without resampling. The aspect ratio is
    // ignored because the fitted size already carries it, and the cut below needs these exact
    // dimensions.
    const QImage scaled =
        decoded.size() == deviceFitted
            ? decoded
            : decoded.scaled(deviceFitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The middle of the fitted picture is kept. At ratio 2, 800x600 fitted and 800x533 shared
    // become 1600x1200 and 1600x1066, so 67 rows are cut off at the top.
    const QRect cut(QPoint((deviceFitted.width() - deviceShared.width()) / 2,
                           (deviceFitted.height() - deviceShared.height()) / 2),
                    deviceShared);
    QImage part = scaled.copy(cut);
    // Opaque pixels in the screen's format: every frame is then a plain copy.
    if (part.format() != QImage::Format_RGB32)
        part = std::move(part).convertToFormat(QImage::Format_RGB32);
    // Set after the cut, which counts in raw pixels. With it, drawing the pixmap at the shared
    // corner covers the logical size.
    part.setDevicePixelRatio(ratio);
    return QPixmap::fromImage(std::move(part), Qt::NoFormatConversion);
}

void paintDivided(QPainter &p, const QRect &shared, const QPixmap &oldPrepared,
                  const QPixmap &newPrepared, double split)
{
    if (shared.isEmpty())
        return;
    const int x = dividerX(shared, split);
    const int leftWidth = x - shared.left();
    // QRect::right() is the last column inside, hence the added one; the two widths sum to the
    // width of the rectangle.
    const int rightWidth = shared.right() + 1 - x;
    // The source rectangles are in the pictures' own (device) pixels.
    const qreal ratio = oldPrepared.devicePixelRatio();
    if (leftWidth > 0)
        p.drawPixmap(QRectF(shared.left(), shared.top(), leftWidth, shared.height()), oldPrepared,
                     QRectF(0, 0, leftWidth * ratio, shared.height() * ratio));
    if (rightWidth > 0)
        p.drawPixmap(QRectF(x, shared.top(), rightWidth, shared.height()), newPrepared,
                     QRectF(leftWidth * ratio, 0, rightWidth * ratio, shared.height() * ratio));
    // The divider: a dark and a light column, visible on any picture. At an edge one
    // photograph is shown whole, without a line over its border.
    if (leftWidth >= 1 && rightWidth >= 1) {
        p.fillRect(QRect(x - 1, shared.top(), 1, shared.height()), QColor(32, 32, 32));
        p.fillRect(QRect(x, shared.top(), 1, shared.height()), Qt::white);
    }
}

// The old photograph is drawn in full and the new one over it with opacity t, which mixes them as
// old*(1-t) + new*t. At either end only one is drawn.
void paintBlend(QPainter &p, const QRect &shared, const QPixmap &oldPrepared,
                const QPixmap &newPrepared, double blend)
{
    if (shared.isEmpty())
        return;
    const double t = std::clamp(blend, 0.0, 1.0);
    if (t < 1.0)
        p.drawPixmap(shared.topLeft(), oldPrepared);
    if (t > 0.0) {
        // Multiplied into the opacity the caller has set, and put back afterwards.
        const qreal opacity = p.opacity();
        p.setOpacity(opacity * t);
        p.drawPixmap(shared.topLeft(), newPrepared);
        p.setOpacity(opacity);
    }
}

void paintFrame(QPainter &p, const QRect &area, const QRect &shared, const QPixmap &oldPrepared,
                const QPixmap &newPrepared, bool blendMode, double split, double blend)
{
    static const QColor background(64, 64, 64);
    // Only the margins: the photographs cover the rest.
    for (const QRect &r : QRegion(area).subtracted(QRegion(shared)))
        p.fillRect(r, background);
    if (shared.isEmpty() || oldPrepared.isNull() || newPrepared.isNull())
        return;
    if (blendMode)
        paintBlend(p, shared, oldPrepared, newPrepared, blend);
    else
        paintDivided(p, shared, oldPrepared, newPrepared, split);
}

// The frame is counted from the corner of the shared rectangle, in fitted pixels. With 800x600
// fitted, 800x533 shared and an image of 1600x1200, the frame (0, 0, 400, 266.5) has a margin of
// 33.5 and a scale of 2, giving the source (0, 67, 800, 533). The halves are kept, since rounding
// them would shift one photograph against the other.
QRectF sideSource(const Layout &layout, int side, QSize imageSize, const QRectF &frame)
{
    const QSize fitted = layout.fitted[side];
    if (fitted.isEmpty() || imageSize.isEmpty())
        return QRectF();
    // The fitted photograph is centred on the shared rectangle: its cut-off margins.
    const QPointF cut((fitted.width() - layout.shared.width()) / 2.0,
                      (fitted.height() - layout.shared.height()) / 2.0);
    const double sx = double(imageSize.width()) / fitted.width();
    const double sy = double(imageSize.height()) / fitted.height();
    return QRectF((frame.x() + cut.x()) * sx, (frame.y() + cut.y()) * sy, frame.width() * sx,
                  frame.height() * sy);
}

void paintZoomedFrame(QPainter &p, const QRect &area, const QRect &pictures,
                      const ZoomedSide &oldSide, const ZoomedSide &newSide, bool blendMode,
                      double split, double blend, bool smooth)
{
    static const QColor background(64, 64, 64);
    for (const QRect &r : QRegion(area).subtracted(QRegion(pictures)))
        p.fillRect(r, background);
    if (pictures.isEmpty() || !oldSide.image || !newSide.image || oldSide.image->isNull() ||
        newSide.image->isNull())
        return;
    p.setRenderHint(QPainter::SmoothPixmapTransform, smooth);
    // Moved alone, one photograph may leave part of the rectangle to the other or to neither.
    p.fillRect(pictures, background);
    if (blendMode) {
        const double t = std::clamp(blend, 0.0, 1.0);
        if (t < 1.0)
            p.drawImage(oldSide.target, *oldSide.image, oldSide.source);
        if (t > 0.0) {
            const qreal opacity = p.opacity();
            p.setOpacity(opacity * t);
            p.drawImage(newSide.target, *newSide.image, newSide.source);
            p.setOpacity(opacity);
        }
        return;
    }
    const int x = dividerX(pictures, split);
    const int leftWidth = x - pictures.left();
    const int rightWidth = pictures.right() + 1 - x;
    // Each photograph is drawn whole into its target and cut by a clip, as the targets need not
    // end at the divider. setClipRect replaces the clip before it, so the second does not narrow
    // the first; restore brings the caller's clip back.
    p.save();
    if (leftWidth > 0) {
        p.setClipRect(QRect(pictures.left(), pictures.top(), leftWidth, pictures.height()));
        p.drawImage(oldSide.target, *oldSide.image, oldSide.source);
    }
    if (rightWidth > 0) {
        p.setClipRect(QRect(x, pictures.top(), rightWidth, pictures.height()));
        p.drawImage(newSide.target, *newSide.image, newSide.source);
    }
    p.restore();
    if (leftWidth >= 1 && rightWidth >= 1) {
        p.fillRect(QRect(x - 1, pictures.top(), 1, pictures.height()), QColor(32, 32, 32));
        p.fillRect(QRect(x, pictures.top(), 1, pictures.height()), Qt::white);
    }
}

// Empty when there is no description, which leaves the dating out of the caption.
QString datingText(const DiscPaths &disc, const QString &photoName,
                   const QTextDocument *layoutModel)
{
    const QString descName = photoname::descriptionFor(photoName);
    if (descName.isEmpty() || !disc.isFile(descName))
        return QString();
    // Laid out as the album's description pane lays it out, so that the line split off is the
    // one the album shows as the date.
    QTextDocument doc;
    if (layoutModel) {
        doc.setDefaultFont(layoutModel->defaultFont());
        doc.setDocumentMargin(layoutModel->documentMargin());
        doc.setDefaultTextOption(layoutModel->defaultTextOption());
    }
    loadRichTextFile(disc, descName, doc);
    // The width decides where lines wrap, and so what takeLastLine splits off; it must be set
    // before that call. A model without a positive width imposes none.
    if (layoutModel && layoutModel->textWidth() > 0)
        doc.setTextWidth(layoutModel->textWidth());
    return takeLastLine(doc).trimmed();
}

// The name may be of either kind, since both names are derived from it. The form is checked first
// because the derivation relies on it.
bool canCompare(const DiscPaths &disc, const QString &photoName)
{
    if (!photoname::isWellFormed(photoName))
        return false;
    return disc.isFile(photoname::withKind(photoName, PhotoKind::Old)) &&
           disc.isFile(photoname::withKind(photoName, PhotoKind::New));
}

Subject subjectFor(const DiscPaths &disc, const QString &sectionTitle, const QString &photoName,
                   const QTextDocument *layoutModel)
{
    Subject s;
    s.sectionTitle = sectionTitle;
    // Six characters from the seventh on. The name is not checked here, so callers pass one that
    // canCompare has accepted.
    s.photoNumber = photoName.mid(6, 6);
    s.oldPhoto = photoname::withKind(photoName, PhotoKind::Old);
    s.newPhoto = photoname::withKind(photoName, PhotoKind::New);
    s.oldDating = datingText(disc, s.oldPhoto, layoutModel);
    s.newDating = datingText(disc, s.newPhoto, layoutModel);
    return s;
}

namespace {

// " Тогда: 1905 год." without doubling a point the dating text ends with.
QString sentence(const char *label, const QString &text)
{
    QString s = QStringLiteral(" ") + QString::fromUtf8(label) + QStringLiteral(": ") + text;
    if (!s.endsWith(u'.'))
        s += u'.';
    return s;
}

} // namespace

QString captionText(const QString &sectionTitle, const QString &photoNumber,
                    const QString &oldDating, const QString &newDating)
{
    // Both values go in with one arg call, so a "%2" inside the section title stays as text
    // instead of being taken for the number's place.
    QString text = sectionTitle.isEmpty()
                       ? QStringLiteral("Фотография № %1.").arg(photoNumber)
                       : QStringLiteral("«%1», фотография № %2.").arg(sectionTitle, photoNumber);
    // The sentences bring their own leading space and are simply appended: "1905 год" adds "
    // Тогда: 1905 год.", and an empty dating adds nothing.
    if (!oldDating.isEmpty())
        text += sentence("Тогда", oldDating);
    if (!newDating.isEmpty())
        text += sentence("Сейчас", newDating);
    return text;
}

} // namespace kraeved::compare
