// The RTF reader on small inline documents: text, code pages, destinations, formats, tables,
// pictures, and damaged input that must neither crash nor hang.

#include "platform/files/error.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/textlines.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>

using namespace kraeved;

namespace {

// readRichOrPlain decides from the bytes whether the input is RTF or plain text, so one helper
// serves both kinds of row. documentPlainText ends each paragraph with a line end, which is why
// expected texts finish in "\n" and empty input gives "\n".
QString textOf(const QByteArray &rtf)
{
    QTextDocument doc;
    readRichOrPlain(rtf, doc);
    return documentPlainText(doc);
}

// The format of the first character of the first occurrence of word.
QTextCharFormat formatAt(const QTextDocument &doc, const QString &word)
{
    // The search starts at the top and also matches inside longer words, so a check word must not
    // occur earlier in the text as part of another one.
    const QTextCursor c = doc.find(word, 0, QTextDocument::FindCaseSensitively);
    if (c.isNull())
        return QTextCharFormat();
    // QTextCursor wants a non-const document. The cast is acceptable only while this cursor does
    // nothing but move and read.
    QTextCursor at(const_cast<QTextDocument *>(&doc));
    // charFormat() describes the character before the cursor, so the cursor goes one past the
    // start of the word. Left at the start in mid-paragraph, it would report the run before the
    // word.
    at.setPosition(c.selectionStart() + 1);
    return at.charFormat();
}

// Alignment, margins and indent belong to the block, so they are looked up apart from the
// character format. A match never spans two blocks, so the cursor's block is the one holding the
// word.
QTextBlockFormat blockAt(const QTextDocument &doc, const QString &word)
{
    const QTextCursor c = doc.find(word, 0, QTextDocument::FindCaseSensitively);
    return c.isNull() ? QTextBlockFormat() : c.block().blockFormat();
}

// Checks written as "word=property": b i u s sup sub pt<N> fg<#rrggbb> bg<#rrggbb>
// family:<name> href:<url> plain center right justify li<px> fi<px>.
bool check(const QTextDocument &doc, const QString &spec, QString *why)
{
    const int eq = spec.indexOf(QLatin1Char('='));
    const QString word = spec.left(eq);
    const QString prop = spec.mid(eq + 1);
    const QTextCharFormat f = formatAt(doc, word);
    const QTextBlockFormat bf = blockAt(doc, word);
    *why = QStringLiteral("%1: %2").arg(word, prop);
    if (!f.isValid())
        return false;
    // The short names are compared whole, so "s" does not also catch "sup", "sub" or "sa10". Only
    // properties that carry a value are matched by prefix, further down.
    if (prop == QLatin1String("b"))
        return f.fontWeight() == QFont::Bold;
    if (prop == QLatin1String("i"))
        return f.fontItalic();
    if (prop == QLatin1String("u"))
        return f.fontUnderline();
    if (prop == QLatin1String("s"))
        return f.fontStrikeOut();
    // Plain covers weight, slant, lines and vertical position, but not size, family or colour. A
    // row that cares about those needs its own check, as "Small=pt12" beside "Small=plain".
    if (prop == QLatin1String("plain"))
        return f.fontWeight() != QFont::Bold && !f.fontItalic() && !f.fontUnderline() &&
               !f.fontStrikeOut() && f.verticalAlignment() == QTextCharFormat::AlignNormal;
    if (prop == QLatin1String("sup"))
        return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
    if (prop == QLatin1String("sub"))
        return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
    // mid() drops the prefix, so its argument must equal the prefix length: "pt20" leaves "20"
    // here, and "family:Arial" needs 7 below.
    if (prop.startsWith(QLatin1String("pt")))
        return qFuzzyCompare(f.fontPointSize(), prop.mid(2).toDouble());
    // An unset brush still reports black as its colour. Without the style test, "fg#000000" would
    // pass on text that has no colour at all.
    if (prop.startsWith(QLatin1String("fg")))
        return f.foreground().style() != Qt::NoBrush &&
               f.foreground().color() == QColor(prop.mid(2));
    if (prop == QLatin1String("nofg"))
        return f.foreground().style() == Qt::NoBrush;
    if (prop.startsWith(QLatin1String("bg")))
        return f.background().style() != Qt::NoBrush &&
               f.background().color() == QColor(prop.mid(2));
    // value(0) gives an empty string when no family is set, so the comparison fails cleanly
    // instead of reading past an empty list.
    if (prop.startsWith(QLatin1String("family:")))
        return f.fontFamilies().toStringList().value(0) == prop.mid(7);
    if (prop.startsWith(QLatin1String("href:")))
        return f.isAnchor() && f.anchorHref() == prop.mid(5);
    // alignment() is a set of flags, so one bit is tested rather than the whole value.
    if (prop == QLatin1String("center"))
        return bf.alignment() & Qt::AlignHCenter;
    if (prop == QLatin1String("right"))
        return bf.alignment() & Qt::AlignRight;
    if (prop == QLatin1String("justify"))
        return bf.alignment() & Qt::AlignJustify;
    // qFuzzyCompare is relative: against an expected 0 it accepts nothing but an exact 0. The rows
    // use non-zero values such as li20 and fi-10.
    if (prop.startsWith(QLatin1String("li")))
        return qFuzzyCompare(bf.leftMargin(), prop.mid(2).toDouble());
    if (prop.startsWith(QLatin1String("fi")))
        return qFuzzyCompare(bf.textIndent(), prop.mid(2).toDouble());
    if (prop.startsWith(QLatin1String("sa")))
        return qFuzzyCompare(bf.bottomMargin(), prop.mid(2).toDouble());
    *why += QStringLiteral(" (unknown check)");
    // An unknown property fails the row, so a misspelt check cannot pass unnoticed.
    return false;
}

QByteArray pngBytes()
{
    // Width and height differ, so a reader that swapped them would fail the size comparison in
    // picture().
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data fills the rows for the slot
// of the same name. Each test works on its own document, so no state passes between them.
class TestRtfReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void text_data();
    void text();
    void formats_data();
    void formats();
    void table();
    void picture();
    void damaged_data();
    void damaged();
    void deepNestingKeepsText();
    void keepsUndoSetting();
    void loadFileErrors();
};

// In the expected texts a paragraph end and a \line both become "\n", and a table row becomes one
// line with tabs between its cells. The column names must match the QFETCH names in text().
void TestRtfReader::text_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");

    // structure and escapes
    QTest::newRow("paragraphs") << QByteArray("{\\rtf1 one\\par two}") << "one\ntwo\n";
    // The last \par closes "two" and opens a paragraph that holds nothing, hence the second "\n"
    // at the end.
    QTest::newRow("trailing par keeps an empty last paragraph")
        << QByteArray("{\\rtf1 one\\par two\\par }") << "one\ntwo\n\n";
    QTest::newRow("line and tab") << QByteArray("{\\rtf1 a\\line b\\tab c}") << "a\nb\tc\n";
    QTest::newRow("escaped braces and backslash")
        << QByteArray("{\\rtf1 \\{x\\} \\\\y}") << "{x} \\y\n";
    // Two spaces follow \b0: the first ends the control word and vanishes, the second is text.
    QTest::newRow("control word delimiter space is eaten")
        << QByteArray("{\\rtf1 \\b bold\\b0  plain}") << "bold plain\n";
    QTest::newRow("line ends in the source are not text")
        << QByteArray("{\\rtf1 ab\r\ncd\ne}") << "abcde\n";
    QTest::newRow("backslash-newline is a paragraph break")
        << QByteArray("{\\rtf1 ab\\\ncd}") << "ab\ncd\n";
    QTest::newRow("special characters")
        << QByteArray("{\\rtf1 a\\~b\\-c\\_d\\emdash\\endash\\bullet\\lquote\\rquote"
                      "\\ldblquote\\rdblquote}")
        << QString::fromUtf8("a\u00a0b\u00adc\u2011d\u2014\u2013\u2022\u2018\u2019\u201c\u201d\n");
    // The parameter stops at the first non-digit, so "foobar" is text although no space separates
    // it from \rtf1.
    QTest::newRow("digits end a control word") << QByteArray("{\\rtf1foobar}") << "foobar\n";

    // code pages
    QTest::newRow("ansicpg1251")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8\\'e2\\'e5\\'f2}")
        << QString::fromUtf8("Привет\n");
    QTest::newRow("upper-case hex")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'C7\\'C4}") << QString::fromUtf8("ЗД\n");
    // The charset of the current font decides each byte: E4 is "д" under \f1 with charset 204 and
    // "ä" under \f0 with charset 0.
    QTest::newRow("fcharset204 wins over ansicpg1252")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1252{\\fonttbl{\\f0\\fcharset0 Arial;}"
                      "{\\f1\\fcharset204 Arial;}}\\f1 \\'e4\\'e0 \\f0 \\'e4}")
        << QString::fromUtf8("да ä\n");
    QTest::newRow("font without charset uses ansicpg")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times;}}\\f0 \\'fd}")
        << QString::fromUtf8("э\n");
    QTest::newRow("central european 238")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset238 Arial;}}\\f0 \\'9a\\'e8}")
        << QString::fromUtf8("šč\n");
    QTest::newRow("greek 161")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset161 Arial;}}\\f0 \\'e1\\'e2}")
        << QString::fromUtf8("αβ\n");
    // Two escapes make one character here, so bytes must be gathered before decoding: 82 A0 is "あ"
    // and 93 FA is "日".
    QTest::newRow("shift-jis 128 pairs")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fcharset128 MS Gothic;}}\\f0 \\'82\\'a0\\'93\\'fa}")
        << QString::fromUtf8("あ日\n");
    QTest::newRow("mac roman") << QByteArray("{\\rtf1\\mac \\'8a}") << QString::fromUtf8("ä\n");
    QTest::newRow("symbol font") << QByteArray(
                                        "{\\rtf1{\\fonttbl{\\f2\\fcharset2 Symbol;}}\\f2 a\\'b7}")
                                 << QString::fromUtf8("α•\n");
    // Symbol has Unicode equivalents, but other symbol fonts keep their codes at 0xF000 plus the
    // byte: A7 becomes U+F0A7 and "l" (6C) becomes U+F06C.
    QTest::newRow("other symbol fonts to private use")
        << QByteArray("{\\rtf1{\\fonttbl{\\f3\\fcharset2 Wingdings;}}\\f3 \\'a7l}")
        << QString(QChar(0xF0A7)) + QChar(0xF06C) + "\n";
    QTest::newRow("undefined 0x98 of Windows-1251 survives")
        << QByteArray("{\\rtf1\\ansi\\ansicpg1251 \\'98}") << QString(QChar(0x98)) + "\n";

    // Unicode
    QTest::newRow("u with one fallback byte")
        << QByteArray("{\\rtf1\\uc1 \\u1055\\'cf\\u1088?}") << QString::fromUtf8("Пр\n");
    QTest::newRow("uc0") << QByteArray("{\\rtf1\\uc0\\u1055 x}") << QString::fromUtf8("Пx\n");
    QTest::newRow("uc2 skips two")
        << QByteArray("{\\rtf1{\\uc2\\u228\\'e8a}b}") << QString::fromUtf8("äb\n");
    // Three characters are due to be skipped, but the group closes first. The rest of the count is
    // dropped with it and "xyz" survives.
    QTest::newRow("skip ends with the group")
        << QByteArray("{\\rtf1\\uc3{\\u228}xyz}") << QString::fromUtf8("äxyz\n");
    QTest::newRow("negative u") << QByteArray("{\\rtf1\\u-3913?}") << QString(QChar(0xF0B7)) + "\n";
    QTest::newRow("surrogate pair")
        << QByteArray("{\\rtf1\\uc1\\u-10179?\\u-8694?}") << QString::fromUtf8("😊\n");
    QTest::newRow("upr takes the unicode alternative")
        << QByteArray("{\\rtf1{\\upr{ansi \\'e4}{\\*\\ud{\\u1076?a}}}}")
        << QString::fromUtf8("дa\n");

    // destinations
    QTest::newRow("font, colour tables, stylesheet, info")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\colortbl;\\red1\\green2\\blue3;}"
                      "{\\stylesheet{\\s0 Normal;}}{\\info{\\title T}{\\author A}}body}")
        << "body\n";
    // \* at the start of a group marks a destination to be skipped whole when it is not known,
    // nested groups included.
    QTest::newRow("unknown starred destination")
        << QByteArray("{\\rtf1 a{\\*\\unknownthing secret {nested}}b}") << "ab\n";
    QTest::newRow("star in the middle of a group is ignored")
        << QByteArray("{\\rtf1{\\b0\\*\\cs7 text}}") << "text\n";
    // \chftn stands for the footnote number and is body text, so "1" remains while the note itself
    // goes.
    QTest::newRow("headers, footers and footnotes left out")
        << QByteArray("{\\rtf1{\\header head}{\\footer foot}a\\chftn{\\footnote note}b}")
        << "a1b\n";
    QTest::newRow("hidden text left out")
        << QByteArray("{\\rtf1 a{\\v hidden}b\\v c\\v0 d}") << "abd\n";
    QTest::newRow("hyperlink field shows its result")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"http://example.org\"}}"
                      "{\\fldrslt{link}}} after}")
        << "link after\n";
    QTest::newRow("field without result shows nothing")
        << QByteArray("{\\rtf1 p{\\field{\\*\\fldinst PAGE}}q}") << "pq\n";
    QTest::newRow("list text as text")
        << QByteArray("{\\rtf1{\\pntext\\f2 \\'b7\\tab}item\\par{\\listtext 2.\\tab}next}")
        << "\u00b7\titem\n2.\tnext\n";
    // -3929 is U+F0A7. In list text this private-use code comes out as an ordinary bullet, whereas
    // the Wingdings row above keeps it as it is.
    QTest::newRow("symbol bullet of a list item")
        << QByteArray("{\\rtf1{\\listtext\\u-3929\\'a7\\tab}item}")
        << QString::fromUtf8("•\titem\n");
    // \bin4 takes the next four bytes raw, here an opening brace, a closing brace, a backslash and
    // an opening brace. Only the brace after them closes the group; parsing them as RTF would
    // upset the nesting.
    QTest::newRow("bin data with braces is skipped")
        << QByteArray("{\\rtf1 a{\\*\\objdata\\bin4 {}\\{}b}") << "ab\n";
    QTest::newRow("picture data is not text")
        << QByteArray("{\\rtf1 a{\\pict\\wmetafile8 0102abcd}b}") << "ab\n";
    QTest::newRow("nonshppict alternative skipped")
        << QByteArray("{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 00}}{\\nonshppict{\\pict 00}}b}")
        << "ab\n";

    // not RTF
    QTest::newRow("plain Windows-1251")
        << QByteArray("\xcf\xf0\xe8\xe2\xe5\xf2\r\nline 2\nline 3\rline 4")
        << QString::fromUtf8("Привет\nline 2\nline 3\nline 4\n");
    // The RTF header must be the very first bytes; a single space before it turns the whole input
    // into plain text.
    QTest::newRow("blank before the header makes it plain text")
        << QByteArray(" {\\rtf1 x}") << " {\\rtf1 x}\n";
    QTest::newRow("empty") << QByteArray() << "\n";
    // The control character U+0001 is dropped. It is written in octal because a hex escape would
    // swallow the "b" after it as another digit.
    QTest::newRow("plain text ending in a line end")
        << QByteArray("a\r\n\001b\n") << QString::fromUtf8("a\nb\n\n");

    // tables, as one line per row
    QTest::newRow("table first")
        << QByteArray("{\\rtf1\\trowd\\cellx100\\cellx200\\intbl a\\cell b\\cell\\row\\pard z}")
        << "\na\tb\nz\n";
    // The \par between the tables gives the empty line that keeps them apart. Inside a cell \line
    // becomes a space, since a row must stay on one line.
    QTest::newRow("two tables in a row, the second last")
        << QByteArray("{\\rtf1 p\\par\\trowd\\cellx100\\intbl a\\cell\\row\\pard\\par"
                      "\\trowd\\cellx100\\cellx200\\intbl b\\line c\\cell\\row}")
        << "p\na\n\nb c\n\n";
    // A row shorter than the table is padded with empty cells: "d" in three columns is followed by
    // two tabs.
    QTest::newRow("short row keeps its columns")
        << QByteArray("{\\rtf1\\trowd\\cellx1\\cellx2\\cellx3\\intbl a\\cell b\\cell c\\cell\\row"
                      "\\trowd\\cellx1\\intbl d\\cell\\row\\pard}")
        << "\na\tb\tc\nd\t\t\n\n";
    QTest::newRow("line break in a paragraph")
        << QByteArray("{\\rtf1 a\\line b\\par c}") << "a\nb\nc\n";
}

void TestRtfReader::text()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
    // The reading for the search index gives the same text without building a document.
    QCOMPARE(readRichOrPlainText(rtf), text);
}

// Each row pairs RTF with specs for check(). The words run together in the document, so each must
// be unique there, capitals included.
void TestRtfReader::formats_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QStringList>("checks");

    QTest::newRow("toggles")
        << QByteArray(
               "{\\rtf1 \\b Bold\\b0 \\i Ital\\i0 \\ul Under\\ulnone \\strike Strk\\strike0 Pl}")
        << QStringList{"Bold=b", "Ital=i", "Under=u", "Strk=s", "Pl=plain"};
    QTest::newRow("groups restore") << QByteArray("{\\rtf1 {\\b {\\i Both} Bold} Plain}")
                                    << QStringList{"Both=b", "Both=i", "Bold=b", "Plain=plain"};
    // \fs counts half-points, so \fs40 is 20 pt. \plain returns to the RTF default of 12 pt as
    // well as clearing bold and italic.
    QTest::newRow("plain resets") << QByteArray("{\\rtf1 \\b\\i\\fs40 Big\\plain Small}")
                                  << QStringList{"Big=pt20", "Big=b", "Small=pt12", "Small=plain"};
    QTest::newRow("fonts and sizes")
        << QByteArray(
               "{\\rtf1\\deff0{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}}"
               "Def \\f1\\fs18 Rom}")
        << QStringList{"Def=family:Arial", "Def=pt12", "Rom=family:Times New Roman", "Rom=pt9"};
    // The empty entry before the first semicolon is colour 0, the automatic one. Red is therefore
    // 1 and blue 2, and \cf0 must leave no foreground set.
    QTest::newRow("colours")
        << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;\\red0\\green0\\blue255;}"
                      "\\cf1 Red\\cf0  Auto \\highlight2 Hi}")
        << QStringList{"Red=fg#ff0000", "Auto=nofg", "Hi=bg#0000ff"};
    QTest::newRow("super and sub")
        << QByteArray("{\\rtf1 x{\\super Up}y{\\sub Dn}z\\up6 Raised\\up0  Base}")
        << QStringList{"Up=sup", "Dn=sub", "Raised=sup", "Base=plain"};
    // After C++ and RTF escaping the second instruction reads HYPERLINK \l "mark". That switch
    // names a place inside the document, so the link becomes "#mark".
    QTest::newRow("hyperlink")
        << QByteArray("{\\rtf1{\\field{\\*\\fldinst{HYPERLINK \"http://example.org/a\"}}"
                      "{\\fldrslt{Link}}}{\\field{\\*\\fldinst HYPERLINK \\\\l \"mark\"}"
                      "{\\fldrslt Local}}}")
        << QStringList{"Link=href:http://example.org/a", "Local=href:#mark"};
    // Lengths are in twips, 15 to a pixel at 96 dpi: \li300 is 20, \fi-150 is -10 and \sa150 is
    // 10.
    QTest::newRow("paragraphs")
        << QByteArray(
               "{\\rtf1\\pard\\qc Mid\\par\\pard\\qr Rt\\par\\pard\\qj\\li300\\fi-150\\sa150 "
               "Just\\par\\pard Left}")
        << QStringList{"Mid=center", "Rt=right",   "Just=justify",
                       "Just=li20",  "Just=fi-10", "Just=sa10"};
    QTest::newRow("paragraph properties stay with their group")
        << QByteArray("{\\rtf1{\\qc Mid\\par}Left}") << QStringList{"Mid=center"};
}

// Stops at the first spec that fails and prints it through why. The specs cannot say "not
// centred", so the row about group scope gets an extra test, picked by its tag.
void TestRtfReader::formats()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QStringList, checks);
    QTextDocument doc;
    readRtf(rtf, doc);
    for (const QString &spec : checks) {
        QString why;
        QVERIFY2(check(doc, spec, &why), qPrintable(why));
    }
    // A paragraph's properties reach it only when it ends inside their group.
    if (QTest::currentDataTag() == QByteArray("paragraph properties stay with their group"))
        QVERIFY(!(blockAt(doc, QStringLiteral("Left")).alignment() & Qt::AlignHCenter));
}

void TestRtfReader::table()
{
    QTextDocument doc;
    // The second cell holds two paragraphs. They stay in one cell and are joined by a space in the
    // plain text, giving "B1 B2".
    readRtf("{\\rtf1 before\\par\\trowd\\cellx1500\\cellx4500\\pard\\intbl A\\cell B1\\par B2\\cell"
            "\\row\\trowd\\cellx1500\\cellx4500\\intbl C\\cell D\\cell\\row\\pard after}",
            doc);
    QCOMPARE(documentPlainText(doc), QStringLiteral("before\nA\tB1 B2\nC\tD\nafter\n"));
    QTextTable *table = nullptr;
    // The cast yields null for a frame that is not a table, so the pointer stays null unless the
    // loop stops at a real one.
    for (QTextFrame *f : doc.rootFrame()->childFrames())
        if ((table = qobject_cast<QTextTable *>(f)))
            break;
    QVERIFY(table);
    QCOMPARE(table->rows(), 2);
    QCOMPARE(table->columns(), 2);
    const QList<QTextLength> widths = table->format().columnWidthConstraints();
    QCOMPARE(widths.size(), 2);
    QCOMPARE(widths[0].rawValue(), 100.0); // 1500 twips at 96 dpi
    // \cellx gives the right edge of a cell, not its width: (4500 - 1500) / 15 = 200.
    QCOMPARE(widths[1].rawValue(), 200.0);
    // No stray empty paragraph between "before" and the table.
    QCOMPARE(doc.begin().text(), QStringLiteral("before"));
    QVERIFY(qobject_cast<QTextTable *>(QTextCursor(doc.begin().next()).currentFrame()));

    // Cells without a row definition or row end still come out as a table row.
    QCOMPARE(textOf("{\\rtf1 x\\cell y\\cell}"), QStringLiteral("\nx\ty\n\n"));
}

void TestRtfReader::picture()
{
    const QByteArray png = pngBytes();
    // The goal sizes set the size shown: 450 and 300 twips are 30 by 20 pixels, although the image
    // itself is 3 by 2.
    QByteArray rtf = "{\\rtf1 a{\\pict\\pngblip\\picw3\\pich2\\picwgoal450\\pichgoal300 ";
    rtf += png.toHex();
    rtf += "}b{\\pict\\jpegblip 0011}c}";
    QTextDocument doc;
    readRtf(rtf, doc);
    QCOMPARE(documentPlainText(doc), QStringLiteral("abc\n"));
    QCOMPARE(readRichOrPlainText(rtf), QStringLiteral("abc\n"));
    const QString raw = doc.toRawText();
    QCOMPARE(raw.count(QChar(0xFFFC)), 1); // the damaged JPEG is left out
    QTextCursor c(&doc);
    // Raw text has one character for each document position, so the index serves as a position.
    // One is added because charFormat() looks back.
    c.setPosition(raw.indexOf(QChar(0xFFFC)) + 1);
    const QTextImageFormat f = c.charFormat().toImageFormat();
    QVERIFY(f.isValid());
    QCOMPARE(f.width(), 30.0);
    QCOMPARE(f.height(), 20.0);
    // The picture itself is kept as a document resource under the name in its format, at its own
    // pixel size.
    const QVariant res = doc.resource(QTextDocument::ImageResource, QUrl(f.name()));
    QCOMPARE(res.value<QImage>().size(), QSize(3, 2));
}

void TestRtfReader::damaged_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("text");
    QTest::newRow("group never closed") << QByteArray("{\\rtf1 abc{\\b def") << "abcdef\n";
    QTest::newRow("extra closing brace ends the document")
        << QByteArray("{\\rtf1 abc}}def") << "abc\n";
    QTest::newRow("text after the document group") << QByteArray("{\\rtf1 abc}-") << "abc\n";
    QTest::newRow("truncated escape") << QByteArray("{\\rtf1 ab\\'e") << "ab\n";
    QTest::newRow("truncated after backslash") << QByteArray("{\\rtf1 ab\\") << "ab\n";
    QTest::newRow("bad hex digits")
        << QByteArray("{\\rtf1 x\\u345\\'3?x}") << QString::fromUtf8("xřx\n");
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs99999999999999999999{\\uc99999999999 \\u99999999999 0123456789}"
                      "a\\li-9999999999\\cellx99999999999 b\\f-99999999999 c}")
        << "abc\n";
    // The count reaches past the end, so the rest of the input is taken as binary data and only
    // "a" is left.
    QTest::newRow("bin count beyond the end") << QByteArray("{\\rtf1 a\\bin999999999 xyz") << "a\n";
    QTest::newRow("negative bin count") << QByteArray("{\\rtf1 a\\bin-5 b}") << "ab\n";
    QTest::newRow("very long control word")
        << QByteArray("{\\rtf1 \\") + QByteArray(10000, 'x') + QByteArray(" a}") << "a\n";
    // The length is passed because a byte array built from a bare literal would stop at the zero
    // byte.
    QTest::newRow("nul bytes") << QByteArray("{\\rtf1 a\0b}", 11) << "ab\n";
    QTest::newRow("lone surrogates")
        << QByteArray("{\\rtf1\\uc0\\u-10240 x}") << QString(QChar(0xD800)) + "x\n";
    // U+2029 acts as a paragraph break. -560 is U+FDD0 and 65532 is U+FFFC, which Qt uses for
    // frame starts and embedded objects; as text they would corrupt the document, so they are
    // dropped.
    QTest::newRow("frame and paragraph marks from unicode")
        << QByteArray("{\\rtf1\\uc0 a\\u8233 b\\u-560 c\\u65532 d}") << "a\nbcd\n";
    QTest::newRow("row end without cells makes a one-cell row")
        << QByteArray("{\\rtf1 a\\row b}") << "\na\nb\n";
    QTest::newRow("field result without instruction")
        << QByteArray("{\\rtf1{\\fldrslt x}}") << "x\n";
    // Without its closing brace the font table runs to the end of input, so "text" counts as part
    // of the table.
    QTest::newRow("font table left open")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}\\f0 text") << "\n";
}

void TestRtfReader::damaged()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, text);
    QCOMPARE(textOf(rtf), text);
    QCOMPARE(readRichOrPlainText(rtf), text);
}

void TestRtfReader::deepNestingKeepsText()
{
    // Damaged files nest thousands of groups deep without closing them.
    QByteArray rtf = "{\\rtf1 start";
    // At this depth a reader that called itself for each group would risk running out of stack.
    // The same number of braces must follow, so that " end" lands back in the outer, non-bold
    // group.
    for (int i = 0; i < 200000; ++i)
        rtf += "{\\b ";
    rtf += "deep";
    for (int i = 0; i < 200000; ++i)
        rtf += '}';
    rtf += " end}";
    QTextDocument doc;
    readRtf(rtf, doc);
    QCOMPARE(documentPlainText(doc), QStringLiteral("startdeep end\n"));
    QCOMPARE(formatAt(doc, QStringLiteral("deep")).fontWeight(), int(QFont::Bold));
    QCOMPARE(formatAt(doc, QStringLiteral("end")).fontWeight(), int(QFont::Normal));
}

// Loading may not leave undo switched off, nor leave its own insertions on the undo stack.
void TestRtfReader::keepsUndoSetting()
{
    QTextDocument doc;
    doc.setUndoRedoEnabled(true);
    readRtf("{\\rtf1 a}", doc);
    QVERIFY(doc.isUndoRedoEnabled());
    QVERIFY(!doc.isUndoAvailable()); // loading is not an edit to undo
}

void TestRtfReader::loadFileErrors()
{
    QTemporaryDir dir;
    QTextDocument doc;
    // Gives the document known content, so that a failed load which cleared or altered it would
    // show.
    readRtf("{\\rtf1 kept}", doc);
    try {
        loadRichTextFile(dir.filePath(QStringLiteral("missing.rtf")), doc);
        QFAIL("no error for a missing file");
    } catch (const Error &e) {
        QVERIFY(e.message().contains(QLatin1String("missing.rtf")));
    }
    QCOMPARE(doc.toPlainText(), QStringLiteral("kept")); // untouched by the failed load
    try {
        // The path exists but cannot be read as a file, so this takes a different way to failure
        // than the missing name above.
        loadRichTextFile(dir.path(), doc); // a folder
        QFAIL("no error for a folder");
    } catch (const Error &e) {
        QVERIFY(e.message().contains(dir.path()));
    }
}

// The application object made here is needed for font handling. The moc output is included below
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestRtfReader)
#include "test_rtfreader.moc"
