#include "platform/widgets/keypreview.h"

#include "platform/widgets/messages.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace kraeved {

KeyPreview::KeyPreview(QWidget &window, Handler handler)
    : m_window(&window), m_handler(std::move(handler))
{
    qApp->installEventFilter(this);
}

KeyPreview::~KeyPreview()
{
    qApp->removeEventFilter(this);
}

bool KeyPreview::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress) {
        m_last = nullptr;
        return false;
    }
    if (event == m_last || !m_window || !watched->isWidgetType() ||
        static_cast<QWidget *>(watched)->window() != m_window)
        return false;
    m_last = event;
    // A key whose handling failed was meant for the handler: the control does not get it too.
    bool taken = true;
    runGuarded(m_window, [&] { taken = m_handler(static_cast<QKeyEvent *>(event)->key()); });
    return taken;
}

} // namespace kraeved
