#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QGraphicsItem;

QT_BEGIN_NAMESPACE
class QChart;
class QChartView;
class QPieSeries;
class QPieSlice;
QT_END_NAMESPACE

namespace kraeved {

// The pie chart of the album's content on the settings page: old photographs, new ones and
// plan-schemes, biggest first, the biggest slice pulled out by a quarter of the radius. Qt
// Charts draws a flat pie with plain text labels, so this class adds what it lacks: a darker
// rim under every slice that gives the disc its depth, and a mark per slice (its label and
// percentage on a light-yellow box at the end of a short pointer). Both follow the slices
// whenever the series or the chart's plot area changes.
class ContentChart : public QObject {
    Q_OBJECT
public:
    ContentChart(QChartView &view, QPieSeries &series);
    ~ContentChart() override;

    // Empties the series and adds the three slices ("Старые", "Новые", "План-схемы" in their
    // colours), sorted by value with the biggest first and pulled out.
    static void fill(QPieSeries &series, int oldCount, int newCount, int planCount);

    // "45,19 %": the percentage of a share (0 … 1) as the marks show it.
    static QString percentText(double share);

    // The texts of the marks on the chart, in slice order.
    QStringList markTexts() const;
    // The rim's depth in pixels for the current pie.
    double depth() const { return m_depth; }

private:
    void refresh();
    void clearDecorations();
    // A screen reader cannot see the pie: the chart is described by its slices, each with its
    // count and share ("Старые: 120 (45,19 %); …").
    void describeSlices();

    QChartView &m_view;
    QChart &m_chart;
    QPieSeries &m_series;
    QList<QGraphicsItem *> m_items; // rims and marks, owned by the chart
    QStringList m_markTexts;
    double m_depth = 0;
    bool m_refreshQueued = false;
};

} // namespace kraeved
