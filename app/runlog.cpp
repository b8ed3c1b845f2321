/*
 * Replaces message boxes with log lines and drives one key press that ends with the main window
 * closing. The log path is shared state: until logMessagesTo sets it, appendLine drops its lines,
 * so that call comes first. schedulePressAndClose then waits for the stage's loaded signal.
 */
#include "app/runlog.h"

#include "app/mainstage.h"
#include "platform/widgets/messages.h"
#include "ui/mainwindow.h"

#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

namespace kraeved {

namespace {

QString &logPath()
{
    static QString path;
    return path;
}

void appendLine(const QString &line)
{
    if (logPath().isEmpty())
        return;
    QFile file(logPath());
    // Opened and closed for each line, so earlier lines are already in the file if the run dies
    // later.
    if (file.open(QIODevice::WriteOnly | QIODevice::Append))
        file.write(line.toUtf8() + '\n');
}

QString oneLine(QString text)
{
    return text.replace(u'\n', QStringLiteral("\\n"));
}

} // namespace

void logMessagesTo(const QString &path)
{
    logPath() = path;
    QFile::remove(path);
    setMessageResponder([](const MessageRequest &r) {
        appendLine(QStringLiteral("message\t%1\t%2").arg(oneLine(r.title), oneLine(r.text)));
        // The answer a person pressing Enter gives.
        for (const auto b : {QMessageBox::Ok, QMessageBox::Yes, QMessageBox::Retry})
            if (r.buttons.testFlag(b))
                return b;
        // Reached when none of the three is offered: Yes and No gives Yes, Retry and Cancel gives
        // Retry.
        return QMessageBox::Cancel;
    });
}

namespace {

// Presses the key (if it names one) in the focused control of the main window, then closes it.
void pressAndClose(MainStage &stage, const QString &key)
{
    MainWindow &f = stage.form1();
    const QKeySequence sequence = QKeySequence::fromString(key);
    if (!key.isEmpty() && !sequence.isEmpty()) {
        // With no focused control the window itself gets the key.
        QWidget *target = f.focusWidget() ? f.focusWidget() : &f;
        const QKeyCombination combination = sequence[0];
        QKeyEvent press(QEvent::KeyPress, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, combination.key(), combination.keyboardModifiers());
        QCoreApplication::sendEvent(target, &release);
        // Events the key has posted run before the key is logged.
        QCoreApplication::processEvents();
        appendLine(QStringLiteral("key\t%1").arg(key));
    }
    f.close();
}

} // namespace

void schedulePressAndClose(MainStage &stage, const QString &key)
{
    QWidget *window = &stage.form1();
    QObject::connect(&stage, &MainStage::loaded, &stage, guard(window, [&stage, window, key] {
        appendLine(QStringLiteral("loaded"));
        // The zero timer presses the key from the event loop, after the loaded signal's emission
        // has returned.
        QTimer::singleShot(0, &stage, guard(window, [&stage, key] { pressAndClose(stage, key); }));
    }));
}

} // namespace kraeved
