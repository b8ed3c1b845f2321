// The search window driven by the keyboard alone: Ctrl+F in the main window, typing, Down and
// Enter, the suggestion taken with Enter. Each result opens its place: a photograph in another
// theme and section with the match selected in the description (or the date) pane, an article
// with the match selected as the library's search places it, an About entry.

#include "album/albumcursor.h"
#include "platform/rtf/richpane.h"
#include "search/indexhost.h"
#include "search/searchwindow.h"
#include "tests/search/searchfixture.h"
#include "tests/support/stagerun.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

class TestSearchWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    std::unique_ptr<test::StageRun> m_run;

    MainWindow &form() { return m_run->stage().form1(); }
    search::FormSearchAll &window() { return m_run->parts().searchWindow(); }

    // Ctrl+F in the main window, then the text typed into the focused edit.
    void typeQuery(const QString &text)
    {
        form().activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&form()));
        // The activation the last opened place asked for has arrived.
        QTest::qWait(100);
        QTest::keyClick(form().focusWidget() ? form().focusWidget() : &form(), Qt::Key_F,
                        Qt::ControlModifier);
        QTRY_VERIFY(window().isVisible());
        QTRY_COMPARE(QApplication::focusWidget(), window().queryField);
        // The earlier text is selected: typing replaces it. Key by key, as a keyboard types
        // Cyrillic letters (keyClicks takes Latin-1 only).
        for (const QChar c : text) {
            QTest::sendKeyEvent(QTest::Press, window().queryField, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
            QTest::sendKeyEvent(QTest::Release, window().queryField, Qt::Key_unknown, QString(c),
                                Qt::NoModifier);
        }
        QCOMPARE(window().queryField->text(), text);
    }
    void openFirstRow()
    {
        QTRY_VERIFY(window().statusLabel->text().startsWith(QStringLiteral("Найдено")));
        QTest::keyClick(window().queryField, Qt::Key_Down);
        QCOMPARE(QApplication::focusWidget(), window().resultList);
        QTest::keyClick(window().resultList, Qt::Key_Return);
        QVERIFY(window().isVisible());
    }

private Q_SLOTS:
    void initTestCase()
    {
        DiscBuilder b(m_disc.path());
        test::searchDisc(b);
        m_run = std::make_unique<test::StageRun>(m_disc.path());
        QVERIFY(m_run->start());

        QTRY_VERIFY_WITH_TIMEOUT(m_run->parts().searchIndex().isReady(), 60000);
    }
    void cleanupTestCase() { m_run.reset(); }

    void photographInAnotherThemeAndSection()
    {
        typeQuery(QStringLiteral("домна"));
        QTRY_COMPARE(window().statusLabel->text(), QStringLiteral("Найдено: 1"));
        openFirstRow();
        MainWindow &f = form();
        QVERIFY(isPageInFront(*f.shared.pages, Page::Album));
        QCOMPARE(f.contents.themeList->currentIndex(), 1);
        QCOMPARE(f.contents.sectionList->currentRow(), 1);
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("01\\01\\193010S.JPG"));
        QCOMPARE(f.album.descriptionPane->textCursor().selectedText(), QStringLiteral("Домна"));
        // The keyboard and a screen reader start where the found word is.
        QCOMPARE(f.focusWidget(), f.album.descriptionPane);
    }

    void newVariantAndPhrase()
    {
        typeQuery(QStringLiteral("\"старый дом\" ёлки"));
        openFirstRow();
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("01\\01\\193010N.JPG"));
        QCOMPARE(form().album.descriptionPane->textCursor().selectedText(), QStringLiteral("ёлки"));
    }

    void matchOnlyInTheDatingLine()
    {
        typeQuery(QStringLiteral("1898"));
        openFirstRow();
        MainWindow &f = form();
        QCOMPARE(m_run->parts().cursor().currentName(), QStringLiteral("00\\01\\192100S.JPG"));
        QVERIFY(!f.album.descriptionPane->textCursor().hasSelection());
        QCOMPARE(f.album.datingPane->textCursor().selectedText(), QStringLiteral("1898"));
        QCOMPARE(f.focusWidget(), f.album.datingPane);
    }

    void articleWithTheMatchSelected()
    {
        typeQuery(QStringLiteral("базар"));
        openFirstRow();
        MainWindow &f = form();
        QVERIFY(isPageInFront(*f.shared.pages, Page::Library));
        QCOMPARE(f.library.bookList->currentIndex(), 0);
        QCOMPARE(f.library.articleList->currentIndex(), 1);
        QCOMPARE(f.library.articlePane->textCursor().selectedText(), QStringLiteral("базар"));
        QCOMPARE(f.focusWidget(), f.library.articlePane);
    }

    void aboutEntry()
    {
        typeQuery(QStringLiteral("авторами"));
        openFirstRow();
        MainWindow &f = form();
        QVERIFY(isPageInFront(*f.shared.pages, Page::About));
        QCOMPARE(f.about.aboutEntryList->currentIndex(), 1);
        QCOMPARE(f.about.aboutTextPane->textCursor().selectedText(), QStringLiteral("авторами"));
        QCOMPARE(f.focusWidget(), f.about.aboutTextPane);
    }

    void enterTakesTheSuggestion()
    {
        typeQuery(QStringLiteral("улиуа"));
        QTRY_VERIFY(window().statusLabel->text().contains(QStringLiteral("Ничего не найдено")));
        QVERIFY(window().statusLabel->text().contains(
            QStringLiteral("Возможно, вы имели в виду: <a href=\"suggestion\">улица</a>")));
        // A screen reader hears the count and the suggestion from the box the focus is in.
        QCOMPARE(window().queryField->accessibleDescription(),
                 QStringLiteral("Ничего не найдено. Возможно, вы имели в виду: улица (Enter)"));
        QTest::keyClick(window().queryField, Qt::Key_Return);
        QCOMPARE(window().queryField->text(), QStringLiteral("улица"));
        QVERIFY(window().model().rowCount() > 3);
        QVERIFY(window().statusLabel->text().startsWith(QStringLiteral("Найдено")));
        QCOMPARE(window().queryField->accessibleDescription(),
                 QStringLiteral("Найдено: %1").arg(window().model().rowCount()));
    }

    // A screen reader is given the whole row as the window draws it: the place, the dating
    // line and the snippet, as plain text (not the bold place alone, nor the snippet's markup).
    void screenReaderHearsTheWholeRow_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QString>("placeAndDating");
        QTest::addColumn<QString>("snippetWords");
        QTest::newRow("photograph with its dating line")
            << QStringLiteral("домна")
            << QStringLiteral("Фото 193010 (старое) — Заводская слобода › Завод. 1910 г. ")
            << QStringLiteral("Домна завода стоит у самой улицы.");
        QTest::newRow("article, no dating line")
            << QStringLiteral("базар") << QStringLiteral("Статья — История города › Улицы. ")
            << QStringLiteral("Ёлочный базар стоял перед улицей Дворянской");
        QTest::newRow("About entry")
            << QStringLiteral("авторами") << QStringLiteral("О программе — Авторы. ")
            << QStringLiteral("Снимки улиц города собраны авторами.");
    }

    void screenReaderHearsTheWholeRow()
    {
        QFETCH(QString, query);
        QFETCH(QString, placeAndDating);
        QFETCH(QString, snippetWords);
        typeQuery(query);
        // Searched now rather than after the pause: the last query also found one row.
        window().runSearch();
        QCOMPARE(window().statusLabel->text(), QStringLiteral("Найдено: 1"));
        // Without a screen reader on the offscreen platform Qt sends the list's interface no
        // model changes, and its cached rows would be those of the last search: a reader that
        // comes now is given a new one.
        QListView *view = window().resultList;
        QAccessible::deleteAccessibleInterface(
            QAccessible::uniqueId(QAccessible::queryAccessibleInterface(view)));
        QAccessibleInterface *list = QAccessible::queryAccessibleInterface(view);
        QVERIFY(list && list->tableInterface());
        QCOMPARE(list->tableInterface()->rowCount(), 1);
        QAccessibleInterface *row = list->tableInterface()->cellAt(0, 0);
        QVERIFY(row);
        const QString spoken = row->text(QAccessible::Name);
        QVERIFY2(spoken.startsWith(placeAndDating), qPrintable(spoken));
        QVERIFY2(spoken.contains(snippetWords), qPrintable(spoken));
        // The match is bold on the screen; the reader gets the words without the markup.
        QVERIFY2(!spoken.contains(u'<') && !spoken.contains(u'&'), qPrintable(spoken));
        window().close();
    }

    void popupMenuEndsWithTheSearch()
    {
        const QList<QAction *> actions = form().shared.textMenu->actions();
        QCOMPARE(actions.last(), form().shared.searchEverywhereAction);
        QVERIFY(actions[actions.size() - 2]->isSeparator());
        QCOMPARE(window().windowTitle(), QStringLiteral("Поиск по энциклопедии"));
    }
};

QTEST_MAIN(TestSearchWindow)
#include "tst_searchwindow.moc"
