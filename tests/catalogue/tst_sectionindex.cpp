/*
 * Checks, without starting the program, how a section's folder becomes a RAZDEL.IND index and how
 * photographs are counted over the album. Each test builds a small disc in its own temporary
 * folder with DiscBuilder, hands its path and a number range to the functions under test, and
 * compares the returned values with the files on disk. scanSectionForIndex only gathers records,
 * while indexSection also writes them; loadSectionPhotos and countAlbum are then shown to prefer
 * an index that is present.
 */
#include "catalogue/albumcount.h"
#include "catalogue/sectionindex.h"
#include "catalogue/sectionlist.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "tools/mkdisc/discbuilder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;

namespace {

// The marker keeps a missing file apart from an empty one, which matters where an index of zero
// bytes is the expected result.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Tiny stand-ins: indexing and counting look at names only.
void photoFiles(DiscBuilder &b, int theme, int section, int number, const char *kinds)
{
    // One file per letter: number 192005 with "SN" makes two files, an S and an N.
    for (const char *k = kinds; *k; ++k)
        b.file(DiscBuilder::photoName(theme, section, number, *k), "jpeg");
}

} // namespace

class TestSectionIndex : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Test mode points the standard paths at separate test locations, away from the user's own
    // settings.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void writesRecordsOfTheScan_data()
    {
        QTest::addColumn<QString>("oldIndex"); // empty: none
        QTest::newRow("no index yet") << QString();
        // This index lists 193000 alone, so keeping it would leave 19 bytes instead of 38.
        QTest::newRow("stale index is replaced") << QStringLiteral("00\\00\\193000S.JPG\r\n");
    }
    void writesRecordsOfTheScan()
    {
        QFETCH(QString, oldIndex);
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        photoFiles(b, 0, 0, 192005, "SN");
        photoFiles(b, 0, 0, 193000, "SP");
        if (!oldIndex.isEmpty())
            b.file(u"00\\00\\RAZDEL.IND", oldIndex.toLatin1());
        const DiscPaths disc(dir.path());

        const SectionIndexResult r = indexSection(disc, QStringLiteral("00\\00\\"), 192000, 205100);
        const QByteArray expected = "00\\00\\192005S.JPG\r\n00\\00\\193000S.JPG\r\n";
        // Guards the literal itself: two records of 17 characters plus CR LF, 2 * 19 = 38.
        QCOMPARE(expected.size(), 38);
        QCOMPARE(r.bytes, expected);
        QCOMPARE(readAll(b.filePath(u"00\\00\\RAZDEL.IND")), expected);
        // Both numbers have an S file; the N of 192005 is the one new photograph and the P of
        // 193000 the one plan.
        QCOMPARE(r.oldCount(), 2);
        QCOMPARE(r.newCount, 1);
        QCOMPARE(r.planCount, 1);
        QCOMPARE(r.indexPath, QStringLiteral("00\\00\\RAZDEL.IND"));

        // The section now loads from the new file with the same list and counts.
        const SectionLoadResult load =
            loadSectionPhotos(disc, QStringLiteral("00\\00\\"), 192000, 205100);
        // Shows that the list came from the file just written and not from another scan, which
        // would give the same names.
        QVERIFY(load.fromIndex);
        QCOMPARE(load.photos.names(), r.photos.names());
        QCOMPARE(load.newCount, 1);
        QCOMPARE(load.planCount, 1);
    }

    void scanTakesTheRangeOnly()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        // Both bounds belong to the range: 192000 and 205100 stay, their outer neighbours 191999
        // and 205101 drop out.
        for (int n : {191999, 192000, 205100, 205101})
            photoFiles(b, 1, 2, n, "S");
        // Has the length and ending of a photograph's name, but the X means it is no number, so
        // the scan must pass over it.
        b.file(u"01\\02\\19200XS.JPG", "x");
        const SectionIndexResult r =
            scanSectionForIndex(DiscPaths(dir.path()), QStringLiteral("01\\02\\"), 192000, 205100);
        QCOMPARE(r.photos.names(), QStringList({QStringLiteral("01\\02\\192000S.JPG"),
                                                QStringLiteral("01\\02\\205100S.JPG")}));
        QVERIFY(!QFileInfo::exists(b.filePath(u"01\\02\\RAZDEL.IND"))); // a scan writes nothing
    }

    void emptySectionGetsEmptyIndexInItsOwnFolder()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        // Brings the folder into being without a photograph; the .JPG ending alone must not make a
        // record.
        b.file(u"00\\03\\RAZDEL.JPG", "picture only");
        const SectionIndexResult r =
            indexSection(DiscPaths(dir.path()), QStringLiteral("00\\03\\"), 192000, 205100);
        QCOMPARE(r.oldCount(), 0);
        QCOMPARE(readAll(b.filePath(u"00\\03\\RAZDEL.IND")), QByteArray());
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/RAZDEL.IND")));
    }

    void keepsAtMost500()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        // The numbers run from 192000 to 192502, all inside the range, so only the limit can leave
        // three out.
        for (int n = 0; n < 503; ++n)
            photoFiles(b, 0, 0, 192000 + n, "S");
        const SectionIndexResult r =
            indexSection(DiscPaths(dir.path()), QStringLiteral("00\\00\\"), 192000, 205100);
        QCOMPARE(r.oldCount(), 500);
        QCOMPARE(r.leftOut, 3);
        QCOMPARE(r.bytes.size(), 500 * 19);
    }

    void failedWriteKeepsOldFile_data()
    {
        QTest::addColumn<bool>("protectFolder");
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only folder") << true << QStringLiteral("папка защищена от записи");
        // On Unix a write-protected file can still be replaced by renaming another over it, so the
        // file's own protection is tested apart from the folder's.
        QTest::newRow("read-only file") << false << QStringLiteral("файл защищён от записи");
    }
    void failedWriteKeepsOldFile()
    {
        QFETCH(bool, protectFolder);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        photoFiles(b, 0, 0, 192005, "S");
        b.file(u"00\\00\\RAZDEL.IND", "old content");
        const QString target = b.filePath(u"00\\00\\RAZDEL.IND");
        const QString protectedPath = protectFolder ? QFileInfo(target).absolutePath() : target;
        const auto before = QFile::permissions(protectedPath);
        QFile::setPermissions(protectedPath, QFileDevice::ReadOwner | QFileDevice::ExeOwner |
                                                 QFileDevice::ReadUser | QFileDevice::ExeUser);
        // Stays empty if nothing is thrown, and the checks on its text then fail, so a write that
        // wrongly succeeds is noticed.
        QString message;
        try {
            indexSection(DiscPaths(dir.path()), QStringLiteral("00\\00\\"), 192000, 205100);
        } catch (const Error &e) {
            message = e.message();
        }
        // Restored ahead of the checks, since a failing one returns at once and the temporary
        // folder must still be removable.
        QFile::setPermissions(protectedPath, before);
        QVERIFY2(message.contains(QStringLiteral("00\\00\\RAZDEL.IND")), qPrintable(message));
        QVERIFY2(message.contains(reason), qPrintable(message));
        QCOMPARE(readAll(target), QByteArray("old content"));
        // The photograph and the old index; a temporary file left by the failed write would be a
        // third.
        QCOMPARE(QDir(QFileInfo(target).absolutePath()).entryList(QDir::Files).size(), 2);
    }

    void missingFolderIsAnError()
    {
        QTemporaryDir dir;
        // Unlike a folder without photographs, which gets an empty index, a folder that does not
        // exist must raise an Error.
        QVERIFY_THROWS_EXCEPTION(
            Error, indexSection(DiscPaths(dir.path()), QStringLiteral("05\\07\\"), 192000, 205100));
        QVERIFY(!QFileInfo::exists(dir.path() + QStringLiteral("/RAZDEL.IND")));
    }

    // Counting follows the section load: the index wins over the files, a scan otherwise; the
    // sums run per theme and overall.
    void albumCounts()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        b.themes({QStringLiteral("Улицы"), QStringLiteral("Храмы")});
        b.sections(0, {QStringLiteral("Площадь"), QStringLiteral("Набережная")});
        b.sections(1, {QStringLiteral("Собор")});
        photoFiles(b, 0, 0, 192005, "SNI");
        photoFiles(b, 0, 0, 193000, "SP");
        photoFiles(b, 0, 0, 194000, "SNP");
        b.sectionIndex(0, 0, {192005, 194000}); // 193000 not listed: not counted
        photoFiles(b, 0, 1, 192100, "SN");
        photoFiles(b, 0, 1, 191000, "SNP"); // outside the range
        photoFiles(b, 1, 0, 200000, "SNP");
        photoFiles(b, 1, 0, 200001, "NP"); // no S: no place
        const AlbumCount a = countAlbum(DiscPaths(dir.path()), 192000, 205100);

        QCOMPARE(a.themes.size(), 2);
        const ThemeCount &t0 = a.themes[0];
        QCOMPARE(t0.title, QStringLiteral("Улицы"));
        QCOMPARE(t0.sections.size(), 2);
        QCOMPARE(t0.sections[0].title, QStringLiteral("Площадь"));
        QCOMPARE(t0.sections[0].folder, QStringLiteral("00\\00\\"));
        QVERIFY(t0.sections[0].fromIndex);
        QCOMPARE(t0.sections[0].counts, (PhotoCounts{2, 2, 1}));
        QVERIFY(!t0.sections[1].fromIndex);
        // No index here, so the files are scanned: 192100 counts with S and N, 191000 lies below
        // the range.
        QCOMPARE(t0.sections[1].counts, (PhotoCounts{1, 1, 0}));
        // The sum of the two sections: 2+1, 2+1 and 1+0.
        QCOMPARE(t0.counts, (PhotoCounts{3, 3, 1}));
        // Only 200000 counts; the N and P of 200001 are ignored for want of an S file.
        QCOMPARE(a.themes[1].counts, (PhotoCounts{1, 1, 1}));
        QCOMPARE(a.counts, (PhotoCounts{4, 4, 2}));
        QCOMPARE(a.counts.total(), 10);
    }
};

QTEST_MAIN(TestSectionIndex)
#include "tst_sectionindex.moc"
