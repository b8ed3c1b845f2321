/*
 * Checks the catalogue's reading of the disc and the settings file format without starting the
 * interface. The photograph tests build on one another: names are made and validated, index files
 * are parsed into lists of such names, and a section is loaded either from its index or by
 * scanning its folder. The rest covers the numbered lines of the information base and of the
 * settings file, where values are addressed by line index from 0 and converted when they are asked
 * for. Files are created in temporary folders, so the tests share no data.
 */
#include "catalogue/disclayout.h"
#include "catalogue/infobase.h"
#include "catalogue/photoname.h"
#include "catalogue/sectionlist.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "settings/settingsfile.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

void touch(const QString &path, const QByteArray &bytes = "x")
{
    // Makes the section folders on the way, so callers can name a file several levels down.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestCatalogue : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void twoDigits_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << 0 << "00";
        QTest::newRow("7") << 7 << "07";
        QTest::newRow("12") << 12 << "12";
        QTest::newRow("99") << 99 << "99";
        // The number is cut and not reduced: 123 gives its first two digits "12", not the
        // remainder 23.
        QTest::newRow("123 keeps the first two digits") << 123 << "12";
    }
    void twoDigits()
    {
        QFETCH(int, index);
        QFETCH(QString, text);
        QCOMPARE(disc::twoDigits(index), text);
    }

    void photoNames()
    {
        QCOMPARE(photoname::sectionFolder(7, 12), QStringLiteral("07\\12\\"));
        // The folder already ends in a backslash, and the name is simply put behind it.
        const QString s = photoname::make(QStringLiteral("07\\12\\"), 192005, PhotoKind::Old);
        QCOMPARE(s, QStringLiteral("07\\12\\192005S.JPG"));
        QCOMPARE(photoname::withKind(s, PhotoKind::Plan), QStringLiteral("07\\12\\192005P.JPG"));
        // The description keeps the kind letter of the photograph, so each variant has a text of
        // its own.
        QCOMPARE(photoname::descriptionFor(photoname::withKind(s, PhotoKind::New)),
                 QStringLiteral("07\\12\\192005N.RTF"));
        QCOMPARE(photoname::kindOf(s), QChar('S'));
    }

    void wellFormedNames_data()
    {
        QTest::addColumn<QByteArray>("name");
        QTest::addColumn<bool>("ok");
        QTest::newRow("old") << QByteArray("01\\02\\192005S.JPG") << true;
        // Thumbnails have well-formed names too, although the folder scan below does not count
        // them as photographs.
        QTest::newRow("thumb") << QByteArray("01\\02\\192005I.JPG") << true;
        QTest::newRow("dot-dot") << QByteArray("..\\..\\etc\\passwd") << false;
        QTest::newRow("absolute") << QByteArray("\\\\x\\192005S.JPG") << false;
        // The check is strict about case, while the folder scan accepts lower-case files and
        // returns their names in capitals.
        QTest::newRow("lower-case kind") << QByteArray("01\\02\\192005s.JPG") << false;
        QTest::newRow("other letter") << QByteArray("01\\02\\192005X.JPG") << false;
        QTest::newRow("slash") << QByteArray("01/02/192005S.JPG") << false;
        QTest::newRow("short") << QByteArray("01\\02\\19200S.JPG") << false;
        QTest::newRow("letters in number") << QByteArray("01\\02\\19a005S.JPG") << false;
    }
    void wellFormedNames()
    {
        QFETCH(QByteArray, name);
        QFETCH(bool, ok);
        // Both overloads, for raw bytes and for strings, must give the same verdict.
        QCOMPARE(photoname::isWellFormed(QByteArrayView(name)), ok);
        QCOMPARE(photoname::isWellFormed(QString::fromLatin1(name)), ok);
    }

    void indexRecords_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("names");
        // A record is 19 bytes: 6 for the folder, 6 for the number, 1 for the kind letter, 4 for
        // the extension and 2 for the line end.
        const QByteArray a = "01\\02\\192005S.JPG\r\n";
        const QByteArray b = "01\\02\\193000S.JPG\r\n";
        QTest::newRow("two records") << a + b
                                     << QStringList{"01\\02\\192005S.JPG", "01\\02\\193000S.JPG"};
        // Two whole records take 2 * 19 = 38 bytes; the incomplete rest is dropped without an
        // error.
        QTest::newRow("40 bytes: 38 used, 2 ignored")
            << a + b + "01" << QStringList{"01\\02\\192005S.JPG", "01\\02\\193000S.JPG"};
        QTest::newRow("line ends not looked at")
            << QByteArray("01\\02\\192005S.JPGxy") << QStringList{"01\\02\\192005S.JPG"};
        // The bad name is exactly 17 characters long, so with its line end it fills one record and
        // the good one after it stays aligned.
        QTest::newRow("malformed record skipped")
            << QByteArray("..\\..\\..\\etc\\pass\r\n") + b << QStringList{"01\\02\\193000S.JPG"};
        QTest::newRow("empty") << QByteArray() << QStringList{};
    }
    void indexRecords()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, names);
        QCOMPARE(parseSectionIndex(bytes).names(), names);
    }

    void indexKeepsFirst500()
    {
        QStringList names;
        for (int i = 0; i < 600; ++i)
            names.append(photoname::make(QStringLiteral("00\\00\\"), 192000 + i, PhotoKind::Old));
        // Writing and reading back also checks that the two functions agree on the format.
        const SectionPhotoList list = parseSectionIndex(sectionIndexBytes(names));
        QCOMPARE(list.count(), 500);
        // Indices run from 0, so 499 is the last one kept; asking beyond it gives a null string
        // and no failure.
        QCOMPARE(list.at(499), names[499]);
        QCOMPARE(list.at(500), QString());
    }

    void scanFindsOldPhotosAndCountsVariants_data()
    {
        QTest::addColumn<QStringList>("files");
        QTest::addColumn<QByteArray>("index");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("newCount");
        QTest::addColumn<int>("planCount");
        QTest::addColumn<bool>("fromIndex");
        const QStringList four{"192005S.JPG", "192005N.JPG", "193000S.JPG", "193000P.JPG"};
        QTest::newRow("scan") << four << QByteArray()
                              << QStringList{"01\\02\\192005S.JPG", "01\\02\\193000S.JPG"} << 1
                              << 1 << false;
        // The new variant belongs to 192005, which the index does not list, so only the plan of
        // 193000 is counted.
        QTest::newRow("index lists one") << four << QByteArray("01\\02\\193000S.JPG\r\n")
                                         << QStringList{"01\\02\\193000S.JPG"} << 0 << 1 << true;
        // Both ends of the range belong to it. The files are named out of order, yet the result
        // must be ascending by number.
        QTest::newRow("range ends: RangeEnd found, RangeEnd + 1 not")
            << QStringList{"205100S.JPG", "205101S.JPG", "191999S.JPG", "192000S.JPG"}
            << QByteArray() << QStringList{"01\\02\\192000S.JPG", "01\\02\\205100S.JPG"} << 0
            << 0 << false;
        QTest::newRow("lower-case names on disc")
            << QStringList{"192005s.jpg", "192005n.jpg"} << QByteArray()
            << QStringList{"01\\02\\192005S.JPG"} << 1 << 0 << false;
        QTest::newRow("thumbnails and descriptions are not photos")
            << QStringList{"192005I.JPG", "192005S.RTF", "RAZDEL.JPG"} << QByteArray()
            << QStringList{} << 0 << 0 << false;
        // An index that exists but is empty means an empty section; the four photographs in the
        // folder must not be scanned instead.
        QTest::newRow("empty index") << four << QByteArray("") << QStringList{} << 0 << 0 << true;
    }
    void scanFindsOldPhotosAndCountsVariants()
    {
        QFETCH(QStringList, files);
        QFETCH(QByteArray, index);
        QFETCH(QStringList, expected);
        QFETCH(int, newCount);
        QFETCH(int, planCount);
        QFETCH(bool, fromIndex);
        QTemporaryDir dir;
        for (const QString &f : files)
            touch(dir.filePath("01/02/" + f));
        // The flag decides whether the index file is made, because the bytes alone cannot tell an
        // empty index from none.
        if (fromIndex)
            touch(dir.filePath("01/02/RAZDEL.IND"), index);
        DiscPaths disc(dir.path());
        const SectionLoadResult r =
            loadSectionPhotos(disc, QStringLiteral("01\\02\\"), 192000, 205100);
        QCOMPARE(r.photos.names(), expected);
        QCOMPARE(r.newCount, newCount);
        QCOMPARE(r.planCount, planCount);
        QCOMPARE(r.fromIndex, fromIndex);
        // The path and the date describe the index file, so they are compared only when one was
        // used.
        if (fromIndex) {
            QCOMPARE(r.indexPath, QStringLiteral("01\\02\\RAZDEL.IND"));
            QVERIFY(r.indexModified.isValid());
        }
    }

    void scanOfMissingFolderIsEmpty()
    {
        QTemporaryDir dir;
        DiscPaths disc(dir.path());
        // A section without a folder is an ordinary case and yields an empty list, not an
        // exception.
        QCOMPARE(loadSectionPhotos(disc, QStringLiteral("05\\05\\"), 192000, 205100).photos.count(),
                 0);
    }

    void infoBaseLines()
    {
        InfoBase ib;
        QStringList lines;
        for (int i = 0; i < 20; ++i)
            lines.append(QString());
        lines[3] = "192000";
        lines[5] = "205100";
        lines[11] = "0012";
        lines[13] = "abc";
        ib.setLines(lines);
        QCOMPARE(ib.rangeStart(), 192000);
        QCOMPARE(ib.rangeEnd(), 205100);
        // The leading zeros do not make the number octal: "0012" is 12, not 10.
        QCOMPARE(QString::number(ib.oldCount()), QStringLiteral("12"));
        // setLines accepted the bad text without complaint; the error comes only when the value is
        // asked for.
        QVERIFY_THROWS_EXCEPTION(Error, ib.newCount());
        ib.setLines(lines.mid(0, 10));
        QVERIFY_THROWS_EXCEPTION(Error, ib.planCount());
    }

    void settingsCompatibility_data()
    {
        QTest::addColumn<int>("lineCount");
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("compatible");
        QTest::newRow("46 lines, version 2") << 46 << "2" << true;
        // 20 lines is the lower limit, and the next row with 19 lies just below it.
        QTest::newRow("20 lines, version 2") << 20 << "2" << true;
        QTest::newRow("19 lines") << 19 << "2" << false;
        QTest::newRow("version 1") << 46 << "1" << false;
        QTest::newRow("version not a number") << 46 << "x" << false;
    }
    void settingsCompatibility()
    {
        QFETCH(int, lineCount);
        QFETCH(QString, version);
        QFETCH(bool, compatible);
        QStringList lines(lineCount);
        lines[1] = version;
        QCOMPARE(SettingsFile(lines, "u").isCompatible(), compatible);
    }

    void shortSettingsFileCompletedFromDefaults()
    {
        QStringList defaults(46);
        for (int i = 0; i < 46; ++i)
            defaults[i] = i % 2 ? QString::number(i * 10) : QStringLiteral("# %1").arg(i);
        defaults[1] = "2";
        SettingsFile def(defaults, "INI\\KRAEVED.INI");
        // Keeps indices 0 to 29; everything from 30 on has to come from the fallback.
        QStringList user = defaults.mid(0, 30);
        user[3] = "7";
        SettingsFile u(user, "user");
        u.setFallback(&def);
        QCOMPARE(u.integer(3), 7);
        QCOMPARE(u.integer(43), 430); // beyond the user's file
        // Writing to a line beyond the end of the user's file must work as well and win over the
        // default.
        u.setInteger(43, 99);
        QTemporaryDir dir;
        u.save(dir.filePath("KRAEVED.INI"));
        const SettingsFile back = SettingsFile::load(dir.filePath("KRAEVED.INI"));
        QCOMPARE(back.lineCount(), 46);
        QCOMPARE(back.text(3), QStringLiteral("7"));
        QCOMPARE(back.text(44), QStringLiteral("# 44"));
        QCOMPARE(back.text(43), QStringLiteral("99"));
    }

    void settingsSaveKeepsUnusedLinesAndExtraLines()
    {
        // Two lines more than the usual 46, to see that the surplus is not cut off when saving.
        QStringList lines(48);
        lines[1] = "2";
        lines[0] = QStringLiteral("Настройки пользователя");
        lines[47] = "after the last value";
        SettingsFile s(lines, "u");
        s.setInteger(5, 3);
        QTemporaryDir dir;
        s.save(dir.filePath("K.INI"));
        const SettingsFile back = SettingsFile::load(dir.filePath("K.INI"));
        QCOMPARE(back.lines(), [&] { QStringList l = lines; l[5] = "3"; return l; }());
    }

    void settingsNonNumberIsAnError()
    {
        QStringList lines(46);
        lines[1] = "2";
        lines[3] = "many";
        SettingsFile s(lines, "KRAEVED.INI");
        try {
            s.integer(3);
            // Reached only if no exception was thrown; without it a silently accepted text would
            // pass the test.
            QFAIL("no error");
        } catch (const Error &e) {
            // The message has to name both the offending text and the file, so that the user can
            // find the line.
            QVERIFY(e.message().contains("many"));
            QVERIFY(e.message().contains("KRAEVED.INI"));
        }
    }
};

QTEST_GUILESS_MAIN(TestCatalogue)
#include "tst_catalogue.moc"
