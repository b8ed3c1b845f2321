#include "platform/widgets/messages.h"

#include "platform/files/error.h"

#include <QApplication>
#include <QGuiApplication>

#include <exception>

namespace kraeved {

namespace {

MessageResponder &responder()
{
    static MessageResponder r;
    return r;
}

QString &errorTitle()
{
    static QString t;
    return t;
}

} // namespace

QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    if (responder())
        return responder()(MessageRequest{icon, title, text, buttons});
    QMessageBox box(icon, title, text, buttons, parent);
    return QMessageBox::StandardButton(box.exec());
}

void setMessageResponder(MessageResponder r)
{
    responder() = std::move(r);
}

void setApplicationErrorTitle(const QString &title)
{
    errorTitle() = title;
}

void showErrorBox(QWidget *parent, const QString &message)
{
    const QString title =
        errorTitle().isEmpty() ? QGuiApplication::applicationDisplayName() : errorTitle();
    showMessage(parent, QMessageBox::Critical, title, message);
}

bool runGuarded(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const Error &e) {
        showErrorBox(parent, e.message());
    } catch (const std::bad_alloc &) {
        showErrorBox(parent, QStringLiteral("Недостаточно памяти для выполнения операции."));
    } catch (const std::exception &e) {
        showErrorBox(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

HourglassScope::HourglassScope()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassScope::~HourglassScope()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kraeved
