#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>
#include <type_traits>

class QWidget;

namespace kraeved {

class Error;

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

// Builds the box that showMessage shows. A text broken into lines by hand keeps its lines
// (leading blanks included) and the box gets wide enough for the longest of them instead of
// wrapping them again at Qt's preferred width.
std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons);

using MessageResponder = std::function<QMessageBox::StandardButton(const MessageRequest &)>;
void setMessageResponder(MessageResponder responder);

// The title of the application's error box.
void setApplicationErrorTitle(const QString &title);

// Shows one error box for an error that ended an event's work.
void showErrorBox(QWidget *parent, const QString &message);

// Runs the work of one event (handler, timer tick, loading step). An error that escapes it is
// shown in one error box titled with the application title; the event's work ends there and
// the program goes on. A file that could not be read is told in a box once per run: its later
// failures are written to standard error. Returns false when the work ended with an error.
bool runGuarded(QWidget *parent, const std::function<void()> &work);
// Shows an error as runGuarded does: in a box, but for a file that could not be read only the
// first time in the run.
void showError(QWidget *parent, const Error &e);
// A new run: every unreadable file is told in a box again.
void forgetReportedFiles();

// A slot body that runs guarded. It takes the signal's arguments when it can use them and
// none otherwise; the constraints sit in the return types so that Qt can find how many of a
// signal's arguments the slot takes.
template <typename F>
struct GuardedSlot {
    QWidget *parent;
    F f;

    template <typename... A>
    auto operator()(A &&...a) const -> std::enable_if_t<std::is_invocable_v<const F &, A...>>
    {
        runGuarded(parent, [&] { f(std::forward<A>(a)...); });
    }

    template <typename... A>
    auto operator()(A &&...) const
        -> std::enable_if_t<sizeof...(A) != 0 && !std::is_invocable_v<const F &, A...> &&
                            std::is_invocable_v<const F &>>
    {
        runGuarded(parent, [&] { f(); });
    }
};

// Wraps a slot body so that it runs guarded: connect(sender, &X::signal, guard(w, [..]{..})).
template <typename F>
GuardedSlot<std::decay_t<F>> guard(QWidget *parent, F &&f)
{
    return {parent, std::forward<F>(f)};
}

// The same for a member function of the receiver:
// connect(sender, &X::signal, receiver, guard(w, receiver, &R::slot)).
template <typename R, typename M> auto guard(QWidget *parent, R *receiver, M method)
{
    return guard(parent,
                 [receiver, method](auto &&...a)
                     -> decltype(std::invoke(method, receiver, std::forward<decltype(a)>(a)...)) {
                     return std::invoke(method, receiver, std::forward<decltype(a)>(a)...);
                 });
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
