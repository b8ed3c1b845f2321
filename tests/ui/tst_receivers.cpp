// Every command of the windows is wired: each QAction of the main window and each button of the
// five windows has a receiver once the main stage has composed its behaviour, or stands on one
// of the lists below. A control that loses its connection, or a new one that was never
// connected, fails here; a listed one that gains a receiver fails too, so the lists shrink as
// the missing features are built.

#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/albumfinddialog.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/splashwindow.h"
#include "ui/viewerwindow.h"

#include <QAbstractButton>
#include <QAction>
#include <QMenu>
#include <QMetaMethod>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

// QObject::isSignalConnected is protected; a pointer to it taken through a class that makes it
// public reads it for any object.
struct SignalProbe : QObject {
    using QObject::isSignalConnected;
    using QObject::receivers;
};

bool anyConnected(const QObject *object, std::initializer_list<QMetaMethod> signalList)
{
    const auto probe = &SignalProbe::isSignalConnected;
    for (const QMetaMethod &m : signalList)
        if ((object->*probe)(m))
            return true;
    return false;
}

bool hasReceiver(const QAction *action)
{
    // Every menu that shows the action listens to its triggered() itself; only receivers
    // beyond those count.
    const auto receiversOf = &SignalProbe::receivers;
    int menus = 0;
    for (const QObject *o : action->associatedObjects())
        menus += qobject_cast<const QMenu *>(o) ? 1 : 0;
    const int triggered = (action->*receiversOf)(SIGNAL(triggered(bool)));
    const int toggled = (action->*receiversOf)(SIGNAL(toggled(bool)));
    return triggered - menus > 0 || toggled > 0;
}

bool hasReceiver(const QAbstractButton *button)
{
    return anyConnected(button, {QMetaMethod::fromSignal(&QAbstractButton::clicked),
                                 QMetaMethod::fromSignal(&QAbstractButton::toggled),
                                 QMetaMethod::fromSignal(&QAbstractButton::pressed),
                                 QMetaMethod::fromSignal(&QAbstractButton::released)});
}

// Controls are named by their window and name ("TForm1.nextPhotoButton"): the two search dialogs
// share their control names.

// Commands whose behaviour is not built yet: they exist in the windows, but nothing answers
// them.
const QSet<QString> NotBuiltYet = {
    // Every command of the windows is built.
};

// Controls whose state is read where it is used (options): they need no receiver.
const QSet<QString> ReadWhereUsed = {
    // The settings page: maximised start, hints of the strip, blinking of the variant buttons,
    // event sounds.
    QStringLiteral("TForm1.CheckBox4"),
    QStringLiteral("TForm1.CheckBox7"),
    QStringLiteral("TForm1.CheckBox1"),
    QStringLiteral("TForm1.CheckBox5"),
    QStringLiteral("TForm1.CheckBox6"),
    // The search dialogs' direction, scope and case options.
    QStringLiteral("TForm4.RadioButton1"),
    QStringLiteral("TForm4.RadioButton2"),
    QStringLiteral("TForm4.RadioButton3"),
    QStringLiteral("TForm4.RadioButton4"),
    QStringLiteral("TForm4.RadioButton5"),
    QStringLiteral("TForm4.CheckBox1"),
    QStringLiteral("TForm5.RadioButton1"),
    QStringLiteral("TForm5.RadioButton2"),
    QStringLiteral("TForm5.RadioButton3"),
    QStringLiteral("TForm5.RadioButton4"),
    QStringLiteral("TForm5.RadioButton5"),
    QStringLiteral("TForm5.CheckBox1"),
};

QString describe(const QStringList &names)
{
    return names.isEmpty() ? QStringLiteral("none") : names.join(u", ");
}

} // namespace

class TestReceivers : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        DiscBuilder b(m_disc.path());
        b.minimalDisc();
        m_run = std::make_unique<test::StageRun>(m_disc.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
    }

    void cleanupTestCase() { m_run.reset(); }

    void everyCommandHasAReceiverOrIsListed()
    {
        MainStage &stage = m_run->stage();
        QStringList unwired;     // no receiver and on no list
        QStringList wiredListed; // listed, yet connected
        QSet<QString> seen;
        const auto check = [&](const QWidget *window, const QString &control, bool connected) {
            if (control.isEmpty() || control.startsWith(u"qt_"))
                return;
            const QString name = window->objectName() + u'.' + control;
            seen.insert(name);
            const bool listed = NotBuiltYet.contains(name) || ReadWhereUsed.contains(name);
            if (!connected && !listed)
                unwired << name;
            if (connected && NotBuiltYet.contains(name))
                wiredListed << name;
        };

        for (const QAction *action : stage.form1().findChildren<QAction *>()) {
            if (action->isSeparator() || action->menu())
                continue;
            check(&stage.form1(), action->objectName(), hasReceiver(action));
        }
        const QList<QWidget *> windows = {&stage.form1(), &stage.form2(), &stage.form3(),
                                          &stage.form4(), &stage.form5()};
        for (QWidget *window : windows)
            for (const QAbstractButton *button : window->findChildren<QAbstractButton *>())
                check(window, button->objectName(), hasReceiver(button));

        QVERIFY2(unwired.isEmpty(),
                 qPrintable(QStringLiteral("without a receiver: ") + describe(unwired)));
        QVERIFY2(wiredListed.isEmpty(),
                 qPrintable(QStringLiteral("built, to be taken off the list: ") +
                            describe(wiredListed)));
        // The lists name real controls.
        QStringList unknown;
        for (const QString &name : NotBuiltYet + ReadWhereUsed)
            if (!seen.contains(name))
                unknown << name;
        QVERIFY2(unknown.isEmpty(),
                 qPrintable(QStringLiteral("not in the windows: ") + describe(unknown)));
    }

private:
    QTemporaryDir m_disc;
    std::unique_ptr<test::StageRun> m_run;
};

QTEST_MAIN(TestReceivers)
#include "tst_receivers.moc"
