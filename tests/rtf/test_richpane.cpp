// The rich-text pane: loading disc files, lines as the pane lays them out (also while hidden),
// the description/date split, find with Cyrillic case folding, scrolling by lines, clipboard
// data and printing.

#include "platform/files/error.h"
#include "platform/rtf/richpane.h"
#include "platform/rtf/rtfreader.h"

#include <QApplication>
#include <QClipboard>
#include <QFile>
#include <QMimeData>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocumentFragment>

using namespace kraeved;

namespace {

// The body goes in unescaped, so it may hold control words and groups but must keep its braces
// balanced. Text starts at 10 pt, since \fs20 counts half points.
QByteArray cp1251Rtf(const QByteArray &body)
{
    return "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fnil\\fcharset204 "
           "Arial;}}\\f0\\fs20 " +
           body + "}";
}

// \'xx escapes of a text in Windows-1251.
QByteArray escaped(const QString &text)
{
    QByteArray out;
    for (const QChar c : text) {
        const ushort u = c.unicode();
        // ASCII passes unchanged, backslashes and braces included, so a \par or {\b ...} written
        // in a test string remains RTF markup.
        if (u < 0x80) {
            out += char(u);
            continue;
        }
        int b = -1;
        // А to я are contiguous in both encodings: С is U+0421, so 0xC0 + 0x11 gives 0xD1 and the
        // escape \'d1. Ё and ё lie outside that run and are mapped by hand.
        if (u >= 0x410 && u <= 0x44F)
            b = 0xC0 + (u - 0x410);
        else if (u == 0x401)
            b = 0xA8;
        else if (u == 0x451)
            b = 0xB8;
        // Every mapped byte is 0xA8 or more, so its hex form has the two digits the escape needs.
        // Other characters turn into a question mark.
        out += b >= 0 ? "\\'" + QByteArray::number(b, 16) : QByteArray("?");
    }
    return out;
}

// Returns the full path, or an empty string when the file cannot be opened or is written short.
// The directory must exist already. The file is closed when f goes out of scope, before the caller
// reads it.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &data)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(data) != data.size())
        return QString();
    return path;
}

// Line i reads "line i", counting from 0, so a line's number can be checked against its text. Each
// line ends with \par, the last one too.
QByteArray manyLines(int count)
{
    QByteArray body;
    for (int i = 0; i < count; ++i)
        body += "line " + QByteArray::number(i) + "\\par ";
    return cp1251Rtf(body);
}

} // namespace

// Qt Test runs the private slots in order of declaration, with initTestCase first. Each test
// builds its own panes, so they share only the temporary directory and the system clipboard.
class TestRichPane : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void loadRtfAndPlainText();
    void loadErrorKeepsPane();
    void descriptionAndDate();
    void loadTakingTheLastLineTellsTheViewOnce();
    void replaceTextLeavesNothingToUndo();
    void linesFollowTheWidthWhileHidden();
    void find_data();
    void find();
    void showMatchAndScrolling();
    void selection();
    void temporaryAdditions();
    void clipboard();
    void pasteRtf();
    void saveAndPrint();

private:
    // Holds the files the tests write and is deleted together with the test object. Tests use
    // different file names in it.
    QTemporaryDir m_dir;
};

void TestRichPane::initTestCase()
{
    // Moves the standard writable locations to test ones, so that the user's own settings and data
    // are not touched.
    QStandardPaths::setTestModeEnabled(true);
    // Set before the first pane is built. The path lies inside the temporary directory and is not
    // created here.
    qputenv("KRAEVED_WINDIR", m_dir.filePath(QStringLiteral("windir")).toUtf8());
    QVERIFY(m_dir.isValid());
}

void TestRichPane::loadRtfAndPlainText()
{
    RichPane pane;
    pane.resize(400, 200);
    const QString rtf = writeFile(m_dir, QStringLiteral("a.rtf"),
                                  cp1251Rtf(escaped(QStringLiteral("Старый город\\par Новый"))));
    pane.loadFile(rtf);
    QCOMPARE(pane.toPlainText(), QStringLiteral("Старый город\nНовый"));
    // Loading leaves the caret at the start, not after the inserted text.
    QCOMPARE(pane.textCursor().position(), 0);

    // A file that does not start as RTF is Windows-1251 text.
    const QString txt =
        writeFile(m_dir, QStringLiteral("b.rtf"), QByteArray("\xcf\xeb\xe0\xed\r\n{\\rtf1 no}"));
    // The name still ends in .rtf, so the content decides, not the extension. CR LF becomes one
    // line break, and the RTF opening on the second line stays literal text.
    pane.loadFile(txt);
    QCOMPARE(pane.toPlainText(), QStringLiteral("План\n{\\rtf1 no}"));
}

void TestRichPane::loadErrorKeepsPane()
{
    RichPane pane;
    pane.loadData(cp1251Rtf("kept"));
    const QString missing = m_dir.filePath(QStringLiteral("TEXT/07/11.RTF"));
    try {
        pane.loadFile(missing);
        QFAIL("no error for a missing file");
    } catch (const Error &e) {
        // The message has to carry the full path, so that the user can tell which file failed.
        QVERIFY2(e.message().contains(missing), qPrintable(e.message()));
    }
    // A failed load must not clear the pane first: the earlier text is still there.
    QCOMPARE(pane.toPlainText(), QStringLiteral("kept"));
}

void TestRichPane::descriptionAndDate()
{
    // The album's description pane, 602x87: the last line is the date.
    RichPane pane;
    pane.resize(602, 87);
    pane.loadData(cp1251Rtf(escaped(QStringLiteral(
        "Вид на Соборную площадь.\\par Снимок из собрания музея.\\par 1905 г.\\par "))));
    // Three paragraphs give three lines: the \par closing the last one does not add an empty
    // fourth.
    QCOMPARE(pane.lineCount(), 3);
    QCOMPARE(pane.takeLastLine(), QStringLiteral("1905 г."));
    QCOMPARE(pane.lineCount(), 2);
    QCOMPARE(pane.lineText(1), QStringLiteral("Снимок из собрания музея."));
    // Taking the date removed its paragraph too, so index 2 is now one past the end. An index out
    // of range on either side gives an empty string.
    QCOMPARE(pane.lineText(2), QString());
    QCOMPARE(pane.lineText(-1), QString());

    // Saving appends the date again as the last line and writes the pane.
    pane.appendParagraph(QStringLiteral("1906 г."));
    const QString path = m_dir.filePath(QStringLiteral("desc.rtf"));
    pane.saveRtf(path);
    // A fresh pane reads the file, so nothing left over in the first one can hide a loss in
    // saving.
    RichPane again;
    again.resize(602, 87);
    again.loadFile(path);
    QCOMPARE(again.takeLastLine(), QStringLiteral("1906 г."));
    QCOMPARE(again.toPlainText(),
             QStringLiteral("Вид на Соборную площадь.\nСнимок из собрания музея."));
    // Saved and read again, the description keeps its shape.
    again.appendParagraph(QStringLiteral("1906 г."));
    again.saveRtf(path);
    RichPane third;
    third.resize(602, 87);
    third.loadFile(path);
    // Comparing the RTF and not just the text also catches formatting or empty paragraphs that
    // would build up with each save.
    QCOMPARE(third.toRtf(), again.toRtf());
}

void TestRichPane::loadTakingTheLastLineTellsTheViewOnce()
{
    // Four lines in a pane with room for three: with the date line taken off, the text fits,
    // and the scroll bar never showed a range for the whole file.
    RichPane pane;
    pane.resize(602, 70);
    // One short line, so the scroll bar has no range before the load being watched.
    pane.loadData(cp1251Rtf("x"));
    const QString path = writeFile(
        m_dir, QStringLiteral("four.rtf"),
        cp1251Rtf(escaped(QStringLiteral("Первая.\\par Вторая.\\par Третья.\\par 1905 г.\\par "))));
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    QScrollBar *bar = pane.verticalScrollBar();
    QList<int> maxima;
    // Connected once the window is exposed, so the list collects changes made by the load and not
    // by the first layout.
    connect(bar, &QScrollBar::rangeChanged, this, [&](int, int max) { maxima << max; });
    QCOMPARE(pane.loadFileTakingLastLine(path), QStringLiteral("1905 г."));
    QCOMPARE(pane.toPlainText(), QStringLiteral("Первая.\nВторая.\nТретья."));
    QCOMPARE(pane.textCursor().position(), 0);
    QCOMPARE(bar->maximum(), 0);
    // The signal need not come at all. If it does, a nonzero maximum would mean that the view was
    // laid out with the date line still in the text.
    for (int max : maxima)
        QCOMPARE(max, 0);

    // Six lines: the text without its date still overflows, and the scroll bar says so.
    const QString six = writeFile(m_dir, QStringLiteral("six.rtf"),
                                  cp1251Rtf(escaped(QStringLiteral(
                                      "1.\\par 2.\\par 3.\\par 4.\\par 5.\\par 1905 г.\\par "))));
    QCOMPARE(pane.loadFileTakingLastLine(six), QStringLiteral("1905 г."));
    QVERIFY(bar->maximum() > 0);
    QCOMPARE(bar->value(), 0);
    // And a short text again: the range goes.
    pane.loadFileTakingLastLine(path);
    // The range left by the longer file must be withdrawn, not only set when text overflows.
    QCOMPARE(bar->maximum(), 0);
}

void TestRichPane::replaceTextLeavesNothingToUndo()
{
    RichPane pane;
    pane.setReadOnly(false);
    // Bold is set here so that the last check can tell whether replaceText keeps the pane's font.
    pane.setFont(QFont(QStringLiteral("Arial"), 14, QFont::Bold));
    pane.replaceText(QStringLiteral("1905 г."));
    QTextCursor c = pane.textCursor();
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral(" (уточнить)"));
    // Makes sure there is an edit to undo; without it the check after the second replaceText would
    // prove nothing.
    QVERIFY(pane.document()->isUndoAvailable());
    pane.replaceText(QStringLiteral("Около 1860"));
    QCOMPARE(pane.toPlainText(), QStringLiteral("Около 1860"));
    QVERIFY(!pane.document()->isUndoAvailable());
    QVERIFY(!pane.document()->isModified());
    QCOMPARE(pane.textCursor().position(), 0);
    QVERIFY(QFontInfo(pane.currentFont()).bold());
}

void TestRichPane::linesFollowTheWidthWhileHidden()
{
    QByteArray words;
    for (int i = 0; i < 60; ++i)
        words += "word" + QByteArray::number(i) + ' ';
    RichPane pane; // never shown: the album search walks descriptions on a hidden page
    pane.resize(150, 100);
    pane.loadData(cp1251Rtf(words));
    const int narrow = pane.lineCount();
    // Qt holds back the resize event of a hidden widget until it is shown, so lineCount cannot
    // rely on that event and has to lay the text out at the current width.
    pane.resize(900, 100);
    const int wide = pane.lineCount();
    QVERIFY2(narrow > wide && wide > 1, qPrintable(QStringLiteral("%1 %2").arg(narrow).arg(wide)));
    // The lines put together are the text.
    QString joined;
    // The text is a single paragraph, so the lines join without separators. Each wrapped line must
    // keep its trailing blank, or the words would run together.
    for (int i = 0; i < wide; ++i)
        joined += pane.lineText(i);
    QCOMPARE(joined, pane.toPlainText());
}

void TestRichPane::find_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("from");
    QTest::addColumn<bool>("matchCase");
    // The expected offset counts from the start of the whole text, not from the starting position;
    // -1 means no match.
    QTest::addColumn<int>("found");
    // text: "Площадь. Вторая площадь. Ёлка и ёлка."
    QTest::newRow("case ignored, cyrillic") << QStringLiteral("ПЛОЩАДЬ") << 0 << false << 0;
    // The capital П at 0 does not match, so the search goes on to the second word at 16.
    QTest::newRow("case must match") << QStringLiteral("площадь") << 0 << true << 16;
    QTest::newRow("from after the first match") << QStringLiteral("площадь") << 1 << false << 16;
    // The first Ёлка is at 25, just before the starting position, so only the lower-case one at 32
    // can match.
    QTest::newRow("yo folds") << QStringLiteral("ЁЛКА") << 26 << false << 32;
    QTest::newRow("not found") << QStringLiteral("собор") << 0 << false << -1;
    QTest::newRow("case must match, not found") << QStringLiteral("ПЛОЩАДЬ") << 0 << true << -1;
    // The text has 37 characters; a start beyond them is an ordinary miss, not an error.
    QTest::newRow("from past the end") << QStringLiteral("а") << 1000 << false << -1;
    QTest::newRow("empty pattern") << QString() << 0 << false << -1;
    QTest::newRow("blanks and punctuation") << QStringLiteral(". В") << 0 << false << 7;
}

void TestRichPane::find()
{
    QFETCH(QString, pattern);
    QFETCH(int, from);
    QFETCH(bool, matchCase);
    QFETCH(int, found);
    RichPane pane;
    pane.loadData(cp1251Rtf(escaped(QStringLiteral("Площадь. Вторая площадь. Ёлка и ёлка."))));
    // Takes a start and a length, so this selects positions 3 to 5. The next search begins at the
    // end of the selection, which is why searchStart gives 5 below.
    pane.selectRange(3, 2);
    QCOMPARE(pane.find(pattern, from, matchCase), found);
    QCOMPARE(pane.textCursor().selectionStart(), 3); // finding does not select
    QCOMPARE(pane.searchStart(), 5);
}

void TestRichPane::showMatchAndScrolling()
{
    RichPane pane;
    pane.resize(300, 120);
    pane.show();
    QVERIFY(QTest::qWaitForWindowExposed(&pane));
    pane.loadData(manyLines(200));
    // The closing \par adds no line and none of the lines wraps, so line numbers match the numbers
    // in the text.
    QCOMPARE(pane.lineCount(), 200);
    QCOMPARE(pane.firstVisibleLine(), 0);

    const int at = pane.find(QStringLiteral("line 50"), 0, true);
    QCOMPARE(pane.lineOfPosition(at), 50);
    pane.showMatch(at, 7, 10); // the library's rule: the match's line is the eleventh visible
    QCOMPARE(pane.firstVisibleLine(), 40);
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("line 50"));

    const int caret = pane.textCursor().position();
    pane.scrollLines(1);
    QCOMPARE(pane.firstVisibleLine(), 41);
    pane.scrollLines(-3);
    QCOMPARE(pane.firstVisibleLine(), 38);
    QCOMPARE(pane.textCursor().position(), caret); // scrolling never moves the caret
    pane.scrollLines(-10000);
    QCOMPARE(pane.firstVisibleLine(), 0);

    pane.showMatch(pane.find(QStringLiteral("line 0"), 0, true), 6, 1);
    QCOMPARE(pane.firstVisibleLine(), 0); // clamped to the first line
    // Far enough from the end of the 200 lines that the bottom of the scroll range does not limit
    // it.
    pane.setFirstVisibleLine(120);
    QCOMPARE(pane.firstVisibleLine(), 120);
    pane.scrollToTop();
    QCOMPARE(pane.verticalScrollBar()->value(), 0);
}

void TestRichPane::selection()
{
    RichPane pane;
    pane.loadData(cp1251Rtf("abcdef"));
    pane.selectRange(2, 3);
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("cde"));
    pane.collapseSelection();
    QVERIFY(!pane.textCursor().hasSelection());
    // The caret goes to the start of the old selection, 2, and not to its end at 5.
    QCOMPARE(pane.textCursor().position(), 2);
    pane.selectAll();
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("abcdef"));
    pane.collapseSelection();
    QCOMPARE(pane.textCursor().position(), 0);
    pane.selectRange(4, 1000); // clamped to the text
    QCOMPARE(pane.textCursor().selectedText(), QStringLiteral("ef"));
}

void TestRichPane::temporaryAdditions()
{
    // Export lines are appended and removed again; the text must come back exactly, even when
    // an added line wraps.
    RichPane pane;
    pane.resize(200, 100);
    pane.loadData(cp1251Rtf("{\\b article}\\par text\\par "));
    // The HTML is kept as well as the text, because removing a paragraph could restore the words
    // and still leave changed formatting behind.
    const QString before = pane.toHtml();
    const QString text = pane.toPlainText();
    // Two paragraphs are added, an empty one and a long one, so two removals follow.
    pane.appendParagraph(QString());
    pane.appendParagraph(QStringLiteral("Source: a very long attribution line that wraps in a pane "
                                        "this narrow, more than once"));
    QVERIFY(pane.toPlainText().startsWith(text));
    // The long paragraph takes several lines on screen. Removal has to work by paragraph; taking
    // one laid-out line would leave part of it.
    pane.removeLastParagraph();
    pane.removeLastParagraph();
    QCOMPARE(pane.toPlainText(), text);
    QCOMPARE(pane.toHtml(), before);
}

void TestRichPane::clipboard()
{
    RichPane pane;
    pane.loadData(cp1251Rtf(escaped(QStringLiteral("Старый {\\b город}\\par второй"))));
    pane.selectAll();
    // The caller owns the returned data, so the scoped pointer deletes it.
    QScopedPointer<QMimeData> data(
        RichPane::mimeDataFor(pane.textCursor().selection(), pane.document()));
    QVERIFY(data->data(QStringLiteral("text/rtf")).startsWith("{\\rtf1\\ansi\\ansicpg1251"));
    QCOMPARE(data->data(QStringLiteral("application/rtf")), data->data(QStringLiteral("text/rtf")));
    QCOMPARE(data->text(), QStringLiteral("Старый город\nвторой"));
    QVERIFY(data->html().contains(QStringLiteral("город")));

    // The whole text is still selected, so copy puts all of it on the clipboard.
    pane.copy();
    const QMimeData *board = QGuiApplication::clipboard()->mimeData();
    QVERIFY(board);
    QVERIFY(board->hasFormat(QStringLiteral("text/rtf")));
    QTextDocument back;
    // Reading the clipboard's RTF back shows that the Cyrillic text and the paragraph break
    // survive the round trip.
    readRtf(board->data(QStringLiteral("text/rtf")), back);
    QCOMPARE(back.toPlainText(), QStringLiteral("Старый город\nвторой"));
}

void TestRichPane::pasteRtf()
{
    RichPane pane;
    pane.loadData(cp1251Rtf("ab"));
    // A length of 0 only places the caret, between a and b.
    pane.selectRange(1, 0);
    auto *data = new QMimeData;
    data->setData(QStringLiteral("text/rtf"), cp1251Rtf("{\\i X}"));
    // The plain text differs from the RTF, so the result shows which format was pasted.
    data->setText(QStringLiteral("plain"));
    // The clipboard takes ownership of the data, so it is not deleted here.
    QGuiApplication::clipboard()->setMimeData(data);
    pane.setReadOnly(true);
    pane.paste();
    QCOMPARE(pane.toPlainText(), QStringLiteral("ab")); // read-only panes take nothing
    pane.setReadOnly(false);
    pane.paste();
    QCOMPARE(pane.toPlainText(), QStringLiteral("aXb"));
    QTextCursor c(pane.document());
    // charFormat describes the character before the cursor, so position 2 asks about the pasted X.
    c.setPosition(2);
    QVERIFY(c.charFormat().fontItalic());
}

void TestRichPane::saveAndPrint()
{
    RichPane pane;
    pane.loadData(cp1251Rtf(escaped(QStringLiteral("Печать статьи"))));
    const QString pdf = m_dir.filePath(QStringLiteral("out.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    // PDF output goes straight to the file and needs no printer installed.
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(pdf);
    pane.printDocument(&printer, QStringLiteral("Краевед"));
    QCOMPARE(printer.docName(), QStringLiteral("Краевед"));
    QVERIFY(QFileInfo(pdf).size() > 0);
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        QSKIP("pdftotext is not installed");
    QProcess p;
    // The dash makes pdftotext write to standard output instead of a file.
    p.start(pdftotext, {pdf, QStringLiteral("-")});
    QVERIFY(p.waitForFinished(30000));
    // Finding the words in the extracted text shows that they were printed as characters, not as a
    // picture.
    QVERIFY(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("Печать статьи")));

    try {
        // The parent directory does not exist, and saveRtf must report that with an Error instead
        // of returning quietly.
        pane.saveRtf(m_dir.filePath(QStringLiteral("missing/dir/x.rtf")));
        QFAIL("no error for an impossible path");
    } catch (const Error &) {
    }
}

// Supplies main with the application object that widgets need. The moc file is included below
// because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(TestRichPane)
#include "test_richpane.moc"
