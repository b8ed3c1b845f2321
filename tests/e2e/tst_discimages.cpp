// The program started on disc images written by Debian's xorriso and genisoimage (and a BIN/CUE
// made from one): each shows the album, pages, opens an article, plays a song and a film from
// inside the image, and the whole-encyclopedia search finds a word; a damaged image is one clear
// message; maintainer mode refuses to write into an image.
#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "media/cinema.h"
#include "media/musicplayer.h"
#include "platform/files/discpaths.h"
#include "platform/files/localcopies.h"
#include "platform/media/mediaplayer.h"
#include "platform/widgets/dialogs.h"
#include "platform/widgets/opener.h"
#include "search/indexhost.h"
#include "tests/support/stageaccess.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/imagewriter.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QDirIterator>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <ctime>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/time.h>
#include <unistd.h>

using namespace kraeved;
using kraeved::test::StageRun;
using mkdisc::IsoFlavour;

namespace {

// Upper limit in milliseconds for the slow steps: a seek, the index build, locks, other processes.
// The waits return as soon as their condition holds, so a large value costs time only when a test
// fails.
constexpr int Wait = 20000;

// An empty path from findExecutable means ffmpeg is not on the PATH. initTestCase asks this once,
// before it builds anything.
bool haveTools()
{
    return mkdisc::canWriteImage(IsoFlavour::Joliet) &&
           mkdisc::canWriteImage(IsoFlavour::RockRidge) &&
           !QStandardPaths::findExecutable(QStringLiteral("ffmpeg")).isEmpty();
}

// Picks out messages that look like failures: a critical icon, or one of three fragments matched
// with their case. An empty result means none matched, so callers test for emptiness and print the
// same string when the check fails.
QString criticalMessages(const StageRun &run)
{
    QStringList texts;
    for (const MessageRequest &m : run.messages)
        if (m.icon == QMessageBox::Critical || m.text.contains(QStringLiteral("Не удалось")) ||
            m.text.contains(QStringLiteral("не найден")) ||
            m.text.contains(QStringLiteral("образ")))
            texts << m.title + u' ' + m.text;
    return texts.join(QStringLiteral(" | "));
}

// Recreates the tree under the target by relative path: from/VIDEO/00.AVI becomes to/VIDEO/00.AVI.
// It stops at the first failure and leaves what was already copied. QFile::copy does not
// overwrite, so a file already at the target counts as a failure. Hidden entries are not in the
// filter and are not copied.
bool copyTree(const QString &from, const QString &to)
{
    QDirIterator it(from, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        it.next();
        const QString target = QDir(to).filePath(QDir(from).relativeFilePath(it.filePath()));
        // The parent folder is made for each file too, so the result does not depend on the order
        // in which the iterator hands out folders and files. mkpath succeeds on a folder that
        // already exists.
        if (it.fileInfo().isDir()
                ? !QDir().mkpath(target)
                : !QDir().mkpath(QFileInfo(target).path()) || !QFile::copy(it.filePath(), target))
            return false;
    }
    return true;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// The tests share one disc folder and the images made from it, all inside m_dir, which is removed
// with this object. Each test starts its own run on an image, so a test must leave the shared
// images as it found them.
class TestDiscImages : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // The source tree of the disc. Besides feeding the images, it is the reference with which
    // copies taken out of an image are compared.
    QString m_folder;
    // The same tree with its names in lower case, used only for the "lower" image.
    QString m_lower;

    // Gives the path to open for a kind of image, writing the image on first need. For kinds with
    // a sheet the path is that of the CUE or TOC, not of the frames beside it. Several kinds call
    // this method again for the "plain" image and convert it. A kind not listed here gives the
    // path of a file that was never made.
    QString image(const QString &kind)
    {
        const QString iso = m_dir.filePath(kind + QStringLiteral(".iso"));
        // Kinds stored as <kind>.iso are written once and reused by later tests. Sheet kinds never
        // create a file of that name, so they pass this check and are written again on each call.
        if (QFileInfo::exists(iso))
            return iso;
        if (kind == u"joliet")
            mkdisc::writeIsoImage(m_folder, iso, IsoFlavour::Joliet);
        else if (kind == u"rockridge")
            mkdisc::writeIsoImage(m_folder, iso, IsoFlavour::RockRidge);
        else if (kind == u"plain")
            mkdisc::writeIsoImage(m_folder, iso, IsoFlavour::Plain);
        else if (kind == u"lower")
            mkdisc::writeIsoImage(m_lower, iso, IsoFlavour::Joliet);
        else if (kind == u"bincue") {
            const QString cue = m_dir.filePath(QStringLiteral("disc.cue"));
            mkdisc::writeBinCue(image(QStringLiteral("plain")),
                                m_dir.filePath(QStringLiteral("disc.bin")), cue);
            return cue;
        } else if (kind == u"cue-case") {
            // The sheet names its file in another case, as a sheet written on another system.
            const QString cue = m_dir.filePath(QStringLiteral("Other.cue"));
            // The file on disk is "OTHER (TRACK 1).BIN" while the sheet below says "Other (Track
            // 1).bin". On a case-sensitive file system the name as written opens nothing, so the
            // program has to find the file without regard to case.
            mkdisc::writeRawFrames(image(QStringLiteral("plain")),
                                   m_dir.filePath(QStringLiteral("OTHER (TRACK 1).BIN")),
                                   mkdisc::FrameKind::Mode2Raw);
            QFile f(cue);
            if (f.open(QIODevice::WriteOnly))
                f.write("FILE \"Other (Track 1).bin\" BINARY\n  TRACK 01 MODE2/2352\n"
                        "    INDEX 01 00:00:00\n");
            return cue;
        } else if (kind == u"raw") {
            // The raw frames go into a file called raw.iso, so neither a sheet nor the file name
            // tells the program about the frame layout.
            mkdisc::writeRawFrames(image(QStringLiteral("plain")), iso,
                                   mkdisc::FrameKind::Mode1Raw);
        } else if (kind == u"toc-extra") {
            // Audio first, then the data track mastered for sector 750 (CD-Extra).
            const QString session = m_dir.filePath(QStringLiteral("session.iso"));
            // The -C option makes the addresses inside the file system count from sector 750.
            // Without it they would count from 0 and, on the joined disc, point into the audio
            // track.
            mkdisc::writeIsoImage(m_folder, session, IsoFlavour::Plain, QStringLiteral("KRAEVED"),
                                  {QStringLiteral("-C"), QStringLiteral("0,750")});
            const QString bin = m_dir.filePath(QStringLiteral("extra.bin"));
            // 750 frames at 75 a second are the 00:10:00 of audio given in the TOC. They are
            // written first because the data frames follow them in the same file.
            mkdisc::writeAudioFrames(bin, 750);
            mkdisc::writeRawFrames(session, bin, mkdisc::FrameKind::Mode1Raw, 750, true);
            const QString toc = m_dir.filePath(QStringLiteral("extra.toc"));
            QFile f(toc);
            // The number after # is the byte offset of the data track: 750 frames of 2352 bytes
            // give 1764000. It must change together with the audio length above.
            if (f.open(QIODevice::WriteOnly))
                f.write(QStringLiteral("CD_ROM_XA\nTRACK AUDIO\nFILE \"extra.bin\" 0 00:10:00\n"
                                       "TRACK MODE1_RAW\nDATAFILE \"extra.bin\" #%1\n")
                            .arg(750 * 2352)
                            .toUtf8());
            return toc;
        } else if (kind == u"nrg") {
            const QString nrg = m_dir.filePath(QStringLiteral("disc.nrg"));
            // The check at the top looks for nrg.iso, which is never made, so this kind needs its
            // own check for an existing file.
            if (!QFileInfo::exists(nrg))
                mkdisc::writeNrg(image(QStringLiteral("plain")), nrg, mkdisc::FrameKind::Cooked);
            return nrg;
        }
        return iso;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Moves the standard locations, the cache among them, to Qt's test folders, so that the
        // copies made and removed below stay apart from the user's own. It has to come before the
        // first path is asked for.
        QStandardPaths::setTestModeEnabled(true);
        // A skip in initTestCase skips all the tests of the class, so none of them runs without
        // the disc folder.
        if (!haveTools())
            QSKIP("xorriso, genisoimage and ffmpeg are needed for the images and their films");
        m_folder = m_dir.filePath(QStringLiteral("disc"));
        // The texts, dates and counts given to the builder are the values the tests look for
        // later: the second photograph's description, the word in the article, the film's 100
        // frames. Change them together with the checks.
        DiscBuilder b(m_folder);
        b.minimalDisc();
        b.photo(0, 0, 192006, "S",
                {.place = QStringLiteral("Гостиный двор"),
                 .description = QStringLiteral("Гостиный двор у реки"),
                 .date = QStringLiteral("1910 год")});
        b.article(0, 0,
                  {QStringLiteral("<h>Основание города"),
                   QStringLiteral("Купец Серебряков построил мельницу.")});
        b.songs({{QStringLiteral("Вальс"), 1}});
        b.films({{.title = QStringLiteral("Полёт"), .frames = 100}});
        b.infoBase();
        // Copied only once the disc is complete, and renamed in the copy, so m_folder keeps the
        // original names for the other images and for the comparisons.
        m_lower = m_dir.filePath(QStringLiteral("lower"));
        QVERIFY(copyTree(m_folder, m_lower));
        DiscBuilder::lowerCaseNames(m_lower);
    }

    void everyImageRunsTheProgram_data()
    {
        // The value is the kind passed to image(). All rows hold the same disc content, so one
        // test body with one set of expected values serves them all.
        QTest::addColumn<QString>("kind");
        QTest::newRow("Joliet") << "joliet";
        QTest::newRow("Rock Ridge") << "rockridge";
        QTest::newRow("plain level 1") << "plain";
        QTest::newRow("lower-case Joliet") << "lower";
        QTest::newRow("BIN/CUE") << "bincue";
        QTest::newRow("CUE naming its BIN in another case, MODE2/2352") << "cue-case";
        QTest::newRow("raw frames without a CUE") << "raw";
        QTest::newRow("CD-Extra TOC, data at 750") << "toc-extra";
        QTest::newRow("NRG mode 1") << "nrg";
    }

    void everyImageRunsTheProgram()
    {
        QFETCH(QString, kind);
        StageRun run(image(kind));
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        QVERIFY2(criticalMessages(run).isEmpty(), qPrintable(criticalMessages(run)));
        MainWindow &f = run.stage().form1();
        // With the timer stopped, nothing it drives can come between the steps. The test calls
        // cinemaTick itself where it needs it.
        f.shared.pulseTimer->stop();

        // The first photograph with its description, then the next one.
        run.parts().place().selectTheme(0);
        run.parts().place().selectSection(0);
        showPage(*f.shared.pages, Page::Album);
        // The cursor names a photograph by its disc path with backslashes, whatever the case of
        // the names or the kind of image.
        QCOMPARE(run.parts().cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
        QVERIFY(f.album.photo->hasPicture());
        QVERIFY(
            f.album.descriptionPane->toPlainText().contains(QStringLiteral("Соборная площадь")));
        QCOMPARE(f.album.datingPane->toPlainText().trimmed(), QStringLiteral("1905 год"));
        f.album.nextPhotoButton->click();
        QCOMPARE(run.parts().cursor().currentName(), QStringLiteral("00\\00\\192006S.JPG"));
        QVERIFY(f.album.descriptionPane->toPlainText().contains(
            QStringLiteral("Гостиный двор у реки")));

        // The article.
        showPage(*f.shared.pages, Page::Library);
        QVERIFY(f.library.articlePane->toPlainText().contains(QStringLiteral("мельницу")));

        // A song and a film, played from inside the image; the film seeks.
        f.album.songPlayButton->click();
        // The mode is read straight after the click, with no wait, so playing has to be reported
        // by the time the click returns. The same holds for the film below.
        QCOMPARE(run.parts().music().songPlayer().mode(), MediaMode::Playing);
        f.album.songPauseButton->click();
        showPage(*f.shared.pages, Page::Cinema);
        // Called by hand, since pulseTimer is stopped, before the state of the play button is
        // checked.
        run.parts().cinema().cinemaTick();
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        f.cinema.filmPlayButton->click();
        MediaPlayer &film = run.parts().cinema().filmPlayer();
        QCOMPARE(film.mode(), MediaMode::Playing);
        QCOMPARE(film.lengthFrames(), 100);
        // The spy is set up before the seek, otherwise a signal sent from within seekToFrame would
        // be missed.
        QSignalSpy seeks(&film, &MediaPlayer::seekFinished);
        film.seekToFrame(60);
        // The signal may already have come, and wait() would then sit until the timeout for a
        // second one. The size is therefore checked first.
        QVERIFY(seeks.size() == 1 || seeks.wait(Wait));
        // Allows a landing up to five frames short of 60. There is no upper limit, because the
        // film was playing and may have moved on past the target.
        QVERIFY2(film.positionFrames() >= 55, qPrintable(QString::number(film.positionFrames())));
        QVERIFY2(criticalMessages(run).isEmpty(), qPrintable(criticalMessages(run)));

        // The whole-encyclopedia search, its index built from the image by several threads.
        QTRY_VERIFY_WITH_TIMEOUT(run.parts().searchIndex().isReady(), Wait);
        // The article has "мельницу" and the query is "мельница", so the one hit also shows that
        // the search matches another form of the word.
        const search::SearchResult found =
            run.parts().searchIndex().search(QStringLiteral("мельница"));
        QCOMPARE(found.total, 1);
    }

    // A damaged image: one message naming the image and the reason, the program ends, no hang.
    void damagedImageIsOneMessage()
    {
        QByteArray bytes;
        {
            QFile f(image(QStringLiteral("plain")));
            QVERIFY(f.open(QIODevice::ReadOnly));
            // Keeps the first third of a good image: its beginning is intact and whatever lies
            // further on is missing.
            bytes = f.read(f.size() / 3);
        }
        const QString cut = m_dir.filePath(QStringLiteral("cut.iso"));
        {
            // The block closes the file, which writes out its buffer, before the run below opens
            // it.
            QFile f(cut);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(bytes);
        }
        StageRun run(cut);
        // The result is not checked here; the outcome is judged by the loaded flag and the
        // messages.
        run.start();
        QVERIFY(!run.loaded);
        // The count is checked first, as the lines below index the list.
        QCOMPARE(run.messages.size(), 1);
        QCOMPARE(run.messages[0].title, QStringLiteral("Работа программы невозможна:"));
        // Only the beginning is compared, up to the colon after the path. The reason that follows
        // may be worded in any way.
        QVERIFY2(run.messages[0].text.startsWith(
                     QStringLiteral("Образ диска «%1» не читается: ").arg(cut)),
                 qPrintable(run.messages[0].text));
    }

    // A photograph for the image editor and a film for the desktop's player are copies taken
    // out of the image into the user's cache, removed at the end of the run.
    void handOffsGetCopiesRemovedAtTheEnd()
    {
        QStringList handed;
        // Records what would have been opened and reports success, so no editor or player is
        // started.
        setOpenResponder([&](const OpenRequest &r) {
            handed << r.target;
            return true;
        });
        // The responder refers to the local list, so it must be unset on every way out, including
        // a failed check. Declared after the list, the guard runs before the list is destroyed.
        const auto unsetOpener = qScopeGuard([] { setOpenResponder({}); });
        {
            // The run lives only in this block. The copies are read inside it, and their absence
            // is checked after the run has been destroyed.
            StageRun run(image(QStringLiteral("rockridge")));
            QVERIFY(run.start());
            MainWindow &f = run.stage().form1();
            f.shared.pulseTimer->stop();
            run.parts().place().selectTheme(0);
            run.parts().place().selectSection(0);
            showPage(*f.shared.pages, Page::Album);
            f.album.editPhotoAction->trigger();
            showPage(*f.shared.pages, Page::Cinema);
            run.parts().cinema().cinemaTick();
            f.cinema.desktopPlayerButton->click();
            // The photograph for the editor, then the film for the desktop's player.
            QCOMPARE(handed.size(), 2);
            const QString cache =
                QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
            for (const QString &copy : std::as_const(handed))
                QVERIFY2(copy.startsWith(cache), qPrintable(copy));
            // Compared with the source file in m_folder, which shows that the bytes came through
            // the image unchanged.
            QCOMPARE(bytesOf(handed[0]),
                     bytesOf(DiscBuilder(m_folder).filePath(u"00\\00\\192005S.JPG")));
            QCOMPARE(bytesOf(handed[1]), bytesOf(DiscBuilder(m_folder).filePath(u"VIDEO\\00.AVI")));
        }
        for (const QString &copy : std::as_const(handed))
            QVERIFY2(!QFileInfo::exists(copy), qPrintable(copy));
    }

    // Copies left by runs that ended without removing them (kill -9, the display lost) are
    // removed when the next run starts; a live run's copies and a folder being made are kept.
    void staleHandOffCopiesAreRemoved()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("flock")).isEmpty())
            QSKIP("util-linux's flock is needed to hold a run's lock in another process");
        const QString base =
            QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
            QStringLiteral("/kraeved");
        // Makes a folder such as run-old-4321, with 4321 as the process id, holding one small file
        // in place of a film, and returns its path.
        const auto run = [&](const QString &name) {
            // Named for this test run alone.
            const QString folder =
                base + u'/' + name + u'-' + QString::number(QCoreApplication::applicationPid());
            DiscBuilder::writeFile(folder + QStringLiteral("/VIDEO/00.AVI"), "film");
            return folder;
        };
        // The four cases: a lock whose holder has died, a lock still held, a recent folder with no
        // lock, and an hour-old folder with no lock. The first and the last must go.
        const QString killed = run(QStringLiteral("run-killed"));
        const QString living = run(QStringLiteral("run-living"));
        const QString fresh = run(QStringLiteral("run-fresh"));
        const QString old = run(QStringLiteral("run-old"));
        {
            // Made an hour ago, and no lock taken in it.
            const struct timeval hourAgo[2] = {{std::time(nullptr) - 3600, 0},
                                               {std::time(nullptr) - 3600, 0}};
            // Sets the folder's own times, so it has to come after the file is written: a new
            // entry in the folder would renew its modification time.
            QCOMPARE(::utimes(QFile::encodeName(old).constData(), hourAgo), 0);
        }
        // Each run holds its lock from a process of its own; one of them is killed with -9.
        QList<QProcess *> holders;
        // With --no-fork, flock becomes the sleep process itself, so the process QProcess knows is
        // the one holding the lock. Otherwise killing flock could leave a child sleep with the
        // lock. flock creates the lock file if it is not there.
        const auto hold = [&](const QString &folder) {
            auto *p = new QProcess(this);
            p->start(QStringLiteral("flock"),
                     {QStringLiteral("--no-fork"), folder + QStringLiteral("/.kraeved-run.lock"),
                      QStringLiteral("sleep"), QStringLiteral("60")});
            holders << p;
            return p;
        };
        QProcess *killedHolder = hold(killed);
        QProcess *livingHolder = hold(living);
        // Tries to take the lock without blocking; a refusal means another process has it. If the
        // attempt succeeds, closing the descriptor gives the lock up again. A lock file that does
        // not exist yet counts as not locked.
        const auto locked = [](const QString &folder) {
            const int fd = ::open(QFile::encodeName(folder + "/.kraeved-run.lock").constData(),
                                  O_RDONLY | O_CLOEXEC);
            const bool held = fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) != 0;
            if (fd >= 0)
                ::close(fd);
            return held;
        };
        // start() does not wait for the lock to be taken. Without this wait the folders could
        // still be unlocked when the stale copies are looked for.
        QTRY_VERIFY_WITH_TIMEOUT(locked(killed) && locked(living), Wait);
        killedHolder->kill();
        // The kernel drops the lock when the process ends, so the end must be seen before the
        // cleaning starts.
        QVERIFY(killedHolder->waitForFinished(Wait));

        LocalCopies::removeStaleCopies();
        QVERIFY(!QFileInfo::exists(killed));
        QVERIFY(!QFileInfo::exists(old));
        QVERIFY(QFileInfo::exists(living + QStringLiteral("/VIDEO/00.AVI")));
        QVERIFY(QFileInfo::exists(fresh + QStringLiteral("/VIDEO/00.AVI")));
        // The holder is stopped only after the checks, as its folder would otherwise be as free to
        // remove as the killed one. The two kept folders are then removed by the test itself.
        livingHolder->kill();
        QVERIFY(livingHolder->waitForFinished(Wait));
        qDeleteAll(holders);
        QDir(living).removeRecursively();
        QDir(fresh).removeRecursively();
    }

    // SIGTERM (logout, shutdown), SIGINT and SIGHUP end the program on an image as closing its
    // window does: the settings are saved and the run's folder of copies is gone.
    void endSignalClosesTheProgram_data()
    {
        QTest::addColumn<int>("signal");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void endSignalClosesTheProgram()
    {
        QFETCH(int, signal);
        QTemporaryDir system;
        // The real program runs as a separate process, because the signal would otherwise hit the
        // test itself. Declared after the temporary folder, the process object is destroyed before
        // that folder is removed.
        QProcess program;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // Puts the program's system folder in a fresh directory for each row; the search folder
        // and KRAEVED.INI are looked for there.
        env.insert(QStringLiteral("KRAEVED_WINDIR"), system.path());
        env.insert(QStringLiteral("KRAEVED_MPV_AO"), QStringLiteral("null"));
        env.insert(QStringLiteral("KRAEVED_MPV_VO"), QStringLiteral("null"));
        program.setProcessEnvironment(env);
        program.start(QStringLiteral(KRAEVED_PROGRAM),
                      {QStringLiteral("WIN"), QStringLiteral("--messages"),
                       system.filePath(QStringLiteral("messages.log")), QStringLiteral("--disc"),
                       image(QStringLiteral("joliet"))});
        // Loaded: the search index of the disc is being built in the system folder.
        QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(system.filePath(QStringLiteral("search"))),
                                 Wait);
        // The settings must not exist yet, so that the file found at the end can only have been
        // written after the signal was sent.
        QVERIFY(!QFileInfo::exists(system.filePath(QStringLiteral("KRAEVED.INI"))));
        ::kill(pid_t(program.processId()), signal);
        QVERIFY(program.waitForFinished(Wait));
        // A process ended by a signal's default action is reported as CrashExit. A normal exit
        // with code 0 therefore means the signal was handled and the program returned by itself.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
        QVERIFY(QFileInfo::exists(system.filePath(QStringLiteral("KRAEVED.INI"))));
    }

    // The films on a second image: found beside the first by "Проверить", or through the
    // dialog and then remembered for the next start; the other pages keep reading the first
    // image, so a change of tab never asks for the first disc back.
    void secondImageBesideOrChosen_data()
    {
        QTest::addColumn<bool>("beside");
        QTest::newRow("beside the first") << true;
        QTest::newRow("chosen in the dialog") << false;
    }

    void secondImageBesideOrChosen()
    {
        QFETCH(bool, beside);
        QTemporaryDir dir;
        const QString first = dir.filePath(QStringLiteral("one/disc1.iso"));
        // In the same folder the second image can be found without help; in "two" it can be
        // reached only through the dialog.
        const QString second = dir.filePath(beside ? QStringLiteral("one/disc2.iso")
                                                   : QStringLiteral("two/disc2.iso"));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("one"))));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("two"))));
        {
            // The content is split in two: the first image has everything but VIDEO, the second
            // has VIDEO alone. A film in the list can then come only from the second, and a
            // photograph only from the first.
            const QString noFilms = dir.filePath(QStringLiteral("first"));
            QVERIFY(copyTree(m_folder, noFilms));
            QVERIFY(QDir(noFilms + QStringLiteral("/VIDEO")).removeRecursively());
            mkdisc::writeIsoImage(noFilms, first, IsoFlavour::Joliet);
            const QString films = dir.filePath(QStringLiteral("second"));
            QVERIFY(
                copyTree(m_folder + QStringLiteral("/VIDEO"), films + QStringLiteral("/VIDEO")));
            mkdisc::writeIsoImage(films, second, IsoFlavour::RockRidge);
        }
        QList<DialogRequest> asked;
        // Answers any dialog with the second image and keeps the request, so the number of
        // questions asked can be checked as well as the title.
        setDialogResponder([&](const DialogRequest &r) {
            asked.append(r);
            return DialogAnswer::file(second);
        });
        const auto unset = qScopeGuard([] { setDialogResponder({}); });
        // Both runs get this system folder, which is what lets the second start know the choice
        // made in the first.
        const QString system = dir.filePath(QStringLiteral("system"));
        {
            StageRun run(first, system);
            QVERIFY(run.start());
            MainWindow &f = run.stage().form1();
            f.shared.pulseTimer->stop();
            QTabBar *tabs = f.shared.pages->tabBar();
            // Clicks the tab as a user would instead of calling showPage, so the page change takes
            // the same path as in the program.
            QTest::mouseClick(tabs, Qt::LeftButton, {},
                              tabs->tabRect(pageIndex(Page::Cinema)).center());
            QVERIFY(isPageInFront(*f.shared.pages, Page::Cinema));
            QVERIFY(f.cinema.secondDiscPanel->isVisible());
            f.cinema.checkDiscButton->click();
            // Beside the first image no dialog may appear; elsewhere exactly one must.
            QCOMPARE(asked.size(), beside ? 0 : 1);
            if (!beside)
                QCOMPARE(asked[0].title, QStringLiteral("Выберите образ второго диска"));
            QVERIFY(f.cinema.secondDiscPanel->isHidden());
            QCOMPARE(f.cinema.filmList->count(), 1);
            run.parts().cinema().cinemaTick();
            f.cinema.filmPlayButton->click();
            QCOMPARE(run.parts().cinema().filmPlayer().mode(), MediaMode::Playing);
            // Cleared so that the check below sees only what the change of tab brings. There any
            // message at all is a failure, not just a critical one.
            run.messages.clear();
            QTest::mouseClick(tabs, Qt::LeftButton, {},
                              tabs->tabRect(pageIndex(Page::Album)).center());
            QVERIFY(isPageInFront(*f.shared.pages, Page::Album));
            QVERIFY2(run.messages.isEmpty(), qPrintable(criticalMessages(run)));
            run.parts().place().selectTheme(0);
            run.parts().place().selectSection(0);
            QVERIFY(f.album.photo->hasPicture());
        }
        // Nothing was chosen in this case, so there is no choice to be remembered.
        if (beside)
            return;
        // The next start on the same first image has its films at once, without asking.
        asked.clear();
        // The responder is still in place, so a dialog shown during this start would be recorded
        // in the list just cleared.
        StageRun again(first, system);
        QVERIFY(again.start());
        QVERIFY(asked.isEmpty());
        QCOMPARE(again.stage().form1().cinema.filmList->count(), 1);
        QVERIFY(again.stage().form1().cinema.filmList->isEnabled());
    }

    // Maintainer mode on an image: a description save and indexing are refused with one message,
    // and the image is not touched.
    void maintainerModeRefusesToWrite()
    {
        const QString iso = image(QStringLiteral("joliet"));
        // The whole image is read before the run starts, to be compared byte for byte at the end.
        // Other tests may use this same file.
        const QByteArray before = [&] {
            QFile f(iso);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        StageRun run(iso);
        QVERIFY(run.start({.maintainer = true}));
        QVERIFY(run.loaded);
        MainWindow &f = run.stage().form1();
        f.shared.pulseTimer->stop();
        run.parts().place().selectTheme(0);
        run.parts().place().selectSection(0);
        showPage(*f.shared.pages, Page::Album);
        // Drops messages from the start, since the list is compared exactly below.
        run.messages.clear();
        // The save button has to become enabled from this change of text alone; a disabled button
        // would ignore the click and no refusal would appear.
        f.album.descriptionPane->setPlainText(QStringLiteral("Новое описание"));
        QVERIFY(f.album.saveDescriptionButton->isEnabled());
        f.album.saveDescriptionButton->click();
        f.contents.indexAction->trigger();
        QStringList texts;
        for (const MessageRequest &m : run.messages)
            texts << m.text;
        // One refusal for the save and one for the indexing, in that order, and nothing else.
        QCOMPARE(texts, QStringList({readOnlyImageMessage(), readOnlyImageMessage()}));
        QFile f2(iso);
        QVERIFY(f2.open(QIODevice::ReadOnly));
        QVERIFY(f2.readAll() == before);
    }
};

// The moc include has to follow the class, because a class with Q_OBJECT defined in a .cpp file
// needs its generated code in the same file.
QTEST_MAIN(TestDiscImages)
#include "tst_discimages.moc"
