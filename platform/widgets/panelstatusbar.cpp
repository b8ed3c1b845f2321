#include "platform/widgets/panelstatusbar.h"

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
    update();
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
    update();
}

QSize PanelStatusBar::sizeHint() const
{
    return {200, 19};
}

void PanelStatusBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    int x = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const Panel &panel = m_panels[i];
        const bool last = i == m_panels.size() - 1;
        const int w = last ? qMax(panel.width, width() - x) : panel.width;
        const QRect r(x, 0, w - 1, height());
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
        x += w;
    }
}

} // namespace kraeved
