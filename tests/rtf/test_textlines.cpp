// Lines as the layout breaks them: counting (one empty line at the very end does not count),
// position lookup, taking the last line (the album's description/date split) and the lines of
// the hidden 476-pixel layout box used for hints.

#include "platform/rtf/rtfreader.h"
#include "platform/rtf/textlines.h"

#include <QTest>
#include <QTextDocument>

using namespace kraeved;

namespace {

// Some 150 characters in one paragraph, so it has to wrap at both 200 and 476 pixels.
const QString kLong = QStringLiteral(
    "Вид на Соборную площадь с колокольни Успенского собора в начале века, когда на месте "
    "нынешнего сквера стояли торговые ряды, а у коновязи ждали извозчики");

// The body is RTF source, not plain text: ASCII passes through untouched, so "\par" or
// "\cellx2000" in it works as a control word.
QByteArray rtfOf(const QString &body)
{
    // Cyrillic through \uN so the snippets stay readable here.
    QByteArray out = "{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset204 Arial;}}\\f0\\fs20 ";
    for (const QChar c : body) {
        if (c.unicode() < 0x80)
            out += char(c.unicode());
        else
            out += "\\u" + QByteArray::number(c.unicode()) + '?';
    }
    out += '}';
    return out;
}

} // namespace

class TestTextLines : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void counting_data();
    void counting();
    void wrapping();
    void positions();
    void takeLast_data();
    void takeLast();
    void takeLastOfWrappedParagraph();
    void hintBox();
};

void TestTextLines::counting_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QStringList>("lines");
    // A QTextDocument has one empty block even without text; that is the empty line at the end, so
    // nothing is left to count.
    QTest::newRow("empty document") << QString() << QStringList();
    QTest::newRow("one line") << QStringLiteral("abc") << QStringList{"abc"};
    QTest::newRow("final paragraph break does not count")
        << QStringLiteral("a\\par b\\par ") << QStringList{"a", "b"};
    // Three breaks put three empty lines after "a"; one is dropped, two stay.
    QTest::newRow("only one empty line is dropped")
        << QStringLiteral("a\\par\\par\\par ") << QStringList{"a", "", ""};
    QTest::newRow("empty lines inside count")
        << QStringLiteral("a\\par\\par b") << QStringList{"a", "", "b"};
    QTest::newRow("line breaks make lines")
        << QStringLiteral("a\\line b\\line ") << QStringList{"a", "b"};
    // Each cell gives its own line, in reading order between the paragraphs around the table.
    QTest::newRow("table cells are lines")
        << QStringLiteral(
               "x\\par\\trowd\\cellx2000\\cellx4000\\intbl c1\\cell c2\\cell\\row\\pard y")
        << QStringList{"x", "c1", "c2", "y"};
}

void TestTextLines::counting()
{
    QFETCH(QString, body);
    QFETCH(QStringList, lines);
    QTextDocument doc;
    readRtf(rtfOf(body), doc);
    QCOMPARE(layoutLines(doc, 600), lines);
    // countedLines takes no width: it counts on the layout the call above left in the document.
    QCOMPARE(countedLines(doc).size(), lines.size());
}

void TestTextLines::wrapping()
{
    QTextDocument doc;
    readRtf(rtfOf(kLong + QStringLiteral("\\par second")), doc);
    // At 5000 pixels nothing wraps, so only the paragraph break splits the text.
    const QStringList wide = layoutLines(doc, 5000);
    QCOMPARE(wide, (QStringList{kLong, QStringLiteral("second")}));
    const QStringList narrow = layoutLines(doc, 200);
    // At least three pieces of the long paragraph plus "second"; the exact number depends on the
    // font.
    QVERIFY2(narrow.size() > 3, qPrintable(narrow.join(QLatin1Char('|'))));
    QCOMPARE(narrow.last(), QStringLiteral("second"));
    // The wrapped lines put together give the paragraph back.
    QCOMPARE(QStringList(narrow.mid(0, narrow.size() - 1)).join(QString()), kLong);
}

void TestTextLines::positions()
{
    QTextDocument doc;
    // Positions: "ab" 0-1, paragraph end 2, "cd" 3-4, line break 5, "ef" 6-7, paragraph end 8.
    readRtf(rtfOf(QStringLiteral("ab\\par cd\\line ef\\par ")), doc);
    doc.setTextWidth(600);
    const QList<TextLine> lines = countedLines(doc);
    QCOMPARE(lines.size(), 3);
    QCOMPARE(lineOfPosition(lines, 0), 0);
    QCOMPARE(lineOfPosition(lines, 2), 0); // the paragraph end belongs to its line
    QCOMPARE(lineOfPosition(lines, 3), 1);
    QCOMPARE(lineOfPosition(lines, 6), 2);
    // Positions outside the text go to the nearest line; only an empty list gives -1.
    QCOMPARE(lineOfPosition(lines, 1000), 2);
    QCOMPARE(lineOfPosition(lines, -5), 0);
    QCOMPARE(lineOfPosition({}, 0), -1);
    QCOMPARE(lineText(doc, lines[1]), QStringLiteral("cd")); // without its line break
    QVERIFY(lines[1].top > lines[0].top);
    // "cd" and "ef" share a paragraph and "ab" has its own, so tops must be measured from the
    // document, not from the paragraph.
    QVERIFY(lines[2].top > lines[1].top);
}

// In "left" every paragraph ends with a newline, so a document emptied of its text still reads
// "\n".
void TestTextLines::takeLast_data()
{
    QTest::addColumn<QString>("body");
    QTest::addColumn<QString>("taken");
    QTest::addColumn<QString>("left");
    // clang-format off
    QTest::newRow("description and date")
        << QStringLiteral("first\\par second\\par 1905\\par ") << "1905" << "first\nsecond\n";
    QTest::newRow("no final break") << QStringLiteral("desc\\par 1905") << "1905" << "desc\n";
    QTest::newRow("only line") << QStringLiteral("1905") << "1905" << "\n";
    QTest::newRow("only line and final break") << QStringLiteral("1905\\par ") << "1905" << "\n";
    // The line break before the taken line goes with it, or "desc" would keep an empty line below.
    QTest::newRow("last line after a line break")
        << QStringLiteral("desc\\line 1905") << "1905" << "desc\n";
    QTest::newRow("line break, then the final break")
        << QStringLiteral("desc\\line 1905\\par ") << "1905" << "desc\n";
    QTest::newRow("empty document") << QString() << "" << "\n";
    // The last empty paragraph does not count, so the one before it is the line taken.
    QTest::newRow("two empty paragraphs at the end")
        << QStringLiteral("desc\\par\\par ") << "" << "desc\n";
    // The first newline is the empty paragraph Qt keeps before a table, the last the emptied one
    // after it.
    QTest::newRow("after a table the table stays")
        << QStringLiteral("\\trowd\\cellx2000\\intbl c\\cell\\row\\pard 1905") << "1905"
        << "\nc\n\n";
    // clang-format on
}

void TestTextLines::takeLast()
{
    QFETCH(QString, body);
    QFETCH(QString, taken);
    QFETCH(QString, left);
    QTextDocument doc;
    readRtf(rtfOf(body), doc);
    doc.setTextWidth(600);
    QCOMPARE(takeLastLine(doc), taken);
    QCOMPARE(documentPlainText(doc), left);
}

void TestTextLines::takeLastOfWrappedParagraph()
{
    QTextDocument doc;
    readRtf(rtfOf(kLong), doc);
    const QStringList before = layoutLines(doc, 200);
    QVERIFY(before.size() > 1);
    // Only the last wrapped line is cut, not its paragraph, at the 200-pixel width layoutLines
    // left behind.
    QCOMPARE(takeLastLine(doc), before.last());
    QCOMPARE(layoutLines(doc, 200), before.mid(0, before.size() - 1));
}

void TestTextLines::hintBox()
{
    // The hint of a preview slot: last laid-out line, " - ", first laid-out line, at the
    // 476-pixel box.
    QTextDocument doc;
    readRtf(rtfOf(kLong + QStringLiteral("\\par 1910-e \\u1075?\\u1086?\\u1076?\\u1099?\\par ")),
            doc);
    const QStringList lines = layoutLines(doc, 476);
    QVERIFY(lines.size() >= 2);
    QCOMPARE(lines.last(), QStringLiteral("1910-e годы"));
    // Where the first line breaks depends on the font, so only its being a beginning of the
    // paragraph is checked.
    QVERIFY(kLong.startsWith(lines.first()));
}

// Laying out text needs fonts and so a GUI application, which QTEST_MAIN creates.
QTEST_MAIN(TestTextLines)
#include "test_textlines.moc"
