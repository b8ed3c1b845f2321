// The album statistics: the theme and overall counts in the contents page's status bar and the
// disc's table of contents in the library pane, with the album left where the user was.

#include "album/albumcursor.h"
#include "album/contentsreport.h"
#include "album/statistics.h"
#include "catalogue/albumcount.h"
#include "platform/files/discpaths.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace kraeved;
using namespace kraeved::test;

namespace {

// "Улицы": "Центр" 3 old, 2 new, 1 plan-scheme; "Окраина" 2 old, 1 plan-scheme.
// "Храмы": "Соборы" 1 old, 1 new, listed by its index file.
void makeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.minimalDisc();
    b.defaultSettings({{25, QStringLiteral("0")}, {37, QStringLiteral("0")}});
    b.themes({QStringLiteral("Улицы"), QStringLiteral("Храмы")});
    b.sections(0, {QStringLiteral("Центр"), QStringLiteral("Окраина")});
    b.sections(1, {QStringLiteral("Соборы")});
    const DiscBuilder::Photo small{.size = {120, 80}};
    // Each letter adds one variant of the photograph: S an old view, N a new one, P a plan-scheme.
    // The six calls therefore make 3 + 2 + 1 + 1 + 2 + 2 = 11 counted pictures, which is the
    // overall total the tests expect.
    b.photo(0, 0, 192005, "SNP", small);
    b.photo(0, 0, 193000, "SN", small);
    b.photo(0, 0, 194000, "S", small);
    b.photo(0, 1, 195000, "S", small);
    b.photo(0, 1, 196000, "SP", small);
    b.photo(1, 0, 197000, "SN", small);
    b.sectionIndex(1, 0, {197000});
    b.infoBase();
}

// Where the album cursor stands, taken before a command and compared after it. The defaulted
// comparison covers all three fields, so a switch to another variant of the same photograph also
// counts as a move.
struct Place {
    int index;
    PhotoKind kind;
    QString name;
    friend bool operator==(const Place &, const Place &) = default;
};

Place placeOf(const AlbumCursor &cursor)
{
    return {cursor.currentIndex(), cursor.currentKind(), cursor.currentName()};
}

// Reads the odd panels, which hold the numbers: old, new, plan-schemes, their sum, and a last one
// that both statistics commands are expected to leave empty.
QStringList totals(const MainWindow &f)
{
    QStringList t;
    for (int panel : {1, 3, 5, 7, 9})
        t.append(f.contents.statusBar->panelText(panel));
    return t;
}

// Finds the first paragraph whose whole text matches, leading spaces included. Without a match it
// returns a default block, so callers check isValid() before reading its formats.
QTextBlock blockWithText(const QTextDocument *document, const QString &text)
{
    for (QTextBlock b = document->begin(); b.isValid(); b = b.next())
        if (b.text() == text)
            return b;
    return {};
}

} // namespace

// Each test builds its own temporary disc or report, so no state passes between them and their
// order does not matter.
class TestStatistics : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void sectionLineNamesTheKinds()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        const DiscPaths paths(disc.path());
        const SectionCount centre = countSection(paths, 0, 0, 192000, 205100);
        // The braces stand in parentheses because the preprocessor would otherwise split the
        // macro's arguments at the commas inside them.
        QCOMPARE(centre.counts, (PhotoCounts{3, 2, 1}));
        QCOMPARE(ContentsReport::sectionLine(QStringLiteral("Центр"), centre.counts),
                 QStringLiteral("    Центр (6 фото на CD: 3с, 2н, 1п)."));
    }

    // Builds a report by hand, without a disc or a window, so paragraphs appear in the order of
    // the calls. The texts are checked first, then the formats, which change as the report goes
    // on.
    void reportFormatOnlyGrows()
    {
        ThemeCount theme;
        theme.sections.append({0, QStringLiteral("Центр"), {}, false, {3, 2, 1}});
        // The same numbers as the only section's, so the section line and the theme's total must
        // both come to 3 + 2 + 1 = 6.
        theme.counts = {3, 2, 1};
        ContentsReport r;
        r.title();
        // The sum comes first here, before the three kinds; in the status bar it comes after them.
        r.albumHeading(
            {QStringLiteral("6"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1")});
        r.theme(QStringLiteral("Улицы"), theme);
        // A theme without sections still gets its heading and a total of zeros, with no line
        // between them.
        r.theme(QStringLiteral("Храмы"), ThemeCount{});
        // The headings print the count they are given: this one says 2 although a single article
        // follows.
        r.libraryHeading(QStringLiteral("2"));
        r.book(QStringLiteral("История"), {QStringLiteral("Основание")});
        r.cinema(QStringLiteral("1"), {QStringLiteral("Ледоход")});

        QStringList texts;
        for (const ReportParagraph &p : r.paragraphs())
            texts.append(p.text);
        const QStringList expected{
            QStringLiteral("Содержание CD \"Энциклопедия Верхнелуговска\""),
            QString(),
            QStringLiteral("1. Фотоальбом (всего 6 фото, из них 3 старых, 2 новых, 1 план-схем)"),
            QString(),
            QStringLiteral("Улицы (всего 1 разделов):"),
            QStringLiteral("    Центр (6 фото на CD: 3с, 2н, 1п)."),
            QStringLiteral("Итого в теме \"Улицы\": всего 6 фото, из них 3 старых, 2 новых, 1 "
                           "план-схем."),
            QString(),
            QStringLiteral("Храмы (всего 0 разделов):"),
            QStringLiteral("Итого в теме \"Храмы\": всего 0 фото, из них 0 старых, 0 новых, 0 "
                           "план-схем."),
            QString(),
            QString(),
            QStringLiteral("2. Библиотека (всего 2 статей)"),
            QString(),
            QStringLiteral("История (всего 1 статей):"),
            QStringLiteral("    Основание"),
            QString(),
            QString(),
            QStringLiteral("3. Кинозал (всего 1 видеофрагментов)"),
            QString(),
            QStringLiteral("Ледоход"),
        };
        // A failed comparison leaves the test here, so the fixed indices below are used only on a
        // list of the expected 21 paragraphs.
        QCOMPARE(texts, expected);

        const QList<ReportParagraph> &p = r.paragraphs();
        for (const ReportParagraph &each : p)
            QVERIFY(each.bold);
        QCOMPARE(p[0].pointSize, 22);
        QVERIFY(p[0].centred);
        QCOMPARE(p[2].pointSize, 16);
        // Paragraph 5 is the line of "Центр", the last one before the first theme total at index
        // 6.
        QVERIFY(!p[5].italic);
        QVERIFY(!p[5].centred);
        // From the first theme total on, everything is italic as well.
        for (int i = 6; i < p.size(); ++i)
            QVERIFY2(p[i].italic, qPrintable(p[i].text));
        QCOMPARE(p.last().pointSize, 16);
        QVERIFY(p[12].centred);
        QVERIFY(!p.last().centred);
    }

    void themeAndOverallTotals()
    {
        // Declared before the run, so the folder is removed only after the run that reads it has
        // been destroyed.
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        const qsizetype shownAtStart = run.messages.size();
        MainWindow &f = run.stage().form1();
        AlbumCursor &cursor = run.parts().cursor();
        // Neither the first photograph nor an old view, so a command that put the cursor back to
        // the start would show in the comparison below.
        QCOMPARE(cursor.moveTo(1, PhotoKind::New), 1);
        const Place before = placeOf(cursor);

        f.contents.themeStatisticsAction->trigger();
        // "Центр" and "Окраина" together: 3 + 2 old, 2 + 0 new, 1 + 1 plan-schemes, 9 in all.
        // Adding to the first count would give 18 the second time.
        const QStringList theme{QStringLiteral("5"), QStringLiteral("2"), QStringLiteral("2"),
                                QStringLiteral("9"), QString()};
        QCOMPARE(totals(f), theme);
        // Counted again from the disc, not added to the first count.
        f.contents.themeStatisticsAction->trigger();
        QCOMPARE(totals(f), theme);

        f.contents.allStatisticsAction->trigger();
        // The theme's 5, 2, 2 plus the 1 old and 1 new of "Соборы" give 6, 3, 2 and 11.
        QCOMPARE(totals(f), (QStringList{QStringLiteral("6"), QStringLiteral("3"),
                                         QStringLiteral("2"), QStringLiteral("11"), QString()}));

        QCOMPARE(placeOf(cursor), before);
        QCOMPARE(f.contents.themeList->currentIndex(), 0);
        QCOMPARE(f.contents.sectionList->currentRow(), 0);
        // No message besides those of the start (the usage notice).
        QCOMPARE(run.messages.size(), shownAtStart);
    }

    // The command is the object name by which the action is looked up. The last two rows trigger
    // the same action from different pages, since the report must come to the front from either.
    void extendedStatisticsWriteTheContents_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<Page>("startPage");
        QTest::newRow("section list's menu") << "StatisticWide" << Page::Contents;
        QTest::newRow("library lists' menu") << "N7" << Page::Library;
        QTest::newRow("library lists' menu, from the album") << "N7" << Page::Album;
    }
    void extendedStatisticsWriteTheContents()
    {
        QFETCH(QString, command);
        QFETCH(Page, startPage);
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        const qsizetype shownAtStart = run.messages.size();
        MainWindow &f = run.stage().form1();
        AlbumCursor &cursor = run.parts().cursor();
        QCOMPARE(cursor.moveTo(2, PhotoKind::Old), 1);
        const Place before = placeOf(cursor);
        showPage(*f.shared.pages, startPage);

        // The book list as the library shows it (written here while the library does not load
        // it itself).
        if (f.library.bookList->count() == 0)
            f.library.bookList->addItem(QStringLiteral("История города"));
        // The lookup gives null when no action has that name, so it is checked before the trigger.
        auto *action = f.findChild<QAction *>(command);
        QVERIFY(action);
        action->trigger();

        QVERIFY(isPageInFront(*f.shared.pages, Page::Library));
        const QTextDocument *doc = f.library.articlePane->document();
        const QTextBlock title =
            blockWithText(doc, QStringLiteral("Содержание CD \"Энциклопедия Верхнелуговска\""));
        QVERIFY(title.isValid());
        // The mask drops the vertical alignment bits, which would otherwise spoil the comparison.
        QCOMPARE(title.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
        QCOMPARE(title.charFormat().fontPointSize(), 22.0);
        // The weight is read from the first fragment, the format the letters really carry; a
        // block's own character format can differ from it.
        QCOMPARE(title.begin().fragment().charFormat().fontWeight(), int(QFont::Bold));

        const QTextBlock centre =
            blockWithText(doc, QStringLiteral("    Центр (6 фото на CD: 3с, 2н, 1п)."));
        QVERIFY(centre.isValid());
        const QTextCharFormat centreFormat = centre.begin().fragment().charFormat();
        QCOMPARE(centreFormat.fontWeight(), int(QFont::Bold));
        QVERIFY(!centreFormat.fontItalic());
        QCOMPARE(centreFormat.fontPointSize(), 16.0);
        QCOMPARE(centre.blockFormat().alignment() & Qt::AlignHorizontal_Mask, Qt::AlignLeft);

        QVERIFY(blockWithText(doc, QStringLiteral("    Окраина (3 фото на CD: 2с, 0н, 1п)."))
                    .isValid());
        const QTextBlock total = blockWithText(
            doc, QStringLiteral("Итого в теме \"Улицы\": всего 9 фото, из них 5 старых, 2 новых, 2 "
                                "план-схем."));
        QVERIFY(total.isValid());
        QVERIFY(total.begin().fragment().charFormat().fontItalic());
        // The same kind of line as "Центр", but it follows the first theme's total and so is
        // italic too.
        const QTextBlock churches =
            blockWithText(doc, QStringLiteral("    Соборы (2 фото на CD: 1с, 1н, 0п)."));
        QVERIFY(churches.isValid());
        const QTextCharFormat late = churches.begin().fragment().charFormat();
        QVERIFY(late.fontItalic());
        QCOMPARE(late.fontWeight(), int(QFont::Bold));
        // Only the start of the heading is compared, leaving the number of articles open.
        QVERIFY(doc->toPlainText().contains(QStringLiteral("2. Библиотека (всего ")));
        // Each book of the library's list with its article titles.
        for (int i = 0; i < f.library.bookList->count(); ++i)
            QVERIFY(
                blockWithText(doc, f.library.bookList->itemText(i) + QStringLiteral(" (всего "
                                                                                    "1 статей):"))
                    .isValid());
        QVERIFY(blockWithText(doc, QStringLiteral("    Основание города")).isValid());
        QVERIFY(doc->toPlainText().contains(QStringLiteral("3. Кинозал (всего ")));

        // The album stays where the user was.
        QCOMPARE(placeOf(cursor), before);
        QCOMPARE(f.contents.themeList->currentIndex(), 0);
        QCOMPARE(f.contents.sectionList->currentRow(), 0);
        // No message besides those of the start (the usage notice).
        QCOMPARE(run.messages.size(), shownAtStart);
    }
};

// Supplies main(), which runs the private slots as tests. The moc file is included below because
// the class with Q_OBJECT is defined in this source file, not in a header.
QTEST_MAIN(TestStatistics)
#include "tst_statistics.moc"
