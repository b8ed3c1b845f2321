#include "mediafixtures.h"

#include "platform/files/error.h"
#include "platform/media/aviheader.h"
#include "platform/media/eventsound.h"
#include "platform/media/mediaplayer.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace kraeved;

Q_DECLARE_METATYPE(kraeved::MediaMode)

namespace {

constexpr int LoadWait = 20000;
// Waits long enough for a few seconds of sound played in real time on a busy machine.
constexpr int PlayWait = 30000;

} // namespace

// The players run for real on files made by ffmpeg, with null video and audio outputs.
class TestMediaPlayer : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_windir.isValid());
        qputenv("KRAEVED_WINDIR", QFile::encodeName(m_windir.path()));
        qputenv("KRAEVED_MPV_VO", "null");
        qputenv("KRAEVED_MPV_AO", "null");
        qRegisterMetaType<kraeved::MediaMode>();
        if (!m_files.make())
            QSKIP(qPrintable(m_files.why()));
    }

    // The media library is loaded and started with the first file a player opens, not when the
    // player is made (the program makes its players at start and mostly plays nothing). Runs
    // first, before any other case has loaded the library into this process.
    void libraryLoadsWithTheFirstFile()
    {
        const auto libraryMapped = [] {
            QFile maps(QStringLiteral("/proc/self/maps"));
            return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("libmpv.so");
        };
        QVERIFY(!libraryMapped());
        MediaPlayer player;
        EventSound sound;
        QVERIFY(!player.isLibraryStarted());
        player.setVideoOutput(QStringLiteral("null"));
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        QVERIFY(!libraryMapped());
        player.open(m_files.song());
        QVERIFY(player.isLibraryStarted());
        QVERIFY(libraryMapped());
        QCOMPARE(player.mode(), MediaMode::Stopped);
    }

    void openedFileIsStoppedAtItsStart()
    {
        MediaPlayer player;
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        player.open(m_files.song());
        QCOMPARE(player.lastError(), MediaError::None);
        QVERIFY(player.lastErrorText().isEmpty());
        QVERIFY(player.isOpen());
        QCOMPARE(player.fileName(), m_files.song());
        QCOMPARE(player.mode(), MediaMode::Stopped);
        QCOMPARE(player.positionFrames(), 0);
        // A sound's length is not exact (encoder padding); three seconds are about 75 frames.
        QVERIFY2(qAbs(player.lengthFrames() - 75) <= 5,
                 qPrintable(QString::number(player.lengthFrames())));
    }

    void playPauseResumeStop()
    {
        MediaPlayer player;
        QSignalSpy modes(&player, &MediaPlayer::modeChanged);
        player.open(m_files.song());
        player.play();
        QCOMPARE(player.mode(), MediaMode::Playing);
        QTRY_VERIFY_WITH_TIMEOUT(player.positionFrames() > 0, PlayWait);

        player.pause();
        QCOMPARE(player.mode(), MediaMode::Paused);
        player.pause(); // pausing a paused player changes nothing
        QCOMPARE(player.mode(), MediaMode::Paused);
        player.resume();
        QCOMPARE(player.mode(), MediaMode::Playing);

        player.stop();
        QCOMPARE(player.mode(), MediaMode::Stopped);
        QVERIFY(player.isOpen());
        QCOMPARE(player.fileName(), m_files.song());
        const qint64 stoppedAt = player.positionFrames();
        QVERIFY(stoppedAt > 0);
        // Resume is for a paused file only; a stopped one stays stopped.
        player.resume();
        QCOMPARE(player.mode(), MediaMode::Stopped);
        player.pause();
        QCOMPARE(player.mode(), MediaMode::Stopped);
        // Play goes on from where the file was stopped.
        player.play();
        QCOMPARE(player.mode(), MediaMode::Playing);
        QVERIFY(player.positionFrames() >= stoppedAt);

        QList<MediaMode> seen;
        for (const QList<QVariant> &args : std::as_const(modes))
            seen.append(args.at(0).value<MediaMode>());
        const QList<MediaMode> expected = {MediaMode::Stopped, MediaMode::Playing,
                                           MediaMode::Paused,  MediaMode::Playing,
                                           MediaMode::Stopped, MediaMode::Playing};
        QCOMPARE(seen, expected);
    }

    void playedToTheEndIsStoppedAndStaysOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("song") << m_files.song();
        // The film's sound outlasts its picture: the position still ends at the length.
        QTest::newRow("film with a longer sound track") << m_files.film();
    }

    void playedToTheEndIsStoppedAndStaysOpen()
    {
        QFETCH(QString, file);
        MediaPlayer player;
        QSignalSpy ends(&player, &MediaPlayer::endOfFile);
        QSignalSpy seeks(&player, &MediaPlayer::seekFinished);
        player.open(file);
        const qint64 length = player.lengthFrames();
        QVERIFY(length > 20);
        // Start close to the end so the test does not sit through the whole file.
        player.seekToFrame(length - 15);
        QVERIFY(seeks.wait(LoadWait));
        player.play();
        QVERIFY(ends.wait(PlayWait));
        QCOMPARE(ends.size(), 1);
        QCOMPARE(player.mode(), MediaMode::Stopped);
        QVERIFY(player.isOpen());
        QCOMPARE(player.positionFrames(), length);
        QCOMPARE(player.lastError(), MediaError::None);

        // Play on a finished file starts it again.
        player.play();
        QTRY_COMPARE_WITH_TIMEOUT(player.mode(), MediaMode::Playing, LoadWait);
        QVERIFY(player.positionFrames() < length - 10);
    }

    void seekLandsOnTheFrame_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<qint64>("frame");
        QTest::addColumn<bool>("playing");
        QTest::newRow("film, paused, frame 50") << m_files.film() << qint64(50) << false;
        QTest::newRow("film, paused, frame 73") << m_files.film() << qint64(73) << false;
        QTest::newRow("film, paused, back to 0") << m_files.film() << qint64(0) << false;
        QTest::newRow("film, playing, frame 50") << m_files.film() << qint64(50) << true;
        QTest::newRow("song, paused, frame 40") << m_files.song() << qint64(40) << false;
    }

    void seekLandsOnTheFrame()
    {
        QFETCH(QString, file);
        QFETCH(qint64, frame);
        QFETCH(bool, playing);
        MediaPlayer player;
        QSignalSpy seeks(&player, &MediaPlayer::seekFinished);
        player.open(file);
        player.play();
        // Move away from the target first so that a seek that does nothing is seen.
        player.seekToFrame(frame == 0 ? 30 : 5);
        QVERIFY(seeks.wait(LoadWait));
        if (!playing)
            player.pause();
        player.seekToFrame(frame);
        QCOMPARE(player.mode(), MediaMode::Seeking);
        QCOMPARE(player.positionFrames(), frame);
        QVERIFY(seeks.wait(LoadWait));
        QCOMPARE(seeks.size(), 2);
        QCOMPARE(player.mode(), playing ? MediaMode::Playing : MediaMode::Paused);
        const qint64 at = player.positionFrames();
        if (playing)
            QVERIFY2(at >= frame - 1 && at <= frame + 25, qPrintable(QString::number(at)));
        else
            QVERIFY2(qAbs(at - frame) <= 1, qPrintable(QString::number(at)));
    }

    void seekStraightAfterOpenWaitsForItsOwnRestart()
    {
        // The restart that ends loading must not be taken for the end of the seek.
        MediaPlayer player;
        QSignalSpy seeks(&player, &MediaPlayer::seekFinished);
        player.open(m_files.film());
        player.seekToFrame(62);
        QVERIFY(seeks.wait(LoadWait));
        QVERIFY2(qAbs(player.positionFrames() - 62) <= 1,
                 qPrintable(QString::number(player.positionFrames())));
        QCOMPARE(player.mode(), MediaMode::Stopped);
    }

    void seekBeyondTheEndStopsAtTheEnd()
    {
        MediaPlayer player;
        QSignalSpy seeks(&player, &MediaPlayer::seekFinished);
        player.open(m_files.film());
        player.play();
        player.seekToFrame(player.lengthFrames() + 100);
        QVERIFY(seeks.wait(LoadWait));
        QTRY_COMPARE_WITH_TIMEOUT(player.mode(), MediaMode::Stopped, LoadWait);
        QCOMPARE(player.positionFrames(), player.lengthFrames());

        // From the end, a seek then play goes on from the seek's target, not the start.
        player.seekToFrame(80);
        player.play();
        QVERIFY(seeks.wait(LoadWait));
        QCOMPARE(player.mode(), MediaMode::Playing);
        QVERIFY2(player.positionFrames() >= 79,
                 qPrintable(QString::number(player.positionFrames())));
    }

    void filmLengthComesFromTheAviHeader()
    {
        MediaPlayer player;
        player.open(m_files.film());
        // Four seconds of picture; the longer sound track (4.3 s) must not stretch it.
        QVERIFY2(player.lengthFrames() >= 99 && player.lengthFrames() <= 101,
                 qPrintable(QString::number(player.lengthFrames())));
        player.open(m_files.film2325());
        QCOMPARE(player.lengthFrames(), 2325);
    }

    void aviHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<qint64>("frames");
        QByteArray avi("RIFF\0\0\0\0AVI LIST\0\0\0\0hdrlavih\x38\0\0\0", 32);
        avi.append(16, '\0');
        QByteArray withFrames = avi;
        withFrames.append("\x15\x09\0\0", 4); // 2325
        QTest::newRow("2325 frames") << withFrames << qint64(2325);
        QByteArray big = avi;
        big.append("\xff\xff\xff\xff", 4);
        QTest::newRow("largest count") << big << qint64(0xffffffffLL);
        QTest::newRow("cut before the count") << avi << qint64(-1);
        QByteArray wave = withFrames;
        wave.replace(8, 4, "WAVE");
        QTest::newRow("RIFF but not AVI") << wave << qint64(-1);
        QByteArray noAvih = withFrames;
        noAvih.replace(24, 4, "strh");
        QTest::newRow("no main header first") << noAvih << qint64(-1);
        QTest::newRow("empty") << QByteArray() << qint64(-1);
    }

    void aviHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(qint64, frames);
        QVERIFY(m_files.writeFile(QStringLiteral("header.avi"), bytes));
        const std::optional<qint64> read =
            readAviTotalFrames(m_files.path(QStringLiteral("header.avi")));
        QCOMPARE(read.value_or(-1), frames);
    }

    void failedOpen_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("error");
        QTest::newRow("random bytes named .mp3")
            << m_files.garbage() << MediaError::UnsupportedType;
        QTest::newRow("missing file")
            << m_files.path(QStringLiteral("MUSIC/07.MP3")) << MediaError::FileMissing;
        QTest::newRow("a folder") << m_files.path(QString()) << MediaError::FileUnreadable;
        QTest::newRow("empty name") << QString() << MediaError::FileMissing;
        QTest::newRow("playlist named .mp3")
            << m_files.path(QStringLiteral("list.mp3")) << MediaError::UnsupportedType;
    }

    void failedOpen()
    {
        QFETCH(QString, file);
        QFETCH(int, error);
        // A text playlist must never make the player go and play the files it names.
        QVERIFY(m_files.writeFile(QStringLiteral("list.mp3"),
                                  "#EXTM3U\n" + QFile::encodeName(m_files.song()) + "\n"));
        MediaPlayer player;
        player.open(m_files.song());
        player.play();
        QSignalSpy errors(&player, &MediaPlayer::errorOccurred);

        QVERIFY(!player.tryOpen(file));
        QCOMPARE(player.lastError(), error);
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        QVERIFY(!player.isOpen());
        QVERIFY(player.fileName().isEmpty());
        QCOMPARE(player.lengthFrames(), 0);
        QCOMPARE(player.positionFrames(), 0);
        if (!file.isEmpty())
            QVERIFY2(player.lastErrorText().contains(QDir::toNativeSeparators(file)),
                     qPrintable(player.lastErrorText()));
        QCOMPARE(errors.size(), 1);
        QCOMPARE(errors.at(0).at(0).toInt(), error);
        QCOMPARE(errors.at(0).at(1).toString(), player.lastErrorText());
        // Commands on a player whose open failed do nothing and keep the error.
        player.play();
        player.seekToFrame(10);
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        QCOMPARE(player.lastError(), error);
        // Still nothing playing a moment later (a playlist's entry would load by now).
        QTest::qWait(300);
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        QCOMPARE(player.lastError(), error);

        // open() reports the same failure as an error naming the file.
        try {
            player.open(file);
            QFAIL("open() did not throw");
        } catch (const Error &e) {
            QCOMPARE(e.message(), player.lastErrorText());
            QVERIFY(!e.message().isEmpty());
        }
        // The next good open clears the error.
        player.open(m_files.song());
        QCOMPARE(player.lastError(), MediaError::None);
        QCOMPARE(player.mode(), MediaMode::Stopped);
    }

    void errorCodesFromTheLibrary_data()
    {
        QTest::addColumn<int>("mpvError");
        QTest::addColumn<int>("error");
        QTest::newRow("unrecognized file format (-17)") << -17 << MediaError::UnsupportedType;
        QTest::newRow("decoder failed (-20)") << -20 << MediaError::UnsupportedType;
        QTest::newRow("no decodable track (-16)") << -16 << MediaError::UnsupportedType;
        QTest::newRow("no audio output (-14)") << -14 << MediaError::NoAudioOutput;
        QTest::newRow("loading failed (-13)") << -13 << MediaError::Other;
        QTest::newRow("success") << 0 << MediaError::None;
    }

    void errorCodesFromTheLibrary()
    {
        QFETCH(int, mpvError);
        QFETCH(int, error);
        QCOMPARE(mediaErrorFromMpv(mpvError), error);
    }

    void openClosesThePreviousFileAndCloseReleasesIt()
    {
        MediaPlayer player;
        player.open(m_files.song());
        player.play();
        QTRY_VERIFY_WITH_TIMEOUT(player.positionFrames() > 0, PlayWait);
        player.open(m_files.film2325());
        QCOMPARE(player.fileName(), m_files.film2325());
        QCOMPARE(player.mode(), MediaMode::Stopped);
        QCOMPARE(player.lengthFrames(), 2325);
        QCOMPARE(player.positionFrames(), 0);
        // The old file's end arriving late must not close or fail the new one.
        QTest::qWait(200);
        QCOMPARE(player.mode(), MediaMode::Stopped);
        QCOMPARE(player.lastError(), MediaError::None);

        QSignalSpy modes(&player, &MediaPlayer::modeChanged);
        player.close();
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        QCOMPARE(modes.size(), 1);
        QVERIFY(!player.isOpen());
        QCOMPARE(player.lengthFrames(), 0);
        player.play();
        player.stop();
        player.resume();
        QCOMPARE(player.mode(), MediaMode::NotOpen);
        player.close();
        QCOMPARE(player.mode(), MediaMode::NotOpen);
    }

    void playersAreDestroyedWhilePlaying()
    {
        for (int i = 0; i < 3; ++i) {
            auto film = std::make_unique<MediaPlayer>();
            auto song = std::make_unique<MediaPlayer>();
            film->open(m_files.film());
            song->open(m_files.song());
            film->play();
            song->play();
            QCOMPARE(film->mode(), MediaMode::Playing);
            // Events posted by the library for a destroyed player are dropped with it.
            song.reset();
            QTest::qWait(50);
            film.reset();
        }
    }

    void eventSoundSkipsWhileOneIsPlaying()
    {
        EventSound sound;
        QSignalSpy finished(&sound, &EventSound::finished);
        QVERIFY(!sound.isBusy());
        QVERIFY(sound.play(m_files.click()));
        QVERIFY(sound.isBusy());
        QVERIFY(!sound.play(m_files.click()));
        QVERIFY(!sound.play(m_files.song()));
        QVERIFY(finished.wait(PlayWait));
        QCOMPARE(finished.size(), 1);
        QVERIFY(!sound.isBusy());
        // After the end a new sound plays.
        QVERIFY(sound.play(m_files.click()));
        QVERIFY(sound.isBusy());
        QVERIFY(finished.wait(PlayWait));
        QCOMPARE(finished.size(), 2);
    }

    void eventSoundFailuresAreSilent()
    {
        EventSound sound;
        QSignalSpy finished(&sound, &EventSound::finished);
        QVERIFY(!sound.play(m_files.path(QStringLiteral("INI/CLICK.WAV"))));
        QVERIFY(!sound.isBusy());
        QVERIFY(!sound.play(QString()));
        QVERIFY(!sound.isBusy());
        // An unplayable file starts, fails quietly and frees the call for the next sound.
        QVERIFY(sound.play(m_files.garbage()));
        QVERIFY(finished.wait(LoadWait));
        QVERIFY(!sound.isBusy());
        QVERIFY(sound.play(m_files.click()));
        QVERIFY(finished.wait(PlayWait));
    }

    void eventSoundDoesNotDisturbThePlayer()
    {
        MediaPlayer player;
        EventSound sound;
        QSignalSpy finished(&sound, &EventSound::finished);
        player.open(m_files.song());
        player.play();
        QVERIFY(sound.play(m_files.click()));
        QVERIFY(finished.wait(PlayWait));
        QCOMPARE(player.mode(), MediaMode::Playing);
        // The song playing does not make the event sound busy.
        QVERIFY(sound.play(m_files.click()));
    }

private:
    QTemporaryDir m_windir;
    testing::MediaFixtures m_files;
};

QTEST_GUILESS_MAIN(TestMediaPlayer)
#include "tst_mediaplayer.moc"
