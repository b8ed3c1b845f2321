#include "platform/widgets/messages.h"

#include "platform/files/error.h"

#include <QApplication>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QSet>

#include <algorithm>
#include <cstdio>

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

// The files whose read error this run has shown in a box.
QSet<QString> &reportedFiles()
{
    static QSet<QString> files;
    return files;
}

} // namespace

// An error box, once per unreadable file: a damaged file that every control reads again would
// otherwise ask for OK as often. Later failures of the same file go to the log (standard
// error); each other file still gets its box.
void showError(QWidget *parent, const Error &e)
{
    if (!e.unreadableFile().isEmpty()) {
        const QString key = e.unreadableFile().toUpper();
        if (reportedFiles().contains(key)) {
            std::fprintf(stderr, "kraeved: %s\n", qUtf8Printable(e.message()));
            return;
        }
        reportedFiles().insert(key);
    }
    showErrorBox(parent, e.message());
}

void forgetReportedFiles()
{
    reportedFiles().clear();
}

QMessageBox::StandardButton showMessage(QWidget *parent, QMessageBox::Icon icon,
                                        const QString &title, const QString &text,
                                        QMessageBox::StandardButtons buttons)
{
    if (responder())
        return responder()(MessageRequest{icon, title, text, buttons});
    const auto box = makeMessageBox(parent, icon, title, text, buttons);
    return QMessageBox::StandardButton(box->exec());
}

std::unique_ptr<QMessageBox> makeMessageBox(QWidget *parent, QMessageBox::Icon icon,
                                            const QString &title, const QString &text,
                                            QMessageBox::StandardButtons buttons)
{
    auto box = std::make_unique<QMessageBox>(icon, title, text, buttons, parent);
    if (text.contains(u'\n')) {
        // As plain text the box would wrap every line longer than half the screen (at most
        // 500 pixels). Preformatted lines cannot be wrapped, so the box sizes itself to the
        // longest one, as far as the box may grow on this screen (Qt keeps it 480 pixels
        // narrower than a screen wider than 1024, and never wider than 1000): lines longer
        // than that are wrapped, their blanks kept, rather than cut off at the box's edge.
        const QScreen *screen =
            parent && parent->screen() ? parent->screen() : QGuiApplication::primaryScreen();
        const int screenWidth = screen ? screen->availableGeometry().width() : 1024;
        const int widest = screenWidth <= 1024 ? screenWidth : std::min(screenWidth - 480, 1000);
        const QFontMetrics metrics(box->font());
        int longest = 0;
        for (const QString &line : text.split(u'\n'))
            longest = std::max(longest, metrics.horizontalAdvance(line));
        // The icon, the spacing and the margins beside the text.
        constexpr int Beside = 120;
        const bool fits = longest + Beside <= widest;
        box->setTextFormat(Qt::RichText);
        box->setText(QStringLiteral("<p style=\"white-space:%1\">%2</p>")
                         .arg(fits ? QStringLiteral("pre") : QStringLiteral("pre-wrap"),
                              text.toHtmlEscaped().replace(u'\n', QStringLiteral("<br>"))));
        // Wrapped lines use the width the box may have, not only Qt's preferred 500 pixels.
        if (auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
            label && !fits)
            label->setMinimumWidth(std::max(0, widest - Beside));
    }
    return box;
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
    // Until a title is set, or after an empty one, the application name stands in.
    const QString title =
        errorTitle().isEmpty() ? QGuiApplication::applicationName() : errorTitle();
    showMessage(parent, QMessageBox::Critical, title, message);
}

bool runGuarded(QWidget *parent, const std::function<void()> &work)
{
    try {
        work();
        return true;
    } catch (const Error &e) {
        showError(parent, e);
    } catch (const std::bad_alloc &) {
        showErrorBox(parent, QStringLiteral("Недостаточно памяти для выполнения операции."));
    } catch (const std::exception &e) {
        showErrorBox(parent, QString::fromLocal8Bit(e.what()));
    }
    return false;
}

// Qt stacks override cursors, so nested scopes work: each destructor pops one entry, and the outer
// hourglass stays.
HourglassScope::HourglassScope()
{
    QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassScope::~HourglassScope()
{
    QGuiApplication::restoreOverrideCursor();
}

} // namespace kraeved
