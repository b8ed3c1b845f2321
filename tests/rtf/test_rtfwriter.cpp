// The RTF writer: the shape of its output (as Windows rich-text controls write it) and the round
// trip through our reader, which must give back the same text and formats.

#include "platform/files/error.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/rtfwriter.h"
#include "platform/rtf/textlines.h"
#include "tests/rtf/signature.h"
#include "tests/support/fulldisc.h"

#include <QBuffer>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextTable>

using namespace kraeved;
using kraeved::test::signature;

namespace {

// Writes the document and reads the result into a new one, which the caller owns; the callers put
// it in a QScopedPointer. The written bytes are handed out only when rtf is not null.
QTextDocument *roundTrip(const QTextDocument &doc, QByteArray *rtf = nullptr)
{
    const QByteArray written = writeRtf(doc);
    if (rtf)
        *rtf = written;
    auto *back = new QTextDocument;
    // Set before reading, so that both documents start from the same default font and differ only
    // by what the RTF lost or changed.
    back->setDefaultFont(doc.defaultFont());
    readRtf(written, *back);
    return back;
}

QImage smallImage()
{
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(QColor(10, 200, 30));
    return image;
}

// A document with every format the writer keeps.
void buildRichDocument(QTextDocument &doc)
{
    QTextCursor c(&doc);
    // Each run starts again from this format, so that bold or colour does not leak into the next
    // one. The subscript run is the exception: it reuses the superscript format and replaces just
    // the alignment.
    QTextCharFormat plain;
    plain.setFontFamilies({QStringLiteral("Arial")});
    plain.setFontPointSize(12);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    // A new document already has one block, so the heading formats that block; insertBlock would
    // leave an empty paragraph above it.
    c.setBlockFormat(centred);
    QTextCharFormat f = plain;
    f.setFontWeight(QFont::Bold);
    c.insertText(QStringLiteral("Заголовок"), f);
    // Whole pixels convert exactly at the reader's 15 twips to a pixel: 20 is 300 twips and -8 is
    // -120. The values differ from each other, so mixed-up margins would show.
    QTextBlockFormat body;
    body.setAlignment(Qt::AlignJustify);
    body.setLeftMargin(20);
    body.setRightMargin(10);
    body.setTextIndent(-8);
    body.setTopMargin(4);
    body.setBottomMargin(6);
    c.insertBlock(body, plain);
    c.insertText(QStringLiteral("обычный "), plain);
    f = plain;
    f.setFontItalic(true);
    f.setFontUnderline(true);
    c.insertText(QStringLiteral("курсив"), f);
    f = plain;
    f.setFontStrikeOut(true);
    f.setFontFamilies({QStringLiteral("Times New Roman")});
    f.setFontPointSize(18);
    c.insertText(QStringLiteral(" зачёркнутый"), f);
    f = plain;
    f.setForeground(QColor(200, 0, 0));
    f.setBackground(QColor(255, 255, 0));
    c.insertText(QStringLiteral(" цвет"), f);
    f = plain;
    f.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    c.insertText(QStringLiteral("2"), f);
    f.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    c.insertText(QStringLiteral("i"), f);
    // Mixes characters that have their own RTF words, ones outside Windows-1251, a surrogate pair
    // and the three characters that RTF itself uses.
    c.insertText(QString::fromUtf8(" tab\tline\u2028nbsp\u00a0soft\u00adnb\u2011 ä 日 😊 {\\}"),
                 plain);
    f = plain;
    f.setAnchor(true);
    f.setAnchorHref(QStringLiteral("http://example.org/путь?a=1"));
    c.insertText(QStringLiteral("ссылка"), f);
    c.insertText(QStringLiteral(" и "), plain);
    // Shown at 40 by 30 while the image has 4 by 3 pixels, so the display size and the pixel size
    // are told apart.
    QTextImageFormat img;
    img.setName(QStringLiteral("test:image"));
    img.setWidth(40);
    img.setHeight(30);
    // The resource must be stored under the same name the format carries; that name is the only
    // link between the two.
    doc.addResource(QTextDocument::ImageResource, QUrl(img.name()), smallImage());
    c.insertImage(img);
    c.insertBlock(QTextBlockFormat(), plain);
    c.insertText(QStringLiteral("перед таблицей"), plain);
    QTextTableFormat tf;
    tf.setColumnWidthConstraints(
        {QTextLength(QTextLength::FixedLength, 100), QTextLength(QTextLength::FixedLength, 150)});
    QTextTable *table = c.insertTable(2, 2, tf);
    const char *cells[] = {"один", "два", "три", "четыре"};
    // Fills row by row: i = 3 is row 1, column 1. That last cell gets a second paragraph, to cover
    // a paragraph break inside a cell.
    for (int i = 0; i < 4; ++i) {
        QTextCursor cc = table->cellAt(i / 2, i % 2).firstCursorPosition();
        cc.insertText(QString::fromUtf8(cells[i]), plain);
        if (i == 3) {
            cc.insertBlock(QTextBlockFormat(), plain);
            cc.insertText(QStringLiteral("второй абзац"), plain);
        }
    }
    // Inserting the table left this cursor in its first cell. Without the move, the closing text
    // would land there instead of after the table.
    c.movePosition(QTextCursor::End);
    c.insertText(QStringLiteral("после"), plain);
    c.insertBlock(QTextBlockFormat(), plain); // a last empty paragraph
}

} // namespace

class TestRtfWriter : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void header();
    void characters_data();
    void characters();
    void roundTripBuiltDocument();
    void roundTripSnippets_data();
    void roundTripSnippets();
    void defaultFontOfThePane();
    void originalPictureBytesKept();
    void fragment();
    void saveErrors();
};

// Charset 204 is the Cyrillic one and matches \ansicpg1251. The double closing brace in the second
// check shows that Arial is the only entry in the font table.
void TestRtfWriter::header()
{
    QTextDocument doc;
    doc.setDefaultFont(QFont(QStringLiteral("Arial"), 10));
    doc.setPlainText(QStringLiteral("x"));
    const QByteArray rtf = writeRtf(doc);
    QVERIFY2(rtf.startsWith("{\\rtf1\\ansi\\ansicpg1251\\deff0"), rtf.constData());
    QVERIFY2(rtf.contains("{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}}"), rtf.constData());
    QVERIFY(rtf.trimmed().endsWith('}'));
}

// The rtf column is the exact run of bytes expected somewhere in the output, not the whole of it.
void TestRtfWriter::characters_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("cyrillic as hex escapes")
        << QStringLiteral("Привет") << QByteArray("\\'cf\\'f0\\'e8\\'e2\\'e5\\'f2");
    QTest::newRow("yo and ukrainian letters")
        << QStringLiteral("Ёё Її Єє Ґґ")
        << QByteArray("\\'a8\\'b8 \\'af\\'bf \\'aa\\'ba \\'a5\\'b4");
    // These two have no place in Windows-1251, so each is written as its decimal code followed by
    // one "?" as fallback.
    QTest::newRow("outside windows-1251")
        << QStringLiteral("ä日") << QByteArray("\\u228?\\u26085?");
    // Codes above 32767 are written as signed 16-bit numbers: D83D is 55357, and 55357 - 65536 =
    // -10179.
    QTest::newRow("surrogates as negative values")
        << QString::fromUtf8("😊") << QByteArray("\\u-10179?\\u-8694?");
    QTest::newRow("rtf specials") << QStringLiteral("{a}\\") << QByteArray("\\{a\\}\\\\");
    // The space after \tab and \line is needed: without it the next letter would join the word, as
    // in \tabb.
    QTest::newRow("tab and line") << QString::fromUtf8("a\tb\u2028c")
                                  << QByteArray("a\\tab b\\line c");
    QTest::newRow("typographic characters in the code page")
        << QString::fromUtf8("«—№»") << QByteArray("\\'ab\\'97\\'b9\\'bb");
}

void TestRtfWriter::characters()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    QTextCursor(&doc).insertText(text);
    const QByteArray out = writeRtf(doc);
    // A reader might accept several spellings of a character, so the bytes are checked first and
    // reading back comes second.
    QVERIFY2(out.contains(rtf), out.constData());
    QTextDocument back;
    readRtf(out, back);
    QCOMPARE(back.toPlainText(), doc.toPlainText());
}

void TestRtfWriter::roundTripBuiltDocument()
{
    QTextDocument doc;
    buildRichDocument(doc);
    QByteArray rtf;
    // No temporary file is involved. The bytes are kept so that the second writing below can be
    // compared with the first.
    QScopedPointer<QTextDocument> back(roundTrip(doc, &rtf));
    QCOMPARE(documentPlainText(*back), documentPlainText(doc));
    QCOMPARE(signature(*back), signature(doc));
    // Writing what was read gives the same bytes again.
    QCOMPARE(writeRtf(*back), rtf);
}

void TestRtfWriter::roundTripSnippets_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::newRow("wordpad russian") << QByteArray(
        "{\\rtf1\\ansi\\ansicpg1251\\deff0\\nouicompat\\deflang1049{\\fonttbl{\\f0\\fnil"
        "\\fcharset204 Calibri;}{\\f1\\fnil\\fcharset0 Calibri;}}\r\n{\\colortbl ;\\red0"
        "\\green0\\blue255;}\r\n\\viewkind4\\uc1\\pard\\sa200\\sl276\\slmult1\\qc\\b\\f0"
        "\\fs22\\lang9 \\'c7\\'e0\\'e3\\'ee\\'eb\\'ee\\'e2\\'ee\\'ea\\b0\\par\r\n\\pard\\cf1"
        "\\i \\'f2\\'e5\\'ea\\'f1\\'f2\\cf0\\i0  \\f1 text\\f0\\par\r\n1998\\par\r\n}");
    // Qt puts an empty block before a leading table. It must not turn into one more paragraph with
    // each trip.
    QTest::newRow("table at the start")
        << QByteArray("{\\rtf1\\trowd\\cellx1000\\cellx2000\\intbl a\\cell b\\cell\\row\\pard z}");
    // Three \par after "a" leave three empty paragraphs, the last of them not closed by any \par.
    // All must come back.
    QTest::newRow("empty paragraphs at the end") << QByteArray("{\\rtf1 a\\par\\par\\par}");
    QTest::newRow("links and formats inside")
        << QByteArray("{\\rtf1 x{\\field{\\*\\fldinst HYPERLINK \"mailto:a@example.org\"}{\\fldrslt"
                      " \\b mail\\b0  me}} y}");
    QTest::newRow("empty document") << QByteArray("{\\rtf1}");
}

// The snippet is only the source of a document. What is compared is that document before and after
// writing, not the RTF bytes.
void TestRtfWriter::roundTripSnippets()
{
    QFETCH(QByteArray, rtf);
    QTextDocument doc;
    readRtf(rtf, doc);
    QScopedPointer<QTextDocument> back(roundTrip(doc));
    QCOMPARE(documentPlainText(*back), documentPlainText(doc));
    QCOMPARE(signature(*back), signature(doc));
}

void TestRtfWriter::defaultFontOfThePane()
{
    // The album's description pane: Arial bold 13 pixels. Runs without their own font
    // properties are written in that font.
    QTextDocument doc;
    QFont font(QStringLiteral("Arial"));
    // At 96 dpi 13 pixels are 9.75 pt, or 19.5 half-points, which rounds to \fs20; hence the 10 pt
    // expected below.
    font.setPixelSize(13);
    font.setBold(true);
    doc.setDefaultFont(font);
    QTextCursor(&doc).insertText(QStringLiteral("Описание"));
    const QByteArray rtf = writeRtf(doc);
    QVERIFY2(rtf.contains("\\b") && rtf.contains("\\fs20"), rtf.constData());
    // Left with its own default font, so bold, size and family can come only from the RTF.
    QTextDocument back;
    readRtf(rtf, back);
    QTextCursor c(&back);
    c.setPosition(1);
    QCOMPARE(c.charFormat().fontWeight(), int(QFont::Bold));
    QCOMPARE(c.charFormat().fontPointSize(), 10.0);
    QCOMPARE(c.charFormat().fontFamilies().toStringList().value(0), QStringLiteral("Arial"));
}

void TestRtfWriter::originalPictureBytesKept()
{
    // A JPEG read from RTF is written back as the same bytes, not re-encoded.
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QVERIFY(image.save(&buffer, "JPEG"));
    const QByteArray rtf =
        "{\\rtf1{\\pict\\jpegblip\\picwgoal120\\pichgoal120 " + jpeg.toHex() + "}}";
    QTextDocument doc;
    readRtf(rtf, doc);
    const QByteArray out = writeRtf(doc);
    QVERIFY(out.contains("\\jpegblip"));
    // Cuts the picture data out of the output: it starts on the line after \pichgoal, runs to the
    // closing brace and is wrapped in lines. This relies on \pichgoal standing on the last line
    // before the data.
    QByteArray hex = out.mid(out.indexOf("\\pichgoal"));
    hex = hex.mid(hex.indexOf("\r\n") + 2);
    hex = hex.left(hex.indexOf('}'));
    hex.replace("\r\n", "");
    QCOMPARE(QByteArray::fromHex(hex), jpeg);
}

void TestRtfWriter::fragment()
{
    QTextDocument doc;
    readRtf("{\\rtf1 first \\b bold\\b0  rest\\par second}", doc);
    QTextCursor c(&doc);
    // "first " fills positions 0 to 5, so the selection from 6 to 15 begins exactly at the bold
    // word and stops before the paragraph end. The copy must therefore gain no empty second
    // paragraph.
    c.setPosition(6);
    c.setPosition(15, QTextCursor::KeepAnchor); // "bold rest"
    const QByteArray rtf = writeRtf(c.selection(), &doc);
    QTextDocument back;
    readRtf(rtf, back);
    QCOMPARE(back.toPlainText(), QStringLiteral("bold rest"));
    QTextCursor b(&back);
    b.setPosition(1);
    QCOMPARE(b.charFormat().fontWeight(), int(QFont::Bold));
}

void TestRtfWriter::saveErrors()
{
    QTemporaryDir dir;
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("текст"));
    const QString good = dir.filePath(QStringLiteral("out.rtf"));
    saveRtfFile(doc, good);
    QFile f(good);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The file must hold just what writeRtf returns, with nothing added by saving.
    QCOMPARE(f.readAll(), writeRtf(doc));
    f.close();
    // The folders in this path do not exist, and saving must report that rather than create them.
    const QString bad = dir.filePath(QStringLiteral("no/such/folder/out.rtf"));
    try {
        saveRtfFile(doc, bad);
        QFAIL("no error for an impossible path");
    } catch (const Error &e) {
        QVERIFY(e.message().contains(bad));
    }
    // A full disc: the failure is reported and the saved file stays as it was.
    const QByteArray saved = writeRtf(doc);
    // A short text can wait in a write buffer until the file is finished, while a long one
    // overflows it earlier. The two sizes can thus fail at different steps.
    QTextDocument longer;
    longer.setPlainText(QString(100000, QLatin1Char('x')));
    for (QTextDocument *d : {&doc, &longer}) {
        {
            // Confined to its own block, so the object is gone before the file is read back and
            // the folder listed.
            FullDisc full;
            // Without this check a disc that was not really full would be blamed on the writer.
            QVERIFY(full.active());
            try {
                saveRtfFile(*d, good);
                QFAIL("a write to a full disc reported success");
            } catch (const Error &e) {
                QVERIFY2(e.message().contains(good), qPrintable(e.message()));
            }
        }
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), saved);
        f.close();
        // A failed save must not leave a partly written or temporary file beside the good one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"out.rtf"});
    }
}

QTEST_MAIN(TestRtfWriter)
#include "test_rtfwriter.moc"
