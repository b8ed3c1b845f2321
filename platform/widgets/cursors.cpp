/*
 * Draws the program's cursors and keeps them in one process-wide registry that is searched both
 * ways: from id to cursor, and from a cursor's pixmap back to its id. registerScreenCursors fills
 * both maps; it creates pixmaps, so the GUI application object has to exist first. Until it has
 * run, lookups by id give the arrow and lookups by cursor give 0.
 */
#include "platform/widgets/cursors.h"

#include <QBitmap>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kraeved {

namespace {

struct Registry {
    QHash<int, QCursor> cursors;
    // Copies of a pixmap share its cache key, so a QCursor copied into a widget still leads back
    // to its id.
    QHash<qint64, int> idByCacheKey;
};

Registry &registry()
{
    static Registry r;
    return r;
}

enum class LensMark { Plus, Minus, HollowPlus };

// A white-filled, black-outlined shape on a transparent 32x32 canvas.
QPixmap canvas()
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    return pm;
}

QPixmap magnifier(LensMark mark)
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing, false);
    // Handle to the lower right.
    QPainterPath handle;
    // The corners (20, 22) and (22, 20) lie 10 pixels from (14, 14), which is the lens radius, so
    // the handle meets the rim.
    handle.moveTo(20, 22);
    handle.lineTo(29, 31);
    handle.lineTo(31, 29);
    handle.lineTo(22, 20);
    handle.closeSubpath();
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    p.drawPath(handle);
    // Lens centred on the hot spot (14, 14).
    p.drawEllipse(QPoint(14, 14), 10, 10);
    p.setPen(QPen(Qt::black, 2));
    switch (mark) {
    case LensMark::Plus:
        p.drawLine(9, 14, 19, 14);
        p.drawLine(14, 9, 14, 19);
        break;
    case LensMark::Minus:
        p.drawLine(9, 14, 19, 14);
        break;
    case LensMark::HollowPlus: {
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        QPainterPath plus;
        plus.addRect(12, 8, 4, 12);
        plus.addRect(8, 12, 12, 4);
        p.drawPath(plus.simplified());
        break;
    }
    }
    return pm;
}

QPixmap hand()
{
    QPixmap pm = canvas();
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    p.setBrush(Qt::white);
    QPainterPath path;
    // Index finger pointing up with its tip at (12, 3), palm below.
    path.addRoundedRect(10, 3, 5, 14, 2, 2);
    path.addRoundedRect(15, 10, 4, 8, 2, 2);
    path.addRoundedRect(19, 11, 4, 8, 2, 2);
    path.addRoundedRect(23, 12, 4, 8, 2, 2);
    path.addRoundedRect(6, 13, 5, 8, 2, 2);
    path.addRoundedRect(9, 15, 18, 12, 4, 4);
    // Merges the overlapping rectangles into one outline. With the path's default odd-even fill,
    // areas covered twice, such as where finger and palm meet, would stay transparent.
    p.drawPath(path.simplified());
    return pm;
}

} // namespace

void registerScreenCursors()
{
    Registry &r = registry();
    if (!r.cursors.isEmpty())
        return;
    const auto add = [&r](int id, const QPixmap &pm, int hx, int hy) {
        QCursor c(pm, hx, hy);
        r.cursors.insert(id, c);
        r.idByCacheKey.insert(pm.cacheKey(), id);
    };
    add(int(ScreenCursor::MagnifierPlus), magnifier(LensMark::Plus), 14, 14);
    add(int(ScreenCursor::MagnifierMinus), magnifier(LensMark::Minus), 14, 14);
    add(int(ScreenCursor::Hand), hand(), 12, 3);
    add(int(ScreenCursor::MagnifierHollow), magnifier(LensMark::HollowPlus), 14, 14);
}

QCursor screenCursor(int id)
{
    const Registry &r = registry();
    return r.cursors.value(id, QCursor(Qt::ArrowCursor));
}

QCursor screenCursor(ScreenCursor id)
{
    return screenCursor(int(id));
}

int screenCursorId(const QCursor &cursor)
{
    // Standard shapes carry no pixmap to look up. Registered ids start at 1, which leaves 0 free
    // for foreign cursors.
    if (cursor.shape() != Qt::BitmapCursor)
        return 0;
    return registry().idByCacheKey.value(cursor.pixmap().cacheKey(), 0);
}

} // namespace kraeved
