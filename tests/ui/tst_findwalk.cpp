// One "Найти далее" of a search dialog as both searches run it: the walk of the checked scope,
// the miss message naming that scope, the step after a miss, a second start from inside the
// walk, the stop request, and the search of a pane from its caret.

#include <QtTest>

#include "platform/rtf/richpane.h"
#include "platform/widgets/messages.h"
#include "ui/findwalk.h"
#include "ui/libraryfinddialog.h"
#include "ui/uitexts.h"

#include <functional>
#include <stdexcept>

using namespace kraeved;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

QRadioButton *scopeOption(SearchDialog &d, const QString &scope)
{
    if (scope == u"current")
        return d.currentScopeOption;
    if (scope == u"group")
        return d.groupScopeOption;
    return d.everywhereOption;
}

} // namespace

class TestFindWalk : public QObject {
    Q_OBJECT

    QList<MessageRequest> m_messages;
    // What happened, in order: the walks that ran ("walk current"), "after miss", "message".
    QStringList m_events;
    // Whether a walk was under way when the step after a miss and the message came.
    QList<bool> m_walkingSeen;

    // Walks that report their scope and return `result`, the step after a miss, and messages
    // that are recorded instead of shown.
    FindWalk::Scopes scopes(const int &result)
    {
        auto scope = [this, &result](const char *name) {
            return FindWalk::Scope{[this, &result, name] {
                                       m_events << u("walk ") + u(name);
                                       return result;
                                   },
                                   u("ending ") + u(name)};
        };
        return {scope("current"), scope("group"), scope("everywhere")};
    }

private Q_SLOTS:
    void init()
    {
        m_messages.clear();
        m_events.clear();
        m_walkingSeen.clear();
    }

    void cleanup() { setMessageResponder({}); }

    void walkOfTheCheckedScope_data()
    {
        QTest::addColumn<QString>("scope");
        QTest::addColumn<int>("result");
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QString>("message");

        QTest::newRow("current, hit")
            << u("current") << 1 << QStringList{u("walk current")} << QString();
        QTest::newRow("current, miss")
            << u("current") << -1 << QStringList{u("walk current"), u("after miss"), u("message")}
            << u("Текст \"пристань\" ending current");
        QTest::newRow("group, hit") << u("group") << 1 << QStringList{u("walk group")} << QString();
        QTest::newRow("group, miss")
            << u("group") << -1 << QStringList{u("walk group"), u("after miss"), u("message")}
            << u("Текст \"пристань\" ending group");
        // A hit at the very start of a text is a hit, not a miss.
        QTest::newRow("everywhere, hit at position 0")
            << u("everywhere") << 0 << QStringList{u("walk everywhere")} << QString();
        QTest::newRow("everywhere, miss")
            << u("everywhere") << -1
            << QStringList{u("walk everywhere"), u("after miss"), u("message")}
            << u("Текст \"пристань\" ending everywhere");
    }

    void walkOfTheCheckedScope()
    {
        QFETCH(QString, scope);
        QFETCH(int, result);
        QFETCH(QStringList, events);
        QFETCH(QString, message);

        LibraryFindDialog dialog;
        dialog.patternField->setText(u("пристань"));
        scopeOption(dialog, scope)->setChecked(true);
        FindWalk *walkPtr = nullptr;
        FindWalk walk(dialog, scopes(result), [&] {
            m_events << u("after miss");
            m_walkingSeen << walkPtr->isWalking();
        });
        walkPtr = &walk;
        setMessageResponder([&](const MessageRequest &request) {
            m_events << u("message");
            m_walkingSeen << walk.isWalking();
            m_messages << request;
            return QMessageBox::Ok;
        });
        dialog.show();

        walk.findNext();
        QCOMPARE(m_events, events);
        QVERIFY(!m_walkingSeen.contains(true));
        QVERIFY(!walk.isWalking());
        QCOMPARE(m_messages.size(), message.isEmpty() ? 0 : 1);
        if (!message.isEmpty()) {
            QCOMPARE(m_messages.first().text, message);
            QCOMPARE(m_messages.first().title, QString::fromUtf8(uitexts::ApplicationTitle));
            QCOMPARE(m_messages.first().icon, QMessageBox::NoIcon);
        }
        // Closing the dialog on a hit is the walks' own business; a miss leaves it open.
        QVERIFY(dialog.isVisible());
    }

    // Enter or the button pressed again from inside a walk starts nothing; the walk's end
    // frees the next start, also when the walk ended with an error.
    void secondStartFromInsideTheWalkIsIgnored()
    {
        LibraryFindDialog dialog;
        int walks = 0;
        bool fail = false;
        FindWalk *walkPtr = nullptr;
        auto inner = [&] {
            ++walks;
            walkPtr->findNext();
            if (fail)
                throw std::runtime_error("walk failed");
            return 1;
        };
        FindWalk walk(dialog, {{inner, {}}, {inner, {}}, {inner, {}}});
        walkPtr = &walk;

        walk.findNext();
        QCOMPARE(walks, 1);
        fail = true;
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, walk.findNext());
        QCOMPARE(walks, 2);
        QVERIFY(!walk.isWalking());
        fail = false;
        walk.findNext();
        QCOMPARE(walks, 3);
    }

    // "Отмена" raises the stop request the walk reads at its steps and closes the dialog; the
    // next start clears it.
    void cancelStopsTheWalkUntilTheNextStart()
    {
        LibraryFindDialog dialog;
        dialog.show();
        QList<bool> stopSeen;
        bool cancelInside = true;
        FindWalk *walkPtr = nullptr;
        auto inner = [&] {
            stopSeen << walkPtr->stopRequested();
            if (cancelInside)
                walkPtr->cancel();
            stopSeen << walkPtr->stopRequested();
            return 1;
        };
        FindWalk walk(dialog, {{inner, {}}, {inner, {}}, {inner, {}}});
        walkPtr = &walk;

        walk.findNext();
        QCOMPARE(stopSeen, (QList<bool>{false, true}));
        QVERIFY(!dialog.isVisible());
        QVERIFY(walk.stopRequested());
        cancelInside = false;
        walk.findNext();
        QCOMPARE(stopSeen, (QList<bool>{false, true, false, false}));
    }

    void findInPane_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<int>("caret");
        QTest::addColumn<int>("result");

        // The text: "Пристань у моста. Вторая пристань."
        QTest::newRow("hit at the start") << u("пристань") << false << 0 << 0;
        QTest::newRow("hit after the caret") << u("пристань") << false << 1 << 25;
        QTest::newRow("letter case kept") << u("Вторая") << true << 0 << 18;
        QTest::newRow("letter case differs") << u("вторая") << true << 0 << -1;
        QTest::newRow("not after the caret") << u("моста") << false << 15 << -1;
        QTest::newRow("empty pattern") << QString() << false << 0 << 1;
    }

    void findInPane()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(int, caret);
        QFETCH(int, result);

        LibraryFindDialog dialog;
        dialog.patternField->setText(pattern);
        dialog.matchCaseOption->setChecked(matchCase);
        dialog.show();
        RichPane pane;
        pane.resize(400, 200);
        pane.setPlainText(u("Пристань у моста. Вторая пристань."));
        QTextCursor cursor = pane.textCursor();
        cursor.setPosition(caret);
        pane.setTextCursor(cursor);
        FindWalk walk(dialog, {});

        QCOMPARE(walk.findInPane(pane, 1), result);
        const bool hit = result != -1 && !pattern.isEmpty();
        // A hit is selected and closes the dialog; anything else leaves both alone.
        QCOMPARE(dialog.isVisible(), !hit);
        if (hit) {
            QCOMPARE(pane.textCursor().selectionStart(), result);
            QCOMPARE(pane.textCursor().selectedText().size(), pattern.size());
        } else {
            QVERIFY(!pane.textCursor().hasSelection());
            QCOMPARE(pane.textCursor().position(), caret);
        }
    }
};

QTEST_MAIN(TestFindWalk)
#include "tst_findwalk.moc"
