#include "platform/widgets/drawnicon.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <atomic>
#include <utility>

namespace kraeved {

namespace {

class DrawnIconEngine : public QIconEngine {
public:
    DrawnIconEngine(IconPainter draw, int design, DisabledForm disabled, quint64 id = 0)
        : m_draw(std::move(draw)), m_design(std::max(design, 1)), m_disabled(std::move(disabled)),
          m_id(id != 0 ? id : ++s_lastId)
    {
    }

    // `size` is in device pixels: QIcon asks for the logical size times the screen's ratio.
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State) override
    {
        if (size.isEmpty())
            return QPixmap();
        const qreal ratio = qreal(std::min(size.width(), size.height())) / m_design;
        const bool disabled = mode == QIcon::Disabled && m_disabled;
        const QString key = QStringLiteral("kraeved_drawn_%1_%2x%3_%4")
                                .arg(m_id)
                                .arg(size.width())
                                .arg(size.height())
                                .arg(int(mode));
        QPixmap cached;
        if (QPixmapCache::find(key, &cached))
            return cached;
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        {
            QPainter p(&pm);
            // Centred in the size asked for when it is not square.
            p.translate((size.width() - m_design * ratio) / 2,
                        (size.height() - m_design * ratio) / 2);
            p.scale(ratio, ratio);
            m_draw(p);
        }
        if (disabled) {
            pm = m_disabled(pm, ratio);
        } else if (mode != QIcon::Normal) {
            // The other modes as Qt's own icons make them from the normal picture.
            QStyleOption option;
            option.palette = QApplication::palette();
            pm = QApplication::style()->generatedIconPixmap(mode, pm, &option);
        }
        QPixmapCache::insert(key, pm);
        return pm;
    }

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        QPixmap pm =
            pixmap(QSize(qRound(rect.width() * ratio), qRound(rect.height() * ratio)), mode, state);
        pm.setDevicePixelRatio(ratio);
        painter->drawPixmap(rect.topLeft(), pm);
    }

    QSize actualSize(const QSize &size, QIcon::Mode, QIcon::State) override { return size; }

    QIconEngine *clone() const override
    {
        // A copy draws the same, so it shares the cached pictures.
        return new DrawnIconEngine(m_draw, m_design, m_disabled, m_id);
    }

    QString key() const override { return QStringLiteral("kraeved_drawn"); }

private:
    IconPainter m_draw;
    int m_design;
    DisabledForm m_disabled;
    // Names this icon's pictures in the pixmap cache.
    quint64 m_id;
    static inline std::atomic<quint64> s_lastId{0};
};

} // namespace

QIcon drawnIcon(IconPainter draw, int design, DisabledForm disabled)
{
    return QIcon(new DrawnIconEngine(std::move(draw), design, std::move(disabled)));
}

} // namespace kraeved
