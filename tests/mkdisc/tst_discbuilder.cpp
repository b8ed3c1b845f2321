// The fixture builder: exact-size JPEGs that still decode, the text and RTF formats it writes,
// the media files it makes through ffmpeg, and that a small disc comes out byte-identical twice.

#include "tests/mkdisc/discchecks.h"

#include "platform/files/cp1251.h"
#include "platform/files/error.h"
#include "tools/mkdisc/discbuilder.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using discchecks::crlfLines;
using discchecks::readAll;

namespace {

// The defaults give the 600x400 scene that several tests can share. The same size and seed draw
// the same picture on each call, so an encoding of one call can be compared with an encoding of
// another.
QImage sampleImage(QSize size = {600, 400}, int seed = 192005)
{
    return mkdisc::drawScene({.size = size,
                              .seed = seed,
                              .kind = 'S',
                              .title = QStringLiteral("Пристань"),
                              .caption = QStringLiteral("Старое фото · 1862 год")});
}

QSize headerSize(const QString &path)
{
    // QImageReader takes the size from the file header without decoding the pixels. A right size
    // here doesn't prove that the picture loads, so a test that cares has to load a QImage too.
    return QImageReader(path).size();
}

// The keys are paths relative to the root, so trees built in two different temporary directories
// can be compared key by key. QMap keeps them sorted, which removes the order in which the
// directory iterator happens to return files.
QMap<QString, QByteArray> filesUnder(const QString &root)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(root, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        files.insert(QDir(root).relativeFilePath(path), readAll(path));
    }
    return files;
}

} // namespace

// Qt Test runs the private slots in the order of declaration and calls a slot ending in _data
// first, to fill the table for the slot of the same name. A failed check returns from the slot at
// once, so temporary directories are locals whose destructors clean up. What the slots share is
// the process environment and m_windir.
class TestDiscBuilder : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void paddedJpegHasExactSizeAndSamePicture_data();
    void paddedJpegHasExactSizeAndSamePicture();
    void paddingThatCannotBeDoneIsRefused();
    void sizeBelowTheEncodingLowersTheQuality();
    void photoWritesTheRequestedVariants();
    void photoSizesAndThumbnails_data();
    void photoSizesAndThumbnails();
    void variantsOfOnePlaceDiffer();
    void richTextIsWrittenAsTheRichTextControlDoes();
    void richTextEscapes_data();
    void richTextEscapes();
    void sectionIndexRecords();
    void textFilesAreWindows1251WithCrLf();
    void defaultSettingsLayout();
    void infoBaseCountsWhatWasWritten();
    void wavHeader_data();
    void wavHeader();
    void songsAndFilms();
    void missingFfmpegIsReported();
    void minimalDiscHoldsTheRequiredFiles();
    void smallDiscIsDeterministic();

private:
    // Lives as long as the test object, because KRAEVED_WINDIR points into it for the whole run.
    // The directory is deleted with the object.
    QTemporaryDir m_windir;
};

void TestDiscBuilder::initTestCase()
{
    // Qt Test calls this slot before all the others, so the redirection is in place before the
    // first builder exists. Test mode sends the writable QStandardPaths locations to separate test
    // directories, away from the user's real files.
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_windir.isValid());
    qputenv("KRAEVED_WINDIR", m_windir.path().toUtf8());
}

// A positive byte count is the wanted file length; a negative one is a padding added to whatever
// the plain encoding turns out to be. The pairs around 300000 and 1000000 hit a limit exactly and
// then pass it by one byte.
void TestDiscBuilder::paddedJpegHasExactSizeAndSamePicture_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<qint64>("bytes");
    QTest::addColumn<bool>("progressive");
    QTest::newRow("preview limit 300000") << QSize(1000, 667) << qint64(300000) << false;
    QTest::newRow("preview limit + 1") << QSize(1000, 667) << qint64(300001) << false;
    QTest::newRow("display limit 1000000") << QSize(1000, 667) << qint64(1000000) << false;
    QTest::newRow("display limit + 1") << QSize(1000, 667) << qint64(1000001) << false;
    QTest::newRow("progressive 1000001") << QSize(800, 600) << qint64(1000001) << true;
    // The smallest JPEG comment segment is 4 bytes: a two-byte marker and a two-byte length field,
    // with no text.
    QTest::newRow("one comment segment of 4 bytes") << QSize(64, 48) << qint64(-4) << false;
    // The length field holds at most 65535 and counts itself but not the marker, so one segment
    // takes up at most 2 + 65535 = 65537 bytes.
    QTest::newRow("largest single segment") << QSize(64, 48) << qint64(-65537) << false;
    // One byte more than a single segment can hold. Filling the first segment completely would
    // leave 1 byte, too few for a second one, so the split has to leave at least 4 bytes, for
    // example 65534 + 4.
    QTest::newRow("two segments") << QSize(64, 48) << qint64(-65538) << false;
}

void TestDiscBuilder::paddedJpegHasExactSizeAndSamePicture()
{
    QFETCH(QSize, size);
    QFETCH(qint64, bytes);
    QFETCH(bool, progressive);
    const QImage image = sampleImage(size);
    const QByteArray plain = mkdisc::encodeJpeg(image, 85, progressive);
    // Negative rows give the padding relative to the plain encoding.
    const qint64 target = bytes < 0 ? plain.size() - bytes : bytes;
    // Checks the precondition of padJpeg for this row: at least the 4 bytes of an empty segment
    // must be free. If the sample drawing becomes more detailed and encodes larger, this fails
    // with a clear message instead of an exception from the padding.
    QVERIFY2(plain.size() + 4 <= target, "the sample must encode smaller than the target");

    const QByteArray padded = mkdisc::padJpeg(plain, target);
    QCOMPARE(qint64(padded.size()), target);
    // The start and end markers must still be the outermost bytes, so the padding has to lie
    // inside the JPEG stream and not be appended behind it.
    QVERIFY(padded.startsWith("\xFF\xD8"));
    QVERIFY(padded.endsWith("\xFF\xD9"));

    QImage fromPlain;
    QImage fromPadded;
    QVERIFY(fromPlain.loadFromData(plain, "JPEG"));
    QVERIFY(fromPadded.loadFromData(padded, "JPEG"));
    QCOMPARE(fromPadded.size(), size);
    // Compared with the decoded plain file and not with the source image, since JPEG is lossy and
    // neither file would match the source exactly.
    QVERIFY2(fromPadded == fromPlain, "padding must not change the decoded picture");

    // The same through a photo file of the builder.
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    // Here the builder draws and encodes its own scene, without the sample's title and caption,
    // and must still land on the same absolute length.
    b.photo(0, 0, 192005, "S", {.size = size, .fileBytes = target, .progressive = progressive});
    const QString path = b.filePath(DiscBuilder::photoName(0, 0, 192005, 'S'));
    QCOMPARE(QFileInfo(path).size(), target);
    QCOMPARE(headerSize(path), size);
    QVERIFY(!QImage(path).isNull());
}

void TestDiscBuilder::paddingThatCannotBeDoneIsRefused()
{
    const QByteArray plain = mkdisc::encodeJpeg(sampleImage({64, 48}), 85);
    // One to three extra bytes can't hold even an empty comment segment, so these lengths are
    // unreachable by padding and must throw rather than be rounded.
    for (int extra : {1, 2, 3})
        QVERIFY_THROWS_EXCEPTION(Error, mkdisc::padJpeg(plain, plain.size() + extra));
    QVERIFY_THROWS_EXCEPTION(Error, mkdisc::padJpeg(plain, plain.size() - 1));
    // The text is 10 bytes and the target 100, so there is ample room for padding; the refusal has
    // to come from the content not being a JPEG.
    QVERIFY_THROWS_EXCEPTION(Error, mkdisc::padJpeg(QByteArray("not a jpeg"), 100));
    // A difference of zero is valid and gives the input back unchanged.
    QCOMPARE(mkdisc::padJpeg(plain, plain.size()), plain);
}

void TestDiscBuilder::sizeBelowTheEncodingLowersTheQuality()
{
    const QImage image = sampleImage({600, 400});
    const QByteArray plain = mkdisc::encodeJpeg(image, 88);
    // Half the length of the quality 88 encoding can't be reached by padding, which only adds
    // bytes. jpegOfSize has to encode smaller first and then fill up to the exact length.
    const qint64 target = plain.size() / 2;
    const QByteArray fitted = mkdisc::jpegOfSize(image, target, 88);
    QCOMPARE(qint64(fitted.size()), target);
    QImage decoded;
    QVERIFY(decoded.loadFromData(fitted, "JPEG"));
    // The pixel size must survive: the bytes are saved by coarser compression, not by scaling the
    // picture down.
    QCOMPARE(decoded.size(), image.size());

    // No quality makes a 600x400 picture 300 bytes long; the error names the file.
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    try {
        b.photo(1, 2, 193000, "S", {.fileBytes = 300});
        QFAIL("an impossible size must be refused");
    } catch (const Error &e) {
        QVERIFY2(e.message().contains(QStringLiteral("193000S.JPG")), qPrintable(e.message()));
    }
}

void TestDiscBuilder::photoWritesTheRequestedVariants()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    b.photo(7, 12, 192005, "SNI",
            {.description = QStringLiteral("<b>Пристань</b>\nВид с реки."),
             .date = QStringLiteral("1905 год")});
    b.photo(7, 12, 193000, "SP");

    // filePath takes the disc's own backslash form and returns a path that QDir can open on the
    // host.
    const QDir folder(b.filePath(u"07\\12"));
    QStringList names = folder.entryList(QDir::Files, QDir::Name);
    QCOMPARE(names, QStringList({"192005I.JPG", "192005N.JPG", "192005N.RTF", "192005S.JPG",
                                 "192005S.RTF", "193000P.JPG", "193000S.JPG"}));
    QCOMPARE(b.counts().oldPhotos, 2);
    QCOMPARE(b.counts().newPhotos, 1);
    QCOMPARE(b.counts().plans, 1);
    QCOMPARE(b.counts().thumbnails, 1);
    // Counted per file written: the one description produced an RTF for S and another for N.
    QCOMPARE(b.counts().descriptions, 2);

    // Writing a file again does not count it twice.
    b.photo(7, 12, 193000, "S");
    QCOMPARE(b.counts().oldPhotos, 2);

    const QByteArray rtf = readAll(folder.filePath("192005S.RTF"));
    // The line break in the description starts a new paragraph here, so \par follows the bold
    // text. Inside a single richEditRtf paragraph a line break becomes \line instead.
    QVERIFY(rtf.contains("\\b\\f0\\fs20\\'cf\\'f0\\'e8\\'f1\\'f2\\'e0\\'ed\\'fc\\b0\\par\r\n"));
    // The date is the last paragraph, after the description.
    QVERIFY(rtf.endsWith("1905 \\'e3\\'ee\\'e4\\par\r\n}\r\n"));

    // An unknown variant letter is refused, and so are numbers too long for the fixed-width names:
    // 100 needs three digits where the folder has two, and 1000000 needs seven where the file name
    // has six.
    QVERIFY_THROWS_EXCEPTION(Error, b.photo(0, 0, 192005, "X"));
    QVERIFY_THROWS_EXCEPTION(Error, b.photo(100, 0, 192005, "S"));
    QVERIFY_THROWS_EXCEPTION(Error, b.photo(0, 0, 1000000, "S"));
}

void TestDiscBuilder::photoSizesAndThumbnails_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QSize>("thumbRequest");
    QTest::addColumn<QSize>("thumb");
    // An empty QSize is invalid and leaves the thumbnail size to the builder, which fits the
    // height to 66 and keeps the proportions: 600x400 gives 66 * 600 / 400 = 99 wide, 400x600
    // gives 66 * 400 / 600 = 44. A valid request is used as it stands, even at 120x80.
    QTest::newRow("600x400 landscape") << QSize(600, 400) << QSize() << QSize(99, 66);
    QTest::newRow("400x600 portrait") << QSize(400, 600) << QSize() << QSize(44, 66);
    QTest::newRow("2400x1600 large") << QSize(2400, 1600) << QSize() << QSize(99, 66);
    QTest::newRow("thumbnail larger than the cell")
        << QSize(600, 400) << QSize(120, 80) << QSize(120, 80);
}

void TestDiscBuilder::photoSizesAndThumbnails()
{
    QFETCH(QSize, size);
    QFETCH(QSize, thumbRequest);
    QFETCH(QSize, thumb);
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    // The byte count applies to the full-size variants only. The thumbnail from the same call must
    // stay small, which the last check of this test confirms.
    b.photo(0, 1, 194000, "SNPI", {.size = size, .fileBytes = 1000001, .thumbSize = thumbRequest});
    for (char kind : {'S', 'N', 'P'}) {
        const QString path = b.filePath(DiscBuilder::photoName(0, 1, 194000, kind));
        QCOMPARE(headerSize(path), size);
        QCOMPARE(QFileInfo(path).size(), qint64(1000001));
    }
    const QString thumbPath = b.filePath(DiscBuilder::photoName(0, 1, 194000, 'I'));
    QCOMPARE(headerSize(thumbPath), thumb);
    QVERIFY(QFileInfo(thumbPath).size() < 30000);
}

void TestDiscBuilder::variantsOfOnePlaceDiffer()
{
    // A person looking at the screen tells the variants and the places apart.
    const auto draw = [](int seed, char kind, const QString &title) {
        return mkdisc::drawScene({.size = {300, 200}, .seed = seed, .kind = kind, .title = title});
    };
    const QImage oldPhoto = draw(192005, 'S', QStringLiteral("Пристань"));
    QVERIFY(oldPhoto != draw(192005, 'N', QStringLiteral("Пристань")));
    QVERIFY(oldPhoto != draw(192005, 'P', QStringLiteral("Пристань")));
    QVERIFY(oldPhoto != draw(193000, 'S', QStringLiteral("Пристань")));
    QVERIFY(oldPhoto != draw(192005, 'S', QStringLiteral("Купальни")));
    // Drawing the first scene again must give equal pixels. Without this, random noise in the
    // drawing would satisfy all the inequalities above.
    QCOMPARE(draw(192005, 'S', QStringLiteral("Пристань")), oldPhoto);
    QVERIFY_THROWS_EXCEPTION(Error, mkdisc::drawScene({.size = {0, 10}}));
}

void TestDiscBuilder::richTextIsWrittenAsTheRichTextControlDoes()
{
    const QByteArray rtf =
        mkdisc::richEditRtf({QStringLiteral("<b>Дом</b> у реки"), QStringLiteral("<i>Из музея</i>"),
                             QStringLiteral("1905 год")});
    // The whole output is compared byte for byte. After \b0 come two spaces: the first ends the
    // control word and is swallowed by a reader, the second is the space of the text. Before a \'
    // escape no such delimiter is written, because the backslash already ends the control word.
    QCOMPARE(rtf,
             QByteArray(
                 "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049{\\fonttbl{\\f0\\fnil\\fcharset204 "
                 "Arial;}}\r\n"
                 "\\viewkind4\\uc1\\pard\\b\\f0\\fs20\\'c4\\'ee\\'ec\\b0  \\'f3 "
                 "\\'f0\\'e5\\'ea\\'e8\\par\r\n"
                 "\\i\\'c8\\'e7 \\'ec\\'f3\\'e7\\'e5\\'ff\\i0\\par\r\n"
                 "1905 \\'e3\\'ee\\'e4\\par\r\n"
                 "}\r\n"));

    // A heading, then ordinary text: the paragraph formatting is reset with \pard.
    const QByteArray article = mkdisc::richEditRtf(
        {QStringLiteral("<h>Глава"), QStringLiteral("Текст")}, {.trailingNul = true});
    // The <h> mark needs no closing tag and covers its paragraph: centred, bold, and \fs28, which
    // is 14 points because RTF counts font sizes in half points.
    QVERIFY(article.contains("\\viewkind4\\uc1\\pard\\qc\\b\\f0\\fs28\\'c3"));
    QVERIFY(article.contains("\\par\r\n\\pard\\b0\\fs20\\'d2"));
    // The explicit length of 4 keeps the final NUL in the expected bytes; without it the literal
    // would end at that NUL.
    QVERIFY(article.endsWith(QByteArray("}\r\n\0", 4)));
}

void TestDiscBuilder::richTextEscapes_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("body");
    QTest::newRow("braces and backslash")
        << QStringLiteral("a{b}c\\d") << QByteArray("a\\{b\\}c\\\\d");
    QTest::newRow("tab") << QStringLiteral("x\ty") << QByteArray("x\\tab y");
    QTest::newRow("line break") << QStringLiteral("x\ny") << QByteArray("x\\line y");
    QTest::newRow("outside the code page") << QStringLiteral("a→b") << QByteArray("a\\u8594?b");
    QTest::newRow("above 0x7fff") << QStringLiteral("\uFFFD") << QByteArray("\\u-3?");
    QTest::newRow("yo and numero") << QStringLiteral("ё№") << QByteArray("\\'b8\\'b9");
    QTest::newRow("underline") << QStringLiteral("y<u>x</u>y") << QByteArray("y\\ul x\\ulnone y");
}

void TestDiscBuilder::richTextEscapes()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, body);
    const QByteArray rtf = mkdisc::richEditRtf({text});
    const QByteArray prefix = "\\viewkind4\\uc1\\pard\\f0\\fs20";
    const qsizetype at = rtf.indexOf(prefix);
    QVERIFY(at > 0);
    // Cuts the document down to the escaped text: everything through the font size goes at the
    // front, and the closing paragraph and brace, 9 bytes, at the back.
    QByteArray got = rtf.mid(at + prefix.size());
    got.chop(QByteArray("\\par\r\n}\r\n").size());
    if (got.startsWith(' '))
        got.remove(0, 1); // the delimiter after \fs20
    QCOMPARE(got, body);
}

void TestDiscBuilder::sectionIndexRecords()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    b.sectionIndex(7, 12, {192005, 193000});
    const QByteArray bytes = readAll(b.filePath(u"07\\12\\RAZDEL.IND"));
    QCOMPARE(bytes, QByteArray("07\\12\\192005S.JPG\r\n07\\12\\193000S.JPG\r\n"));
    // Each record has a fixed width of 19 bytes: 6 for the two folders with their backslashes, 11
    // for the file name and 2 for the line end.
    QCOMPARE(bytes.size(), 38);
    b.sectionIndex(0, 0, {});
    QCOMPARE(QFileInfo(b.filePath(u"00\\00\\RAZDEL.IND")).size(), 0);
}

void TestDiscBuilder::textFilesAreWindows1251WithCrLf()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    b.themes({QStringLiteral("Улицы"), QStringLiteral("Храмы")});
    QCOMPARE(readAll(b.filePath(u"INI\\THEME.INI")),
             QByteArray("\xd3\xeb\xe8\xf6\xfb\r\n\xd5\xf0\xe0\xec\xfb\r\n"));

    b.books({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, QStringLiteral("120"));
    QCOMPARE(readAll(b.filePath(u"TEXT\\TEXT.INI")), QByteArray("A\r\nB\r\nC\r\n120\r\n"));
    b.articles(7, {QStringLiteral("x"), QStringLiteral("y")});
    b.articles(3, {QStringLiteral("z")}, QStringLiteral("5"));
    QCOMPARE(readAll(b.filePath(u"TEXT\\03\\TITLE.INI")), QByteArray("z\r\n5\r\n"));
    // Two titles in section 7 and one in section 3. The number comes from the title lists, before
    // article() has written a single text.
    QCOMPARE(b.counts().articles, 3);
    b.article(7, 11, {QStringLiteral("Статья")});
    QVERIFY(readAll(b.filePath(u"TEXT\\07\\11.RTF")).startsWith("{\\rtf1\\ansi\\ansicpg1251"));

    b.aboutList({QStringLiteral("О диске"), QStringLiteral("Авторы")});
    // The side text goes to a second file with A after the number, and the picture to a JPG of the
    // same number. A page that gives neither must leave both files out, as page 1 shows.
    b.about(0, {.text = {QStringLiteral("Главный")},
                .side = {QStringLiteral("Боковой")},
                .picture = true});
    b.about(1, {.text = {QStringLiteral("Только главный")}});
    QVERIFY(QFileInfo::exists(b.filePath(u"ABOUT\\00.RTF")));
    QVERIFY(QFileInfo::exists(b.filePath(u"ABOUT\\00A.RTF")));
    QCOMPARE(headerSize(b.filePath(u"ABOUT\\00.JPG")), QSize(800, 600));
    QVERIFY(QFileInfo::exists(b.filePath(u"ABOUT\\01.RTF")));
    QVERIFY(!QFileInfo::exists(b.filePath(u"ABOUT\\01A.RTF")));
    QVERIFY(!QFileInfo::exists(b.filePath(u"ABOUT\\01.JPG")));

    // The user's settings file is written the same way, elsewhere.
    const QString user = QDir(qEnvironmentVariable("KRAEVED_WINDIR")).filePath("KRAEVED.INI");
    // The map overrides values by zero-based line number, and 19 cuts the list short of its
    // default length. Writing into the directory set up by initTestCase keeps the test away from a
    // real settings file.
    DiscBuilder::writeTextFile(user, DiscBuilder::defaultSettingsLines({{1, "1"}}, 19));
    bool ok = false;
    const QList<QByteArray> lines = crlfLines(readAll(user), &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 19);
    QCOMPARE(lines[1], QByteArray("1"));
}

void TestDiscBuilder::defaultSettingsLayout()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    b.defaultSettings({{13, "N"}, {3, "4"}});
    bool ok = false;
    const QList<QByteArray> lines = crlfLines(readAll(b.filePath(u"INI\\KRAEVED.INI")), &ok);
    QVERIFY(ok);
    // 23 pairs of lines: the even numbers hold a description, the odd ones its value.
    QCOMPARE(lines.size(), 46);
    QCOMPARE(lines[1], QByteArray("2"));
    QCOMPARE(lines[3], QByteArray("4"));
    QCOMPARE(lines[13], QByteArray("N"));
    // The defaults: sounds, preview, hints, both blinks and the flash on; the rest 0.
    const QList<int> ones = {23, 25, 27, 29, 31, 37};
    for (int line = 5; line <= 45; line += 2) {
        if (line == 13 || line == 3)
            continue;
        QCOMPARE(lines[line], QByteArray(ones.contains(line) ? "1" : "0"));
    }
    for (int line = 0; line <= 44; line += 2) {
        // Decoding as Windows-1251 must bring back Cyrillic letters, which fails if the
        // descriptions were written in another encoding or replaced by question marks.
        const QString comment = decodeCp1251(lines[line]);
        QVERIFY2(comment.endsWith(QLatin1Char(':')), qPrintable(comment));
        QVERIFY(comment.contains(QRegularExpression(QStringLiteral("[А-Яа-я]"))));
    }
    // A count beyond the default 46 lengthens the list. An override past the end does so as well:
    // number 60 must exist, which makes 61 lines.
    QCOMPARE(DiscBuilder::defaultSettingsLines({}, 50).size(), 50);
    QCOMPARE(DiscBuilder::defaultSettingsLines({{60, "x"}}).size(), 61);
}

void TestDiscBuilder::infoBaseCountsWhatWasWritten()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    b.photo(0, 0, 192005, "SNPI", {.size = {64, 48}});
    b.photo(0, 0, 193000, "SN", {.size = {64, 48}});
    b.articles(0, {QStringLiteral("a"), QStringLiteral("b")});
    b.infoBase({.films = 3});
    bool ok = false;
    QList<QByteArray> lines = crlfLines(readAll(b.filePath(u"INI\\KRAEVED.INF")), &ok);
    QVERIFY(ok);
    QCOMPARE(lines.size(), 21);
    QCOMPARE(lines[3], QByteArray("192000"));
    QCOMPARE(lines[5], QByteArray("205100"));
    QCOMPARE(lines[7], QByteArray("11.01.2006"));
    // Two S, two N and one P file make 5. The thumbnail is left out of the total.
    QCOMPARE(lines[9], QByteArray("5"));
    QCOMPARE(lines[11], QByteArray("2"));
    QCOMPARE(lines[13], QByteArray("2"));
    QCOMPARE(lines[15], QByteArray("1"));
    QCOMPARE(lines[17], QByteArray("2"));
    QCOMPARE(lines[19], QByteArray("3"));

    b.infoBase(
        {.rangeStart = 193000, .rangeEnd = 193001, .lineCount = 19, .lines = {{11, "0012"}}});
    lines = crlfLines(readAll(b.filePath(u"INI\\KRAEVED.INF")), &ok);
    QCOMPARE(lines.size(), 19);
    QCOMPARE(lines[3], QByteArray("193000"));
    QCOMPARE(lines[5], QByteArray("193001"));
    QCOMPARE(lines[11], QByteArray("0012"));
}

void TestDiscBuilder::wavHeader_data()
{
    QTest::addColumn<int>("bits");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("ms");
    QTest::newRow("16-bit 22050 Hz") << 16 << 22050 << 60;
    QTest::newRow("8-bit 11025 Hz") << 8 << 11025 << 180;
}

void TestDiscBuilder::wavHeader()
{
    QFETCH(int, bits);
    QFETCH(int, rate);
    QFETCH(int, ms);
    const QByteArray wav =
        mkdisc::wavTone({.frequency = 700, .milliseconds = ms, .sampleRate = rate, .bits = bits});
    using discchecks::le16;
    using discchecks::le32;
    // Integer arithmetic from left to right cuts off part samples before the conversion to bytes.
    // 22050 Hz for 60 ms gives 1323 samples and 2646 bytes at 16 bits; 11025 Hz for 180 ms gives
    // 1984.5, cut to 1984 samples and as many bytes.
    const quint32 data = quint32(rate * ms / 1000 * bits / 8);
    QCOMPARE(wav.left(4), QByteArray("RIFF"));
    // The RIFF length leaves out its own 8-byte chunk header: for the 16-bit row the file has 44 +
    // 2646 = 2690 bytes and the field says 2682.
    QCOMPARE(le32(wav, 4), quint32(wav.size() - 8));
    QCOMPARE(wav.mid(8, 8), QByteArray("WAVEfmt "));
    // Format tag 1 is uncompressed PCM, and the next field says one channel.
    QCOMPARE(le16(wav, 20), quint16(1));
    QCOMPARE(le16(wav, 22), quint16(1));
    QCOMPARE(le32(wav, 24), quint32(rate));
    QCOMPARE(le16(wav, 34), quint16(bits));
    // The data chunk at offset 36 means a plain 16-byte format chunk with nothing between the two,
    // which the total of 44 header bytes relies on.
    QCOMPARE(wav.mid(36, 4), QByteArray("data"));
    QCOMPARE(le32(wav, 40), data);
    QCOMPARE(quint32(wav.size()), 44 + data);
    QVERIFY_THROWS_EXCEPTION(Error, mkdisc::wavTone({.bits = 24}));
}

void TestDiscBuilder::songsAndFilms()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    // The false in the second entry keeps the title in the list but makes no file. File numbers
    // follow the position in the list, so the missing one would be 01.MP3.
    b.songs({{QStringLiteral("Вальс"), 1}, {QStringLiteral("Без файла"), 1, false}});
    b.films({{.title = QStringLiteral("Фильм"), .frames = 30},
             {.title = QStringLiteral("Утрачен"), .file = false}});

    QCOMPARE(readAll(b.filePath(u"MUSIC\\MUSIC.INI")), encodeCp1251(u"Вальс\r\nБез файла\r\n"));
    const QByteArray mp3 = readAll(b.filePath(u"MUSIC\\00.MP3"));
    QVERIFY(mp3.startsWith("ID3"));
    QVERIFY(mp3.size() > 2000);
    QVERIFY(!QFileInfo::exists(b.filePath(u"MUSIC\\01.MP3")));

    QCOMPARE(readAll(b.filePath(u"VIDEO\\FILMS.INI")), encodeCp1251(u"Фильм\r\nУтрачен\r\n"));
    const discchecks::AviFacts avi = discchecks::aviFacts(readAll(b.filePath(u"VIDEO\\00.AVI")));
    QVERIFY(avi.riff);
    QCOMPARE(avi.totalFrames, quint32(30));
    // 40000 microseconds a frame is 25 frames a second, so the 30 frames last 1.2 seconds.
    QCOMPARE(avi.microSecPerFrame, quint32(40000));
    QCOMPARE(avi.videoHandler, QByteArray("DX50"));
    QCOMPARE(avi.videoCompression, QByteArray("DX50"));
    // 0x55 is the registered WAVE format tag for MP3 audio.
    QCOMPARE(avi.audioFormat, quint16(0x55));
    QVERIFY(!QFileInfo::exists(b.filePath(u"VIDEO\\01.AVI")));
    // Films are counted by list entry, so the one without a file is included.
    QCOMPARE(b.counts().films, 2);
}

void TestDiscBuilder::missingFfmpegIsReported()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    // songsAndFilms has already used ffmpeg in this process, so the builder must notice the
    // changed variable and not go on with a program found earlier.
    qputenv("KRAEVED_FFMPEG", QByteArray("/nonexistent/ffmpeg"));
    QString message;
    try {
        b.songs({{QStringLiteral("Вальс"), 1}});
    } catch (const Error &e) {
        message = e.message();
    }
    // Restored before the first check, because a failing check returns at once and would leave the
    // bad path in force for smallDiscIsDeterministic, which needs ffmpeg. For the same reason the
    // exception is caught and only its message kept. If nothing was thrown, the message is empty
    // and the next check fails.
    qunsetenv("KRAEVED_FFMPEG");
    QVERIFY2(message.contains(QStringLiteral("ffmpeg")), qPrintable(message));
    QVERIFY(!QFileInfo::exists(b.filePath(u"MUSIC\\00.MP3")));
}

void TestDiscBuilder::minimalDiscHoldsTheRequiredFiles()
{
    QTemporaryDir dir;
    DiscBuilder b(dir.path());
    b.minimalDisc();
    for (const char16_t *path :
         {u"INI\\KRAEVED.INF", u"INI\\KRAEVED.INI", u"INI\\THEME.INI", u"INI\\RAZDEL.JPG",
          u"INI\\NONE.JPG", u"INI\\CLICK.WAV", u"INI\\LIST.WAV", u"00\\RAZDEL.INI",
          u"00\\00\\192005S.JPG", u"00\\00\\192005S.RTF", u"TEXT\\TEXT.INI", u"TEXT\\00\\TITLE.INI",
          u"TEXT\\00\\00.RTF", u"ABOUT\\TITLE.INI", u"ABOUT\\00.RTF"})
        QVERIFY2(QFileInfo::exists(b.filePath(path)), qPrintable(QString::fromUtf16(path)));
    // Not even empty folders may appear for music and video, since the path itself is tested and
    // not its content.
    QVERIFY(!QFileInfo::exists(b.filePath(u"MUSIC")));
    QVERIFY(!QFileInfo::exists(b.filePath(u"VIDEO")));
    bool ok = false;
    const QList<QByteArray> info = crlfLines(readAll(b.filePath(u"INI\\KRAEVED.INF")), &ok);
    // value() returns an empty array when the list is too short, so a truncated file fails the
    // comparison instead of reading out of range.
    QCOMPARE(info.value(11), QByteArray("1"));
    QCOMPARE(info.value(17), QByteArray("1"));
}

void TestDiscBuilder::smallDiscIsDeterministic()
{
    // Each call uses a new builder, so no counts carry over from the first disc to the second.
    // infoBase comes last because it writes the totals of what the earlier steps produced.
    const auto build = [](const QString &root) {
        DiscBuilder b(root);
        b.iniPictures();
        b.iniSounds();
        b.defaultSettings();
        b.themes({QStringLiteral("Улицы")});
        b.sections(0, {QStringLiteral("Пристань")});
        b.photo(0, 0, 192005, "SNPI",
                {.fileBytes = 300001,
                 .description = QStringLiteral("<b>Пристань</b>"),
                 .date = QStringLiteral("1905 год")});
        b.photo(0, 0, 193000, "S", {.size = {400, 600}, .progressive = true, .grayscale = true});
        b.sectionIndex(0, 0, {192005, 193000});
        b.sectionPicture(0, 0);
        // The media files are part of the comparison, so what ffmpeg writes must not contain
        // anything that changes from run to run, such as a creation time.
        b.songs({{QStringLiteral("Вальс"), 1}});
        b.films({{.title = QStringLiteral("Фильм"), .frames = 25}});
        b.infoBase();
    };
    QTemporaryDir first;
    QTemporaryDir second;
    build(first.path());
    build(second.path());
    const QMap<QString, QByteArray> a = filesUnder(first.path());
    const QMap<QString, QByteArray> b = filesUnder(second.path());
    // Comparing the names first makes sure that each lookup in the loop below finds a file, and
    // shows a missing one as such rather than as different content.
    QCOMPARE(a.keys(), b.keys());
    // Two builds that both lost the same file would still be equal, so the number is fixed. A step
    // added to the build above has to be matched here.
    QCOMPARE(a.size(), 22);
    for (auto it = a.cbegin(); it != a.cend(); ++it)
        QVERIFY2(it.value() == b.value(it.key()), qPrintable(it.key()));
}

// With Qt Gui linked, the macro creates a GUI application object before the tests run, which Qt
// needs for drawing text into images. The include after it is required because a class with
// Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestDiscBuilder)
#include "tst_discbuilder.moc"
