/*
 * Draws six small icons in code and hands them out as one list. Each painter routine works on a
 * canvas it treats as 16 by 16 units, and drawnIcon turns the routine into a QIcon. Page and sign
 * shapes take a colour, so one routine yields both a blue and a red icon.
 */
#include <QPainter>
#include <QPixmap>

#include "platform/widgets/drawnicon.h"
#include "ui/mainwindow.h"

namespace kraeved {

namespace {

// The size is in pixels, not points, so the glyphs keep their proportion to the shapes around them
// whatever the screen's dpi.
QFont iconFont(int pixels)
{
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(pixels);
    f.setBold(true);
    return f;
}

void numberedList(QPainter &p)
{
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    // An outline drawn with a one-unit pen reaches one past the given width: 15 covers units 0 to
    // 15.
    p.drawRect(0, 0, 15, 15);
    p.setFont(iconFont(5));
    const char *digits[] = {"1", "2", "3"};
    for (int i = 0; i < 3; ++i) {
        // Rows are five units apart: y is 1, 6 and 11, which puts the rules beside the digits at
        // 3, 8 and 13.
        const int y = 1 + i * 5;
        p.setPen(QColor(0, 0, 128));
        p.drawText(QRect(1, y, 4, 5), Qt::AlignCenter, QString::fromLatin1(digits[i]));
        p.setPen(QColor(0, 0, 0));
        p.drawLine(6, y + 2, 13, y + 2);
    }
}

void openBook(QPainter &p)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(96, 48, 0), 1));
    p.setBrush(QColor(255, 255, 240));
    QPolygonF left, right;
    left << QPointF(1, 3) << QPointF(7.5, 4) << QPointF(7.5, 14) << QPointF(1, 13);
    right << QPointF(14.5, 3) << QPointF(8.5, 4) << QPointF(8.5, 14) << QPointF(14.5, 13);
    p.drawPolygon(left);
    p.drawPolygon(right);
    p.setPen(QPen(QColor(128, 128, 128), 0.8));
    for (int i = 0; i < 3; ++i) {
        // Text lines slope half a unit down towards the spine; the right page mirrors them.
        p.drawLine(QPointF(2.5, 6 + i * 2.5), QPointF(6.5, 6.5 + i * 2.5));
        p.drawLine(QPointF(9.5, 6.5 + i * 2.5), QPointF(13.5, 6 + i * 2.5));
    }
}

void pageWithLetter(QPainter &p, const QColor &colour)
{
    p.setPen(QColor(64, 64, 64));
    p.setBrush(Qt::white);
    QPolygon page;
    page << QPoint(2, 0) << QPoint(10, 0) << QPoint(13, 3) << QPoint(13, 15) << QPoint(2, 15);
    p.drawPolygon(page);
    p.setPen(colour);
    p.setFont(iconFont(11));
    p.drawText(QRect(2, 3, 12, 12), Qt::AlignCenter, QStringLiteral("A"));
}

void infoSign(QPainter &p, const QColor &colour)
{
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(colour);
    p.drawEllipse(QRectF(0.5, 0.5, 15, 15));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(6.5, 2.5, 3, 3));
    p.drawRect(QRectF(6.5, 6.5, 3, 7));
}

} // namespace

QList<QIcon> libraryIcons()
{
    // Built on the first call; later calls return implicitly shared copies. The order is the
    // meaning of an index: list, book, blue page, red page, blue sign, red sign.
    static const QList<QIcon> icons = [] {
        // Drawn at the device pixels of the screen the list is on.
        return QList<QIcon>{drawnIcon(numberedList),
                            drawnIcon(openBook),
                            drawnIcon([](QPainter &p) { pageWithLetter(p, QColor(0, 0, 255)); }),
                            drawnIcon([](QPainter &p) { pageWithLetter(p, QColor(255, 0, 0)); }),
                            drawnIcon([](QPainter &p) { infoSign(p, QColor(0, 0, 255)); }),
                            drawnIcon([](QPainter &p) { infoSign(p, QColor(255, 0, 0)); })};
    }();
    return icons;
}

} // namespace kraeved
