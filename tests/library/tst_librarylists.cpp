// The library's list files without a window: the icon line, the disc paths of articles and
// About entries, the statistics report.

#include "library/librarylists.h"

#include <QTest>

using namespace kraeved;

class TestLibraryLists : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void iconLine_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("titles");
        QTest::addColumn<QList<int>>("icons");
        const QStringList abc{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")};
        // A last line of digits is taken off the titles, and its digits go to the items in order:
        // A gets 1, B gets 2, C gets 0.
        QTest::newRow("A B C 120: three books with icons 1 2 0")
            << (abc + QStringList{QStringLiteral("120")}) << abc << QList<int>{1, 2, 0};
        QTest::newRow("a lone 5 marks the first item only")
            << (abc + QStringList{QStringLiteral("5")}) << abc << QList<int>{5, -1, -1};
        // The x ends the reading, so the 4 behind it reaches no item and C keeps -1.
        QTest::newRow("12x4 stops at the x")
            << (abc + QStringList{QStringLiteral("12x4")}) << abc << QList<int>{1, 2, -1};
        QTest::newRow("no icon line keeps every title") << abc << abc << QList<int>{-1, -1, -1};
        // With one title only the 3 is used; the icon list is never longer than the title list.
        QTest::newRow("more digits than items: the rest is ignored")
            << QStringList{QStringLiteral("A"), QStringLiteral("3456")}
            << QStringList{QStringLiteral("A")} << QList<int>{3};
        // The line is not checked against the pictures that exist: "97" gives 9 and 7 unchanged.
        QTest::newRow("digits 6 to 9 are kept as given (no picture)")
            << QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("97")}
            << QStringList{QStringLiteral("A"), QStringLiteral("B")} << QList<int>{9, 7};
        // Empty lines at the end have to go first, or the "4" would not be the last line and would
        // stay as a title.
        QTest::newRow("empty lines at the end are not titles")
            << QStringList{QStringLiteral("A"), QStringLiteral("4"), QString(), QString()}
            << QStringList{QStringLiteral("A")} << QList<int>{4};
        // Only the last line can be an icon line. Here that is "B", so "1812 год" remains a title
        // despite its leading digits.
        QTest::newRow("a title starting with a digit in the middle stays")
            << QStringList{QStringLiteral("1812 год"), QStringLiteral("B")}
            << QStringList{QStringLiteral("1812 год"), QStringLiteral("B")} << QList<int>{-1, -1};
        // The single line is used up as the icon line; with no items left, its digits 1 and 2 go
        // nowhere.
        QTest::newRow("only an icon line: no titles")
            << QStringList{QStringLiteral("12")} << QStringList{} << QList<int>{};
        QTest::newRow("empty file") << QStringList{} << QStringList{} << QList<int>{};
    }
    void iconLine()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, titles);
        QFETCH(QList<int>, icons);
        const IconList list = applyIconLine(lines);
        QCOMPARE(list.titles, titles);
        QCOMPARE(list.icons, icons);
        // withoutIconLine has to agree with applyIconLine on what counts as a title, so both are
        // held to the same expected list.
        QCOMPARE(withoutIconLine(lines), titles);
    }

    void paths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("expected");
        // The path is computed while the table is built, so paths() has only two strings to
        // compare. Book and article numbers take two digits: 7 becomes "07".
        QTest::newRow("book 7 article 11")
            << library::articleFile(7, 11) << QStringLiteral("TEXT\\07\\11.RTF");
        QTest::newRow("book 12 article 3")
            << library::articleFile(12, 3) << QStringLiteral("TEXT\\12\\03.RTF");
        QTest::newRow("article list of book 99")
            << library::articleListFile(99) << QStringLiteral("TEXT\\99\\TITLE.INI");
        QTest::newRow("About 3 text") << library::aboutText(3) << QStringLiteral("ABOUT\\03.RTF");
        QTest::newRow("About 5 side")
            << library::aboutSideText(5) << QStringLiteral("ABOUT\\05A.RTF");
        QTest::newRow("About 3 picture")
            << library::aboutPicture(3) << QStringLiteral("ABOUT\\03.JPG");
        // The text's path is made from the picture's: folder and number stay, the extension
        // changes from JPG to RTF.
        QTest::newRow("About 12 text from its picture")
            << library::aboutTextOfPicture(QStringLiteral("ABOUT\\12.JPG"))
            << QStringLiteral("ABOUT\\12.RTF");
    }
    void paths()
    {
        QFETCH(QString, path);
        QFETCH(QString, expected);
        QCOMPARE(path, expected);
    }

    void statistics()
    {
        // The number of books comes first, then that of documents. Empty lines separate the
        // heading and the two counts.
        QCOMPARE(library::statisticsLines(3, 17),
                 (QStringList{QStringLiteral("Статистика библиотеки"), QString(),
                              QStringLiteral("Всего книг: 3"), QString(),
                              QStringLiteral("Всего документов: 17")}));
    }
};

// No widgets are used here, so the program runs with a QCoreApplication and needs no display.
QTEST_GUILESS_MAIN(TestLibraryLists)
#include "tst_librarylists.moc"
