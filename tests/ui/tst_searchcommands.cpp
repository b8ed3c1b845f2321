// The commands of a search dialog: its buttons, Enter and a new scope reach the search's
// handlers, Esc only closes the dialog; the key preview goes with the commands, and the dialog
// and the commands may go in either order.

#include <QtTest>

#include "ui/libraryfinddialog.h"
#include "ui/searchcommands.h"

#include <functional>
#include <memory>

using namespace kraeved;

namespace {

struct Calls {
    int findNext = 0;
    int cancel = 0;
    int scopeChanged = 0;
};

SearchCommands::Handlers countingHandlers(Calls &calls)
{
    return {[&calls] { ++calls.findNext; }, [&calls] { ++calls.cancel; },
            [&calls] { ++calls.scopeChanged; }};
}

using Action = std::function<void(SearchDialog &)>;

} // namespace

Q_DECLARE_METATYPE(Action)

class TestSearchCommands : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void commandsReachTheirHandlers_data()
    {
        QTest::addColumn<Action>("action");
        QTest::addColumn<int>("findNext");
        QTest::addColumn<int>("cancel");
        QTest::addColumn<int>("scopeChanged");
        QTest::addColumn<bool>("stillOpen");

        QTest::newRow("find next button")
            << Action([](SearchDialog &d) { d.findNextButton->click(); }) << 1 << 0 << 0 << true;
        QTest::newRow("cancel button")
            << Action([](SearchDialog &d) { d.cancelButton->click(); }) << 0 << 1 << 0 << true;
        QTest::newRow("Enter in the pattern")
            << Action([](SearchDialog &d) { QTest::keyClick(d.patternField, Qt::Key_Return); }) << 1
            << 0 << 0 << true;
        QTest::newRow("keypad Enter on a scope") << Action([](SearchDialog &d) {
            QTest::keyClick(d.groupScopeOption, Qt::Key_Enter, Qt::KeypadModifier);
        }) << 1 << 0 << 0 << true;
        // The scope that is left reports nothing, only the one that becomes checked.
        QTest::newRow("another scope")
            << Action([](SearchDialog &d) { d.everywhereOption->setChecked(true); }) << 0 << 0 << 1
            << true;
        QTest::newRow("Esc closes the dialog only")
            << Action([](SearchDialog &d) { QTest::keyClick(d.patternField, Qt::Key_Escape); }) << 0
            << 0 << 0 << false;
        QTest::newRow("other keys go to the control")
            << Action([](SearchDialog &d) { QTest::keyClick(d.patternField, Qt::Key_A); }) << 0 << 0
            << 0 << true;
    }

    void commandsReachTheirHandlers()
    {
        QFETCH(Action, action);
        QFETCH(int, findNext);
        QFETCH(int, cancel);
        QFETCH(int, scopeChanged);
        QFETCH(bool, stillOpen);

        LibraryFindDialog dialog;
        Calls calls;
        SearchCommands commands(dialog, countingHandlers(calls), nullptr);
        dialog.show();
        action(dialog);
        QCOMPARE(calls.findNext, findNext);
        QCOMPARE(calls.cancel, cancel);
        QCOMPARE(calls.scopeChanged, scopeChanged);
        QCOMPARE(dialog.isVisible(), stillOpen);
    }

    // Each of the two has one owner: whichever goes first, the other goes cleanly after it, and
    // a dialog left behind passes its keys to its controls, not to handlers that are gone.
    void dialogAndCommandsGoInEitherOrder_data()
    {
        QTest::addColumn<bool>("dialogFirst");
        QTest::newRow("commands first") << false;
        QTest::newRow("dialog first") << true;
    }

    void dialogAndCommandsGoInEitherOrder()
    {
        QFETCH(bool, dialogFirst);
        auto dialog = std::make_unique<LibraryFindDialog>();
        Calls calls;
        QObject owner;
        auto *commands = new SearchCommands(*dialog, countingHandlers(calls), &owner);
        dialog->show();
        QTest::keyClick(dialog->patternField, Qt::Key_Return);
        QCOMPARE(calls.findNext, 1);

        if (dialogFirst) {
            dialog.reset();
            // Keys to another window are none of the commands' business.
            QWidget other;
            other.show();
            QTest::keyClick(&other, Qt::Key_Return);
            QCOMPARE(calls.findNext, 1);
            delete commands;
            return;
        }
        delete commands;
        QTest::keyClick(dialog->patternField, Qt::Key_Return);
        QCOMPARE(calls.findNext, 1);
        QTest::keyClick(dialog->patternField, Qt::Key_B);
        QCOMPARE(dialog->patternField->text(), QStringLiteral("b"));
    }
};

QTEST_MAIN(TestSearchCommands)
#include "tst_searchcommands.moc"
