// The library text search: the current article, the book and the whole library, up and down,
// the scroll position of a match, the scope rules and the stop, on a small library written by
// DiscBuilder and walked through the library's own routines.

#include "library/libraryplace.h"
#include "library/librarysearch.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/libraryfinddialog.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QSignalBlocker>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kraeved;

namespace {

// The bytes are read as UTF-8, so this source file has to stay in that encoding for the Cyrillic
// texts to match.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// Book 0 "Летопись": articles 0 "Начало" (the pattern "Ярмарка" twice), 1 "Купцы", 2 "Пожар"
// ("Каланча"), 3 "Длинная" (120 one-line paragraphs, more than the pane shows, "Метка25" on
// line 25, "Метка4" on line 4).
// Book 1 "Люди": 0 "Врачи", 1 "Учителя" ("Гимназия"). Book 2 "Храмы": 0 "Собор", 1 "Часовня".
// Books 3 … 12: one article each, for the stop.
void writeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    QStringList books = {u("Летопись"), u("Люди"), u("Храмы")};
    for (int i = 3; i < 13; ++i)
        books << u("Том %1").arg(i);
    b.books(books);
    b.articles(0, {u("Начало"), u("Купцы"), u("Пожар"), u("Длинная")});
    // The two occurrences differ in their first letter's case, which lets a test tell from the
    // selected text which of them was found.
    b.article(0, 0, {u("Ярмарка у пристани."), u("Вторая ярмарка осенью.")});
    b.article(0, 1, {u("Купеческие дома.")});
    b.article(0, 2, {u("Каланча сгорела в 1900 году.")});
    QStringList lines;
    for (int i = 0; i < 120; ++i)
        lines << (i == 25 ? u("Метка25") : i == 4 ? u("Метка4") : u("Строка %1").arg(i));
    b.article(0, 3, lines);
    b.articles(1, {u("Врачи"), u("Учителя")});
    b.article(1, 0, {u("Земская больница.")});
    b.article(1, 1, {u("Гимназия на горе.")});
    b.articles(2, {u("Собор"), u("Часовня")});
    b.article(2, 0, {u("Успенский собор.")});
    b.article(2, 1, {u("Часовня у моста.")});
    // These books hold none of the words searched for. They give a walk down the library enough
    // articles to be interrupted before it reaches book 12.
    for (int i = 3; i < 13; ++i) {
        b.articles(i, {u("Статья")});
        b.article(i, 0, {u("Простой текст.")});
    }
    b.infoBase();
}

} // namespace

// One program and one disc serve all tests here, so the place, the dialog's fields and the
// messages outlive each test. A test has to set its own starting point through openAt and its
// search through find, and must not rely on what an earlier one left.
class TestLibrarySearch : public QObject {
    Q_OBJECT

    QTemporaryDir m_disc;
    // Declared after m_disc on purpose of order: members are destroyed in reverse, so the program
    // ends before its disc directory is removed.
    std::unique_ptr<test::StageRun> m_run;

    MainWindow &form() const { return m_run->stage().form1(); }
    LibraryFindDialog &dialog() const { return m_run->stage().form4(); }
    LibrarySearch &search() const { return m_run->parts().librarySearch(); }

    // The library page on an article, the dialog closed.
    void openAt(int book, int article)
    {
        MainWindow &f = form();
        LibraryPlace &place = m_run->parts().libraryPlace();
        showPage(*f.shared.pages, Page::Library);
        // A failing QVERIFY in a helper returns from the helper only; the calling test records the
        // failure but goes on with its next statement.
        QVERIFY(place.selectBook(book));
        QVERIFY(place.selectArticle(article) != 0);
        // Cleared last, so the messages a test counts come from its search and not from opening
        // the article.
        m_run->messages.clear();
    }

    // The data tables hold these values as int, because a QTest column of an own type needs a
    // metatype declaration; walks() casts them back.
    enum Scope { Article, Book, Everywhere };

    // Runs a search the way a user does: opens the dialog with the page's button, fills it in and
    // clicks to find. The click returns only when the search is over, so callers can check the
    // outcome on the next line.
    void find(const QString &pattern, Scope scope, bool up = false, bool matchCase = false)
    {
        LibraryFindDialog &d = dialog();
        form().library.librarySearchButton->click();
        QVERIFY(d.isVisible());
        // Pattern, scope, direction and case are all set on every call, since the shared dialog
        // keeps the values of the search before. setChecked also works on the direction buttons
        // while the article scope has them disabled.
        d.patternField->setText(pattern);
        (scope == Article ? d.currentScopeOption
         : scope == Book  ? d.groupScopeOption
                          : d.everywhereOption)
            ->setChecked(true);
        (up ? d.upOption : d.downOption)->setChecked(true);
        d.matchCaseOption->setChecked(matchCase);
        d.findNextButton->click();
    }

    // A hit is shown as the pane's selection, so an empty string means nothing is selected. The
    // text comes as written in the article, not as typed in the pattern.
    QString selected() const { return form().library.articlePane->textCursor().selectedText(); }
    int book() const { return form().library.bookList->currentIndex(); }
    int article() const { return form().library.articleList->currentIndex(); }

private Q_SLOTS:
    void initTestCase()
    {
        writeDisc(m_disc.path());
        m_run = std::make_unique<test::StageRun>(m_disc.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        form().shared.pulseTimer->stop();
    }

    void cleanupTestCase() { m_run.reset(); }

    // Runs after every test and every data row. A miss leaves the dialog open, while openAt and
    // the tests expect it closed at the start.
    void cleanup() { dialog().hide(); }

    void currentArticleTwiceThenTheMiss()
    {
        openAt(0, 0);
        MainWindow &f = form();
        // The lowercase pattern must find the capitalised word at position 0, so the search
        // ignores case and includes the very start of the text.
        find(u("ярмарка"), Article);
        QCOMPARE(selected(), u("Ярмарка"));
        QCOMPARE(f.library.articlePane->textCursor().selectionStart(), 0);
        QVERIFY(!dialog().isVisible());

        // F4 goes to the book list while the dialog is hidden: the search is repeated with the
        // same pattern and continues behind the current match.
        QTest::keyClick(f.library.bookList, Qt::Key_F4);
        QCOMPARE(selected(), u("ярмарка"));
        QVERIFY(f.library.articlePane->textCursor().selectionStart() > 0);
        QVERIFY(!dialog().isVisible());
        QVERIFY(m_run->messages.isEmpty());

        // There is no third occurrence and the search does not wrap round to the first. It reports
        // the miss once and brings the dialog back.
        QTest::keyClick(f.library.bookList, Qt::Key_F4);
        QVERIFY(dialog().isVisible());
        QCOMPARE(m_run->messages.size(), 1);
        QCOMPARE(m_run->messages.at(0).text, u("Текст \"ярмарка\" в текущем тексте не найден"));
        QCOMPARE(book(), 0);
        QCOMPARE(article(), 0);
    }

    void letterCase_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<bool>("matchCase");
        QTest::addColumn<bool>("found");
        QTest::newRow("other case, without the option") << u("КАЛАНЧА") << false << true;
        QTest::newRow("other case, with the option") << u("каланча") << true << false;
        QTest::newRow("exact case, with the option") << u("Каланча") << true << true;
    }

    void letterCase()
    {
        QFETCH(QString, pattern);
        QFETCH(bool, matchCase);
        QFETCH(bool, found);
        openAt(0, 2);
        find(pattern, Article, false, matchCase);
        // A hit gives a selection and no message, a miss one message and no selection; both sides
        // are checked, so neither can appear together with the other.
        QCOMPARE(m_run->messages.size(), found ? 0 : 1);
        QCOMPARE(selected().isEmpty(), !found);
    }

    void walks_data()
    {
        QTest::addColumn<int>("scope");
        QTest::addColumn<bool>("up");
        QTest::addColumn<int>("fromBook");
        QTest::addColumn<int>("fromArticle");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("toBook");
        QTest::addColumn<int>("toArticle");
        QTest::addColumn<QString>("miss"); // the message's ending, empty for a hit
        QTest::newRow("book down: the article after next")
            << int(Book) << false << 0 << 0 << u("Каланча") << 0 << 2 << "";
        QTest::newRow("book up: an earlier article")
            << int(Book) << true << 0 << 3 << u("Купеческие") << 0 << 1 << "";
        // "Гимназия" does occur in book 1, so this miss also proves that the book scope does not
        // run on into the next book. The lists stay where the walk ended, on article 3.
        QTest::newRow("book down: a miss ends on the last article")
            << int(Book) << false << 0 << 1 << u("Гимназия") << 0 << 3
            << u("в данной книге не найден");
        QTest::newRow("book up: a miss ends on the first article")
            << int(Book) << true << 0 << 2 << u("Гимназия") << 0 << 0
            << u("в данной книге не найден");
        // From article 2 of book 0 the walk passes article 3, then article 0 of book 1, and finds
        // the word in article 1.
        QTest::newRow("library down: the next book")
            << int(Everywhere) << false << 0 << 2 << u("Гимназия") << 1 << 1 << "";
        // Going up from book 2, article 0, the walk passes articles 1 and 0 of book 1 and then
        // enters book 0 at article 3, where the mark stands.
        QTest::newRow("library up: an earlier book entered at its last article")
            << int(Everywhere) << true << 2 << 0 << u("Метка4") << 0 << 3 << "";
        // The word is nowhere on the disc, so the walk passes all seven articles before its start
        // and stops at the first.
        QTest::newRow("library up: a miss ends on the first article of the first book")
            << int(Everywhere) << true << 2 << 1 << u("Трамвай") << 0 << 0
            << u("в библиотеке не найден");
    }

    void walks()
    {
        QFETCH(int, scope);
        QFETCH(bool, up);
        QFETCH(int, fromBook);
        QFETCH(int, fromArticle);
        QFETCH(QString, pattern);
        QFETCH(int, toBook);
        QFETCH(int, toArticle);
        QFETCH(QString, miss);
        openAt(fromBook, fromArticle);
        find(pattern, Scope(scope), up);
        QCOMPARE(book(), toBook);
        QCOMPARE(article(), toArticle);
        if (miss.isEmpty()) {
            QVERIFY(m_run->messages.isEmpty());
            // Comparing with the pattern works because the hit rows spell it in the same case as
            // the disc.
            QCOMPARE(selected(), pattern);
            QVERIFY(!dialog().isVisible());
        } else {
            QCOMPARE(m_run->messages.size(), 1);
            QCOMPARE(m_run->messages.at(0).text, u("Текст \"") + pattern + u("\" ") + miss);
            QVERIFY(dialog().isVisible());
        }
    }

    void scrollPosition_data()
    {
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("firstVisible");
        QTest::newRow("line 25: line 15 on top") << u("Метка25") << 25 << 15;
        QTest::newRow("line 4: the pane stays at its top") << u("Метка4") << 4 << 0;
    }

    void scrollPosition()
    {
        QFETCH(QString, pattern);
        QFETCH(int, line);
        QFETCH(int, firstVisible);
        openAt(0, 3);
        find(pattern, Article);
        RichPane *pane = form().library.articlePane;
        QCOMPARE(pane->lineOfPosition(pane->textCursor().selectionStart()), line);
        QCOMPARE(pane->firstVisibleLine(), firstVisible);
    }

    void scopeChangeRules()
    {
        LibraryFindDialog &d = dialog();
        // Up is checked before the scope changes, so the check near the end can show that
        // disabling and enabling the buttons keeps the chosen direction.
        d.upOption->setChecked(true);
        d.currentScopeOption->setChecked(true);
        QVERIFY(!d.upOption->isEnabled());
        QVERIFY(!d.downOption->isEnabled());
        d.groupScopeOption->setChecked(true);
        QVERIFY(d.upOption->isEnabled());
        QVERIFY(d.downOption->isEnabled());
        d.everywhereOption->setChecked(true);
        QVERIFY(d.upOption->isEnabled());
        // Which direction is checked does not change.
        QVERIFY(d.upOption->isChecked());
        d.downOption->setChecked(true);
    }

    void cancelDuringALibraryWalk()
    {
        // "Отмена" clicked from a timer while the walk goes down the library: it stops on the
        // article then shown, without a message.
        openAt(0, 0);
        LibraryFindDialog &d = dialog();
        bool asked = false;
        // Every article the walk loads changes the pane's text.
        const auto conn = connect(form().library.articlePane, &QTextEdit::textChanged, this, [&] {
            // The text can change more than once while book 5 is shown; the flag makes sure that
            // only one click is queued.
            if (!asked && form().library.bookList->currentIndex() == 5) {
                asked = true;
                // The click is queued rather than made here, so it arrives when the walk next
                // processes events and not in the middle of the pane's text change.
                QTimer::singleShot(0, d.cancelButton, &QPushButton::click);
            }
        });
        find(u("Трамвай"), Everywhere);
        // The lambda refers to local variables of this test, while the pane lives on with the
        // shared program, so the connection has to go before the function returns.
        disconnect(conn);
        // The click is queued at book 5 but may take effect a little later, so a range is checked.
        // Without the stop, the walk would end on book 12 with a message.
        QVERIFY(book() >= 5);
        QVERIFY(book() < 12);
        QVERIFY(m_run->messages.isEmpty());
        // Unlike a miss, a cancelled walk leaves the dialog closed.
        QVERIFY(!d.isVisible());
        QVERIFY(!search().isWalking());
    }
};

QTEST_MAIN(TestLibrarySearch)
#include "tst_librarysearch.moc"
