#include "frame/contentchart.h"

#include "platform/widgets/messages.h"
#include "ui/formkit.h"

#include <QBrush>
#include <QGraphicsLineItem>
#include <QGraphicsPathItem>
#include <QGraphicsRectItem>
#include <QGraphicsSimpleTextItem>
#include <QLocale>
#include <QPainterPath>
#include <QPen>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

#include <algorithm>
#include <array>
#include <cmath>

namespace kraeved {

namespace {

// A share of the radius: a pulled-out slice moves by a quarter of it.
constexpr double ExplodeFactor = 0.25;
constexpr double PointerLength = 8;
// The rim's depth as a share of the radius.
constexpr double DepthShare = 0.16;
// Between the series (z 4 in Qt Charts) and what lies under it.
constexpr double RimZ = 3.5;
constexpr double MarkZ = 4.5;
const QColor MarkBox(255, 255, 221);

double radians(double degrees)
{
    return degrees * M_PI / 180.0;
}

// Qt Charts measures slice angles clockwise from 12 o'clock.
QPointF direction(double degrees)
{
    // Screen y grows downwards, hence the minus: 0 degrees gives (0, -1), straight up, and 90
    // gives (1, 0), to the right.
    return {std::sin(radians(degrees)), -std::cos(radians(degrees))};
}

QPainterPath sectorPath(QPointF centre, double radius, double start, double span)
{
    QPainterPath p;
    p.moveTo(centre);
    // QPainterPath counts angles counter-clockwise from 3 o'clock, the series clockwise from 12.
    // So the start becomes 90 - start and the span changes sign: a slice from 255 over 180 degrees
    // is drawn from -165 with a sweep of -180.
    p.arcTo(QRectF(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius), 90 - start,
            -span);
    p.closeSubpath();
    return p;
}

} // namespace

ContentChart::ContentChart(QChartView &view, QPieSeries &series)
    : m_view(view), m_chart(*view.chart()), m_series(series)
{
    m_series.setPieStartAngle(255);
    m_series.setPieEndAngle(255 + 360);
    m_series.setPieSize(0.7);
    m_series.setVerticalPosition(0.5);
    m_chart.setAnimationOptions(QChart::NoAnimation);
    connect(&m_series, &QPieSeries::added, this, guard(&view, this, &ContentChart::refresh));
    connect(&m_series, &QPieSeries::removed, this, guard(&view, this, &ContentChart::refresh));
    connect(&m_series, &QPieSeries::sumChanged, this, guard(&view, this, &ContentChart::refresh));
    connect(&m_chart, &QChart::plotAreaChanged, this, guard(&view, this, &ContentChart::refresh));
    refresh();
}

ContentChart::~ContentChart()
{
    // The items are children of the chart, which must therefore still exist here; a chart
    // destroyed earlier would have deleted them already and left m_items with dangling pointers.
    clearDecorations();
}

void ContentChart::fill(QPieSeries &series, int oldCount, int newCount, int planCount)
{
    struct Part {
        QString label;
        int value;
        QColor colour;
    };
    std::array<Part, 3> parts{{{QStringLiteral("Старые"), oldCount, QColor(192, 192, 192)},
                               {QStringLiteral("Новые"), newCount, QColor(255, 0, 0)},
                               {QStringLiteral("План-схемы"), planCount, QColor(255, 255, 0)}}};
    // Stable, so equal counts keep the order old, new, plan: counts of 5, 9 and 5 give new, old,
    // plan.
    std::stable_sort(parts.begin(), parts.end(),
                     [](const Part &a, const Part &b) { return a.value > b.value; });
    series.clear();
    for (const Part &part : parts) {
        QPieSlice *slice = series.append(part.label, part.value);
        // Set after the slice joined the chart, so that the chart's theme keeps off it.
        slice->setBrush(part.colour);
        slice->setPen(QPen(part.colour.darker(170), 1));
        slice->setLabelVisible(false);
    }
    // The biggest slice is pulled out; a chart of nothing pulls out nothing.
    if (parts.front().value > 0) {
        // The sort put the largest part first, so the first slice is the one to pull out.
        QPieSlice *biggest = series.slices().constFirst();
        biggest->setExplodeDistanceFactor(ExplodeFactor);
        biggest->setExploded(true);
    }
}

// Takes a share from 0 to 1, as QPieSlice::percentage gives it.
QString ContentChart::percentText(double share)
{
    QString number = QLocale(QLocale::Russian).toString(share * 100, 'f', 2);
    // Two decimals at most, without trailing zeros: "50 %", "33,33 %", "12,5 %".
    const QChar point = QLocale(QLocale::Russian).decimalPoint().front();
    // The decimal point stops the loop, so zeros of the whole part survive: "100,00" shrinks to
    // "100," and the step below leaves "100".
    while (number.contains(point) && number.endsWith(u'0'))
        number.chop(1);
    if (number.endsWith(point))
        number.chop(1);
    return number + QStringLiteral(" %");
}

QStringList ContentChart::markTexts() const
{
    return m_markTexts;
}

void ContentChart::clearDecorations()
{
    // Deleting a frame also deletes the text inside it, which is its child and so is not listed in
    // m_items.
    qDeleteAll(m_items);
    m_items.clear();
    m_markTexts.clear();
}

void ContentChart::describeSlices()
{
    QStringList parts;
    for (const QPieSlice *slice : m_series.slices())
        if (slice->value() > 0)
            parts.append(QStringLiteral("%1: %2 (%3)")
                             .arg(slice->label())
                             .arg(qint64(slice->value()))
                             .arg(percentText(slice->percentage())));
    const QString text = parts.join(QStringLiteral("; "));
    if (m_view.accessibleDescription() == text)
        return;
    m_view.setAccessibleDescription(text);
    m_view.viewport()->setAccessibleDescription(text);
}

void ContentChart::refresh()
{
    describeSlices();
    clearDecorations();
    const QRectF area = m_chart.plotArea();
    const QList<QPieSlice *> slices = m_series.slices();
    if (area.isEmpty() || slices.isEmpty() || m_series.sum() <= 0)
        return;
    const QPointF centre(area.left() + area.width() * m_series.horizontalPosition(),
                         area.top() + area.height() * m_series.verticalPosition());
    const double radius = std::min(area.width(), area.height()) / 2 * m_series.pieSize();
    m_depth = std::max(3.0, std::round(radius * DepthShare));

    struct Geometry {
        QPieSlice *slice;
        QPointF centre;
        double mid;
    };
    QList<Geometry> geometry;
    for (QPieSlice *slice : slices) {
        if (slice->value() <= 0)
            continue;
        const double mid = slice->startAngle() + slice->angleSpan() / 2;
        QPointF c = centre;
        if (slice->isExploded())
            c += direction(mid) * (slice->explodeDistanceFactor() * radius);
        geometry.append({slice, c, mid});
    }

    // The rims, from the back of the pie to its front, each the slice swept down by the depth.
    QList<Geometry> backToFront = geometry;
    std::stable_sort(backToFront.begin(), backToFront.end(),
                     [](const Geometry &a, const Geometry &b) {
                         return -std::cos(radians(a.mid)) < -std::cos(radians(b.mid));
                     });
    for (const Geometry &g : backToFront) {
        const QPainterPath top =
            sectorPath(g.centre, radius, g.slice->startAngle(), g.slice->angleSpan());
        // The slice and its copies 1 … depth pixels lower, joined by doubling: what is joined
        // so far (0 … reach) with itself moved reach + 1 lower covers twice as far, the last
        // step moved only as far as is left; a handful of joins instead of one per pixel.
        QPainterPath rim = top;
        const int depth = int(m_depth);
        for (int reach = 0; reach < depth;) {
            const int step = std::min(reach + 1, depth - reach);
            rim = rim.united(rim.translated(0, step));
            reach += step;
        }
        auto *item = new QGraphicsPathItem(rim, &m_chart);
        const QColor colour = g.slice->brush().color();
        item->setBrush(colour.darker(150));
        item->setPen(QPen(colour.darker(220), 1));
        item->setZValue(RimZ);
        m_items.append(item);
    }

    // The marks: a pointer from the slice's edge, then the box beside its end. Boxes on one
    // side of the pie that would overlap are moved down below each other.
    const QFont font = formkit::pixelFont(QStringLiteral("Arial"), 11);
    const QRectF bounds(QPointF(0, 0), m_chart.size());
    QList<QRectF> placed;
    for (const Geometry &g : geometry) {
        const QString text = g.slice->label() + u' ' + percentText(g.slice->percentage());
        m_markTexts.append(text);
        const QPointF dir = direction(g.mid);
        const QPointF edge = g.centre + dir * radius;
        const QPointF tip = edge + dir * PointerLength;

        auto *pointer = new QGraphicsLineItem(QLineF(edge, tip), &m_chart);
        pointer->setPen(QPen(Qt::black, 1));
        pointer->setZValue(MarkZ);
        m_items.append(pointer);

        auto *label = new QGraphicsSimpleTextItem(text);
        label->setFont(font);
        const QRectF textRect = label->boundingRect();
        QRectF box(0, 0, textRect.width() + 6, textRect.height() + 2);
        box.moveTop(tip.y() - box.height() / 2);
        if (dir.x() >= 0)
            box.moveLeft(tip.x());
        else
            box.moveRight(tip.x());
        for (const QRectF &other : std::as_const(placed))
            if (box.intersects(other))
                box.moveTop(other.bottom() + 1);
        box.moveLeft(std::clamp(box.left(), bounds.left() + 1, bounds.right() - box.width() - 1));
        // Below the title, inside the chart.
        box.moveTop(std::clamp(box.top(), area.top(), bounds.bottom() - box.height() - 1));
        placed.append(box);

        auto *frame = new QGraphicsRectItem(box, &m_chart);
        frame->setBrush(MarkBox);
        frame->setPen(QPen(Qt::black, 1));
        frame->setZValue(MarkZ);
        label->setParentItem(frame);
        label->setPos(box.left() + 3, box.top() + 1);
        m_items.append(frame);
    }
}

} // namespace kraeved
