/*
 * Exercises the program's file layer on real files: code page 1251 text, line splitting, bounded
 * disc reads, replacement of whole files, disc path lookup, the search for a mounted disc and the
 * text of file dates. A test that touches files builds a small tree in its own temporary folder,
 * calls the function under test, then checks the result, the message of the caught Error or the
 * bytes left on disk. Qt Test runs the private slots in order of declaration and calls a test once
 * for each row of the slot with the same name plus "_data". What the tests share is state of the
 * whole process: Qt's test mode for standard paths, the KRAEVED_WINDIR variable and the default
 * locale. The tests that change the last two put them back, so that later ones do not depend on
 * them.
 */
#include "platform/files/atomicfile.h"
#include "platform/files/cp1251.h"
#include "platform/files/discfile.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/files/textfile.h"
#include "settings/settingsfile.h"
#include "tests/support/fulldisc.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace kraeved;

namespace {

// Creates the missing parent folders first, so a test can name a deep path directly. The file is
// closed when `f` goes out of scope, so the bytes are on disk by the time the caller opens the
// path. A failed QVERIFY marks the test as failed but returns from this helper only.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestFiles : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs before the first test, so that any location asked of QStandardPaths is Qt's test
    // location and not the user's own settings or data.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void cp1251EveryByteRoundTrips()
    {
        QByteArray all;
        for (int b = 0; b < 256; ++b)
            all.append(char(b));
        const QString text = decodeCp1251(all);
        // One character for each byte: this is what lets the checks below use a byte value as an
        // index into the text.
        QCOMPARE(text.size(), 256);
        QCOMPARE(encodeCp1251(text), all);
        QCOMPARE(text[0xC0], QChar(0x0410)); // А
        QCOMPARE(text[0xFF], QChar(0x044F)); // я
        QCOMPARE(text[0xA8], QChar(0x0401)); // Ё
        QCOMPARE(text[0xB9], QChar(0x2116)); // №
        QCOMPARE(text[0x98], QChar(0x0098)); // undefined in the code page, kept as is
    }

    void cp1251UnknownCharacterBecomesQuestionMark()
    {
        // The middle character has no place in the code page. It costs exactly one question mark,
        // and its neighbours keep their positions.
        QCOMPARE(encodeCp1251(u"a\u4e2db"), QByteArray("a?b"));
    }

    void textFileLineEnds_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("CR LF") << QByteArray("a\r\nb\r\n") << QStringList{"a", "b"};
        QTest::newRow("LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("no end on last line") << QByteArray("a\r\nb") << QStringList{"a", "b"};
        // After "a" come CR LF, CR LF and a lone LF. The first ends "a" and each of the other two
        // ends an empty line, which gives four lines with "b". A splitter that dropped empty
        // parts, or took CR and LF as two breaks, would fail here.
        QTest::newRow("empty lines kept") << QByteArray("a\r\n\r\n\nb\r\n")
                                          << QStringList{"a", "", "", "b"};
        // No bytes means no lines at all, not one empty line.
        QTest::newRow("empty file") << QByteArray() << QStringList{};
        QTest::newRow("Cyrillic") << QByteArray("\xd2\xe5\xec\xe0\r\n")
                                  << QStringList{QStringLiteral("Тема")};
    }

    void textFileLineEnds()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, lines);
        QCOMPARE(splitTextLines(bytes), lines);
    }

    void textFileRoundTripIsByteIdentical()
    {
        QTemporaryDir dir;
        QByteArray all;
        // Every byte value but the two line break characters, 254 in all, so zero bytes, control
        // characters and the byte undefined in the code page must survive both directions within a
        // single line.
        for (int b = 0; b < 256; ++b)
            if (b != '\r' && b != '\n')
                all.append(char(b));
        // The double CR LF in the middle makes an empty line, and the last line is ended too. The
        // writer gives back the same bytes only if it ends every line, the last included, with CR
        // LF.
        const QByteArray original = "first\r\n" + all + "\r\n\r\nlast\r\n";
        const QString path = dir.filePath("t.ini");
        writeBytes(path, original);
        writeTextLines(path, readTextLines(path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), original);
    }

    // A disc file is read only when it is a regular file and no larger than its limit; anything
    // else is an unreadable file whose message names it, and nothing blocks (a named pipe
    // without a writer would hold an ordinary open for ever).
    void discFileReadsOnlyBoundedRegularFiles_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<qint64>("limit");
        QTest::addColumn<QString>("reason"); // empty: the file reads
        QTest::newRow("file within its limit") << "file" << qint64(100) << "";
        // The test file is 64 bytes long, so this row and the next fix the border: a limit of 64
        // still reads it, a limit of 63 refuses it. The limit is inclusive.
        QTest::newRow("file of exactly its limit") << "file" << qint64(64) << "";
        QTest::newRow("file past its limit") << "file" << qint64(63) << "слишком велик";
        // 3 GB does not fit a signed 32-bit number, so a size cut to 32 bits would show here, as
        // would an attempt to read the file before its size is checked.
        QTest::newRow("3 GB sparse file") << "huge" << qint64(1 << 20) << "слишком велик";
        QTest::newRow("named pipe") << "pipe" << qint64(100) << "не обычный файл";
        QTest::newRow("folder") << "folder" << qint64(100) << "папка";
        // The reason is empty although the file does not read. Every message contains the empty
        // string, so for this row only the fact of the error and the start of its message are
        // checked.
        QTest::newRow("loop of links") << "loop" << qint64(100) << "";
        QTest::newRow("missing") << "missing" << qint64(100) << "файл не найден";
    }

    void discFileReadsOnlyBoundedRegularFiles()
    {
        QFETCH(QString, what);
        QFETCH(qint64, limit);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("INI")));
        const QString path = dir.filePath(QStringLiteral("INI/LIST.INI"));
        const QByteArray bytes(64, 'x');
        // Puts at the same path whatever the row names. "missing" matches no branch, so the INI
        // folder exists but the file in it does not.
        if (what == u"file")
            writeBytes(path, bytes);
        else if (what == u"huge") {
            // Setting the length without writing any data gives the file its full size while, on a
            // file system with sparse files, taking almost no space.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(qint64(3) << 30));
        } else if (what == u"pipe")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        else if (what == u"folder")
            QVERIFY(QDir().mkdir(path));
        else if (what == u"loop")
            QVERIFY(QFile::link(QStringLiteral("LIST.INI"), path));

        // Only the two "file" rows without a reason read. The empty reason alone would not do,
        // because the row with the loop of links has one too.
        const bool reads = what == u"file" && reason.isEmpty();
        // By its file system path and through the disc by its disc path (in another letter
        // case), with the same rules and the same message.
        const DiscPaths disc(dir.path());
        const QString discPath = QStringLiteral("ini\\list.ini");
        for (const bool byDisc : {false, true}) {
            try {
                const QByteArray got =
                    byDisc ? readDiscFile(disc, discPath, limit)
                           : readDiscFile(path, limit, QStringLiteral("ini\\list.ini"));
                // Reached only when the read returned, so a row that should have been refused
                // fails here, just as the check at the top of the handler fails a row that should
                // have read.
                QVERIFY(reads);
                QCOMPARE(got, bytes);
            } catch (const Error &e) {
                QVERIFY2(!reads, qPrintable(e.message()));
                QVERIFY2(e.message().startsWith(
                             QStringLiteral("Не удалось прочитать файл ini\\list.ini: ")),
                         qPrintable(e.message()));
                QVERIFY2(e.message().contains(reason), qPrintable(e.message()));
            }
        }
        // Only the head is read of a file whose start is all that is used, however long.
        if (what == u"file" || what == u"huge") {
            // No limit is passed: the head of the 3 GB file, refused above as a whole, must come
            // back as exactly 10 bytes.
            QCOMPARE(readDiscFileHead(path, 10).size(), 10);
            QCOMPARE(readDiscFileHead(disc, discPath, 10).size(), 10);
        }
    }

    void textFileErrorsNameTheFile()
    {
        try {
            readTextLines(QStringLiteral("/nonexistent/MISSING.INI"));
            QFAIL("no error");
        } catch (const Error &e) {
            QVERIFY(e.message().contains("MISSING.INI"));
        }
    }

    void writersKeepTheOldFileOnAFullDisc_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::addColumn<int>("size"); // of the new contents
        // Small contents stay in Qt's write buffer until the final flush; large ones are
        // written straight away. Both failures must be caught.
        QTest::newRow("bytes, buffered") << "bytes" << 100;
        QTest::newRow("bytes, large") << "bytes" << (1 << 20);
        QTest::newRow("copy, large") << "copy" << (1 << 20);
        QTest::newRow("text lines") << "lines" << 100;
        // The size is 0 because the settings writer makes its own contents; the column then only
        // leaves the source file empty.
        QTest::newRow("settings file") << "settings" << 0;
    }

    void writersKeepTheOldFileOnAFullDisc()
    {
        QFETCH(QString, writer);
        QFETCH(int, size);
        QTemporaryDir dir;
        const QString path = dir.filePath("KRAEVED.INI");
        const QByteArray old = "1\r\nold settings\r\n";
        writeBytes(path, old);
        const QByteArray fresh(size, 'n');
        const QString source = dir.filePath("source.bin");
        // Written before the disc is made full, so that in the copy row the failure comes from
        // writing the target and not from a missing source.
        writeBytes(source, fresh);
        {
            // Lives only for the length of this block, so the simulated full disc covers the
            // writes and not the checks of the old file after it.
            FullDisc full;
            QVERIFY(full.active());
            try {
                // For "lines" the size counts lines, not bytes. The settings file has its own
                // fixed number of lines, each of them "2".
                if (writer == "bytes")
                    writeFileAtomically(path, fresh);
                else if (writer == "copy")
                    copyFileAtomically(source, path);
                else if (writer == "lines")
                    writeTextLines(path, QStringList(size, QStringLiteral("новое")));
                else
                    SettingsFile(QStringList(SettingsFile::LineCount, "2"), path).save(path);
                QFAIL("a write to a full disc reported success");
            } catch (const Error &e) {
                // The message must name the target, for the copy as well, where the source is a
                // different path.
                QVERIFY2(e.message().contains(path), qPrintable(e.message()));
            }
        }
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // The old contents must be whole. A writer that opened the target itself and truncated it
        // would have lost them before the failure showed.
        QCOMPARE(f.readAll(), old);
        // No temporary file is left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files),
                 (QStringList{"KRAEVED.INI", "source.bin"}));
    }

    void atomicWriteReplacesAndCreates()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("a.txt");
        writeBytes(path, "old contents");
        // Narrower than what a newly made file usually gets, so the check below can tell whether
        // the replacement took over the old file's permissions.
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        writeFileAtomically(path, "new");
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("new"));
        // Qt reports the owner's rights and also those of the current user, in the 0x0700 bits.
        // The mask drops the latter and keeps owner, group and others: 0x6600 & 0x7077 is 0x6000,
        // read and write for the owner and nothing for anyone else.
        QCOMPARE(f.permissions() & 0x7077, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString copy = dir.filePath("b.txt");
        copyFileAtomically(path, copy);
        QCOMPARE(QFileInfo(copy).size(), 3);
        try {
            copyFileAtomically(dir.filePath("missing"), copy);
            QFAIL("no error for a missing source");
        } catch (const Error &e) {
            QVERIFY(e.message().contains("missing"));
        }
        // Still the 3 bytes of "new": a copy whose source cannot be opened must fail without
        // emptying or removing the target.
        QCOMPARE(QFileInfo(copy).size(), 3);
    }

    void discPathResolves_data()
    {
        QTest::addColumn<QString>("onDisk");
        QTest::addColumn<QString>("discPath");
        QTest::addColumn<bool>("found");
        QTest::newRow("exact") << "TEXT/07/11.RTF" << "TEXT\\07\\11.RTF" << true;
        QTest::newRow("lower-case file") << "TEXT/07/11.rtf" << "TEXT\\07\\11.RTF" << true;
        QTest::newRow("lower-case folders") << "text/07/11.rtf" << "TEXT\\07\\11.RTF" << true;
        QTest::newRow("missing") << "TEXT/07/11.RTF" << "TEXT\\07\\12.RTF" << false;
        // Refused although this path would lead back to an existing file inside the disc: a ".."
        // part is enough, wherever it ends up.
        QTest::newRow("dot-dot refused") << "TEXT/07/11.RTF" << "TEXT\\..\\TEXT\\07\\11.RTF"
                                         << false;
        QTest::newRow("absolute refused") << "TEXT/07/11.RTF" << "\\TEXT\\07\\11.RTF" << false;
        QTest::newRow("drive refused") << "TEXT/07/11.RTF" << "C:\\TEXT\\07\\11.RTF" << false;
    }

    void discPathResolves()
    {
        QFETCH(QString, onDisk);
        QFETCH(QString, discPath);
        QFETCH(bool, found);
        QTemporaryDir dir;
        writeBytes(dir.filePath(onDisk), "x");
        DiscPaths disc(dir.path());
        const auto hit = disc.find(discPath);
        QCOMPARE(hit.has_value(), found);
        if (found) {
            // The path found has the spelling on disk, not the one asked for: TEXT\07\11.RTF gives
            // text/07/11.rtf in the row with lower-case folders.
            QCOMPARE(*hit, QDir(dir.path()).absoluteFilePath(onDisk));
            QCOMPARE(disc.size(discPath), 1);
        }
    }

    void dotDotNeverEscapesTheDisc()
    {
        QTemporaryDir outer;
        // The file really exists one level above the disc folder, so the answer below comes from
        // refusing the path and not from a file that is absent.
        writeBytes(outer.filePath("secret.txt"), "s");
        QDir(outer.path()).mkpath("disc");
        DiscPaths disc(outer.filePath("disc"));
        QVERIFY(!disc.exists(QStringLiteral("..\\secret.txt")));
        // A path for writing has no "not found" answer to give back, so a refused one must throw.
        QVERIFY_THROWS_EXCEPTION(Error, disc.pathForWrite(QStringLiteral("..\\secret.txt")));
    }

    // A copy of a disc may hold symbolic links. One that leaves the disc folder (to a file or
    // a folder of the computer, or to nothing) names nothing the disc has: opening it fails
    // saying why, and no path to it is ever handed out (players, editors, writers). A link
    // that stays inside the disc, and a disc folder that is itself reached through a link,
    // read as any file does.
    void linksLeavingTheDiscAreNeverFollowed_data()
    {
        QTest::addColumn<QString>("target");   // what 00\01\192001S.JPG is a link to
        QTest::addColumn<bool>("folderLink");  // the link is the section folder 00\01 instead
        QTest::addColumn<bool>("throughLink"); // the disc is opened by a link to its folder
        QTest::addColumn<bool>("reads");
        // A relative target counts from the folder that holds the link: from disc/00/01 three
        // steps up reach the temporary folder. The folder link lies one level higher, in disc/00,
        // and so needs only two.
        QTest::newRow("link to a file outside")
            << "../../../outside/secret" << false << false << false;
        // The "@" stands for the temporary folder, whose path is not yet known when the rows are
        // made; the test puts it in.
        QTest::newRow("absolute link to a file outside")
            << "@/outside/secret" << false << false << false;
        QTest::newRow("folder link to a folder outside")
            << "../../outside/section" << true << false << false;
        QTest::newRow("link leading nowhere") << "../../../outside/none" << false << false << false;
        QTest::newRow("link within the disc") << "../02/192001S.JPG" << false << false << true;
        QTest::newRow("folder link within the disc") << "02" << true << false << true;
        QTest::newRow("disc reached through a link") << "" << false << true << true;
    }

    void linksLeavingTheDiscAreNeverFollowed()
    {
        QFETCH(QString, target);
        QFETCH(bool, folderLink);
        QFETCH(bool, throughLink);
        QFETCH(bool, reads);
        QTemporaryDir dir;
        const QByteArray secret("root:x:0:0:secret");
        const QByteArray own("own picture bytes");
        writeBytes(dir.filePath(QStringLiteral("outside/secret")), secret);
        // Has the same name as the disc's picture, so a folder link that was followed would find a
        // file and return the secret bytes instead of failing for want of one.
        writeBytes(dir.filePath(QStringLiteral("outside/section/192001S.JPG")), secret);
        writeBytes(dir.filePath(QStringLiteral("disc/00/02/192001S.JPG")), own);
        if (target.startsWith(u'@'))
            target = dir.path() + target.mid(1);
        // The link takes the place of 00/01 itself, so that folder must not be made first. Its
        // parent 00 already exists, thanks to the picture in 00/02.
        if (folderLink)
            QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("disc/00/01"))));
        else if (!target.isEmpty()) {
            QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("disc/00/01"))));
            QVERIFY(QFile::link(target, dir.filePath(QStringLiteral("disc/00/01/192001S.JPG"))));
        } else {
            writeBytes(dir.filePath(QStringLiteral("disc/00/01/192001S.JPG")), own);
        }
        QString root = dir.filePath(QStringLiteral("disc"));
        if (throughLink) {
            QVERIFY(QFile::link(root, dir.filePath(QStringLiteral("cdrom"))));
            root = dir.filePath(QStringLiteral("cdrom"));
        }
        const DiscPaths disc(root);
        const QString name = QStringLiteral("00\\01\\192001S.JPG");
        QCOMPARE(disc.find(name).has_value(), reads);
        QCOMPARE(disc.isFile(name), reads);
        // In these rows whatever does not read is a link that leaves the disc or leads nowhere, so
        // the two answers are exact opposites. A target that does not exist counts as outside.
        QCOMPARE(disc.leadsOutside(name), !reads);
        // A linked file is on the disc all the same: the listing shows it, so a reader meets it
        // and says why it cannot be read. A folder that leaves the disc lists nothing.
        QCOMPARE(disc.listing(QStringLiteral("00\\01")).contains(QStringLiteral("192001S.JPG")),
                 !folderLink || reads);
        try {
            const QByteArray got = readDiscFile(disc, name, 1000);
            QVERIFY(reads);
            QCOMPARE(got, own);
        } catch (const Error &e) {
            QVERIFY2(!reads, qPrintable(e.message()));
            // The whole text is compared, so a link leading nowhere must give this reason too and
            // not the one for a missing file.
            QCOMPARE(e.message(),
                     QStringLiteral("Не удалось прочитать файл 00\\01\\192001S.JPG: это ссылка "
                                    "за пределы папки диска (или в никуда), она не читается"));
        }
        // The overload that takes a disc path must apply the same rule, or a copy would carry
        // outside bytes past the reader's check.
        if (!reads)
            QVERIFY_THROWS_EXCEPTION(Error, copyFileAtomically(disc, name, dir.filePath("copy")));
    }

    void cacheNeverHidesANewFile()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("music/01.mp3"), "a");
        DiscPaths disc(dir.path());
        QVERIFY(disc.exists(QStringLiteral("MUSIC\\01.MP3")));
        // The miss comes after the folder has been looked through. If that remembered listing were
        // trusted for a miss, the file added next would stay hidden; if it were trusted for a hit,
        // the file removed at the end would still seem to be there.
        QVERIFY(!disc.exists(QStringLiteral("MUSIC\\02.MP3"))); // listing now cached
        writeBytes(dir.filePath("music/02.mp3"), "b");
        QVERIFY(disc.exists(QStringLiteral("MUSIC\\02.MP3")));
        QFile::remove(dir.filePath("music/01.mp3"));
        QVERIFY(!disc.exists(QStringLiteral("MUSIC\\01.MP3")));
    }

    void pathForWriteKeepsExistingSpelling()
    {
        QTemporaryDir dir;
        writeBytes(dir.filePath("01/02/razdel.ind"), "");
        DiscPaths disc(dir.path());
        // The existing file is returned under its lower-case name. With the spelling asked for, a
        // file system that tells letter case apart would get a second file beside the first.
        QCOMPARE(disc.pathForWrite(QStringLiteral("01\\02\\RAZDEL.IND")),
                 QDir(dir.path()).absoluteFilePath("01/02/razdel.ind"));
        // A new file takes the name as asked, inside the folder that exists.
        QCOMPARE(disc.pathForWrite(QStringLiteral("01\\02\\NEW.RTF")),
                 QDir(dir.path()).absoluteFilePath("01/02/NEW.RTF"));
        // Missing folders are an error here and are not made on the way.
        QVERIFY_THROWS_EXCEPTION(Error, disc.pathForWrite(QStringLiteral("09\\09\\X.RTF")));
    }

    void systemFolderFollowsEnvironment()
    {
        QTemporaryDir dir;
        qputenv("KRAEVED_WINDIR", dir.filePath("win").toLocal8Bit());
        QCOMPARE(systemFolder(), QDir(dir.filePath("win")).absolutePath());
        // Nothing in the test makes this folder, so it exists only because systemFolder() created
        // it.
        QVERIFY(QFileInfo(dir.filePath("win")).isDir());
        qunsetenv("KRAEVED_WINDIR");
        QVERIFY(systemFolder().endsWith("/kraeved"));
    }

    void findDiscFolderLooksInMountPoints()
    {
        QTemporaryDir media;
        const QString root = media.path();
        // Makes an empty file at a path relative to the media folder, along with its parents. Only
        // the marker's presence matters to the search, not its contents.
        auto touch = [&](const QString &relative) {
            QDir().mkpath(QFileInfo(root + u'/' + relative).absolutePath());
            QFile f(root + u'/' + relative);
            QVERIFY(f.open(QIODevice::WriteOnly));
        };
        const QString marker = QStringLiteral("INI\\KRAEVED.INF");
        // Nothing mounted yet; a folder with a file of another name does not count.
        touch(QStringLiteral("usb/INI/OTHER.INF"));
        // A root that does not exist is passed over without an error, and no match gives an empty
        // path.
        QCOMPARE(findDiscFolder({root, root + QStringLiteral("/missing")}, marker), QString());
        // A disc mounted from an image shows lower-case names.
        touch(QStringLiteral("user/ENCYCLOPEDIA/ini/kraeved.inf"));
        // The disc lies one level below the root, as a volume does under a user's media folder,
        // and the result is the disc's folder, not the root searched or the marker file.
        QCOMPARE(findDiscFolder({root + QStringLiteral("/missing"), root + QStringLiteral("/user")},
                                marker),
                 QDir(root + QStringLiteral("/user/ENCYCLOPEDIA")).absolutePath());
        // A root that is itself the disc comes first; a marker that is a folder does not count.
        touch(QStringLiteral("cdrom/INI/KRAEVED.INF"));
        QDir().mkpath(root + QStringLiteral("/a/INI/KRAEVED.INF"));
        QCOMPARE(findDiscFolder({root + QStringLiteral("/cdrom"), root + QStringLiteral("/user")},
                                marker),
                 QDir(root + QStringLiteral("/cdrom")).absolutePath());
        // Here the disc is found as a child of the root. The folder "a" would come first by name,
        // but its marker is a folder, so it must be passed over.
        QCOMPARE(findDiscFolder({root}, marker),
                 QDir(root + QStringLiteral("/cdrom")).absolutePath());
        QVERIFY(mountFolders().contains(QStringLiteral("/media")));
    }

    void fileDateTextIsRussianUnderAnyLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("text");
        const QDate day(2006, 1, 11);
        // A time of exactly midnight is shown as a date with no time; the row at 0:00:01 shows
        // that a single second brings the time back.
        QTest::newRow("midnight: the date alone")
            << "en_US" << QDateTime(day, QTime(0, 0)) << "11.01.2006";
        // Only the hour loses its leading zero: 9:05:07 keeps two digits for minutes and seconds.
        QTest::newRow("morning hour without a leading zero")
            << "en_US" << QDateTime(QDate(2005, 6, 17), QTime(9, 5, 7)) << "17.06.2005 9:05:07";
        QTest::newRow("afternoon, English locale")
            << "en_GB" << QDateTime(QDate(2005, 6, 17), QTime(22, 25, 22)) << "17.06.2005 22:25:22";
        QTest::newRow("German locale")
            << "de_DE" << QDateTime(day, QTime(14, 5, 7)) << "11.01.2006 14:05:07";
        QTest::newRow("one second after midnight")
            << "C" << QDateTime(day, QTime(0, 0, 1)) << "11.01.2006 0:00:01";
        QTest::newRow("no time: empty") << "en_US" << QDateTime() << "";
    }

    void fileDateTextIsRussianUnderAnyLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QDateTime, time);
        QFETCH(QString, text);
        // A default-constructed QLocale is a copy of the current default, which is what has to be
        // put back.
        const QLocale before;
        QLocale::setDefault(QLocale(locale));
        const QString shown = fileDateText(time);
        // Restored before the comparison, because a failed QCOMPARE returns at once and would
        // leave the row's locale set for whatever runs next.
        QLocale::setDefault(before);
        QCOMPARE(shown, text);
    }
};

// Runs the tests under a QCoreApplication, so no display is needed.
QTEST_GUILESS_MAIN(TestFiles)
#include "tst_files.moc"
