#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <type_traits>

class QWidget;

namespace kraeved {

// One message box as the program asks for it.
struct MessageRequest {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString title;
    QString text;
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
};

// Shows a modal message box and returns the button pressed. While a responder is installed
// (tests), the box is not shown: the responder gets the request and answers it.
QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons = QMessageBox::Ok);

using MessageResponder = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
void setMessageResponder(MessageResponder responder);

// The title of the application's error box.
void setApplicationErrorTitle(const QString &title);

// Shows one error box for an error that ended an event's work.
void showErrorBox(QWidget *parent, const QString &message);

// Runs the work of one event (handler, timer tick, loading step). An error that escapes it is
// shown in one error box titled with the application title; the event's work ends there and
// the program goes on. Returns false when the work ended with an error.
bool runGuarded(QWidget *parent, const std::function<void()> &work);

// Wraps a slot body so that it runs guarded: connect(sender, &X::signal, guard(w, [..]{..})).
template <typename F>
auto guard(QWidget *parent, F &&f)
{
    return [parent, f = std::forward<F>(f)](auto &&...args) {
        runGuarded(parent, [&] {
            if constexpr (std::is_invocable_v<const std::decay_t<F> &, decltype(args)...>)
                f(std::forward<decltype(args)>(args)...);
            else
                f();
        });
    };
}

// Hourglass cursor for a scope; always restored, also when an error escapes.
class HourglassScope {
public:
    HourglassScope();
    ~HourglassScope();
    HourglassScope(const HourglassScope &) = delete;
    HourglassScope &operator=(const HourglassScope &) = delete;
};

} // namespace kraeved
