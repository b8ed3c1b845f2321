/*
 * Paints seeded pictures of a street or a town plan and turns them into JPEG data, if wanted of an
 * exact byte length. drawScene picks the painter by the scene's kind, adds the texts and then
 * applies the sepia and grey steps to the finished pixels. The shapes come from small generators
 * seeded from the scene, so the order of the random draws is part of the result: an added or moved
 * draw changes whatever is drawn after it. jpegOfSize joins the encoder and the padding, lowering
 * the quality until the target length can be met.
 */
#include "tools/mkdisc/pictures.h"

#include "platform/files/error.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetrics>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace kraeved::mkdisc {

namespace {

// A small generator of our own: the standard distributions may differ between library
// versions, and the pictures must come out byte for byte the same everywhere.
class Rng {
public:
    // One step is applied to the seed at once, so a seed of 0 does not leave the state at 0.
    explicit Rng(quint64 seed) : m_state(seed * 6364136223846793005ULL + 1442695040888963407ULL) {}
    quint32 next()
    {
        // Unsigned overflow wraps, which gives the modulus of 2^64 this generator relies on.
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        // The upper 31 bits are returned, because the low bits of a generator with a power-of-two
        // modulus repeat after short periods.
        return quint32(m_state >> 33);
    }
    // An integer in [lo, hi].
    int range(int lo, int hi) { return lo + int(next() % quint32(hi - lo + 1)); }
    double unit() { return double(next() % 100000) / 100000.0; }

private:
    quint64 m_state;
};

int clampByte(int v)
{
    return std::clamp(v, 0, 255);
}

// Measures the text at the wished size and shrinks the font in proportion when it is too wide: 40
// pixels and a width of 800 against a limit of 600 give 30. The floor of 6 pixels wins over the
// limit, so a very long text may still stick out.
QFont fittedFont(const QString &text, int pixelSize, int maxWidth, bool bold)
{
    QFont font(QStringLiteral("Liberation Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setBold(bold);
    font.setPixelSize(std::max(6, pixelSize));
    const int width = QFontMetrics(font).horizontalAdvance(text);
    if (width > maxWidth && width > 0)
        font.setPixelSize(std::max(6, pixelSize * maxWidth / width));
    return font;
}

// The text gets at most 94 percent of the box width, which leaves a margin of about 3 percent on
// each side.
void drawCentredText(QPainter &p, const QRect &box, const QString &text, int pixelSize, bool bold,
                     QColor colour)
{
    if (text.isEmpty())
        return;
    p.setFont(fittedFont(text, pixelSize, box.width() * 94 / 100, bold));
    p.setPen(colour);
    p.drawText(box, Qt::AlignCenter, text);
}

// The palette of the buildings; the old photograph is toned afterwards, so it uses these too.
const QColor kWalls[] = {{214, 196, 160}, {190, 120, 100}, {235, 225, 205}, {170, 180, 190},
                         {226, 200, 120}, {160, 110, 80},  {245, 240, 230}, {200, 170, 140}};
const QColor kRoofs[] = {{120, 60, 50}, {80, 90, 100}, {60, 110, 80}, {140, 100, 60}};

// Takes exactly three draws from the layout generator whatever the type, so the buildings after
// this one do not depend on its shape. groundY is the bottom edge, and the roof rises above the
// given height.
void drawBuilding(QPainter &p, Rng &layout, int x, int groundY, int width, int height)
{
    // The bounds here and in the next line are the last indexes of the two palettes and must
    // change with them.
    const QColor wall = kWalls[layout.range(0, 7)];
    const QColor roof = kRoofs[layout.range(0, 3)];
    const int type = layout.range(0, 3);
    const QRect body(x, groundY - height, width, height);
    p.setPen(QPen(wall.darker(140), std::max(1, width / 60)));
    p.setBrush(wall);
    p.drawRect(body);

    // Windows in a grid; the door in the middle of the ground floor.
    const int rows = std::max(1, height / std::max(8, width / 4));
    // A body 100 wide and 120 high gets 5 columns and 4 rows in cells of 16x24. The divisor of
    // cols + 1 leaves room for the half cell at the edge, and each window fills half of its cell.
    const int cols = std::max(1, width / std::max(6, width / 5));
    const int cellW = width / (cols + 1);
    const int cellH = height / (rows + 1);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(70, 80, 95));
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            const int wx = x + cellW / 2 + c * cellW + cellW / 4;
            const int wy = groundY - height + cellH / 2 + r * cellH + cellH / 4;
            p.drawRect(wx, wy, std::max(1, cellW / 2), std::max(1, cellH / 2));
        }
    }
    // Painted after the windows, so the door covers those it overlaps.
    p.setBrush(QColor(90, 60, 40));
    p.drawRect(x + width / 2 - width / 12, groundY - height / 5, std::max(1, width / 6),
               height / 5);

    p.setBrush(roof);
    p.setPen(QPen(roof.darker(130), 1));
    // Two of the four types share this roof, which makes it twice as frequent as the church or the
    // tower.
    if (type == 0 || type == 3) {
        // A pitched roof.
        QPainterPath path;
        path.moveTo(x - width / 20, groundY - height);
        path.lineTo(x + width / 2, groundY - height - height / 3);
        path.lineTo(x + width + width / 20, groundY - height);
        path.closeSubpath();
        p.drawPath(path);
    } else if (type == 1) {
        // A church: a drum, an onion dome and a cross.
        const int drumW = width / 3;
        const QRect drum(x + width / 2 - drumW / 2, groundY - height - height / 4, drumW,
                         height / 4);
        p.setBrush(wall.lighter(110));
        p.drawRect(drum);
        p.setBrush(QColor(200, 160, 60));
        // The dome is wider than the drum by a sixth on each side and reaches a sixth of the drum
        // width below its top, so no gap shows between them.
        p.drawEllipse(QRect(drum.left() - drumW / 6, drum.top() - drumW, drumW + drumW / 3,
                            drumW + drumW / 6));
        p.setPen(QPen(QColor(60, 50, 40), std::max(1, width / 50)));
        const int cx = drum.center().x();
        const int top = drum.top() - drumW - height / 8;
        // The foot of the cross ends 2 pixels inside the dome's box, so that it does not float
        // above it.
        p.drawLine(cx, top, cx, drum.top() - drumW + 2);
        p.drawLine(cx - drumW / 5, top + height / 30, cx + drumW / 5, top + height / 30);
    } else {
        // A tower with a spire.
        QPainterPath path;
        path.moveTo(x + width / 4, groundY - height);
        path.lineTo(x + width / 2, groundY - height - height / 2);
        path.lineTo(x + width * 3 / 4, groundY - height);
        path.closeSubpath();
        p.drawPath(path);
    }
}

// Uses two generators: layout depends on the seed alone and gives the horizon, ground and
// buildings, while detail also depends on the kind and gives clouds, trees and the car. Whatever
// varies with the kind must draw from detail, or the photographs of one place would no longer show
// the same buildings.
void drawStreetScene(QPainter &p, const Scene &scene)
{
    const int w = scene.size.width();
    const int h = scene.size.height();
    Rng layout(quint64(scene.seed) * 2654435761ULL + 17);
    Rng detail(quint64(scene.seed) * 40503ULL + quint64(quint8(scene.kind)) * 7919ULL);

    // The horizon lies at 55 to 67 percent of the height, so between 220 and 268 in a picture 400
    // high.
    const int horizon = h * (55 + layout.range(0, 12)) / 100;
    QLinearGradient sky(0, 0, 0, horizon);
    sky.setColorAt(0, QColor(95, 150, 215));
    sky.setColorAt(1, QColor(205, 225, 242));
    p.fillRect(QRect(0, 0, w, horizon), sky);
    const QColor ground = layout.range(0, 1) ? QColor(112, 140, 82) : QColor(158, 146, 126);
    p.fillRect(QRect(0, horizon, w, h - horizon), ground);

    // Clouds.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(250, 250, 250, 200));
    // The number of clouds is drawn once, in the loop header, before their positions.
    for (int i = 0, n = detail.range(2, 4); i < n; ++i) {
        const int cx = detail.range(0, w);
        const int cy = detail.range(h / 20, horizon / 2);
        p.drawEllipse(QPoint(cx, cy), w / 12 + detail.range(0, w / 16), h / 30 + 2);
    }

    // A row of buildings standing on the horizon line.
    int x = -w / 50;
    // The row starts 2 percent left of the picture and runs until it passes the right edge, so
    // that both ends look cut off. At a width of 600 the buildings are 60 to 144 wide with gaps of
    // 0 to 24.
    while (x < w) {
        const int bw = w * layout.range(10, 24) / 100;
        const int bh = h * layout.range(16, 40) / 100;
        // The foot lies slightly below the horizon, which sets the houses on the ground and not on
        // the edge of the sky.
        drawBuilding(p, layout, x, horizon + h / 40, bw, bh);
        x += bw + w * layout.range(0, 4) / 100;
    }

    // The new photograph shows the same place with trees and a road of today.
    if (scene.kind == 'N') {
        p.setBrush(QColor(80, 80, 85));
        p.drawRect(QRect(0, horizon + h / 14, w, h / 14));
        p.setBrush(QColor(240, 240, 240));
        for (int dx = 0; dx < w; dx += w / 10)
            p.drawRect(QRect(dx, horizon + h / 14 + h / 30, w / 20, std::max(1, h / 120)));
        for (int i = 0, n = detail.range(2, 4); i < n; ++i) {
            const int tx = detail.range(0, w);
            const int ty = horizon + h / 30;
            p.setBrush(QColor(100, 70, 40));
            p.drawRect(QRect(tx - w / 200 - 1, ty - h / 10, w / 100 + 2, h / 10));
            p.setBrush(QColor(50, 120 + detail.range(0, 40), 50));
            p.drawEllipse(QPoint(tx, ty - h / 8), w / 25 + 2, h / 12 + 2);
        }
        // Only the red part varies, so the car keeps a reddish colour between 180 and 240.
        p.setBrush(QColor(180 + detail.range(0, 60), 40, 40));
        const int carX = detail.range(0, w * 8 / 10);
        p.drawRoundedRect(QRect(carX, horizon + h / 14 + 1, w / 10, h / 22), 3, 3);
    }
}

// Paints from back to front: paper, grid, river, blocks, streets, signs and the title card. The
// later layers cover the earlier ones, so the order matters.
void drawPlan(QPainter &p, const Scene &scene)
{
    const int w = scene.size.width();
    const int h = scene.size.height();
    Rng layout(quint64(scene.seed) * 2654435761ULL + 17);
    p.fillRect(QRect(0, 0, w, h), QColor(244, 239, 225));

    p.setPen(QPen(QColor(205, 218, 232), 1));
    const int step = std::max(4, w / 16);
    for (int gx = 0; gx < w; gx += step)
        p.drawLine(gx, 0, gx, h);
    for (int gy = 0; gy < h; gy += step)
        p.drawLine(0, gy, w, gy);

    // The river across the lower part.
    QPainterPath river;
    // The river starts at 70 to 85 percent of the height, below the lower street, which lies at 60
    // percent at most. The vertical streets end at this value.
    const int ry = h * (70 + layout.range(0, 15)) / 100;
    river.moveTo(0, ry);
    river.cubicTo(w / 3, ry - h / 8, w * 2 / 3, ry + h / 8, w, ry - h / 20);
    p.setPen(QPen(QColor(120, 170, 220), std::max(3, h / 14), Qt::SolidLine, Qt::FlatCap));
    p.setBrush(Qt::NoBrush);
    p.drawPath(river);

    // Streets, then the blocks between them; the block of the place itself is red.
    const int cols[] = {w * layout.range(15, 25) / 100, w * layout.range(45, 55) / 100,
                        w * layout.range(75, 85) / 100};
    // Elements in braces are evaluated from left to right, so the draws happen in a fixed order;
    // function arguments would not guarantee that.
    const int rows[] = {h * layout.range(28, 36) / 100, h * layout.range(52, 60) / 100};
    const int street = std::max(2, w / 45);
    // Blocks are counted along the rows, four to a row, so 0 to 5 picks one in the upper row or
    // one of the first two in the lower row.
    const int target = layout.range(0, 5);
    int block = 0;
    // The picture edges close the outer columns: three vertical streets make four columns, and the
    // top line at h / 5 with two horizontal streets makes two rows.
    const int xs[] = {0, cols[0], cols[1], cols[2], w};
    const int ys[] = {h / 5, rows[0], rows[1]};
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 4; ++c, ++block) {
            // Each block is pulled in by one street width on every side. The street line is
            // centred on the boundary, so a narrow strip of paper stays visible beside it.
            const QRect cell(xs[c] + street, ys[r] + street, xs[c + 1] - xs[c] - 2 * street,
                             ys[r + 1] - ys[r] - 2 * street);
            p.setPen(QPen(QColor(120, 90, 60), 1));
            p.setBrush(block == target ? QColor(205, 70, 55) : QColor(226, 205, 170));
            p.drawRect(cell);
        }
    }
    p.setPen(QPen(QColor(150, 150, 150), street));
    for (int c : cols)
        p.drawLine(c, h / 5, c, ry);
    for (int r : rows)
        p.drawLine(0, r, w, r);

    // North arrow and scale bar.
    const int a = std::max(6, h / 14);
    QPainterPath arrow;
    arrow.moveTo(w - a * 2, h / 5 + a * 2);
    arrow.lineTo(w - a * 2 + a / 2, h / 5 + a / 2);
    arrow.lineTo(w - a * 2 + a, h / 5 + a * 2);
    arrow.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::black);
    p.drawPath(arrow);
    p.setPen(QPen(Qt::black, std::max(1, h / 150)));
    p.drawLine(w / 30, h - h / 12, w / 30 + w / 6, h - h / 12);
    p.setFont(fittedFont(QStringLiteral("100 саж."), std::max(6, h / 30), w / 5, false));
    p.drawText(QPoint(w / 30, h - h / 12 - 3), QStringLiteral("100 саж."));

    // The title on a white card at the top.
    const QRect card(w / 40, h / 40, w - w / 20, h / 5 - h / 40);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(QColor(255, 255, 255));
    p.drawRect(card);
    // The title takes the upper three fifths of the card and the caption the rest. In a picture
    // 400 high the card is 70 high, with the title at 31 pixels and the caption at 21.
    drawCentredText(p, card.adjusted(0, 0, 0, -card.height() * 2 / 5), scene.title,
                    card.height() * 45 / 100, true, Qt::black);
    drawCentredText(p, card.adjusted(0, card.height() * 3 / 5, 0, 0), scene.caption,
                    card.height() * 30 / 100, false, QColor(60, 60, 60));
}

// Works on the pixels in place, one grain draw each in row order, so the same seed and size give
// the same noise.
void tonePhotograph(QImage &image, int seed)
{
    // Sepia, film grain and a vignette, so the old photograph looks its age.
    Rng grain(quint64(seed) * 97 + 3);
    const int w = image.width();
    const int h = image.height();
    const double cx = w / 2.0;
    const double cy = h / 2.0;
    for (int y = 0; y < h; ++y) {
        // The cast needs 32-bit pixels, so this has to run before the image is converted to 8-bit
        // grey.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        const double dy = (y - cy) / cy;
        for (int x = 0; x < w; ++x) {
            const QRgb px = line[x];
            // The weights add up to 256, so the shift keeps white at 255. The sky colour 95, 150,
            // 215 gives 36050 >> 8 = 140.
            int grey = (qRed(px) * 77 + qGreen(px) * 150 + qBlue(px) * 29) >> 8;
            // The remainder 0..24 less 12 spreads the grain evenly from -12 to 12.
            grey += int(grain.next() % 25) - 12;
            const double dx = (x - cx) / cx;
            // The value is 0 in the centre, 0.5 in the middle of an edge and 1 in a corner, so the
            // brightness factor falls from 1 through about 0.89 to 0.55.
            const double d = (dx * dx + dy * dy) / 2.0;
            const double f = 1.0 - 0.45 * d * d;
            grey = int(grey * f);
            // The shifts leave the byte range at both ends, which is why each channel is clamped:
            // a grey of 140 becomes 178, 154, 118, but 230 would give a red of 268.
            line[x] = qRgb(clampByte(grey + 38), clampByte(grey + 14), clampByte(grey - 22));
        }
    }
}

// The band covers 24 percent of the height, at least 12 pixels. At a height of 400 it is 96, with
// the title at 38 pixels in the upper part and the caption at 25 below.
void drawTextBand(QPainter &p, const Scene &scene)
{
    const int w = scene.size.width();
    const int h = scene.size.height();
    const int band = std::max(12, h * 24 / 100);
    const QRect box(0, h - band, w, band);
    p.fillRect(box, QColor(0, 0, 0, 150));
    drawCentredText(p, box.adjusted(0, 0, 0, -band * 2 / 5), scene.title, band * 40 / 100, true,
                    QColor(255, 255, 240));
    drawCentredText(p, box.adjusted(0, band * 3 / 5, 0, 0), scene.caption, band * 27 / 100, false,
                    QColor(255, 235, 180));
}

// The light box is measured from the fitted font, so it follows the text: 4 pixels are added on
// the left and right and 2 above and below.
void drawFootnote(QPainter &p, const Scene &scene)
{
    if (scene.footnote.isEmpty())
        return;
    const int h = scene.size.height();
    const QFont font =
        fittedFont(scene.footnote, std::max(6, h / 28), scene.size.width() / 2, false);
    p.setFont(font);
    const QFontMetrics fm(font);
    const QRect box(4, 4, fm.horizontalAdvance(scene.footnote) + 8, fm.height() + 4);
    p.fillRect(box, QColor(255, 255, 255, 170));
    p.setPen(Qt::black);
    p.drawText(box, Qt::AlignCenter, scene.footnote);
}

} // namespace

// 'R' and unknown letters give a null string, and drawCentredText skips such a caption.
QString variantLabel(char kind)
{
    switch (kind) {
    case 'S':
        return QStringLiteral("Старое фото");
    case 'N':
        return QStringLiteral("Новое фото");
    case 'P':
        return QStringLiteral("План-схема");
    case 'I':
        return QStringLiteral("Миниатюра");
    default:
        return QString();
    }
}

QImage drawScene(const Scene &scene)
{
    // A size counts as empty when either side is zero or negative.
    if (scene.size.isEmpty())
        throw Error(QStringLiteral("Нельзя нарисовать картинку размером %1x%2")
                        .arg(scene.size.width())
                        .arg(scene.size.height()));
    // The 32-bit format is what tonePhotograph expects of its scan lines.
    QImage image(scene.size, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner block ends the painter before the pixels are changed directly or the image is
        // returned.
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.setRenderHint(QPainter::TextAntialiasing, true);
        if (scene.kind == 'P') {
            drawPlan(p, scene);
        } else {
            drawStreetScene(p, scene);
            if (scene.kind == 'R') {
                // The picture of a section or of the disc: the title in the middle, framed.
                const int w = scene.size.width();
                const int h = scene.size.height();
                const QRect box(w / 10, h / 3, w * 8 / 10, h / 3);
                p.fillRect(box, QColor(255, 250, 235, 215));
                p.setPen(QPen(QColor(120, 40, 30), std::max(1, h / 80)));
                p.setBrush(Qt::NoBrush);
                p.drawRect(box);
                drawCentredText(p, box.adjusted(0, 0, 0, -box.height() / 3), scene.title,
                                box.height() * 40 / 100, true, QColor(120, 40, 30));
                drawCentredText(p, box.adjusted(0, box.height() * 2 / 3, 0, 0), scene.caption,
                                box.height() * 22 / 100, false, QColor(60, 40, 30));
            } else {
                drawTextBand(p, scene);
            }
        }
        drawFootnote(p, scene);
    }
    // Toning comes after the texts, so the title band and the footnote turn sepia along with the
    // picture.
    if (scene.kind == 'S')
        tonePhotograph(image, scene.seed);
    // The grey conversion is last because it changes the pixel format; an old photograph keeps its
    // grain and vignette but loses the brown tint.
    if (scene.grayscale)
        return image.convertToFormat(QImage::Format_Grayscale8);
    return image;
}

QByteArray encodeJpeg(const QImage &image, int quality, bool progressive)
{
    QByteArray bytes;
    // The buffer writes straight into bytes, which is declared first so that it outlives the
    // buffer.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(quality);
    writer.setProgressiveScanWrite(progressive);
    if (!writer.write(image))
        throw Error(QStringLiteral("Не удалось закодировать картинку в JPEG: %1")
                        .arg(writer.errorString()));
    return bytes;
}

// The picture data is copied unchanged; the file grows only by the segments put in at one point
// near its start.
QByteArray padJpeg(const QByteArray &jpeg, qint64 fileBytes)
{
    // The length test comes first, so the reads of bytes 0 to 3 here and below stay in range.
    if (jpeg.size() < 4 || quint8(jpeg[0]) != 0xFF || quint8(jpeg[1]) != 0xD8)
        throw Error(QStringLiteral("Данные не начинаются маркером JPEG"));
    const qint64 pad = fileBytes - jpeg.size();
    if (pad == 0)
        return jpeg;
    if (pad < 0)
        throw Error(QStringLiteral("Картинка JPEG занимает %1 байт, больше заданных %2")
                        .arg(jpeg.size())
                        .arg(fileBytes));
    if (pad < 4)
        throw Error(QStringLiteral("Картинку JPEG нельзя дополнить ровно на %1 байт").arg(pad));

    // Decoders expect the JFIF segment right after SOI; the comments go after it.
    qsizetype at = 2;
    // The segment length is big-endian and counts its own two bytes but not the marker. A length
    // of 16 therefore gives 4 + 16 = 20 as the insertion point.
    if (quint8(jpeg[2]) == 0xFF && quint8(jpeg[3]) == 0xE0 && jpeg.size() >= 6)
        at = 4 + ((quint8(jpeg[4]) << 8) | quint8(jpeg[5]));
    if (at > jpeg.size())
        throw Error(QStringLiteral("Повреждённый сегмент JFIF в картинке JPEG"));

    // A comment segment is 4 to 65537 bytes long (marker, 16-bit length, data). Spread the
    // padding evenly over as few segments as will hold it; each then has at least 4 bytes.
    constexpr qint64 maxSegment = 65537;
    // Rounds up: 100000 bytes need 2 segments. The even spread matters just above a limit, since
    // 65538 as one full segment would leave a rest of 1 byte, which no segment can fill, while two
    // halves of 32769 work.
    const qint64 count = (pad + maxSegment - 1) / maxSegment;
    static const QByteArray filler("Verkhnelugovsk demo disc filler. ");
    QByteArray padding;
    padding.reserve(pad);
    for (qint64 i = 0; i < count; ++i) {
        // The first pad % count segments take one byte more, so the totals add up to exactly pad:
        // 65539 becomes 32770 + 32769.
        const qint64 total = pad / count + (i < pad % count ? 1 : 0);
        // The length field leaves out the two marker bytes. A segment of 50000 bytes stores 49998,
        // written as C3 4E, followed by 49996 bytes of filler.
        const qint64 length = total - 2;
        padding.append(char(0xFF));
        padding.append(char(0xFE));
        padding.append(char((length >> 8) & 0xFF));
        padding.append(char(length & 0xFF));
        for (qint64 k = 0; k < length - 2; ++k)
            padding.append(filler[k % filler.size()]);
    }
    QByteArray out;
    out.reserve(fileBytes);
    out.append(jpeg.constData(), at);
    out.append(padding);
    out.append(jpeg.constData() + at, jpeg.size() - at);
    return out;
}

// Tries the wished quality first and goes down in steps of 5 until the data fits.
QByteArray jpegOfSize(const QImage &image, qint64 fileBytes, int quality, bool progressive)
{
    for (int q = quality;; q -= 5) {
        // The clamp makes 1 the last attempt: from 10 the steps are 10, 5 and 1.
        q = std::max(q, 1);
        // Each attempt encodes the original image again, so the losses of earlier attempts do not
        // add up.
        const QByteArray encoded = encodeJpeg(image, q, progressive);
        // Data that is 1 to 3 bytes short counts as not fitting, because padJpeg would refuse it:
        // for a target of 40000, 39996 is padded but 39998 leads to the next lower quality.
        if (fileBytes <= 0 || encoded.size() == fileBytes || encoded.size() + 4 <= fileBytes)
            return fileBytes <= 0 ? encoded : padJpeg(encoded, fileBytes);
        if (q == 1)
            break;
    }
    throw Error(
        QStringLiteral("Картинка %1x%2 не умещается в %3 байт даже при самом низком качестве")
            .arg(image.width())
            .arg(image.height())
            .arg(fileBytes));
}

} // namespace kraeved::mkdisc
