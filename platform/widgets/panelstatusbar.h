#pragma once

#include <QList>
#include <QString>
#include <QWidget>

namespace kraeved {

// A status bar of numbered panels with fixed widths (the last one takes what is left).
// Panels are read and set by 0-based index.
class PanelStatusBar : public QWidget {
    Q_OBJECT
public:
    explicit PanelStatusBar(QWidget *parent = nullptr);

    // One entry per panel: its width in pixels and its initial text.
    void setPanels(const QList<int> &widths);
    int panelCount() const { return int(m_panels.size()); }
    int panelWidth(int index) const;

    void setPanelText(int index, const QString &text);
    QString panelText(int index) const;
    void setPanelAlignment(int index, Qt::Alignment alignment);

    QSize sizeHint() const override;
    // Where panel `index` is drawn (its frame and its text); empty for no such panel.
    QRect panelRect(int index) const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Panel {
        int width = 50;
        QString text;
        Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    };
    QList<Panel> m_panels;
};

} // namespace kraeved
