#include "platform/widgets/panelstatusbar.h"

#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

namespace kraeved {

PanelStatusBar::PanelStatusBar(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PanelStatusBar::setPanels(const QList<int> &widths)
{
    m_panels.clear();
    for (int w : widths) {
        Panel p;
        p.width = w;
        m_panels.append(p);
    }
    update();
}

int PanelStatusBar::panelWidth(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index].width : 0;
}

void PanelStatusBar::setPanelText(int index, const QString &text)
{
    if (index < 0 || index >= m_panels.size())
        return;
    if (m_panels[index].text == text)
        return;
    m_panels[index].text = text;
    // Only the panel whose text changed is painted again.
    update(panelRect(index));
}

QString PanelStatusBar::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index].text : QString();
}

void PanelStatusBar::setPanelAlignment(int index, Qt::Alignment alignment)
{
    if (index < 0 || index >= m_panels.size())
        return;
    m_panels[index].alignment = alignment | Qt::AlignVCenter;
    update(panelRect(index));
}

QSize PanelStatusBar::sizeHint() const
{
    return {200, 19};
}

QRect PanelStatusBar::panelRect(int index) const
{
    if (index < 0 || index >= m_panels.size())
        return {};
    int x = 0;
    for (int i = 0; i < index; ++i)
        x += m_panels[i].width;
    const bool last = index == m_panels.size() - 1;
    const int w = last ? qMax(m_panels[index].width, width() - x) : m_panels[index].width;
    return {x, 0, w - 1, height()};
}

void PanelStatusBar::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QRegion &dirty = event->region();
    for (int i = 0; i < m_panels.size(); ++i) {
        const Panel &panel = m_panels[i];
        const QRect r = panelRect(i);
        // Panels outside the area to be painted are left as they stand: when the values of a
        // photograph change, the captions between them are not drawn again.
        if (!dirty.intersects(r.adjusted(0, 0, 1, 0)))
            continue;
        p.setPen(palette().color(QPalette::Mid));
        p.drawRect(r.adjusted(0, 1, -1, -1));
        p.setPen(palette().color(QPalette::WindowText));
        // A value longer than its panel (a long settings path) keeps both ends. Captions
        // (right-aligned) are sized to fit their panels and are drawn whole.
        const QRect textRect = r.adjusted(2, 0, -2, 0);
        const bool value = !(panel.alignment & Qt::AlignRight);
        p.drawText(textRect, int(panel.alignment),
                   value ? fontMetrics().elidedText(panel.text, Qt::ElideMiddle, textRect.width())
                         : panel.text);
    }
}

} // namespace kraeved
