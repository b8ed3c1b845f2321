// The web edition and the ZIM file written from fixture discs, read back as files, through
// tidy and through libzim's reader; the rich-text mapping over every RTF sample.

#include "platform/files/cp1251.h"
#include "platform/rtf/rtfreader.h"
#include "platform/rtf/textlines.h"
#include "search/discsources.h"
#include "search/searchtext.h"
#include "tests/support/fulldisc.h"
#include "tools/kraeved-tool/toolcommands.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/imagewriter.h"
#include "web/discsource.h"
#include "web/filmtranscode.h"
#include "web/folderwriter.h"
#include "web/html.h"
#include "web/richhtml.h"
#include "web/searchdata.h"
#include "web/siteexport.h"
#include "web/zimwriter.h"

#include <QBuffer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>
#include <QTextStream>

#include <zim/archive.h>
#include <zim/item.h>
#include <zim/search.h>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

using namespace kraeved;

namespace {

// An unreadable or missing file comes back as an empty string, so a check that some text is
// present fails on it. A check that text is absent would pass, so such checks need a positive one
// on the same page beside them.
QString readAll(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The picture is 8 by 6 pixels, the same numbers the article's \picw8\pich6 declare. Encoding it
// again must give the same bytes, because the article test compares the exported picture with a
// fresh call.
QByteArray tinyPng()
{
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::darkRed);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// An article as a word processor saves it: a heading, a table of two rows and a PNG picture.
QByteArray articleWithTableAndPicture(const QByteArray &png)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1251\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset204 Arial;}}"
        "\\pard\\qc\\b\\fs32 \\'c3\\'ee\\'f0\\'ee\\'e4\\b0\\fs20\\par\r\n"
        "\\pard \\'d3\\'eb\\'e8\\'f6\\'fb \\i \\'e8 \\i0 \\ul "
        "\\'ef\\'eb\\'ee\\'f9\\'e0\\'e4\\'e8\\ulnone\\par\r\n"
        "\\trowd\\cellx2000\\cellx4000\\intbl \\'c3\\'ee\\'e4\\cell "
        "\\'c6\\'e8\\'f2\\'e5\\'eb\\'e5\\'e9\\cell\\row\r\n"
        "\\trowd\\cellx2000\\cellx4000\\intbl 1897\\cell 12000\\cell\\row\r\n"
        "\\pard {\\pict\\pngblip\\picw8\\pich6 ";
    // RTF carries picture data as hexadecimal digits unless told otherwise, hence toHex(). The
    // brace appended next closes the \pict group, and the last one closes the document.
    rtf += png.toHex();
    rtf += "}\\par\r\n\\'ca\\'ee\\'ed\\'e5\\'f6.\\par\r\n}\r\n";
    return rtf;
}

// The places one test works in, all inside one temporary folder that goes when the fixture does.
// The three paths are names, not folders: nothing exists until a test makes it. Several tests rely
// on this when they list the folder afterwards and expect to find just "disc".
struct Fixture {
    QTemporaryDir dir;
    QString disc() const { return dir.filePath(QStringLiteral("disc")); }
    QString second() const { return dir.filePath(QStringLiteral("second")); }
    QString out() const { return dir.filePath(QStringLiteral("out")); }
};

// A disc with what the pages must get right: a description holding HTML, a place with an old
// and a new photograph, one without a thumbnail, an article with a table and a picture, a plain
// Windows-1251 article, one article that cannot be read, and no films.
void writeDisc(DiscBuilder &b)
{
    // The minimal disc comes first and the calls after it fill theme 0 with two sections, three
    // photographs and four articles. Tests count on these numbers, such as the tool's "3 из 3" for
    // the album, so a photograph added here changes them.
    b.minimalDisc();
    b.sections(0, {QStringLiteral("Соборная площадь"), QStringLiteral("Улица Дворянская")});
    b.photo(0, 0, 192005, "SNI",
            {.place = QStringLiteral("Соборная площадь"),
             .description = QStringLiteral("Улица у собора <script>alert(1)</script> & \"кавычки\" "
                                           "<img src=x onerror=alert(2)>"),
             .date = QStringLiteral("1905 год")});
    b.photo(0, 0, 192009, "S",
            {.description = QStringLiteral("Торговые ряды на улице\nВторая строка"),
             .date = QStringLiteral("Около 1910 года")});
    b.photo(0, 1, 192100, "SP",
            {.description = QStringLiteral("Дворянская улицей шла к реке"),
             .date = QStringLiteral("1912 год")});
    b.books({QStringLiteral("История города")});
    // Articles are numbered from zero: the second title belongs to 01.RTF, the third to 02.RTF and
    // the fourth to 03.RTF, the three replaced below.
    b.articles(0, {QStringLiteral("Основание города"), QStringLiteral("Город в цифрах"),
                   QStringLiteral("Старые записи"), QStringLiteral("Потерянная статья")});
    b.file(u"TEXT\\00\\01.RTF", articleWithTableAndPicture(tinyPng()));
    // The text has no RTF header, so it must be taken as plain Windows-1251 text, its two lines
    // becoming two paragraphs.
    b.file(u"TEXT\\00\\02.RTF",
           encodeCp1251(QStringLiteral("Записи о старых улицах.\r\nВторая строка записи.\r\n")));
    // Article 03 is a folder where its file should be: an unreadable file.
    QDir().mkpath(b.filePath(u"TEXT\\00\\03.RTF"));
    b.infoBase();
}

// Exports the fixture's disc into a sink the caller has made, which lets one helper serve both the
// folder and the ZIM writer. finish() belongs here, before anything is read back; a caller must
// not expect the edition to be complete without it. Problems met on the way are in the result, not
// in an exit code.
web::ExportResult exportTo(const Fixture &f, web::SiteSink &sink,
                           const web::ExportOptions &options = {},
                           const web::DiscSource *second = nullptr)
{
    const web::DiscSource disc(f.disc());
    web::ExportResult r = web::exportSite(disc, second, sink, options);
    sink.finish();
    return r;
}

// What one run of the tool gave. The code starts at -1, which no test expects, so a run that set
// nothing cannot pass for one. In these tests 1 means the edition was written but something on the
// disc could not be read, and 2 means that no edition was made.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs the tool inside the test's own process, with string streams in place of the terminal. That
// is quick, but a signal, a resource limit or an environment variable would act on the test as
// well; the tests that need those start the built tool through QProcess instead.
ToolRun runTool(const QStringList &args)
{
    ToolRun r;
    QTextStream o(&r.out), e(&r.err);
    tool::Output output{o, e, false};
    r.code = tool::run(args, output);
    o.flush();
    e.flush();
    return r;
}

// Every file under a folder, by its path.
QStringList filesUnder(const QString &folder)
{
    QStringList out;
    // Hidden files are listed too, so that a leftover of the writing cannot go unnoticed. The
    // order is whatever the file system gives, and the paths begin with the folder as passed,
    // which twoExportsAreTheSame uses to find a file's twin.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        out.append(it.next());
    return out;
}

// Names directly inside a folder, sorted by name as QDir does by default, so they can be compared
// with a literal list. The System filter adds what the others leave out, such as dangling links.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Looks at the top level alone, since the pages stand there and just pictures and films go into
// subfolders. Sorting makes the first failing page the same from run to run.
QStringList pagesOf(const QString &folder)
{
    QStringList out;
    QDirIterator it(folder, {QStringLiteral("*.html")}, QDir::Files);
    while (it.hasNext())
        out.append(it.next());
    out.sort();
    return out;
}

} // namespace

// Each slot builds its own Fixture where it needs a disc, so the tests share no state and can be
// run singly by name. A slot ending in _data gives the rows for the slot of the same name without
// it. Most expected exit codes are 1 for one reason: writeDisc() leaves article 03 unreadable on
// purpose.
class TestWebExport : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void richTextKeepsEverySamplesText_data();
    void richTextKeepsEverySamplesText();
    void richTextTakesTheDatingLine_data();
    void richTextTakesTheDatingLine();
    void discTextIsEscaped();
    void articleWithTablePictureAndPlainText();
    void sectionThumbnailsAreSharpAtTwiceTheDensity_data();
    void sectionThumbnailsAreSharpAtTwiceTheDensity();
    void everyPageIsValidAndSelfContained();
    void unreadableArticleIsReportedAndTheToolSaysSo();
    void fullDiscEndsTheExportSayingWhere();
    void linkOutOfTheDiscIsNeverPublished();
    void outPlaceIsCheckedAndReplacedWhole();
    void folderThatIsNoDiscIsRefused_data();
    void folderThatIsNoDiscIsRefused();
    void damagedRecordAndPictureAreNamedInPlace();
    void interruptedOrFullExportLeavesNothing_data();
    void interruptedOrFullExportLeavesNothing();
    void twoExportsAreTheSame();
    void filmsOnASecondDiscOrNowhere();
    void filmIsTranscodedOnce();
    void exportFromADiscImage();
    void offlineSearchRules_data();
    void offlineSearchRules();
    void searchScriptHoldsTheTextsAsJson();
    void zimHoldsThePagesAndItsIndexes();
    void kiwixFindsOwnTextInEitherSpelling_data();
    void kiwixFindsOwnTextInEitherSpelling();
};

void TestWebExport::richTextKeepsEverySamplesText_data()
{
    QTest::addColumn<QString>("file");
    const QDir samples(QStringLiteral(KRAEVED_SHARED_DIR "/rtf-samples"));
    const QStringList names = samples.entryList({QStringLiteral("*.rtf")}, QDir::Files, QDir::Name);
    // Without samples there would be no rows to run, so the skip is said here, in the data
    // function, and covers the test itself.
    if (names.isEmpty())
        QSKIP("no RTF samples beside the project");
    for (const QString &name : names)
        QTest::newRow(qPrintable(name)) << samples.filePath(name);
}

// Every sample's HTML, its tags taken off and its escapes read back, holds the sample's text as
// the reader gives it, in order (blanks apart), and nothing a browser would run.
void TestWebExport::richTextKeepsEverySamplesText()
{
    QFETCH(QString, file);
    QFile f(file);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QTextDocument doc;
    readRichOrPlain(f.readAll(), doc);
    int pictures = 0;
    // The callback stands in for the one that would save a picture: it gives back a file name and
    // remembers the number it was given. The last argument is false so that a final date stays in
    // the body; the comparison below needs the whole text.
    const web::RichHtml out = web::documentHtml(
        doc,
        [&](const web::TextPicture &, int n) {
            // The assignment inside arg() leaves the latest picture number in "pictures". With
            // numbers running from 1 without gaps, that is also the count of pictures, and is
            // compared with the count of img tags at the end.
            return QStringLiteral("img/t-%1.png").arg(pictures = n);
        },
        false);
    // Qt's own HTML reader takes the tags off and decodes the escapes, so an error in escaping
    // shows up as a difference in the text.
    QTextDocument back;
    back.setHtml(out.html);
    // Blanks apart: the HTML's paragraphs and cells are the plain text's line ends and tabs.
    auto squeeze = [](const QString &s) {
        QString out;
        // U+FFFC is the character a text document holds in place of an embedded picture. It is
        // dropped with the blanks because it is no text of the sample.
        for (const QChar c : s)
            if (!c.isSpace() && c != QChar(0xFFFC))
                out += c;
        return out;
    };
    QCOMPARE(squeeze(back.toPlainText()), squeeze(documentPlainText(doc)));
    QVERIFY(!out.html.contains(QStringLiteral("<script"), Qt::CaseInsensitive));
    QVERIFY(!out.html.contains(QStringLiteral("href=")));
    QCOMPARE(int(out.html.count(QStringLiteral("<img "))), pictures);
}

// Each row ends in the date 1905, reached in a different way: as the last paragraph, followed by
// an empty one, after \line inside the same paragraph, or as the whole text. Expected values may
// be plain literals, as QTest stores them as QString; the RTF has to be wrapped to match its
// QByteArray column.
void TestWebExport::richTextTakesTheDatingLine_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("dating");
    QTest::addColumn<QString>("bodyText");
    QTest::newRow("last paragraph") << QByteArray("{\\rtf1 Text\\par 1905}") << "1905"
                                    << "Text";
    QTest::newRow("one empty paragraph at the end")
        << QByteArray("{\\rtf1 Text\\par 1905\\par}") << "1905"
        << "Text";
    QTest::newRow("line break before the date")
        << QByteArray("{\\rtf1 Text\\line 1905\\par}") << "1905"
        << "Text";
    QTest::newRow("only a date") << QByteArray("{\\rtf1 1905}") << "1905"
                                 << "";
}

void TestWebExport::richTextTakesTheDatingLine()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, dating);
    QFETCH(QString, bodyText);
    QTextDocument doc;
    readRtf(rtf, doc);
    // With true as the last argument the dating line is taken out of the body and returned apart.
    // No picture callback is needed, as none of the rows has a picture.
    const web::RichHtml out = web::documentHtml(doc, {}, true);
    QCOMPARE(out.dating, dating);
    QCOMPARE(out.plain.trimmed(), bodyText);
    // The date must have moved, not been copied, or the page would show it twice. This works
    // because 1905 stands nowhere else in the rows.
    QVERIFY(!out.html.contains(dating));
    // The same line the search index takes as the date.
    QCOMPARE(out.dating, search::splitDating(readRichOrPlainText(rtf)).dating);
}

// Follows one hostile-looking description, the one writeDisc() gives to 192005, through the
// photograph's own page and the section page that lists it.
void TestWebExport::discTextIsEscaped()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    web::FolderWriter sink(f.out());
    exportTo(f, sink);
    // A page's name is made of the theme, the section, the photograph's number and its letter in
    // lower case: theme 0, section 0, 192005S gives photo-00-00-192005-s.html.
    const QString page = readAll(f.out() + QStringLiteral("/photo-00-00-192005-s.html"));
    QVERIFY(page.contains(
        QStringLiteral("&lt;script&gt;alert(1)&lt;/script&gt; &amp; &quot;кавычки&quot;")));
    QVERIFY(page.contains(QStringLiteral("&lt;img src=x onerror=alert(2)&gt;")));
    // The escaped form being present does not exclude a raw copy elsewhere on the page, so both
    // raw forms are looked for as well. The page's own script elements do not match, because the
    // needle includes the alert.
    QVERIFY(!page.contains(QStringLiteral("<script>alert")));
    QVERIFY(!page.contains(QStringLiteral("<img src=x")));
    // The title cut from the description is escaped wherever it goes (title, alt, heading).
    QVERIFY(!page.contains(QStringLiteral("alert(1)</title>")));
    const QString section = readAll(f.out() + QStringLiteral("/section-00-00.html"));
    // Here the description stands inside an attribute. The expected text stops right after the
    // escaped tag, so the check does not depend on how long a title may grow before it is cut.
    QVERIFY(section.contains(QStringLiteral("alt=\"Миниатюра: Улица у собора &lt;script&gt;")));
    // The dating line stands apart, below the description.
    QVERIFY(page.contains(QStringLiteral("<p class=\"dating\">1905 год</p>")));
}

// Reads back the two readable articles writeDisc() replaces, the word processor's one and the
// plain one, and then the thumbnail made for a photograph without one.
void TestWebExport::articleWithTablePictureAndPlainText()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    web::FolderWriter sink(f.out());
    exportTo(f, sink);
    const QString table = readAll(f.out() + QStringLiteral("/article-00-01.html"));
    QVERIFY2(table.contains(QStringLiteral("<td>Год</td><td>Жителей</td>")), qPrintable(table));
    QVERIFY(table.contains(QStringLiteral("<td>1897</td><td>12000</td>")));
    // Three properties of one RTF paragraph end up in three places: \qc in the paragraph's class
    // "ac", \fs32 in the span's class "fs-l" and \b in the b element.
    QVERIFY(table.contains(
        QStringLiteral("<p class=\"ac\"><span class=\"fs-l\"><b>Город</b></span></p>")));
    // The blank belongs inside the i element. In the RTF the first blank after \i merely ends the
    // control word, while the one before \i0 is text and still italic.
    QVERIFY(table.contains(QStringLiteral("<i>и </i><u>площади</u>")));
    QVERIFY(table.contains(
        QStringLiteral("<img src=\"img/text-article-00-01-1.png\" alt=\"Рисунок 1 в тексте\"")));
    QFile picture(f.out() + QStringLiteral("/img/text-article-00-01-1.png"));
    QVERIFY(picture.open(QIODevice::ReadOnly));
    // Equal bytes mean the PNG was passed through as it stood in the article; a picture decoded
    // and saved anew could look the same and still fail here.
    QCOMPARE(picture.readAll(), tinyPng());
    QVERIFY(table.contains(QStringLiteral("Конец.")));
    const QString plain = readAll(f.out() + QStringLiteral("/article-00-02.html"));
    QVERIFY(plain.contains(
        QStringLiteral("<p>Записи о старых улицах.</p>\n<p>Вторая строка записи.</p>")));
    // A thumbnail made for the photograph that has none, fitted into the section page's box.
    const QImage made(f.out() + QStringLiteral("/img/00-00-192009-thumb.jpg"));
    QVERIFY(!made.isNull());
    // The box is 200 by 134 pixels. Just the upper bound is checked here; the exact sizes are the
    // subject of the next test.
    QVERIFY(made.width() <= 200 && made.height() <= 134);
}

// The box is 200x134, and 400x268 for twice the density. A photograph of 600x400 is bound by the
// width: 400*200/600 is 133, and 400*400/600 is 266. An upright 400x600 is bound by the height:
// 400*134/600 is 89, and 400*268/600 is 178. An empty size2x says that no second picture may be
// made.
void TestWebExport::sectionThumbnailsAreSharpAtTwiceTheDensity_data()
{
    QTest::addColumn<QSize>("photo");
    QTest::addColumn<QString>("kinds");
    QTest::addColumn<QSize>("discThumb"); // empty: the disc's default 99x66
    QTest::addColumn<QString>("shown");   // the picture the page shows
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("size2x"); // empty: no picture for twice the density
    const QString made = QStringLiteral("img/00-00-192005-thumb.jpg");
    QTest::newRow("no thumbnail on the disc: made, and one of twice the size")
        << QSize(800, 533) << "S" << QSize() << made << QSize(200, 133) << QSize(400, 267);
    QTest::newRow("the disc's 99x66 thumbnail gives way to larger ones")
        << QSize(600, 400) << "SI" << QSize() << made << QSize(200, 133) << QSize(400, 266);
    QTest::newRow("an upright photograph fits the box's height")
        << QSize(400, 600) << "S" << QSize() << made << QSize(89, 134) << QSize(178, 268);
    // At 180x120 the photograph already fits the box, so it keeps its size, and a second picture
    // would have no more detail to offer. The row after it is larger than the box but smaller than
    // twice the box, so the second picture stops at the photograph's own 300x200.
    QTest::newRow("a photograph no larger than the box is never enlarged")
        << QSize(180, 120) << "SI" << QSize() << made << QSize(180, 120) << QSize();
    QTest::newRow("a photograph between the two sizes: its own size for twice the density")
        << QSize(300, 200) << "S" << QSize() << made << QSize(200, 133) << QSize(300, 200);
    QTest::newRow("a disc's thumbnail as large as the box is shown as it is")
        << QSize(600, 400) << "SI" << QSize(200, 133) << QStringLiteral("img/00-00-192005i.jpg")
        << QSize(200, 133) << QSize();
}

// The section page's thumbnails are as large as its grid shows them and sharp on a screen of
// twice the density: made from the old photograph (decoded once, shrunk to both sizes) where
// the disc's own are smaller; the disc's small thumbnail is then not published.
void TestWebExport::sectionThumbnailsAreSharpAtTwiceTheDensity()
{
    QFETCH(QSize, photo);
    QFETCH(QString, kinds);
    QFETCH(QSize, discThumb);
    QFETCH(QString, shown);
    QFETCH(QSize, size);
    QFETCH(QSize, size2x);
    Fixture f;
    DiscBuilder b(f.disc());
    // This disc is built without writeDisc(), so nothing on it is unreadable and the list of
    // problems can be required to be empty.
    b.minimalDisc();
    b.photo(0, 0, 192005, kinds.toStdString(),
            {.size = photo,
             .description = QStringLiteral("Соборная площадь"),
             .date = QStringLiteral("1900 год"),
             .thumbSize = discThumb});
    web::FolderWriter sink(f.out());
    const web::ExportResult r = exportTo(f, sink);
    QVERIFY2(r.problems.isEmpty(), qPrintable(r.problems.join(u'\n')));

    const QString section = readAll(f.out() + QStringLiteral("/section-00-00.html"));
    // The attribute brings its own leading blank, so that leaving it out leaves no double blank in
    // the expected tag.
    const QString twice = size2x.isEmpty()
                              ? QString()
                              : QStringLiteral(" srcset=\"img/00-00-192005-thumb2x.jpg 2x\"");
    // The first arg() call fills %1 and %2 in one pass, so a percent sign in a value is not taken
    // for a place marker. The width and height must be the picture's true size, which is checked
    // on the file right after.
    const QString img = QStringLiteral("<img src=\"%1\"%2 alt=\"Миниатюра: Соборная площадь\" "
                                       "width=\"%3\" height=\"%4\">")
                            .arg(shown, twice)
                            .arg(size.width())
                            .arg(size.height());
    QVERIFY2(section.contains(img), qPrintable(section.mid(section.indexOf(u"<ul class"))));
    const QImage one(f.out() + u'/' + shown);
    QCOMPARE(one.size(), size);
    // Checked in both directions: the picture for twice the density exists exactly when the row
    // gives a size for it. A file made but not named on the page would fail as well.
    QCOMPARE(QFile::exists(f.out() + QStringLiteral("/img/00-00-192005-thumb2x.jpg")),
             !size2x.isEmpty());
    // The name tells the two cases apart: the disc's own thumbnail ends in "i.jpg", a made one in
    // "-thumb.jpg". In the latter case the disc's small thumbnail must be absent from the edition,
    // even in the rows where the disc has one.
    const bool ownShown = shown.endsWith(QStringLiteral("i.jpg"));
    QCOMPARE(QFile::exists(f.out() + QStringLiteral("/img/00-00-192005i.jpg")), ownShown);
    if (ownShown)
        return;
    // What is made is the old photograph itself, not merely a picture of the right size.
    const QImage source = QImage(b.filePath(u"00\\00\\192005S.JPG"))
                              .scaled(size2x.isEmpty() ? size : size2x, Qt::IgnoreAspectRatio,
                                      Qt::SmoothTransformation)
                              .convertToFormat(QImage::Format_RGB32);
    // The larger of the made pictures is compared, as it shows lost detail best. Both images are
    // brought to the same pixel format and size first, so that pixels can be compared one to one.
    const QImage sharpest =
        QImage(f.out() + QStringLiteral("/img/00-00-192005-thumb") +
               (size2x.isEmpty() ? QString() : QStringLiteral("2x")) + QStringLiteral(".jpg"))
            .convertToFormat(QImage::Format_RGB32);
    QCOMPARE(sharpest.size(), source.size());
    qint64 difference = 0;
    for (int y = 0; y < source.height(); ++y)
        for (int x = 0; x < source.width(); ++x) {
            const QRgb a = source.pixel(x, y), c = sharpest.pixel(x, y);
            difference +=
                qAbs(qRed(a) - qRed(c)) + qAbs(qGreen(a) - qGreen(c)) + qAbs(qBlue(a) - qBlue(c));
        }
    // The mean difference of one colour channel, on a scale of 0 to 255. For 300x200 the sum is
    // divided by 3*300*200, that is 180000. Up to 8 is allowed, since the exported picture has
    // been through JPEG compression and perhaps another scaler; a wrong picture would differ far
    // more.
    const double mean = double(difference) / (3.0 * source.width() * source.height());
    QVERIFY2(mean < 8.0, qPrintable(QString::number(mean)));
}

// Every page passes tidy without errors; every picture has a text alternative; no address
// leads out of the folder; every file name is made of the disc's numbers.
void TestWebExport::everyPageIsValidAndSelfContained()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    web::FolderWriter sink(f.out());
    const web::ExportResult r = exportTo(f, sink);
    const QStringList pages = pagesOf(f.out());
    // The result's count must agree with the pages found on disk, so a page written without being
    // counted, or counted without being written, is noticed.
    QCOMPARE(int(pages.size()), r.pages);
    QVERIFY(pages.size() > 15);
    const QString tidy = QStandardPaths::findExecutable(QStringLiteral("tidy"));
    static const QRegularExpression img(QStringLiteral("<img\\b[^>]*>"));
    // The plus sign demands at least one character, so an empty alt="" fails.
    static const QRegularExpression alt(QStringLiteral("\\balt=\"[^\"]+\""));
    // Two shapes of address with a capture group each: the first for href, src and action, the
    // second for a srcset holding a single picture marked 2x. A new attribute that carries an
    // address has to be added here, or its targets go unchecked.
    static const QRegularExpression address(
        QStringLiteral("\\b(?:href|src|action)=\"([^\"]*)\"|\\bsrcset=\"([^\" ]*) 2x\""));
    // Lower-case Latin letters, digits and hyphens, with one folder at most, and one extension.
    // "img/00-00-192005-thumb2x.jpg" passes; "../index.html", an address with a scheme and a name
    // in Cyrillic do not. "#main" is the one link allowed to point inside the page.
    static const QRegularExpression ownName(
        QStringLiteral("^(?:[a-z0-9-]+(?:/[a-z0-9-]+)?\\.[a-z]+|#main)$"));
    for (const QString &file : pages) {
        const QString page = readAll(file);
        QVERIFY2(page.contains(QStringLiteral("<html lang=\"ru\">")), qPrintable(file));
        QVERIFY(page.contains(web::html::contentSecurityPolicy()));
        for (auto m = img.globalMatch(page); m.hasNext();) {
            const QString tag = m.next().captured();
            QVERIFY2(alt.match(tag).hasMatch(), qPrintable(file + u' ' + tag));
        }
        for (auto m = address.globalMatch(page); m.hasNext();) {
            const QRegularExpressionMatch found = m.next();
            // An empty first group means the srcset shape matched. An empty href would come here
            // too, give an empty target and be refused by the next check.
            const QString target =
                found.captured(1).isEmpty() ? found.captured(2) : found.captured(1);
            QVERIFY2(ownName.match(target).hasMatch(), qPrintable(file + u' ' + target));
            QVERIFY2(target == QStringLiteral("#main") || QFile::exists(f.out() + u'/' + target),
                     qPrintable(file + QStringLiteral(" links to a missing ") + target));
        }
        // Holds for the page's whole text, not just for its links. It can be that strict because
        // the fixture's texts contain no web address.
        QVERIFY(!page.contains(QStringLiteral("http:")) &&
                !page.contains(QStringLiteral("https:")));
        if (tidy.isEmpty())
            continue;
        QProcess p;
        // With these options tidy prints errors alone and writes no cleaned page. It exits with 1
        // for warnings and 2 for errors, which is why anything below 2 passes.
        p.start(tidy, {QStringLiteral("-q"), QStringLiteral("-e"),
                       QStringLiteral("--show-warnings"), QStringLiteral("no"), file});
        QVERIFY(p.waitForFinished(20000));
        QVERIFY2(p.exitCode() < 2,
                 qPrintable(file + u'\n' + QString::fromUtf8(p.readAllStandardError())));
    }
    // The skip comes after the loop, so that without tidy the checks of links, names and
    // alternatives have still been made for all pages.
    if (tidy.isEmpty())
        QSKIP("tidy is not installed: the pages' markup was not checked");
}

// Uses the fixture's article 03, a folder in the place of a file, to show that one bad file costs
// a message and exit code 1 but not the edition.
void TestWebExport::unreadableArticleIsReportedAndTheToolSaysSo()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    QString out, err;
    QTextStream o(&out), e(&err);
    tool::Output output{o, e, false};
    const int code = tool::run({QStringLiteral("site"), f.disc(), f.out()}, output);
    o.flush();
    e.flush();
    QCOMPARE(code, 1);
    QVERIFY2(err.contains(QStringLiteral("TEXT\\00\\03.RTF")), qPrintable(err));
    // The total is exactly 1: the same failure must be counted once, and nothing else in the
    // fixture may fail.
    QVERIFY(err.contains(QStringLiteral("Не удалось прочитать или сделать файлов: 1")));
    // The export went on: the page is there and says so; the pages after it too.
    QVERIFY(readAll(f.out() + QStringLiteral("/article-00-03.html"))
                .contains(QStringLiteral("Текст статьи не удалось прочитать.")));
    QVERIFY(QFile::exists(f.out() + QStringLiteral("/about-00.html")));
    QVERIFY(QFile::exists(f.out() + QStringLiteral("/search.html")));
    QVERIFY2(out.contains(QStringLiteral("Записано в")), qPrintable(out));
    QVERIFY(out.contains(QStringLiteral("Альбом: 3 из 3")));
}

// The files are written by the writer's own thread; a failure there still ends the export with
// the file's name and the usage error's code, and leaves no empty file behind.
void TestWebExport::fullDiscEndsTheExportSayingWhere()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    QString out, err;
    QTextStream o(&out), e(&err);
    tool::Output output{o, e, false};
    int code = 0;
    {
        // The block ends the life of the limit right after the run, so the test's own work below
        // is not done under it.
        FullDisc full;
        if (!full.active())
            QSKIP("the file-size limit cannot be set here");
        code = tool::run({QStringLiteral("site"), f.disc(), f.out()}, output);
    }
    e.flush();
    QCOMPARE(code, 2);
    // The message must name the file by its place under OUT, the path the user gave, and not by
    // that of the folder the writing really went to.
    QVERIFY2(err.contains(QStringLiteral("Не удалось записать файл ") + f.out()), qPrintable(err));
    QVERIFY2(err.contains(QStringLiteral("Нет места на диске")), qPrintable(err));
    // A half site never looks complete: it was written beside OUT and is gone, OUT never made.
    QVERIFY(!QFileInfo::exists(f.out()));
    // Hidden entries are included because a working folder left beside OUT might well have a
    // hidden name.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{QStringLiteral("disc")});
}

// A disc folder may hold links to the computer's own files: they are never read, never copied
// into the edition, and named as unreadable; the rest is exported.
void TestWebExport::linkOutOfTheDiscIsNeverPublished()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    // A folder of its own, outside the fixture's, so that the links made below really lead out of
    // the disc.
    QTemporaryDir host;
    const QByteArray secret("root:x:0:0:the-host-secret");
    QFile hostFile(host.filePath(QStringLiteral("passwd")));
    QVERIFY(hostFile.open(QIODevice::WriteOnly));
    hostFile.write(secret);
    hostFile.close();
    // One link replaces a picture and the other its description, since the two are read in
    // different ways. The real files are removed first, as QFile::link does not replace an
    // existing name.
    for (const QStringView name : {u"00\\00\\192009S.JPG", u"00\\00\\192009S.RTF"}) {
        QVERIFY(QFile::remove(b.filePath(name)));
        QVERIFY(QFile::link(hostFile.fileName(), b.filePath(name)));
    }

    const ToolRun r = runTool({QStringLiteral("site"), f.disc(), f.out()});
    QCOMPARE(r.code, 1);
    for (const QString &name :
         {QStringLiteral("00\\00\\192009S.JPG"), QStringLiteral("00\\00\\192009S.RTF")})
        QVERIFY2(r.err.contains(QStringLiteral("Не удалось прочитать файл %1: это ссылка за "
                                               "пределы папки диска")
                                    .arg(name)),
                 qPrintable(r.err));
    // The whole edition is searched for the marker text, not just the two places it would be
    // expected in, so a copy under another name or inside the search data is found too.
    for (const QString &file : filesUnder(f.out())) {
        QFile written(file);
        QVERIFY(written.open(QIODevice::ReadOnly));
        QVERIFY2(!written.readAll().contains("the-host-secret"), qPrintable(file));
    }
    QVERIFY(!QFile::exists(f.out() + QStringLiteral("/img/00-00-192009s.jpg")));
    const QString page = readAll(f.out() + QStringLiteral("/photo-00-00-192009-s.html"));
    QVERIFY2(page.contains(QStringLiteral("Снимок не удалось прочитать")), qPrintable(page));
    QVERIFY(page.contains(QStringLiteral("Описание не удалось прочитать.")));
    // The other photograph of the section is there whole.
    QVERIFY(QFile::exists(f.out() + QStringLiteral("/img/00-00-192005s.jpg")));

    // The ZIM holds no such item either.
    const QString zimFile = f.dir.filePath(QStringLiteral("k.zim"));
    QCOMPARE(runTool({QStringLiteral("zim"), f.disc(), zimFile}).code, 1);
    zim::Archive archive(zimFile.toStdString());
    QVERIFY(!archive.hasEntryByPath("img/00-00-192009s.jpg"));
}

// OUT is never merged into: an existing one is refused unless --replace, which replaces it
// whole; OUT inside the disc, or holding it, is refused; so is an existing ZIM file.
void TestWebExport::outPlaceIsCheckedAndReplacedWhole()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    const QStringList site{QStringLiteral("site"), QStringLiteral("--no-films"), f.disc(), f.out()};
    QCOMPARE(runTool(site).code, 1); // article 03 of the fixture is unreadable
    // A file the export would not write itself serves as a marker: while it exists OUT has not
    // been touched, and once it is gone OUT was replaced and not merged into.
    const QString stale = f.out() + QStringLiteral("/stale.html");
    QFile staleFile(stale);
    QVERIFY(staleFile.open(QIODevice::WriteOnly));
    staleFile.write("old");
    staleFile.close();

    ToolRun r = runTool(site);
    QCOMPARE(r.code, 2);
    QVERIFY2(r.err.contains(QStringLiteral("уже есть")) && r.err.contains(u"--replace"),
             qPrintable(r.err));
    QVERIFY(QFile::exists(stale));

    QStringList replace = site;
    // Position 1 puts the option right after the command's name and before the two paths.
    replace.insert(1, QStringLiteral("--replace"));
    r = runTool(replace);
    QCOMPARE(r.code, 1);
    QVERIFY(!QFile::exists(stale));
    QVERIFY(QFile::exists(f.out() + QStringLiteral("/index.html")));
    // The finished folder must be readable by other users. A folder created privately for the
    // writing and then moved into place would keep its narrow permissions unless they are widened.
    QCOMPARE(QFileInfo(f.out()).permissions() & QFileDevice::ReadOther, QFileDevice::ReadOther);
    // Nothing of the writing is left beside OUT.
    QCOMPARE(entriesOf(f.dir.path()), (QStringList{QStringLiteral("disc"), QStringLiteral("out")}));

    // One path lies inside the disc, the other is the folder that holds it. --replace is given on
    // purpose: it must not overrule this check, since replacing the second path whole would take
    // the disc with it.
    for (const QString &inside : {f.disc() + QStringLiteral("/WEB"), f.dir.path()}) {
        r = runTool({QStringLiteral("site"), QStringLiteral("--replace"), f.disc(), inside});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Издание нельзя записать")), qPrintable(r.err));
    }
    QVERIFY(!QFile::exists(f.disc() + QStringLiteral("/WEB")));
    QVERIFY(QFile::exists(b.filePath(u"INI\\THEME.INI")));

    const QString zimFile = f.dir.filePath(QStringLiteral("k.zim"));
    QCOMPARE(runTool({QStringLiteral("zim"), QStringLiteral("--no-films"), f.disc(), zimFile}).code,
             1);
    // The size before and after the refused run shows that the existing file was left alone.
    const qint64 size = QFileInfo(zimFile).size();
    r = runTool({QStringLiteral("zim"), QStringLiteral("--no-films"), f.disc(), zimFile});
    QCOMPARE(r.code, 2);
    QCOMPARE(QFileInfo(zimFile).size(), size);
    QCOMPARE(runTool({QStringLiteral("zim"), QStringLiteral("--replace"),
                      QStringLiteral("--no-films"), f.disc(), zimFile})
                 .code,
             1);
    QVERIFY(zim::Archive(zimFile.toStdString()).hasEntryByPath("index.html"));
}

// The rows follow the order in which the reasons come: the empty folder lacks the theme list too,
// yet the missing KRAEVED.INF is what must be named. The other three have that file and differ
// just in what stands in the place of THEME.INI.
void TestWebExport::folderThatIsNoDiscIsRefused_data()
{
    QTest::addColumn<QString>("themeList"); // "none", "empty", "folder", "good"
    QTest::addColumn<bool>("infoBase");
    QTest::addColumn<QString>("reason");
    QTest::newRow("empty folder") << "none" << false << "нет файла \"INI\\KRAEVED.INF\"";
    QTest::newRow("no theme list") << "none" << true << "нет списка тем";
    QTest::newRow("empty theme list") << "empty" << true << "нет ни одной темы";
    QTest::newRow("theme list is a folder") << "folder" << true << "список тем не читается";
}

// A folder that is no encyclopedia gives no edition that looks like one: refused with the usage
// error's code, and no OUT made.
void TestWebExport::folderThatIsNoDiscIsRefused()
{
    QFETCH(QString, themeList);
    QFETCH(bool, infoBase);
    QFETCH(QString, reason);
    Fixture f;
    QVERIFY(QDir().mkpath(f.disc()));
    // For the row "empty folder" nothing is built and the folder stays bare. The other rows start
    // from the full fixture, so the theme list is the one thing wrong with them.
    if (infoBase || themeList != u"none") {
        DiscBuilder b(f.disc());
        writeDisc(b);
        if (!infoBase)
            QVERIFY(QFile::remove(b.filePath(u"INI\\KRAEVED.INF")));
        // The good list has to go before the bad one is made; a folder cannot be created under the
        // name of an existing file.
        QVERIFY(QFile::remove(b.filePath(u"INI\\THEME.INI")));
        if (themeList == u"empty")
            b.file(u"INI\\THEME.INI", QByteArray());
        else if (themeList == u"folder")
            QVERIFY(QDir().mkpath(b.filePath(u"INI\\THEME.INI")));
    }
    // Both commands can share the same OUT, because a refused run must not create it, which the
    // end of each pass checks.
    for (const QString &command : {QStringLiteral("site"), QStringLiteral("zim")}) {
        const ToolRun r = runTool({command, QStringLiteral("--no-films"), f.disc(), f.out()});
        QCOMPARE(r.code, 2);
        QVERIFY2(r.err.contains(QStringLiteral("Это не диск энциклопедии")) &&
                     r.err.contains(reason),
                 qPrintable(r.err));
        QVERIFY(!QFileInfo::exists(f.out()));
        QCOMPARE(entriesOf(f.dir.path()), QStringList{QStringLiteral("disc")});
    }
}

// A damaged record of a section's index and a picture of random bytes are named where met, the
// page says so in place of the picture, the rest of the section is exported, and the export
// ends with the count and code 1.
void TestWebExport::damagedRecordAndPictureAreNamedInPlace()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    // Article 03 is made readable here, so that the count of 3 below comes from this test's own
    // damage and not from the fixture's.
    QVERIFY(QDir(b.filePath(u"TEXT\\00\\03.RTF")).removeRecursively());
    b.file(u"TEXT\\00\\03.RTF", encodeCp1251(QStringLiteral("Найденная статья.\r\n")));
    b.photo(0, 1, 192101, "S");
    b.photo(0, 1, 192102, "S");
    // The second record is no photograph's name; it climbs out of the disc and is padded with
    // blanks like a record of the usual length. A good record follows it, so the test shows that
    // reading goes on after the bad one.
    b.file(u"00\\01\\RAZDEL.IND", "00\\01\\192100S.JPG\r\n"
                                  "..\\..\\x          \r\n"
                                  "00\\01\\192102S.JPG\r\n");
    QByteArray noise(5000, Qt::Uninitialized);
    // The bytes look random but are the same in every run: 13, 151 and so on. The remainder is at
    // most 250, so the byte 255, with which each JPEG marker starts, cannot occur and no decoder
    // can take this for a picture.
    for (int i = 0; i < noise.size(); ++i)
        noise[i] = char((i * 7919 + 13) % 251);
    b.file(u"00\\00\\192009S.JPG", noise);
    // This is the new photograph of 192005, whose old one stays good. The photograph page
    // therefore remains, while the comparison page and the link to it must go.
    b.file(u"00\\00\\192005N.JPG", noise);

    const ToolRun r =
        runTool({QStringLiteral("site"), QStringLiteral("--no-films"), f.disc(), f.out()});
    QCOMPARE(r.code, 1);
    QVERIFY2(r.err.contains(QStringLiteral("00\\01\\RAZDEL.IND: Записей, не являющихся именем "
                                           "старой фотографии: 1 (первая — запись 2).")),
             qPrintable(r.err));
    QVERIFY2(r.err.contains(QStringLiteral("00\\00\\192009S.JPG")), qPrintable(r.err));
    // Three failures: the section's index with its bad record, the old photograph 192009S and the
    // new one 192005N.
    QVERIFY2(r.err.contains(QStringLiteral("Не удалось прочитать или сделать файлов: 3")),
             qPrintable(r.err));
    QVERIFY(!QFile::exists(f.out() + QStringLiteral("/img/00-00-192009s.jpg")));
    QVERIFY(readAll(f.out() + QStringLiteral("/photo-00-00-192009-s.html"))
                .contains(QStringLiteral("Снимок не удалось прочитать")));
    // "Then and now" is offered only when both of its pictures are there.
    QVERIFY(!QFile::exists(f.out() + QStringLiteral("/compare-00-00-192005.html")));
    QVERIFY(!readAll(f.out() + QStringLiteral("/photo-00-00-192005-s.html"))
                 .contains(QStringLiteral("compare-00-00-192005.html")));
    const QString section = readAll(f.out() + QStringLiteral("/section-00-01.html"));
    QVERIFY2(section.contains(QStringLiteral("Указатель раздела повреждён")), qPrintable(section));
    QVERIFY(section.contains(QStringLiteral("photo-00-01-192100-s.html")));
    QVERIFY(section.contains(QStringLiteral("photo-00-01-192102-s.html")));
    QVERIFY(QFile::exists(f.out() + QStringLiteral("/img/00-01-192102s.jpg")));
}

void TestWebExport::interruptedOrFullExportLeavesNothing_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<bool>("interrupt"); // SIGINT while a film is made; else a full disc
    QTest::newRow("site on a full disc") << "site" << false;
    QTest::newRow("ZIM on a full disc") << "zim" << false;
    QTest::newRow("site interrupted") << "site" << true;
    QTest::newRow("ZIM interrupted") << "zim" << true;
}

// The endings no error passes through: the tool says one thing, exits 2, and neither OUT nor
// anything it wrote on the way (the folder beside OUT, libzim's files and indexes, the films'
// work folder) is left; nor is the transcoder.
void TestWebExport::interruptedOrFullExportLeavesNothing()
{
    QFETCH(QString, command);
    QFETCH(bool, interrupt);
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    b.films({{.title = QStringLiteral("Ледоход"), .frames = 25}});
    // Kept apart from the fixture's folder, so that the final listing of that folder can demand
    // "disc" and nothing else.
    QTemporaryDir work; // the tool's temporary folders, and a transcoder that waits
    const QString tmp = work.filePath(QStringLiteral("tmp"));
    QVERIFY(QDir().mkpath(tmp));
    const QString started = work.filePath(QStringLiteral("started"));
    const QString ffmpeg = work.filePath(QStringLiteral("ffmpeg"));
    {
        // The block closes the script before it is run. Otherwise its text might still be in the
        // buffer, and Linux refuses to execute a file that is open for writing.
        QFile script(ffmpeg);
        QVERIFY(script.open(QIODevice::WriteOnly));
        // The shell writes its own process number and then becomes sleep through exec, keeping
        // that number. The number read back is thus that of the process the tool must end, with no
        // child left behind it.
        script.write("#!/bin/sh\necho $$ > '" + QFile::encodeName(started) + "'\nexec sleep 60\n");
    }
    QVERIFY(QFile::setPermissions(ffmpeg, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    const QString out = command == u"zim" ? f.dir.filePath(QStringLiteral("k.zim")) : f.out();

    QProcess tool;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The tool's temporary folders are led into an empty one of the test's own, so that whatever
    // is left there afterwards was left by this run.
    env.insert(QStringLiteral("TMPDIR"), tmp);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), work.path());
    env.insert(QStringLiteral("KRAEVED_FFMPEG"), ffmpeg);
    tool.setProcessEnvironment(env);
    if (!interrupt)
        tool.setChildProcessModifier([] {
            // No file can grow: every write fails as on a full disc.
            ::signal(SIGXFSZ, SIG_IGN);
            // The hard limit is read first and kept, and the soft one alone is set to 0. Ignoring
            // SIGXFSZ matters as much: by default it would kill the process, while ignored it lets
            // write() fail with an error the tool can report. Both settings outlive the exec, and
            // the pipe that carries the messages is not subject to the limit.
            rlimit full{0, RLIM_INFINITY};
            ::getrlimit(RLIMIT_FSIZE, &full);
            full.rlim_cur = 0;
            ::setrlimit(RLIMIT_FSIZE, &full);
        });
    QStringList args{command, f.disc(), out};
    // On a full disc the film plays no part, and leaving it out keeps the waiting transcoder from
    // being started.
    if (!interrupt)
        args.insert(1, QStringLiteral("--no-films"));
    tool.start(QStringLiteral(KRAEVED_TOOL), args);
    QVERIFY(tool.waitForStarted());
    qint64 transcoder = 0;
    if (interrupt) {
        // Waits for content, not for the file's existence: the shell creates the file before echo
        // writes the number into it. Once the number is there the export is known to be in the
        // middle of a film, the moment the signal is meant for.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo(started).size() > 0, 20000);
        QFile pid(started);
        QVERIFY(pid.open(QIODevice::ReadOnly));
        transcoder = pid.readAll().trimmed().toLongLong();
        QVERIFY(transcoder > 0);
        ::kill(pid_t(tool.processId()), SIGINT);
    }
    QVERIFY(tool.waitForFinished(30000));
    const QString err = QString::fromUtf8(tool.readAllStandardError());
    // A normal exit means the tool caught the signal and ended by itself. Killed by SIGINT, it
    // would have had no chance to clean up, and the exit code would say nothing.
    QCOMPARE(tool.exitStatus(), QProcess::NormalExit);
    QCOMPARE(tool.exitCode(), 2);
    // One message of the tool's own, last (the fixture's unreadable article is said before).
    const QStringList lines = err.split(u'\n', Qt::SkipEmptyParts);
    // Exactly one line carries the tool's own prefix, so an interruption is not also reported as a
    // failed write, for example.
    QVERIFY2(lines.filter(QStringLiteral("kraeved-tool:")).size() == 1 &&
                 lines.last().startsWith(QStringLiteral("kraeved-tool:")),
             qPrintable(err));
    if (interrupt)
        QCOMPARE(lines.last(),
                 QStringLiteral("kraeved-tool: Прервано сигналом SIGINT: ничего не записано."));
    else
        QVERIFY2(lines.last().startsWith(QStringLiteral("kraeved-tool: Не удалось записать ")) &&
                     lines.last().contains(QStringLiteral("Нет места на диске")),
                 qPrintable(err));
    QCOMPARE(entriesOf(f.dir.path()), QStringList{QStringLiteral("disc")});
    // Checked after the tool has ended, so leftovers of the film's work folder or of libzim's
    // indexes would show up here.
    QVERIFY2(entriesOf(tmp).isEmpty(), qPrintable(entriesOf(tmp).join(u' ')));
    // The transcoder ended with the tool.
    if (transcoder > 0)
        QTRY_VERIFY_WITH_TIMEOUT(::kill(pid_t(transcoder), 0) != 0 ||
                                     readAll(QStringLiteral("/proc/%1/stat").arg(transcoder))
                                         .contains(QStringLiteral(") Z ")),
                                 10000);
}

// The same disc gives the same edition, byte for byte, and a ZIM of the same content (libzim's
// identifier and the date aside), whatever the process's hash order, so a copy can be checked.
void TestWebExport::twoExportsAreTheSame()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    const bool films = !web::findFfmpeg().isEmpty();
    if (films)
        b.films({{.title = QStringLiteral("Ледоход"), .frames = 25}});
    // Runs the built tool as a new process, as Qt settles its hash seed once for a process and two
    // exports within the test would share it. A failed check inside the lambda returns from the
    // lambda alone; the test goes on but is marked as failed.
    auto exportOnce = [&](const QString &command, const QString &out, const QByteArray &seed) {
        QProcess tool;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_HASH_SEED"), QString::fromLatin1(seed));
        tool.setProcessEnvironment(env);
        tool.start(QStringLiteral(KRAEVED_TOOL), {command, f.disc(), out});
        QVERIFY(tool.waitForFinished(120000));
        QCOMPARE(tool.exitCode(), 1); // article 03 of the fixture is unreadable
    };
    const QString one = f.dir.filePath(QStringLiteral("one"));
    const QString two = f.dir.filePath(QStringLiteral("two"));
    exportOnce(QStringLiteral("site"), one, "1");
    exportOnce(QStringLiteral("site"), two, "2");
    QStringList files = filesUnder(one);
    QVERIFY(files.size() > 20);
    // Equal counts, together with the loop below finding a twin for each file of the first export,
    // mean that the two sets of names are the same.
    QCOMPARE(filesUnder(two).size(), files.size());
    if (films)
        QVERIFY(files.contains(one + QStringLiteral("/media/film-00.webm")));
    for (const QString &file : files) {
        // Swaps the first folder for the second in the path: "…/one/img/x.jpg" loses "…/one" and
        // becomes "…/two/img/x.jpg".
        QFile a(file), c(two + file.mid(one.size()));
        QVERIFY(a.open(QIODevice::ReadOnly) && c.open(QIODevice::ReadOnly));
        QVERIFY2(a.readAll() == c.readAll(), qPrintable(file));
    }

    exportOnce(QStringLiteral("zim"), one + QStringLiteral(".zim"), "1");
    exportOnce(QStringLiteral("zim"), two + QStringLiteral(".zim"), "2");
    const zim::Archive first((one + QStringLiteral(".zim")).toStdString());
    const zim::Archive second((two + QStringLiteral(".zim")).toStdString());
    QCOMPARE(first.getAllEntryCount(), second.getAllEntryCount());
    for (const zim::Entry &entry : first.iterByPath()) {
        // Walks all entries of the first archive and looks each up by path in the second; with the
        // equal entry counts above this covers both. The date is passed over under either spelling
        // of its path.
        const std::string path = entry.getPath();
        if (path == "M/Date" || path == "Date")
            continue;
        QVERIFY2(second.hasEntryByPath(path), path.c_str());
        const zim::Entry other = second.getEntryByPath(path);
        QCOMPARE(other.getTitle(), entry.getTitle());
        // A redirect has no content of its own to compare; its path and title have been checked by
        // now.
        if (!entry.isRedirect())
            QVERIFY2(std::string(other.getItem().getData()) ==
                         std::string(entry.getItem().getData()),
                     path.c_str());
    }
}

// Three exports of one disc without films: with no second disc, with a second disc that lists
// films but holds none, and with films turned off. The page must say which case it is, or not
// exist in the last one.
void TestWebExport::filmsOnASecondDiscOrNowhere()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    {
        web::FolderWriter sink(f.out());
        exportTo(f, sink);
        const QString films = readAll(f.out() + QStringLiteral("/films.html"));
        QVERIFY(films.contains(QStringLiteral("находятся на втором диске")));
        QVERIFY(films.contains(QStringLiteral("--second-disc")));
        QVERIFY(!films.contains(QStringLiteral("<video")));
        // Without songs there is no song page and no link to one.
        QVERIFY(!QFile::exists(f.out() + QStringLiteral("/songs.html")));
        QVERIFY(!readAll(f.out() + QStringLiteral("/index.html"))
                     .contains(QStringLiteral("songs.html")));
    }
    DiscBuilder second(f.second());
    // Just the list of titles is written, no film files, so both titles must appear with the note
    // that the film is not on the disc. The angle brackets in the first check that film titles are
    // escaped as well.
    second.textFile(u"VIDEO\\FILMS.INI",
                    {QStringLiteral("Парад <1957>"), QStringLiteral("Ледоход")});
    const web::DiscSource secondDisc(f.second());
    const QString out2 = f.dir.filePath(QStringLiteral("out2"));
    web::FolderWriter sink(out2);
    web::ExportOptions options;
    // A path that leads nowhere. The note expected below is still the one about the missing film,
    // since there is nothing to transcode.
    options.ffmpeg = QStringLiteral("/nonexistent/ffmpeg");
    exportTo(f, sink, options, &secondDisc);
    const QString films = readAll(out2 + QStringLiteral("/films.html"));
    QVERIFY(films.contains(QStringLiteral("Парад &lt;1957&gt;")));
    QCOMPARE(int(films.count(QStringLiteral("Фильма нет на диске."))), 2);
    QVERIFY(!films.contains(QStringLiteral("втором диске")));
    // --no-films leaves them out altogether.
    const QString out3 = f.dir.filePath(QStringLiteral("out3"));
    web::FolderWriter sink3(out3);
    web::ExportOptions none;
    none.films = false;
    exportTo(f, sink3, none, &secondDisc);
    QVERIFY(!QFile::exists(out3 + QStringLiteral("/films.html")));
    QVERIFY(!readAll(out3 + QStringLiteral("/index.html")).contains(QStringLiteral("films.html")));
}

void TestWebExport::filmIsTranscodedOnce()
{
    const QString ffmpeg = web::findFfmpeg();
    if (ffmpeg.isEmpty())
        QSKIP("ffmpeg is not installed");
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    b.films({{.title = QStringLiteral("Ледоход"), .frames = 25}});
    QTemporaryDir work;
    web::ExportOptions options;
    options.ffmpeg = ffmpeg;
    options.workFolder = work.path();
    web::FolderWriter sink(f.out());
    const web::ExportResult r = exportTo(f, sink, options);
    // The result counts films really put into the edition, so 1 means that the transcoding
    // succeeded and the title was not merely listed.
    QCOMPARE(r.films, 1);
    const QString films = readAll(f.out() + QStringLiteral("/films.html"));
    QVERIFY(films.contains(
        QStringLiteral("<video controls preload=\"metadata\" src=\"media/film-00.webm\"")));
    QFile webm(f.out() + QStringLiteral("/media/film-00.webm"));
    QVERIFY(webm.open(QIODevice::ReadOnly));
    QCOMPARE(webm.read(4), QByteArray("\x1a\x45\xdf\xa3")); // the EBML header of WebM

    // Without FFmpeg the film is listed with a note, never with a player.
    const QString out2 = f.dir.filePath(QStringLiteral("out2"));
    web::FolderWriter sink2(out2);
    // Default options name no transcoder, so even on a computer that has FFmpeg this second export
    // must fall back to the note.
    web::ExportOptions without;
    exportTo(f, sink2, without);
    const QString listed = readAll(out2 + QStringLiteral("/films.html"));
    QVERIFY(listed.contains(QStringLiteral("Ледоход")));
    QVERIFY(listed.contains(QStringLiteral("не было программы FFmpeg")));
    QVERIFY(!listed.contains(QStringLiteral("<video")));
}

// A disc image is read in place: the pages, the pictures byte for byte, the film fed to FFmpeg
// from inside the image, the ZIM's pictures read again from the image when libzim writes them.
void TestWebExport::exportFromADiscImage()
{
    if (!mkdisc::canWriteImage(mkdisc::IsoFlavour::Joliet))
        QSKIP("xorriso is needed to write the image");
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    const QString ffmpeg = web::findFfmpeg();
    if (!ffmpeg.isEmpty())
        b.films({{.title = QStringLiteral("Ледоход"), .frames = 25}});
    const QString image = f.dir.filePath(QStringLiteral("disc.iso"));
    // The image is a copy of the folder as it is now, so all changes to the disc have to come
    // before this call.
    mkdisc::writeIsoImage(f.disc(), image, mkdisc::IsoFlavour::Joliet);

    QString out, err;
    QTextStream o(&out), e(&err);
    tool::Output output{o, e, false};
    // The folder where article 03 should be is unreadable in the image too.
    QCOMPARE(tool::run({QStringLiteral("site"), image, f.out()}, output), 1);
    e.flush();
    QVERIFY2(err.contains(QStringLiteral("TEXT\\00\\03.RTF")), qPrintable(err));
    QFile copied(f.out() + QStringLiteral("/img/00-00-192005n.jpg"));
    QFile original(b.filePath(u"00\\00\\192005N.JPG"));
    QVERIFY(copied.open(QIODevice::ReadOnly) && original.open(QIODevice::ReadOnly));
    // The new photograph must be the disc's own bytes, read out of the image without being decoded
    // and saved again. Its name changes from 192005N.JPG to 192005n.jpg.
    QCOMPARE(copied.readAll(), original.readAll());
    QVERIFY(readAll(f.out() + QStringLiteral("/article-00-01.html"))
                .contains(QStringLiteral("<td>1897</td>")));
    if (!ffmpeg.isEmpty()) {
        QFile webm(f.out() + QStringLiteral("/media/film-00.webm"));
        QVERIFY(webm.open(QIODevice::ReadOnly));
        QCOMPARE(webm.read(4), QByteArray("\x1a\x45\xdf\xa3"));
    }

    const QString zimFile = f.dir.filePath(QStringLiteral("disc.zim"));
    QCOMPARE(
        tool::run({QStringLiteral("zim"), QStringLiteral("--no-films"), image, zimFile}, output),
        1);
    zim::Archive archive(zimFile.toStdString());
    const zim::Item picture = archive.getEntryByPath("img/00-00-192005n.jpg").getItem();
    // The size is compared with that of the file in the folder the image was made from, so a
    // picture cut short on the second reading would be noticed.
    QCOMPARE(qint64(picture.getSize()), QFileInfo(b.filePath(u"00\\00\\192005N.JPG")).size());

    // An image that does not open is said as such, with the usage error's code.
    QFile broken(f.dir.filePath(QStringLiteral("broken.iso")));
    QVERIFY(broken.open(QIODevice::WriteOnly));
    broken.write(QByteArray(4096, 'x'));
    broken.close();
    QCOMPARE(
        tool::run({QStringLiteral("site"), broken.fileName(), f.dir.filePath(QStringLiteral("o2"))},
                  output),
        2);
}

// The three pages are made in the test below. All hold some form of "улица", so the rows that
// expect "all" test word forms, and the other words tell the pages apart: "собор" is in a, "ёлка"
// in b, and "Дворянская" just in the title of c. A query with one unmatched word finds nothing,
// even if its other word is on all pages.
void TestWebExport::offlineSearchRules_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("found");
    const QStringList all{"a.html", "b.html", "c.html"};
    QTest::newRow("a form finds every form of its stem") << "улица" << all;
    QTest::newRow("another form, another letter case") << "УЛИЦЕЙ" << all;
    QTest::newRow("the beginning of forms") << "ули" << all;
    QTest::newRow("ё and е alike") << "елка" << QStringList{"b.html"};
    QTest::newRow("all words must match") << "улицы собор" << QStringList{"a.html"};
    QTest::newRow("a form of no text, by its known stem") << "улицам" << all;
    QTest::newRow("an ending longer than any") << "улицаааааа" << QStringList{};
    QTest::newRow("a word no page has") << "улица пароход" << QStringList{};
    QTest::newRow("the place's words count") << "Дворянская" << QStringList{"c.html"};
}

void TestWebExport::offlineSearchRules()
{
    QFETCH(QString, query);
    QFETCH(QStringList, found);
    web::SearchData data;
    data.addPage(QStringLiteral("a.html"), QStringLiteral("Фото 1"),
                 QStringLiteral("Улица у собора."));
    data.addPage(QStringLiteral("b.html"), QStringLiteral("Фото 2"),
                 QStringLiteral("Ёлка на улицах."));
    data.addPage(QStringLiteral("c.html"), QStringLiteral("Раздел — Дворянская"),
                 QStringLiteral("Шли улицей."));
    QStringList urls;
    for (int p : data.find(query))
        urls.append(data.pageUrl(p));
    // The lists are compared in order, so pages of equal standing must come in the order they were
    // added.
    QCOMPARE(urls, found);
}

// The index the page loads is one assignment of a JSON object that holds every text as given,
// also quotes, backslashes, line ends, control characters and an end of a script element.
void TestWebExport::searchScriptHoldsTheTextsAsJson()
{
    web::SearchData data;
    const QString text =
        QStringLiteral("Слово \"в кавычках\" \\ и</script><b>\nвторая\tстрока\x01");
    data.addPage(QStringLiteral("a.html"), QStringLiteral("Место «1»"), text);
    data.addPage(QStringLiteral("b.html"), QStringLiteral("Место 2"), QStringLiteral("слово"));
    const QByteArray script = data.script();
    QVERIFY(script.startsWith("window.KRAEVED_SEARCH = {"));
    QVERIFY(script.endsWith("};\n"));
    // A closing tag in the text must be written in some other way that JSON reads back alike.
    // Otherwise a script element holding this data would end in the middle of it.
    QVERIFY(!script.contains("</"));
    QJsonParseError error;
    // Cuts the assignment off the front and the two characters ";" and line end off the back,
    // which leaves the bare object from brace to brace for Qt's parser.
    const qsizetype head = qsizetype(strlen("window.KRAEVED_SEARCH = "));
    const QJsonDocument doc =
        QJsonDocument::fromJson(script.mid(head, script.size() - head - 2), &error);
    QVERIFY2(error.error == QJsonParseError::NoError, qPrintable(error.errorString()));
    const QJsonObject root = doc.object();
    const QJsonArray pages = root.value(QStringLiteral("pages")).toArray();
    QCOMPARE(pages.size(), 2);
    QCOMPARE(pages[0].toArray()[1].toString(), QStringLiteral("Место «1»"));
    // The text is kept with its blanks simplified: the line end and the tab become single blanks,
    // while the quotes, the backslash and the control character must come back unchanged.
    QCOMPARE(pages[0].toArray()[2].toString(), text.simplified());
    // Walks the index as a search does: the word's form leads to a stem number, and the number to
    // the list of pages. -1 stands for a form that is not there, as 0 is a valid number. "Слово"
    // on the first page and "слово" on the second share one form, hence the pages 0 and 1.
    const int stem =
        root.value(QStringLiteral("forms")).toObject().value(QStringLiteral("слово")).toInt(-1);
    QVERIFY(stem >= 0);
    QCOMPARE(root.value(QStringLiteral("stems")).toArray()[stem].toArray(), (QJsonArray{0, 1}));
    QCOMPARE(root.value(QStringLiteral("stemText")).toArray()[stem].toString(),
             search::stemWord(QStringLiteral("слово")));
}

void TestWebExport::zimHoldsThePagesAndItsIndexes()
{
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    const QString file = f.dir.filePath(QStringLiteral("k.zim"));
    // Declared outside the block because the page count is needed after it, whereas the writer has
    // to be gone before the archive is opened for reading.
    web::ExportResult r;
    {
        web::ZimMetadata m;
        m.name = QStringLiteral("kraeved_test");
        m.title = QStringLiteral("Энциклопедия");
        m.description = QStringLiteral("Проба");
        m.creator = m.publisher = QStringLiteral("test");
        m.illustration = web::zimIllustration(web::DiscSource(f.disc()));
        web::ZimWriter sink(file, m, 2);
        r = exportTo(f, sink);
    }
    zim::Archive archive(file.toStdString());
    // The main entry may be a redirect; the argument true follows it to the page it leads to.
    QCOMPARE(QString::fromStdString(archive.getMainEntry().getItem(true).getPath()),
             QStringLiteral("index.html"));
    QCOMPARE(QString::fromStdString(archive.getMetadata("Language")), QStringLiteral("rus"));
    QCOMPARE(QString::fromStdString(archive.getMetadata("Title")), QStringLiteral("Энциклопедия"));
    QVERIFY(archive.getIllustrationSizes().count(48) == 1);
    QVERIFY(archive.hasFulltextIndex());
    QVERIFY(archive.hasTitleIndex());
    const zim::Item photo = archive.getEntryByPath("photo-00-00-192005-s.html").getItem();
    QCOMPARE(QString::fromStdString(photo.getMimetype()), QStringLiteral("text/html"));
    // What discTextIsEscaped() checks for the folder must hold for the ZIM's copy of the page too.
    QVERIFY(QString::fromStdString(std::string(photo.getData()))
                .contains(QStringLiteral("&lt;script&gt;")));
    QVERIFY(archive.getArticleCount() >= unsigned(r.pages) - 2);
    // The full-text index stems Russian: "улицам" stands in no text, yet finds the pages of
    // "улица", "улице", "улицей".
    zim::Searcher searcher(archive);
    const zim::SearchResultSet found = searcher.search(zim::Query("улицам")).getResults(0, 50);
    QStringList paths;
    for (auto it = found.begin(); it != found.end(); ++it)
        paths.append(QString::fromStdString(it.getPath()));
    // Two pages from different sections, one with "улицей" and one with "улице", neither of which
    // contains the form that was searched for.
    QVERIFY2(paths.contains(QStringLiteral("photo-00-01-192100-s.html")),
             qPrintable(paths.join(u' ')));
    QVERIFY2(paths.contains(QStringLiteral("photo-00-00-192009-s.html")),
             qPrintable(paths.join(u' ')));
}

// The first two rows hold words of the site's own menus, which must find nothing. The others ask
// for one word of a single description in several forms, with ё, with е and with a capital, and
// expect the same page.
void TestWebExport::kiwixFindsOwnTextInEitherSpelling_data()
{
    QTest::addColumn<QString>("query");
    QTest::addColumn<QStringList>("pages"); // the photograph pages found; empty: no page at all
    const QStringList firs{QStringLiteral("photo-00-01-192100-p.html")};
    QTest::newRow("a menu word of every page") << "Главная" << QStringList();
    QTest::newRow("the pager's word") << "Следующая" << QStringList();
    QTest::newRow("written as the text does") << "ёлки" << firs;
    QTest::newRow("another form with ё") << "ёлка" << firs;
    QTest::newRow("with е") << "елки" << firs;
    QTest::newRow("another form with е") << "елкам" << firs;
    QTest::newRow("capital Ё") << "Ёлки" << firs;
}

// Kiwix's search looks only at what each page says itself, and a word written with ё in the
// text is found whether the reader types ё or е.
void TestWebExport::kiwixFindsOwnTextInEitherSpelling()
{
    QFETCH(QString, query);
    QFETCH(QStringList, pages);
    Fixture f;
    DiscBuilder b(f.disc());
    writeDisc(b);
    // Gives the P picture of 192100 the one text that has "Ёлки" in it, so a hit on its page can
    // come from no other source.
    b.description(0, 1, 192100, 'P', {QStringLiteral("Ёлки у дворянской усадьбы")},
                  QStringLiteral("1913 год"));
    const QString file = f.dir.filePath(QStringLiteral("k.zim"));
    QCOMPARE(runTool({QStringLiteral("zim"), QStringLiteral("--no-films"), f.disc(), file}).code,
             1);
    zim::Archive archive(file.toStdString());
    QVERIFY(QString::fromStdString(archive.getMetadata("Tags")).contains(u"_ftindex:yes"));
    zim::Searcher searcher(archive);
    // The limit of 200 is well above the number of pages the fixture gives, so no hit is cut off.
    const zim::SearchResultSet found =
        searcher.search(zim::Query(query.toStdString())).getResults(0, 200);
    QStringList paths;
    for (auto it = found.begin(); it != found.end(); ++it)
        paths.append(QString::fromStdString(it.getPath()));
    // No expected pages means the search must find nothing at all, the stricter check; the loop
    // after it then has nothing to do.
    if (pages.isEmpty())
        QVERIFY2(paths.isEmpty(), qPrintable(paths.join(u' ')));
    for (const QString &page : pages)
        QVERIFY2(paths.contains(page), qPrintable(paths.join(u' ')));
}

// Gives the program its main(), with the application object that the image and text document
// classes may need. The moc output is included below because the class with Q_OBJECT is declared
// in a source file and not in a header.
QTEST_MAIN(TestWebExport)
#include "tst_webexport.moc"
