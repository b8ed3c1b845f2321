#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <functional>

class QWidget;

namespace kraeved {

// The key preview of a window: the handler sees every key press aimed at the window or at one
// of its controls before the control does. It returns true to keep the key from the control,
// false to let it through. A key a control ignores and passes on to its parents is seen once.
// The handler runs guarded: an error it throws is shown over the window.
// It belongs to whoever made it, not to the window: the handler calls into its maker, so the
// preview has to go with the maker even when the window stays. Once the window is gone the
// preview takes no key.
class KeyPreview : public QObject {
    Q_OBJECT
public:
    using Handler = std::function<bool(int key)>;
    KeyPreview(QWidget &window, Handler handler);
    ~KeyPreview() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWidget> m_window;
    Handler m_handler;
    const QEvent *m_last = nullptr;
};

} // namespace kraeved
