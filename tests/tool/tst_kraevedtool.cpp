/*
 * Checks the disc tool's commands and the validation behind them against small discs built in
 * temporary folders. Each test lays out a disc with DiscBuilder, sometimes plants one fault in it,
 * and then calls the library directly or runs a command in this process through runTool(), which
 * captures the exit code and both output streams. The information base stores counts of what the
 * disc holds, so trueInfoBase() has to run after the last change to the photographs, texts or
 * films. Exit code 0 stands for success, 1 for a disc with findings and 2 for a command that could
 * not be carried out.
 */
#include "catalogue/discvalidator.h"
#include "catalogue/sectionindex.h"
#include "catalogue/thumbnails.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/jpegencoder.h"
#include "settings/bookmarks.h"
#include "tools/kraeved-tool/toolcommands.h"
#include "tools/mkdisc/demodisc.h"
#include "tools/mkdisc/discbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

#include <functional>

#include <sys/stat.h>

using namespace kraeved;

namespace {

using Fault = std::function<void(DiscBuilder &)>;

// What one run of the tool left behind. The code starts at -1, which none of the tests expects, so
// a result that was never filled in cannot look like a success.
struct ToolRun {
    int code = -1;
    QString out;
    QString err;
};

// Runs a command in this process instead of starting a program. The streams write into the strings
// of r, so r is declared before them and outlives them; flushing before the return makes sure the
// whole text is there when the caller compares it.
ToolRun runTool(const QStringList &args)
{
    ToolRun r;
    QTextStream out(&r.out), err(&r.err);
    tool::Output o{out, err, false};
    r.code = tool::run(args, o);
    out.flush();
    err.flush();
    return r;
}

// A file that cannot be opened gives "<missing>" and not an empty array, so a comparison with
// empty bytes also proves that the file exists. The check of the empty section's index depends on
// this.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// A small real JPEG for fixtures that need many photographs.
QByteArray tinyJpeg()
{
    // 16 by 12 pixels of one colour encode to very few bytes, yet the result passes as a picture.
    // The row with 501 photographs would otherwise write far more data.
    QImage image(16, 12, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    return encodeJpeg(image, QStringLiteral("tiny"));
}

// A disc without a single finding: the minimal disc with an About side text.
void cleanDisc(DiscBuilder &b)
{
    b.minimalDisc();
    b.about(0, {.text = {QStringLiteral("О диске")}, .side = {QStringLiteral("Сбоку")}});
}

// INI\KRAEVED.INF with the counts the disc really has, so that only the fault under test shows.
void trueInfoBase(DiscBuilder &b)
{
    // The counts are a snapshot: photographs, texts or films added after this call make the
    // information base wrong and bring in an infobase-count finding. A film count below zero is
    // written as 0.
    const DiscCounts c = countDisc(DiscPaths(b.root()), 192000, 205100);
    b.infoBase({.oldPhotos = c.album.counts.old,
                .newPhotos = c.album.counts.news,
                .plans = c.album.counts.plans,
                .documents = c.documents,
                .films = std::max(c.films, 0)});
}

// Turns each finding into its code, a space and its path, such as "missing-file VIDEO\03.AVI". The
// demo disc test compares these strings, and the other tests print them when they fail.
QStringList describe(const QList<Finding> &findings)
{
    QStringList out;
    for (const Finding &f : findings)
        out.append(findingCode(f.kind) + u' ' + f.path);
    return out;
}

} // namespace

// Each test builds its own disc in a QTemporaryDir, which is deleted when the test ends, so no
// test depends on the files or the order of another. The slots ending in _data supply the rows of
// the test with the same name.
class TestKraevedTool : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode moves the standard paths to separate test folders, so code that looks up its
    // settings or data there does not touch the user's own files.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cleanDiscHasNoFindings()
    {
        // This is the baseline for eachFindingKind(): a finding on the untouched disc would turn
        // up among the unexpected ones in its rows as well.
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        trueInfoBase(b);
        const ValidationReport r = validateDisc(DiscPaths(dir.path()));
        QVERIFY2(r.findings.isEmpty(), qPrintable(describe(r.findings).join(u'\n')));
        QCOMPARE(runTool({QStringLiteral("validate"), dir.path()}).code, 0);
    }

    // Each row: a clean disc with exactly one fault, the finding it must give and the path it
    // names; `also` lists the codes the same fault gives besides (a stale index that names a
    // missing photograph is both).
    void eachFindingKind_data()
    {
        // The column types and names must match the QFETCH calls in eachFindingKind(). A row
        // carries its fault as a function, because the disc it changes does not exist until the
        // row runs.
        QTest::addColumn<Fault>("fault");
        QTest::addColumn<QString>("code");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("also");
        QTest::addColumn<bool>("keepInfoBase");

        // Writes the song list and then `files` songs, numbered from 00.MP3. A row passes enough
        // files for its list, so that no missing-file finding joins the fault it is about.
        const auto songs = [](DiscBuilder &b, const QByteArray &list, int files) {
            b.file(u"MUSIC\\MUSIC.INI", list);
            for (int i = 0; i < files; ++i)
                b.file(QStringLiteral("MUSIC\\%1.MP3").arg(DiscBuilder::twoDigits(i)), "mp3");
        };
        // The list has 101 lines but only 100 files, since two-digit names end at 99.MP3. The row
        // also expects that the song past the limit is not reported as a missing file.
        QTest::newRow("list of 101 songs") << Fault([=](DiscBuilder &b) {
            QByteArray list;
            for (int i = 0; i < 101; ++i)
                list += "Song " + QByteArray::number(i) + "\r\n";
            songs(b, list, 100);
        }) << "list-too-long"
                                           << "MUSIC\\MUSIC.INI" << QStringList() << false;
        // The length 9 is given because the bytes include a zero, at which a plain C string would
        // end after six characters.
        QTest::newRow("binary list")
            << Fault([=](DiscBuilder &b) { songs(b, QByteArray("Va\x01\x02\x7fz\0ok", 9), 1); })
            << "list-not-text"
            << "MUSIC\\MUSIC.INI" << QStringList() << false;
        // 3 << 20 is 3145728 bytes of the letter a. There is no control byte among them, and the
        // list still has to get the same code as the binary one.
        QTest::newRow("huge list")
            << Fault([=](DiscBuilder &b) { songs(b, QByteArray(3 << 20, 'a'), 1); })
            << "list-not-text"
            << "MUSIC\\MUSIC.INI" << QStringList() << false;
        // Files 00 to 02 all exist, so the empty second line is the only fault.
        QTest::newRow("empty line in a list")
            << Fault([=](DiscBuilder &b) { songs(b, "One\r\n\r\nThree\r\n", 3); })
            << "list-empty-item"
            << "MUSIC\\MUSIC.INI" << QStringList() << false;
        QTest::newRow("article file missing")
            << Fault([](DiscBuilder &b) { b.remove(u"TEXT\\00\\00.RTF"); }) << "missing-file"
            << "TEXT\\00\\00.RTF" << QStringList() << false;
        // A text in place that the viewer would still refuse to open.
        const auto unreadable = [](const char *discPath, const char *how) {
            // The lambda keeps copies of the two pointers and runs only later, in
            // eachFindingKind(). That works because the callers pass string literals, which live
            // as long as the program. A QVERIFY in here records a failure but leaves just the
            // lambda, not the test.
            return Fault([=](DiscBuilder &b) {
                const QString file = b.filePath(QString::fromUtf8(discPath));
                b.remove(QString::fromUtf8(discPath));
                if (qstrcmp(how, "folder") == 0) {
                    QVERIFY(QDir().mkdir(file));
                } else if (qstrcmp(how, "pipe") == 0) {
                    // Opening a pipe for reading waits until somebody writes to it, so a check
                    // that simply opened the file would hang here instead of reporting it.
                    QCOMPARE(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
                } else { // sparse: costs no disc space
                    // The size is 4294967296 bytes. The cast comes before the shift because 1 <<
                    // 32 does not fit a 32-bit int.
                    QFile f(file);
                    QVERIFY(f.open(QIODevice::WriteOnly));
                    QVERIFY(f.resize(qint64(1) << 32));
                }
            });
        };
        // Three kinds of obstacle for two kinds of text give six rows, all with the same code: the
        // file is in place by name, so missing-file would be the wrong answer.
        for (const char *how : {"folder", "pipe", "huge"}) {
            QTest::addRow("article is %s", how)
                << unreadable("TEXT\\00\\00.RTF", how) << "text-unreadable"
                << "TEXT\\00\\00.RTF" << QStringList() << false;
            QTest::addRow("About text is %s", how)
                << unreadable("ABOUT\\00A.RTF", how) << "text-unreadable"
                << "ABOUT\\00A.RTF" << QStringList() << false;
        }
        // One title in the list and no film beside it: the first title belongs to 00.AVI, as
        // numbering starts at zero.
        QTest::newRow("film file missing")
            << Fault([](DiscBuilder &b) { b.textFile(u"VIDEO\\FILMS.INI", {"Полёт"}); })
            << "missing-file"
            << "VIDEO\\00.AVI" << QStringList() << false;
        QTest::newRow("About text missing")
            << Fault([](DiscBuilder &b) { b.remove(u"ABOUT\\00A.RTF"); }) << "missing-file"
            << "ABOUT\\00A.RTF" << QStringList() << false;
        // The second name in the list is section 1, whose folder was not created. The finding
        // names the folder, with a closing backslash.
        QTest::newRow("section folder missing") << Fault([](DiscBuilder &b) {
            b.sections(0, {"Площадь", "Пустой"});
        }) << "missing-file"
                                                << "00\\01\\" << QStringList() << false;
        // Both records are 19 bytes long with their line ends, so the length of the index is right
        // and only the path inside the second record gives it away.
        QTest::newRow("index record climbing out") << Fault([](DiscBuilder &b) {
            b.file(u"00\\00\\RAZDEL.IND", "00\\00\\192005S.JPG\r\n..\\..\\192005S.JPG\r\n");
        }) << "index-malformed"
                                                   << "00\\00\\RAZDEL.IND" << QStringList()
                                                   << false;
        // One record of 19 bytes and two stray ones make 21, so the index breaks off inside its
        // second record.
        QTest::newRow("index of odd length") << Fault([](DiscBuilder &b) {
            b.file(u"00\\00\\RAZDEL.IND", "00\\00\\192005S.JPG\r\nxx");
        }) << "index-malformed"
                                             << "00\\00\\RAZDEL.IND" << QStringList() << false;
        // 193000 is in the index but not in the folder. The index therefore also differs from what
        // a fresh scan would give, which is why index-stale is allowed beside the main code.
        QTest::newRow("index names a missing photo") << Fault([](DiscBuilder &b) {
            b.sectionIndex(0, 0, {192005, 193000});
        }) << "index-missing-file"
                                                     << "00\\00\\RAZDEL.IND"
                                                     << QStringList({"index-stale"}) << false;
        // The reverse of the row above: 193000 is in the folder but not in the index, so no record
        // points at a missing file and index-stale has to come alone.
        QTest::newRow("stale index") << Fault([](DiscBuilder &b) {
            b.sectionIndex(0, 0, {192005});
            b.file(DiscBuilder::photoName(0, 0, 193000, 'S'), tinyJpeg());
        }) << "index-stale"
                                     << "00\\00\\RAZDEL.IND" << QStringList() << false;
        // Numbers 193000 to 193500 join the photograph the disc already has. The picture is
        // encoded once and written 501 times, and the finding names the section's folder, not one
        // of the files.
        QTest::newRow("501 old photographs") << Fault([](DiscBuilder &b) {
            const QByteArray jpeg = tinyJpeg();
            for (int n = 0; n < 501; ++n)
                b.file(DiscBuilder::photoName(0, 0, 193000 + n, 'S'), jpeg);
        }) << "section-overfull"
                                             << "00\\00\\" << QStringList() << false;
        // One below 192000, the lower bound these tests pass to countDisc().
        QTest::newRow("number outside the range") << Fault([](DiscBuilder &b) {
            b.file(DiscBuilder::photoName(0, 0, 191999, 'S'), tinyJpeg());
        }) << "photo-out-of-range"
                                                  << "00\\00\\191999S.JPG" << QStringList()
                                                  << false;
        QTest::newRow("photo over 1000000 bytes")
            << Fault([](DiscBuilder &b) { b.photo(0, 0, 193000, "SI", {.fileBytes = 1000001}); })
            << "photo-too-large"
            << "00\\00\\193000S.JPG" << QStringList() << false;
        // Only the S file is written. With no thumbnail the limit is 300000 bytes, so one byte
        // more is enough.
        QTest::newRow("photo over 300000 bytes without thumbnail")
            << Fault([](DiscBuilder &b) { b.photo(0, 0, 193000, "S", {.fileBytes = 300001}); })
            << "preview-too-large"
            << "00\\00\\193000S.JPG" << QStringList() << false;
        QTest::newRow("damaged JPEG") << Fault([](DiscBuilder &b) {
            b.file(DiscBuilder::photoName(0, 0, 192005, 'S'), "not a picture at all");
        }) << "jpeg-damaged"
                                      << "00\\00\\192005S.JPG" << QStringList() << false;
        QTest::newRow("description not RTF")
            << Fault([](DiscBuilder &b) { b.file(u"00\\00\\192005S.RTF", "просто текст"); })
            << "description-damaged"
            << "00\\00\\192005S.RTF" << QStringList() << false;
        // Three groups are opened and only two closed: the text starts as proper RTF, and only the
        // missing last brace shows that its end is lost.
        QTest::newRow("truncated description") << Fault([](DiscBuilder &b) {
            b.file(u"00\\00\\192005S.RTF", "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}Текст\\par");
        }) << "description-damaged"
                                               << "00\\00\\192005S.RTF" << QStringList() << false;
        // All braces match here, so the file must pass as RTF and be faulted only for the date it
        // lacks.
        QTest::newRow("description without date") << Fault([](DiscBuilder &b) {
            b.file(u"00\\00\\192005S.RTF", "{\\rtf1\\ansi Text\\par\r\n\\par\r\n}\r\n");
        }) << "description-no-date"
                                                  << "00\\00\\192005S.RTF" << QStringList()
                                                  << false;
        // An N photograph needs the S photograph of the same number beside it, and there is no
        // 193000S.JPG.
        QTest::newRow("new photo without old") << Fault([](DiscBuilder &b) {
            b.file(DiscBuilder::photoName(0, 0, 193000, 'N'), tinyJpeg());
        }) << "orphan"
                                               << "00\\00\\193000N.JPG" << QStringList() << false;
        // This row and the next plant their fault in the information base itself. They set
        // keepInfoBase, because trueInfoBase() would otherwise write over it before the check.
        QTest::newRow("information base not a number") << Fault([](DiscBuilder &b) {
            b.infoBase({.lines = {{13, "много"}}});
        }) << "infobase-malformed"
                                                       << "INI\\KRAEVED.INF" << QStringList()
                                                       << true;
        QTest::newRow("information base count wrong")
            << Fault([](DiscBuilder &b) { b.infoBase({.oldPhotos = 7}); }) << "infobase-count"
            << "INI\\KRAEVED.INF" << QStringList() << true;
        // The bytes are read before the file is removed and go back unchanged, so only the name
        // differs. The finding gives the upper-case path, and the photograph must not be reported
        // as missing besides.
        QTest::newRow("lower-case name") << Fault([](DiscBuilder &b) {
            const QByteArray bytes = readAll(b.filePath(u"00\\00\\192005S.JPG"));
            b.remove(u"00\\00\\192005S.JPG");
            b.file(u"00\\00\\192005s.jpg", bytes);
        }) << "letter-case"
                                         << "00\\00\\192005S.JPG" << QStringList() << false;
    }
    void eachFindingKind()
    {
        QFETCH(Fault, fault);
        QFETCH(QString, code);
        QFETCH(QString, path);
        QFETCH(QStringList, also);
        QFETCH(bool, keepInfoBase);
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        fault(b);
        // Written after the fault, since many faults change the number of photographs, texts or
        // films; counts taken earlier would add an infobase-count finding to the row.
        if (!keepInfoBase)
            trueInfoBase(b);

        const ValidationReport r = validateDisc(DiscPaths(dir.path()));
        const QStringList got = describe(r.findings);
        // Sorts the findings three ways: those with the row's code, those the row allows in
        // `also`, which are passed over, and the rest, which fail the row. A code in `also` is
        // permitted but not required.
        QStringList wanted, others;
        for (const Finding &f : r.findings) {
            if (findingCode(f.kind) == code)
                wanted.append(f.path);
            else if (!also.contains(findingCode(f.kind)))
                others.append(findingCode(f.kind) + u' ' + f.path);
        }
        QVERIFY2(wanted.contains(path), qPrintable(got.join(u'\n')));
        QVERIFY2(others.isEmpty(), qPrintable(got.join(u'\n')));
        for (const Finding &f : r.findings)
            QVERIFY(!f.message.isEmpty());

        // The same disc goes through the command as well: findings must give exit code 1, and the
        // JSON must carry the same code as the library's report.
        const ToolRun run =
            runTool({QStringLiteral("validate"), QStringLiteral("--json"), dir.path()});
        QCOMPARE(run.code, 1);
        QVERIFY(run.out.contains(QStringLiteral("\"kind\": \"%1\"").arg(code)));
    }

    // A full decode finds damage that the header check cannot: the data ends before the picture
    // does.
    void fullDecodeFindsTruncatedData()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        const QString photo = b.filePath(u"00\\00\\192005S.JPG");
        const QByteArray bytes = readAll(photo);
        // Half the bytes keep the header whole, so the plain check still returns 0. Only --decode,
        // which reads the picture data to the end, returns 1.
        b.file(u"00\\00\\192005S.JPG", bytes.left(bytes.size() / 2));
        QCOMPARE(runTool({QStringLiteral("validate"), dir.path()}).code, 0);
        const ToolRun full =
            runTool({QStringLiteral("validate"), QStringLiteral("--decode"), dir.path()});
        QCOMPARE(full.code, 1);
        QVERIFY2(full.out.contains(QStringLiteral("[jpeg-damaged] 00\\00\\192005S.JPG")),
                 qPrintable(full.out));
    }

    // The demo disc's findings are the ones it carries on purpose: oversized photographs, stray
    // numbers outside the range, an empty section without a folder, a lost article, two About
    // entries without a side text and a film listed without its file.
    void demoDiscFindingsAreTheIntendedOnes()
    {
        QTemporaryDir dir;
        mkdisc::writeDemoDisc(dir.path());
        const DiscPaths disc(dir.path());
        const ValidationReport r = validateDisc(disc);
        // Both lists are sorted before they are compared, so the test fixes which findings there
        // are but not the order in which the validator meets them. A finding too many fails it
        // just as one too few does.
        QStringList got = describe(r.findings);
        got.sort();
        QStringList expected = {"preview-too-large 00\\00\\195777S.JPG",
                                "photo-too-large 00\\00\\197300S.JPG",
                                "photo-too-large 00\\00\\197300N.JPG",
                                "preview-too-large 01\\00\\193500S.JPG",
                                "photo-too-large 01\\00\\194900N.JPG",
                                "photo-too-large 01\\00\\196700S.JPG",
                                "photo-too-large 01\\00\\198800S.JPG",
                                "photo-too-large 01\\00\\198800N.JPG",
                                "missing-file 01\\02\\",
                                "photo-out-of-range 02\\01\\191999S.JPG",
                                "photo-out-of-range 02\\01\\205101S.JPG",
                                "missing-file TEXT\\01\\02.RTF",
                                "missing-file ABOUT\\02A.RTF",
                                "missing-file ABOUT\\03A.RTF",
                                "missing-file VIDEO\\03.AVI"};
        expected.sort();
        QCOMPARE(got, expected);

        // The counts agree with the statistics' own walk and with the disc's information base.
        const DiscCounts counts = countDisc(disc, 192000, 205100);
        QCOMPARE(r.counts.album.counts, counts.album.counts);
        QCOMPARE(r.counts.documents, counts.documents);
        QCOMPARE(r.counts.films, counts.films);
        // The first number is the sum of the next three: 63 old, 40 new and 18 plans make 121. The
        // stats command below must print the same four.
        QCOMPARE(infoBaseCountLines(counts), QStringList({"121", "63", "40", "18", "14", "4"}));
        const ToolRun stats = runTool({QStringLiteral("stats"), dir.path()});
        QCOMPARE(stats.code, 0);
        QVERIFY(stats.out.contains(QStringLiteral("Итого: 121 фото: 63с, 40н, 18п")));
    }

    void indexWritesTheViewersBytes()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        // Two old photographs, one new and one plan. The index is expected to list only the two S
        // files, while the printed summary counts all three kinds.
        b.photo(0, 0, 192005, "SN");
        b.photo(0, 0, 193000, "SP");
        b.sections(0, {QStringLiteral("Площадь"), QStringLiteral("Пустой раздел")});
        // Putting a file into the second section creates its folder without adding a photograph,
        // so the section is empty but not missing.
        b.file(u"00\\01\\RAZDEL.JPG", readAll(b.filePath(u"INI\\RAZDEL.JPG")));

        const ToolRun one = runTool({QStringLiteral("index"), QStringLiteral("--section"),
                                     QStringLiteral("00\\00"), dir.path()});
        QCOMPARE(one.code, 0);
        const QByteArray written = readAll(b.filePath(u"00\\00\\RAZDEL.IND"));
        QCOMPARE(written, QByteArray("00\\00\\192005S.JPG\r\n00\\00\\193000S.JPG\r\n"));
        // With --section the other sections must stay untouched, even though this one has no index
        // yet.
        QVERIFY(!QFileInfo::exists(b.filePath(u"00\\01\\RAZDEL.IND")));
        QVERIFY(
            one.out.contains(QStringLiteral("00\\00\\RAZDEL.IND: 2 старых, 1 новых, 1 план-схем")));

        // Every section: the same bytes as the library's indexing, the empty one in its folder.
        b.remove(u"00\\00\\RAZDEL.IND");
        QCOMPARE(runTool({QStringLiteral("index"), dir.path()}).code, 0);
        const DiscPaths disc(dir.path());
        QCOMPARE(readAll(b.filePath(u"00\\00\\RAZDEL.IND")),
                 scanSectionForIndex(disc, QStringLiteral("00\\00\\"), 192000, 205100).bytes);
        // An empty section still gets an index file, of zero bytes. Had none been written,
        // readAll() would return "<missing>" and the comparison would fail.
        QCOMPARE(readAll(b.filePath(u"00\\01\\RAZDEL.IND")), QByteArray());
    }

    // The commands walk the sections the lists name: a theme whose section list is missing is
    // reported and passed over, the others are still indexed; without the theme list there is
    // nothing to walk.
    void walksTheListedSections()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        b.themes({QStringLiteral("Улицы и площади"), QStringLiteral("Без разделов")});
        b.remove(u"01\\RAZDEL.INI");

        const ToolRun walked = runTool({QStringLiteral("index"), dir.path()});
        // A missing section list does not spoil the exit code; it is only named on the error
        // stream, and the first theme is indexed as usual.
        QCOMPARE(walked.code, 0);
        QCOMPARE(readAll(b.filePath(u"00\\00\\RAZDEL.IND")), QByteArray("00\\00\\192005S.JPG\r\n"));
        QVERIFY2(walked.err.contains(QStringLiteral("01\\RAZDEL.INI")), qPrintable(walked.err));

        // Without the theme list the command gives up with code 2. This half runs thumbs where the
        // first ran index, so both commands are held to the same walk.
        b.remove(u"INI\\THEME.INI");
        const ToolRun noThemes = runTool({QStringLiteral("thumbs"), dir.path()});
        QCOMPARE(noThemes.code, 2);
        QVERIFY2(noThemes.err.contains(QStringLiteral("INI\\THEME.INI")), qPrintable(noThemes.err));
    }

    void thumbsAreWhatTheStripAccepts()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        // An upright picture beside the disc's own wide one. Thumbnails are 66 pixels high here
        // and keep the proportions: 400 by 600 shrinks to 44 by 66.
        b.photo(0, 0, 193000, "S", {.size = {400, 600}});
        const ToolRun first = runTool({QStringLiteral("thumbs"), dir.path()});
        QCOMPARE(first.code, 0);
        for (const auto &[name, size] : {std::pair{u"00\\00\\192005I.JPG", QSize(99, 66)},
                                         {u"00\\00\\193000I.JPG", QSize(44, 66)}}) {
            const QString path = b.filePath(name);
            QVERIFY(QFileInfo::exists(path));
            // The strip reads the header, then decodes: both must accept the file.
            QCOMPARE(JpegDecoder::naturalSize(path), size);
            QCOMPARE(JpegDecoder::forThisThread().decode(path).image.size(), size);
        }
        // The first run makes both thumbnails, the second finds them in place and makes none, and
        // --force makes both again.
        QVERIFY(first.out.contains(QStringLiteral("Сделано миниатюр: 2.")));
        QVERIFY(runTool({QStringLiteral("thumbs"), dir.path()})
                    .out.contains(QStringLiteral("Сделано миниатюр: 0.")));
        QVERIFY(runTool({QStringLiteral("thumbs"), QStringLiteral("--force"), dir.path()})
                    .out.contains(QStringLiteral("Сделано миниатюр: 2.")));
        // The photograph added above changed the number of old ones, so the counts are written
        // anew before the disc can validate with code 0.
        trueInfoBase(b);
        QCOMPARE(runTool({QStringLiteral("validate"), dir.path()}).code, 0);
    }

    void exitCodes_data()
    {
        // "DISC" in the arguments stands for the folder of the disc, which is known only when the
        // row runs; exitCodes() puts the real path in, also inside longer words such as
        // "DISC/nowhere".
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("code");
        QTest::newRow("help") << QStringList{"--help"} << 0;
        QTest::newRow("no command") << QStringList{} << 2;
        QTest::newRow("unknown command") << QStringList{"frobnicate", "DISC"} << 2;
        QTest::newRow("no disc") << QStringList{"validate"} << 2;
        QTest::newRow("unknown option") << QStringList{"validate", "--fast", "DISC"} << 2;
        QTest::newRow("two discs") << QStringList{"stats", "DISC", "DISC"} << 2;
        // As long as a proper section such as 00\00, but with the backslash in the wrong place, so
        // a check of the length alone would let it through.
        QTest::newRow("bad section") << QStringList{"index", "--section", "0\\123", "DISC"} << 2;
        QTest::newRow("section climbing out")
            << QStringList{"index", "--section", "..\\00", "DISC"} << 2;
        QTest::newRow("missing folder") << QStringList{"validate", "DISC/nowhere"} << 2;
        // The folder exists but is the disc's INI folder and not its root, so existing is not
        // enough to be taken for a disc.
        QTest::newRow("folder without information base")
            << QStringList{"validate", "DISC/INI"} << 2;
        QTest::newRow("stats") << QStringList{"stats", "DISC"} << 0;
        QTest::newRow("validate clean") << QStringList{"validate", "DISC"} << 0;
        QTest::newRow("index") << QStringList{"index", "DISC"} << 0;
    }
    void exitCodes()
    {
        QFETCH(QStringList, args);
        QFETCH(int, code);
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        trueInfoBase(b);
        for (QString &a : args)
            a.replace(QStringLiteral("DISC"), dir.path());
        const ToolRun r = runTool(args);
        // QVERIFY2 is used here so that a wrong code prints what the tool said on both streams.
        QVERIFY2(r.code == code, qPrintable(r.out + r.err));
        // A command that could not be carried out must also say why, and on the error stream.
        if (code == 2)
            QVERIFY(!r.err.isEmpty());
        if (args.value(0) == u"--help")
            QVERIFY(r.out.contains(QStringLiteral("validate")));
    }

    // The reader's bookmarks of a disc, read from the system folder by the disc's information
    // base, newest first with their notes, then the recent places.
    void bookmarksListsTheReadersFile()
    {
        QTemporaryDir dir, system;
        DiscBuilder b(dir.path());
        cleanDisc(b);
        // Makes the temporary folder the system folder for this test, so the tool looks for
        // bookmarks there and not in the reader's own file.
        qputenv("KRAEVED_WINDIR", system.path().toLocal8Bit());
        // Nothing has been saved yet: a bookmarks file that does not exist has to read as no
        // bookmarks, not as an error.
        const QString empty = runTool({QStringLiteral("bookmarks"), dir.path()}).out;
        QVERIFY2(empty.contains(QStringLiteral("Закладок: 0")), qPrintable(empty));

        BookmarkStore store;
        const QDateTime when(QDate(2027, 1, 3), QTime(21, 5));
        // Stored with the older bookmark first. The second is a day later, so the listing, which
        // puts the newest first, has to turn the two round.
        store.bookmarks = {{ReaderPlace::photograph(0, 0, 0, PhotoKind::New),
                            QStringLiteral("Соборная площадь, 1905 год"),
                            QStringLiteral("дом прадеда"),
                            when,
                            {}},
                           {ReaderPlace::libraryArticle(0, 0),
                            QStringLiteral("История — Пожар"),
                            {},
                            when.addDays(1),
                            {}}};
        store.recent = {
            {ReaderPlace::aboutEntry(0), QStringLiteral("О программе — О диске"), {}, when, {}}};
        // The file's path is worked out from the disc, and the tool finds the file only if it
        // reaches the same id. The information base must therefore not change between this save
        // and the run below.
        store.save(
            BookmarkStore::filePath(system.path(), BookmarkStore::discId(DiscPaths(dir.path()))));
        const ToolRun r = runTool({QStringLiteral("bookmarks"), dir.path()});
        // Cleared before the comparisons, because a failed QCOMPARE leaves the function at once
        // and the variable would stay set for the rest of the process.
        qunsetenv("KRAEVED_WINDIR");
        QCOMPARE(r.code, 0);
        const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
        // The first line of the output is skipped. Places are stored from zero and shown from one,
        // so article 0 of book 0 reads as book 1, article 1. A note follows its bookmark on an
        // indented line, and recent places come without a time.
        QCOMPARE(
            lines.mid(1),
            (QStringList{QStringLiteral("Закладок: 2"),
                         QStringLiteral("04.01.2027 21:05  История — Пожар  [библиотека, "
                                        "книга 1, статья 1]"),
                         QStringLiteral("03.01.2027 21:05  Соборная площадь, 1905 год  "
                                        "[фотография 1 раздела 1 темы 1 (N)]"),
                         QStringLiteral("    дом прадеда"), QStringLiteral("Недавние: 1"),
                         QStringLiteral("О программе — О диске  [\"О программе\", статья 1]")}));
    }
};

QTEST_MAIN(TestKraevedTool)
#include "tst_kraevedtool.moc"
