// The gramophone, the event sounds and the cinema driven through the real main window on
// fixture discs with songs and films made by ffmpeg (null video and audio outputs). pulseTimer is
// stopped in every test; its tick handlers are called directly.

#include "mediadisc.h"

#include "app/mainstage.h"
#include "catalogue/disclayout.h"
#include "media/cinema.h"
#include "media/musicplayer.h"
#include "media/soundservice.h"
#include "platform/files/discpaths.h"
#include "platform/media/eventsound.h"
#include "platform/media/mediaplayer.h"
#include "platform/widgets/opener.h"
#include "tests/support/stagerun.h"
#include "ui/mainwindow.h"
#include "ui/pageguard.h"
#include "ui/pages.h"
#include "ui/useroptions.h"

#include <QApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QUrl>
#include <QWheelEvent>

#include <functional>
#include <memory>
#include <utility>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

// The tab numbers come from pageIndex, so a click on a tab and a check of currentIndex() use the
// same numbering as the page names handed to showPage.
constexpr int AlbumTab = pageIndex(Page::Album);
constexpr int LibraryTab = pageIndex(Page::Library);
constexpr int CinemaTab = pageIndex(Page::Cinema);

// In milliseconds, and an upper limit: the signal waits and polls that take it return as soon as
// their condition holds, so a passing test does not spend it.
constexpr int Wait = 20000;

// These titles and the list text are compared for exact equality with what the program shows. A
// change of wording or punctuation there has to be repeated here.
const QString Mp3Title = QStringLiteral("Воспроизведение музыки невозможно:");
const QString SecondDiscTitle = QStringLiteral("Внимание!");
const QString EmptyList = QStringLiteral("Список доступных фильмов пуст...");

// Starts the program on `disc`, stops pulseTimer and forgets the messages of the start.
std::unique_ptr<StageRun> startOn(const QString &disc)
{
    // A null result stands for a start that failed or loaded nothing. startCopy turns it into
    // false, so a test stops at its first QVERIFY instead of working on a half-started program.
    auto run = std::make_unique<StageRun>(disc);
    if (!run->start() || !run->loaded)
        return nullptr;
    // Waiting for a signal or calling qWait runs the event loop, where a live timer would fire
    // ticks of its own. With it stopped, each state change between two checks belongs to the tick
    // the test called.
    run->stage().form1().shared.pulseTimer->stop();
    // The tests index messages from 0 and compare its size with exact counts, so the list has to
    // begin empty.
    run->messages.clear();
    return run;
}

int countTitled(const StageRun &run, const QString &title)
{
    // Counts titles that match completely. The cast to int lets QCOMPARE take a plain literal on
    // the other side, since it wants both sides of one type.
    return int(run.messageTitles().count(title));
}

QList<bool> buttons(QPushButton *a, QPushButton *b, QPushButton *c)
{
    // The order is play, pause, stop, and one comparison covers all three. {true, false, false} is
    // a stopped player; {false, true, true} is one that plays or is paused.
    return {a->isEnabled(), b->isEnabled(), c->isEnabled()};
}

} // namespace

// Each test calls startCopy first, acts through the window's own controls, calls musicTick or
// cinemaTick where the timer would have, and then compares player modes, buttons and recorded
// messages. The master disc is made once and left unchanged; every test that alters a disc works
// on its own copy.
class TestMediaBehaviour : public QObject {
    Q_OBJECT

    MainWindow &form() const { return m_run->stage().form1(); }
    // The accessors from here on reach through m_run without a check, so they may be used only
    // after startCopy has returned true. playersAreTheWindows builds its own objects and stays
    // away from them.
    MusicPlayer &music() const { return m_run->parts().music(); }
    Cinema &cinema() const { return m_run->parts().cinema(); }
    MediaPlayer &songPlayer() const { return music().songPlayer(); }
    MediaPlayer &filmPlayer() const { return cinema().filmPlayer(); }

    // Runs a fresh program on a copy of the master disc changed by `edit`.
    bool startCopy(const std::function<void(DiscBuilder &)> &edit = {})
    {
        // The old program has to go before the next line replaces m_disc, because that deletes the
        // temporary folder the program runs on.
        m_run.reset();
        m_disc = m_master.copy(edit);
        if (!m_disc)
            return false;
        // If this start fails, m_run stays null while m_disc is already set; cleanup copes with
        // both.
        m_run = startOn(m_disc->path());
        return m_run != nullptr;
    }

    QString discFile(const QString &discPath) const
    {
        // Turns a path in the disc's own backslash form, such as VIDEO\01.AVI, into the path of
        // that file in the current copy. It needs m_disc, so a startCopy must have come before.
        return DiscBuilder(m_disc->path()).filePath(discPath);
    }

    void clickTab(int index)
    {
        QTabBar *bar = form().shared.pages->tabBar();
        // A genuine mouse click on the middle of the tab, so it passes through whatever guards the
        // tab bar. showPage is the program's own change of page and is not questioned, so the two
        // are not interchangeable in the tests of the first disc prompt.
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    }

    // Continuous playback on in the given order ("Случайно" 0, "По порядку" 1).
    void continuous(bool on, int order = 0)
    {
        form().settings.continuousMusicOption->setChecked(on);
        // The order is set even when playback is switched off, so continuous(false) also puts the
        // list back to entry 0.
        form().settings.songOrderList->setCurrentIndex(order);
    }

    // Plays the selected song by the play button and waits until it has played to its end.
    bool playSongToItsEnd()
    {
        // The spy is attached before the click, so that the end of a very short song cannot slip
        // by before anyone listens.
        QSignalSpy ended(&songPlayer(), &MediaPlayer::endOfFile);
        form().album.songPlayButton->click();
        // The mode is already settled when click() returns. Checking it here makes a song that did
        // not open fail at once rather than after the whole Wait.
        if (songPlayer().mode() != MediaMode::Playing)
            return false;
        // No tick is made here: the player has stopped but the gramophone has not reacted yet. The
        // caller's next musicTick is the step under test.
        return ended.wait(Wait) && songPlayer().mode() == MediaMode::Stopped;
    }

    // A disc whose films are on the second disc: no VIDEO folder.
    static void withoutFilms(DiscBuilder &b)
    {
        // The film list goes together with both film files. The list names a third film, 02.AVI,
        // which missingFilmDisablesPlayAndWin expects to be unavailable even on an unchanged copy.
        b.remove(u"VIDEO\\FILMS.INI");
        b.remove(u"VIDEO\\00.AVI");
        b.remove(u"VIDEO\\01.AVI");
    }

    // The second disc goes in: the films appear, the first disc's INI folder goes.
    void insertSecondDisc()
    {
        // A failed QVERIFY returns from this helper alone, not from the test that called it.
        // Callers therefore look at QTest::currentTestFailed() before they go on.
        QVERIFY(test::copyTree(m_master.path() + QStringLiteral("/VIDEO"),
                               m_disc->path() + QStringLiteral("/VIDEO")));
        // Renamed rather than deleted, so that leavingAfterTheSecondDiscAsksForTheFirst can bring
        // the first disc back by restoring the name.
        QVERIFY(QFile::rename(discFile(disc::defaultSettingsFile()),
                              discFile(disc::defaultSettingsFile()) + QStringLiteral(".away")));
    }

    // Starts without the films, accepts the second disc and plays film 0.
    void reachSecondDiscPlaying()
    {
        QVERIFY(startCopy(withoutFilms));
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        insertSecondDisc();
        // Without this check a failed insertion would be followed by misleading failures about the
        // panel and the buttons.
        if (QTest::currentTestFailed())
            return;
        f.cinema.checkDiscButton->click();
        // The check button loads the film list and hides the panel; Play becomes available with
        // the tick that follows, so the click below needs this call.
        cinema().cinemaTick();
        QVERIFY(f.cinema.secondDiscPanel->isHidden());
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        f.cinema.filmPlayButton->click();
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard settings and data locations to test folders, so the programs started
        // here do not touch the real user's files. It has to precede the first start.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_windir.isValid());
        // Set once for the whole process, before any program is started, and pointing to a folder
        // that lives as long as the test object.
        qputenv("KRAEVED_WINDIR", QFile::encodeName(m_windir.path()));
        // A skip inside initTestCase skips every test of the class, so none of them has to ask for
        // ffmpeg again.
        if (!test::haveFfmpeg())
            QSKIP("ffmpeg is not installed: no songs and films for the fixture discs");
        // Encoding songs and films is the slow part, so it is done once and the tests copy the
        // result.
        m_master.build();
    }

    void cleanup()
    {
        // Runs after every test, failed ones included. The program is destroyed before its disc
        // folder is removed, the same order as in startCopy.
        m_run.reset();
        m_disc.reset();
    }

    // ---- the old gramophone ----

    void inOrderAfterTheLastSongComesTheFirst()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        continuous(true, 1);
        // Index 2 is the last of the three songs, so the next in order has to wrap round to 0
        // instead of becoming 3.
        f.album.songList->setCurrentIndex(2);
        QVERIFY(playSongToItsEnd());
        // Until the tick, the list still names the song that has just ended. The move to the next
        // one belongs to musicTick and not to the end-of-file signal.
        QCOMPARE(f.album.songList->toolTip(), QStringLiteral("Полька"));
        music().musicTick();
        QCOMPARE(f.album.songList->currentIndex(), 0);
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
        QVERIFY(songPlayer().fileName().endsWith(QStringLiteral("00.MP3")));
        QCOMPARE(f.album.songList->toolTip(), QStringLiteral("Вальс"));
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{false, true, true}));
    }

    void randomWithOneSongPlaysItAgain()
    {
        // Only the list is shortened to one title; the files of the other songs stay on the disc.
        // The length of the list decides what can be chosen.
        QVERIFY(startCopy(
            [](DiscBuilder &b) { b.textFile(u"MUSIC\\MUSIC.INI", {QStringLiteral("Вальс")}); }));
        MainWindow &f = form();
        QCOMPARE(f.album.songList->count(), 1);
        continuous(true, 0);
        QVERIFY(playSongToItsEnd());
        // Two rounds show that a repeated song can itself be followed by another repeat. The spy
        // is made anew before each tick, so each wait concerns the song which that tick started.
        for (int round = 0; round < 2; ++round) {
            QSignalSpy ended(&songPlayer(), &MediaPlayer::endOfFile);
            music().musicTick();
            QCOMPARE(f.album.songList->currentIndex(), 0);
            QCOMPARE(songPlayer().mode(), MediaMode::Playing);
            QVERIFY(ended.wait(Wait));
        }
    }

    void randomChoiceStaysInTheList_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("current");
        // A current index of -1 means that nothing is selected, as in a Qt combo box. The choice
        // must give a usable index from there too.
        QTest::newRow("no songs") << 0 << -1;
        QTest::newRow("one song, selected") << 1 << 0;
        QTest::newRow("one song, none selected") << 1 << -1;
        QTest::newRow("three songs") << 3 << 2;
        QTest::newRow("a hundred songs") << 100 << 57;
    }

    void randomChoiceStaysInTheList()
    {
        QFETCH(int, count);
        QFETCH(int, current);
        // The time is an argument, so the choice can be repeated exactly. Four hundred seconds in
        // a row are tried because a single moment could hit a valid index by luck.
        for (qint64 seconds = 1'136'000'000; seconds < 1'136'000'400; ++seconds) {
            const int r = MusicPlayer::randomSong(count, current, seconds);
            // qMax keeps the empty list meaningful: for 0 songs the allowed range is just 0, as
            // for 1 song, and for 100 songs it is 0 to 99.
            QVERIFY(r >= 0 && r < qMax(count, 1));
            // With a single song the current one must be chosen again, so a rule that avoids
            // repeats cannot apply here.
            if (count == 1)
                QCOMPARE(r, 0);
        }
    }

    void stopThenWaitingStartsNothing()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        continuous(true, 1);
        f.album.songPlayButton->click();
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
        // This flag tells a stop by the user from a song that ran out. Both leave the player in
        // the Stopped mode, but after a stop by the user the ticks must not start the next song.
        QVERIFY(!music().musicStoppedByUser());
        f.album.songStopButton->click();
        QVERIFY(music().musicStoppedByUser());
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{true, false, false}));
        // Longer than the one-second song: nothing starts, whatever continuous playback says.
        for (int tick = 0; tick < 4; ++tick) {
            // Four waits of 400 ms make 1.6 seconds, and qWait keeps the event loop running, so a
            // song started by mistake would have time to show itself.
            QTest::qWait(400);
            music().musicTick();
            QCOMPARE(songPlayer().mode(), MediaMode::Stopped);
            QCOMPARE(f.album.songList->currentIndex(), 0);
        }
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{true, false, false}));

        // Play starts the selected song again and continuous playback goes on after it.
        QSignalSpy ended(&songPlayer(), &MediaPlayer::endOfFile);
        f.album.songPlayButton->click();
        QVERIFY(!music().musicStoppedByUser());
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
        QVERIFY(ended.wait(Wait));
        // The song has now ended by itself and the flag is clear, so the same tick that did
        // nothing above moves the list from 0 to 1.
        music().musicTick();
        QCOMPARE(f.album.songList->currentIndex(), 1);
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
    }

    void pauseHoldsAcrossTicks()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        continuous(true, 1);
        f.album.songPlayButton->click();
        // Pausing right after the start leaves most of the one-second song unplayed. The waits
        // below last longer than the whole song, so a pause that did not hold would reach its end
        // and let the ticks move on.
        f.album.songPauseButton->click();
        QCOMPARE(songPlayer().mode(), MediaMode::Paused);
        for (int tick = 0; tick < 4; ++tick) {
            QTest::qWait(400);
            music().musicTick();
            // A paused player makes no progress, but the tick must not take that for the end of
            // the song and go to the next one.
            QCOMPARE(songPlayer().mode(), MediaMode::Paused);
            QCOMPARE(f.album.songList->currentIndex(), 0);
            QCOMPARE(
                buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                (QList<bool>{false, true, true}));
        }
        // The pause button works as a switch: pressed a second time, it resumes the same song.
        f.album.songPauseButton->click();
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
    }

    void choosingASongStartsIt()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        f.album.songPlayButton->click();
        // The first song is paused beforehand, so the Playing mode checked below can only come
        // from the new choice.
        f.album.songPauseButton->click();
        f.album.songList->setCurrentIndex(1);
        // Setting the index in code does not emit activated(), which Qt keeps for a choice by the
        // user. The test therefore sets the index first and then emits the signal itself.
        Q_EMIT f.album.songList->activated(1);
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
        QVERIFY(songPlayer().fileName().endsWith(QStringLiteral("01.MP3")));
        QCOMPARE(f.album.songList->toolTip(), QStringLiteral("Марш"));
    }

    void enteringTheCinemaStopsASong_data()
    {
        QTest::addColumn<bool>("paused");
        QTest::newRow("playing: stopped") << false;
        QTest::newRow("paused: stays paused") << true;
    }

    void enteringTheCinemaStopsASong()
    {
        QFETCH(bool, paused);
        QVERIFY(startCopy());
        MainWindow &f = form();
        continuous(true, 1);
        // The album page is shown first, so that the move to the cinema is a real change of page.
        showPage(*f.shared.pages, Page::Album);
        f.album.songPlayButton->click();
        if (paused)
            f.album.songPauseButton->click();
        showPage(*f.shared.pages, Page::Cinema);
        // The change of page alone leaves the song going, as closingStopsTheSongAndTheFilm relies
        // on. It is this tick that sees the cinema page and stops the song.
        music().musicTick();
        if (paused) {
            QCOMPARE(songPlayer().mode(), MediaMode::Paused);
            // A paused song makes no noise in the cinema, so it is left as it is. It is not marked
            // as stopped by the user either, and can be resumed later.
            QVERIFY(!music().musicStoppedByUser());
            return;
        }
        QCOMPARE(songPlayer().mode(), MediaMode::Stopped);
        // The stop on entering the cinema counts as one by the user. That is what keeps continuous
        // playback from starting again on the ticks after the return to the album.
        QVERIFY(music().musicStoppedByUser());
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{true, false, false}));
        // Back on the album page nothing starts again.
        showPage(*f.shared.pages, Page::Album);
        for (int tick = 0; tick < 3; ++tick) {
            // Three waits of 500 ms, again longer than the song.
            QTest::qWait(500);
            music().musicTick();
            QCOMPARE(songPlayer().mode(), MediaMode::Stopped);
        }
    }

    void withoutContinuousPlaybackASongPlaysOnce()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        continuous(false);
        f.album.songList->setCurrentIndex(1);
        QVERIFY(playSongToItsEnd());
        for (int tick = 0; tick < 3; ++tick) {
            music().musicTick();
            QCOMPARE(songPlayer().mode(), MediaMode::Stopped);
            // The selection has to stay as well: a tick that moved on without playing would pass
            // the check of the mode alone.
            QCOMPARE(f.album.songList->currentIndex(), 1);
            QCOMPARE(
                buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                (QList<bool>{true, false, false}));
        }
        // A song that played to its end is not a stop by the user, even when nothing follows it.
        QVERIFY(!music().musicStoppedByUser());
    }

    void unplayableMp3GivesTheMessageOnce_data()
    {
        QTest::addColumn<bool>("byTick");
        QTest::newRow("started by the play button") << false;
        QTest::newRow("started by continuous playback") << true;
    }

    void unplayableMp3GivesTheMessageOnce()
    {
        QFETCH(bool, byTick);
        // Continuous playback reaches song 01 after song 00 has played to its end, so that
        // row keeps song 00 playable.
        QVERIFY(startCopy([byTick](DiscBuilder &b) {
            // Repeatable noise in place of a song: the bytes begin 13, 151 and stay between 0 and
            // 250. The value 0xFF, with which the header of an MPEG audio frame begins, never
            // occurs, so a decoder finds no frame.
            QByteArray noise(20000, '\0');
            for (int i = 0; i < noise.size(); ++i)
                noise[i] = char((i * 7919 + 13) % 251);
            if (!byTick)
                b.file(u"MUSIC\\00.MP3", noise);
            b.file(u"MUSIC\\01.MP3", noise);
        }));
        MainWindow &f = form();
        if (byTick) {
            continuous(true, 1);
            f.album.songList->setCurrentIndex(0);
            QVERIFY(playSongToItsEnd());
            // No message so far, so messages[0] below is the one about the song that fails.
            QCOMPARE(run().messages.size(), 0);
            music().musicTick(); // song 01 is tried
        } else {
            f.album.songPlayButton->click();
        }
        QCOMPARE(songPlayer().lastError(), MediaError::UnsupportedType);
        // The failed open is reported at once, as an error.
        QCOMPARE(run().messages.size(), 1);
        QCOMPARE(run().messages[0].icon, QMessageBox::Critical);
        QVERIFY(run().messages[0].text.contains(QStringLiteral(".MP3")));

        // Four ticks add exactly one message to the one from the failed open. The first tick that
        // sees the error would be enough; the others show that it is not repeated.
        for (int tick = 0; tick < 4; ++tick)
            music().musicTick();
        QCOMPARE(run().messages.size(), 2);
        const MessageRequest &m = run().messages[1];
        QCOMPARE(m.title, Mp3Title);
        QCOMPARE(m.icon, QMessageBox::Critical);
        QCOMPARE(m.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // The whole text is compared, including its line breaks and the line that holds two
        // spaces.
        QCOMPARE(m.text, QStringLiteral("Ваша система не поддерживает воспроизведение музыки в "
                                        "формате MP3!\n  \nУстановите драйвер \"Mplayer.exe\", "
                                        "который находится\nна данном компакт-диске в папке "
                                        "\"_setup\"."));
        // A file of an unsupported type shuts down the whole gramophone, the list included. A
        // missing file does not, as the next test shows.
        QVERIFY(!f.album.songList->isEnabled());
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{false, false, false}));
    }

    void missingSongFilesAreReportedOnceEach()
    {
        QVERIFY(startCopy([](DiscBuilder &b) {
            b.remove(u"MUSIC\\00.MP3");
            b.remove(u"MUSIC\\01.MP3");
            b.remove(u"MUSIC\\02.MP3");
        }));
        MainWindow &f = form();
        continuous(false);
        f.album.songPlayButton->click();
        // With continuous playback off, this first Play tries song 00 and nothing else, so its
        // message is the only one.
        QCOMPARE(run().messages.size(), 1);
        QVERIFY(run().messages[0].text.contains(QStringLiteral("00.MP3")));
        // The buttons stay as Play left them until the next tick shows the stopped player.
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{false, true, true}));
        music().musicTick();
        QCOMPARE(buttons(f.album.songPlayButton, f.album.songPauseButton, f.album.songStopButton),
                 (QList<bool>{true, false, false}));

        // Continuous playback goes on from song to song; each missing file is reported once.
        continuous(true, 1);
        // Song 00 is tried once more and gives the second message. A new press of Play reports the
        // file again; "once each" applies to the ticks that follow.
        f.album.songPlayButton->click();
        QCOMPARE(run().messages.size(), 2);
        // Two more songs need two more messages, which brings the total to 4. Nine ticks are far
        // more than that takes, so the exact count shows that the reports end there.
        for (int tick = 0; tick < 9; ++tick)
            music().musicTick();
        QCOMPARE(run().messages.size(), 4);
        QVERIFY(run().messages[2].text.contains(QStringLiteral("01.MP3")));
        QVERIFY(run().messages[3].text.contains(QStringLiteral("02.MP3")));
        // FileMissing, unlike UnsupportedType, says nothing against the system's ability to play
        // music, so the song list stays in use.
        QCOMPARE(songPlayer().lastError(), MediaError::FileMissing);
        QVERIFY(f.album.songList->isEnabled());
    }

    void eventSoundPlaysOnItsOwnPageOnly()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        SoundService &service = m_run->parts().sound();
        EventSound &sound = service.eventSound();
        // Anything still sounding since the start has to end first; otherwise the checks of
        // isBusy() would speak of that sound.
        QTRY_VERIFY_WITH_TIMEOUT(!sound.isBusy(), Wait);
        f.settings.eventSoundOption->setChecked(true);

        showPage(*f.shared.pages, Page::Library);
        // The second argument is the page the sound belongs to. The library is shown, so the
        // request for the album is dropped.
        service.playEventSound(disc::clickSound(), Page::Album);
        QVERIFY(!sound.isBusy());

        showPage(*f.shared.pages, Page::Album);
        QSignalSpy finished(&sound, &EventSound::finished);
        service.playEventSound(disc::clickSound(), Page::Album);
        QVERIFY(sound.isBusy());
        // A sound asked for while one plays is skipped; the song player is not disturbed.
        QVERIFY(!service.playSound(disc::listSound()));
        QVERIFY(finished.wait(Wait));

        f.settings.eventSoundOption->setChecked(false);
        service.playEventSound(disc::clickSound(), Page::Album);
        QVERIFY(!sound.isBusy());
        QVERIFY(!service.playSound(QStringLiteral("INI\\NOSUCH.WAV")));
        // Sounds are an extra: one that was dropped or has no file leaves no message for the user.
        QVERIFY(run().messages.isEmpty());
    }

    // ---- the cinema ----

    void timeText_data()
    {
        QTest::addColumn<qint64>("frames");
        QTest::addColumn<QString>("text");
        QTest::newRow("0") << qint64(0) << QStringLiteral("0м.0сек.");
        // A second has 25 frames and the division drops the rest: 24 gives 0 seconds, 125 gives 5,
        // and 2325 gives 93, which is 1 minute 33. There is no unit above minutes, so 90000
        // frames, or 3600 seconds, read as 60 minutes.
        QTest::newRow("24: under a second") << qint64(24) << QStringLiteral("0м.0сек.");
        QTest::newRow("125") << qint64(125) << QStringLiteral("0м.5сек.");
        QTest::newRow("1500: a whole minute") << qint64(1500) << QStringLiteral("1м.0сек.");
        QTest::newRow("2325: 93 seconds") << qint64(2325) << QStringLiteral("1м.33сек.");
        QTest::newRow("3125") << qint64(3125) << QStringLiteral("2м.5сек.");
        QTest::newRow("90000: an hour") << qint64(90000) << QStringLiteral("60м.0сек.");
    }

    void timeText()
    {
        QFETCH(qint64, frames);
        QFETCH(QString, text);
        QCOMPARE(Cinema::timeText(frames), text);
    }

    void seekTarget_data()
    {
        QTest::addColumn<int>("x");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("maximum");
        QTest::addColumn<qint64>("target");
        // The target is x * maximum / width with the fraction dropped: 321 * 2325 / 642 is 1162.5
        // and gives 1162, 641 * 2325 / 642 is about 2321.4 and gives 2321, and 100 * 2325 / 617 is
        // about 376.8 and gives 376.
        QTest::newRow("middle of 642 px, 2325 frames") << 321 << 642 << 2325 << qint64(1162);
        QTest::newRow("left end") << 0 << 642 << 2325 << qint64(0);
        QTest::newRow("right end") << 642 << 642 << 2325 << qint64(2325);
        QTest::newRow("one pixel short of the end") << 641 << 642 << 2325 << qint64(2321);
        QTest::newRow("design bar of 617 px") << 100 << 617 << 2325 << qint64(376);
        // A bar that has not been laid out can have no width. The answer is then frame 0 and no
        // division takes place.
        QTest::newRow("bar of no width") << 5 << 0 << 2325 << qint64(0);
    }

    void seekTarget()
    {
        QFETCH(int, x);
        QFETCH(int, width);
        QFETCH(int, maximum);
        QFETCH(qint64, target);
        QCOMPARE(Cinema::seekTarget(x, width, maximum), target);
    }

    void filmPlaysShowsItsTimesAndSeeks()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        cinema().cinemaTick();
        QCOMPARE(f.cinema.filmList->count(), 3);
        QCOMPARE(f.cinema.filmList->toolTip(), QStringLiteral("VIDEO\\00.AVI"));
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        QVERIFY(f.cinema.desktopPlayerButton->isEnabled());
        QVERIFY(f.cinema.secondDiscPanel->isHidden());

        f.cinema.filmPlayButton->click();
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
        cinema().cinemaTick();
        // While a film is open the right label shows its full length: 2325 frames are 93 seconds.
        // The bar takes its maximum in frames from the same length.
        QCOMPARE(f.cinema.filmEndLabel->text(), QStringLiteral("1м.33сек."));
        QVERIFY(f.cinema.filmStartLabel->isEnabled());
        QVERIFY(f.cinema.filmEndLabel->isEnabled());
        QCOMPARE(f.cinema.seekBar->maximum(), 2325);
        QVERIFY(f.cinema.seekBar->isEnabled());
        QCOMPARE(
            buttons(f.cinema.filmPlayButton, f.cinema.filmPauseButton, f.cinema.filmStopButton),
            (QList<bool>{false, true, true}));
        QVERIFY(!f.cinema.desktopPlayerButton->isEnabled());
        // The list is locked while the film is open, so another film cannot be chosen under it;
        // stopping unlocks it, as a later test shows.
        QVERIFY(!f.cinema.filmList->isEnabled());

        // A press of any button in the middle of a 642-pixel bar goes to frame 1162.
        f.cinema.seekBar->resize(642, f.cinema.seekBar->height());
        QSignalSpy seeks(&filmPlayer(), &MediaPlayer::seekFinished);
        qint64 landed = -1;
        // The position is read inside the signal because the film plays on after the seek. Read
        // once the wait is over, it could already be well past the landing point.
        connect(&filmPlayer(), &MediaPlayer::seekFinished, this,
                [&] { landed = filmPlayer().positionFrames(); });
        QTest::mousePress(f.cinema.seekBar, Qt::RightButton, {}, QPoint(321, 4));
        // From the press until the next tick the right label shows the plain number of the target
        // frame instead of the length.
        QCOMPARE(f.cinema.filmEndLabel->text(), QStringLiteral("1162"));
        QCOMPARE(f.cinema.seekBar->value(), 1162);
        // The seek may have finished while the press was handled. wait() counts only signals that
        // arrive after it is called, so the number already caught is looked at first.
        QVERIFY(seeks.size() == 1 || seeks.wait(Wait));
        // Allowed is one frame before the target and 25 after it, thus 1161 to 1187: a seek does
        // not always land exactly, and a playing film moves on.
        QVERIFY2(landed >= 1161 && landed <= 1162 + 25, qPrintable(QString::number(landed)));
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
        QTest::mouseRelease(f.cinema.seekBar, Qt::RightButton, {}, QPoint(321, 4));
        cinema().cinemaTick();
        QCOMPARE(f.cinema.filmEndLabel->text(), QStringLiteral("1м.33сек."));
        QVERIFY(f.cinema.seekBar->value() >= 1161);

        // A minute and a few frames in, the left label reads one minute. (A paused seek may
        // land a frame short of its target, so the target is not the minute's first frame.)
        f.cinema.filmPauseButton->click();
        QCOMPARE(filmPlayer().mode(), MediaMode::Paused);
        // This seek goes straight to the player and passes by the bar, because a seek made with
        // the bar would resume playing. Frame 1510 is 60.4 seconds; a landing on 1509 still reads
        // one minute, while one frame short of 1500 would read 59 seconds.
        filmPlayer().seekToFrame(1510);
        QVERIFY(seeks.wait(Wait));
        // Called directly, since the ticks leave a paused film's times alone.
        cinema().showFilmTimes();
        QCOMPARE(f.cinema.filmStartLabel->text(), QStringLiteral("1м.0сек."));
        QCOMPARE(f.cinema.seekBar->value(), int(filmPlayer().positionFrames()));
        QVERIFY(qAbs(f.cinema.seekBar->value() - 1510) <= 1);

        // Paused, the ticks change nothing; a seek resumes playing.
        cinema().cinemaTick();
        QCOMPARE(f.cinema.filmStartLabel->text(), QStringLiteral("1м.0сек."));
        QCOMPARE(
            buttons(f.cinema.filmPlayButton, f.cinema.filmPauseButton, f.cinema.filmStopButton),
            (QList<bool>{false, true, true}));
        // Pixel 64 of 642 gives 64 * 2325 / 642, about 231.8, so the label must read 231.
        QTest::mouseClick(f.cinema.seekBar, Qt::LeftButton, {}, QPoint(64, 4));
        QCOMPARE(f.cinema.filmEndLabel->text(), QString::number(Cinema::seekTarget(64, 642, 2325)));
        // The film resumes some time after the click, so the mode is polled rather than read once.
        QTRY_COMPARE_WITH_TIMEOUT(filmPlayer().mode(), MediaMode::Playing, Wait);
    }

    void clickOnThePicturePausesAndResumes()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        cinema().cinemaTick();
        // Nothing plays: the pause button is off and a click does nothing.
        QTest::mouseClick(f.cinema.screenPanel, Qt::LeftButton, {},
                          f.cinema.screenPanel->rect().center());
        // NotOpen rather than Stopped: the click has not even opened the selected film.
        QCOMPARE(filmPlayer().mode(), MediaMode::NotOpen);

        f.cinema.filmPlayButton->click();
        QTest::mouseClick(f.cinema.screenPanel, Qt::LeftButton, {},
                          f.cinema.screenPanel->rect().center());
        QCOMPARE(filmPlayer().mode(), MediaMode::Paused);
        // The right button is no click.
        QTest::mouseClick(f.cinema.screenPanel, Qt::RightButton, {},
                          f.cinema.screenPanel->rect().center());
        QCOMPARE(filmPlayer().mode(), MediaMode::Paused);
        // A point near the corner, where the earlier clicks were in the middle: the whole panel
        // answers.
        QTest::mouseClick(f.cinema.screenPanel, Qt::LeftButton, {}, QPoint(3, 3));
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
    }

    void stopResetsTheBarAndTheNextTickTheLabels()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        f.cinema.filmPlayButton->click();
        // The film has to have moved on before the tick copies its position to the bar; from frame
        // 0, the check for a value above 0 would prove nothing.
        QTRY_VERIFY_WITH_TIMEOUT(filmPlayer().positionFrames() > 10, Wait);
        cinema().cinemaTick();
        QVERIFY(f.cinema.seekBar->value() > 0);

        f.cinema.filmStopButton->click();
        QCOMPARE(filmPlayer().mode(), MediaMode::Stopped);
        // Stop itself resets the bar and the buttons. The labels, and the bar's being enabled,
        // wait for the tick below.
        QCOMPARE(f.cinema.seekBar->value(), 0);
        QCOMPARE(
            buttons(f.cinema.filmPlayButton, f.cinema.filmPauseButton, f.cinema.filmStopButton),
            (QList<bool>{true, false, false}));
        QVERIFY(f.cinema.desktopPlayerButton->isEnabled());
        cinema().cinemaTick();
        QCOMPARE(f.cinema.filmStartLabel->text(), QStringLiteral("Начало"));
        QCOMPARE(f.cinema.filmEndLabel->text(), QStringLiteral("Конец"));
        QVERIFY(!f.cinema.filmStartLabel->isEnabled());
        QVERIFY(!f.cinema.filmEndLabel->isEnabled());
        QVERIFY(!f.cinema.seekBar->isEnabled());
        QVERIFY(f.cinema.filmList->isEnabled());

        // The disabled bar does not seek.
        QTest::mouseClick(f.cinema.seekBar, Qt::LeftButton, {}, QPoint(100, 4));
        // A seek would have replaced this word with a frame number, so the unchanged label shows
        // that the click went unused.
        QCOMPARE(f.cinema.filmEndLabel->text(), QStringLiteral("Конец"));
        QCOMPARE(filmPlayer().mode(), MediaMode::Stopped);

        // Play opens the film anew: it starts from its beginning.
        f.cinema.filmPlayButton->click();
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
        // Fewer than 25 frames is less than the first second of the film.
        QVERIFY(filmPlayer().positionFrames() < 25);
    }

    void missingFilmDisablesPlayAndWin()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        cinema().cinemaTick();
        QVERIFY(f.cinema.filmPlayButton->isEnabled());

        f.cinema.filmList->setCurrentIndex(2);
        // Emitted by hand because setCurrentIndex alone does not count as a choice by the user.
        Q_EMIT f.cinema.filmList->activated(2);
        QCOMPARE(f.cinema.filmList->toolTip(), QStringLiteral("VIDEO\\02.AVI"));
        // The choice itself finds the film missing and switches both buttons off, with no tick in
        // between.
        QVERIFY(cinema().filmUnavailable());
        QVERIFY(!f.cinema.filmPlayButton->isEnabled());
        QVERIFY(!f.cinema.desktopPlayerButton->isEnabled());
        // The tick is what enables the buttons for an available film, so it must respect the flag
        // and leave them off here.
        cinema().cinemaTick();
        QVERIFY(!f.cinema.filmPlayButton->isEnabled());
        QVERIFY(!f.cinema.desktopPlayerButton->isEnabled());
        QVERIFY(f.cinema.filmList->isEnabled());

        f.cinema.filmList->setCurrentIndex(1);
        Q_EMIT f.cinema.filmList->activated(1);
        QVERIFY(!cinema().filmUnavailable());
        // The way back is slower than the way out: choosing an available film clears the flag, and
        // the buttons come on with the tick.
        cinema().cinemaTick();
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        QVERIFY(f.cinema.desktopPlayerButton->isEnabled());
        QVERIFY(run().messages.isEmpty());
    }

    void noSelectedFilmNamesNoFile()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        cinema().cinemaTick();
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        f.cinema.filmList->setCurrentIndex(-1);
        // Called directly because Qt emits no activated() for an empty selection.
        cinema().selectFilm();
        QVERIFY(cinema().filmUnavailable());
        QVERIFY(!f.cinema.filmPlayButton->isEnabled());
        QVERIFY(!f.cinema.desktopPlayerButton->isEnabled());
        // The tool tip holds the film's path on the disc. With nothing selected it must not name
        // an existing file, which Play or Win could then pick up.
        QVERIFY(!m_run->parts().disc().exists(f.cinema.filmList->toolTip()));
    }

    void winHandsTheFilmToTheDesktop()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        // The hand-off goes through the program's opener, which a responder answers.
        QList<OpenRequest> requests;
        setOpenResponder([&requests](const OpenRequest &r) {
            requests.append(r);
            return true;
        });
        // The responder refers to the local list of requests, so it has to be removed on every way
        // out, including the early return of a failed check.
        const auto unset = qScopeGuard([] { setOpenResponder({}); });
        showPage(*f.shared.pages, Page::Cinema);
        f.cinema.filmList->setCurrentIndex(1);
        Q_EMIT f.cinema.filmList->activated(1);
        cinema().cinemaTick();
        f.cinema.desktopPlayerButton->click();
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests[0].kind, OpenKind::File);
        QCOMPARE(requests[0].url, QUrl::fromLocalFile(discFile(QStringLiteral("VIDEO\\01.AVI"))));
        // The target handed over must be a real path on this machine, not the backslash path that
        // the film list uses.
        QVERIFY(QFileInfo(requests[0].target).isFile());
    }

    void withoutTheFilmListTheSecondDiscIsAskedFor()
    {
        QVERIFY(startCopy(withoutFilms));
        MainWindow &f = form();
        // The missing film list is noticed during the start, before the cinema page has been shown
        // or a tick made.
        QVERIFY(cinema().videoDiscMode());
        QVERIFY(cinema().filmUnavailable());
        showPage(*f.shared.pages, Page::Cinema);
        for (int tick = 0; tick < 3; ++tick) {
            cinema().cinemaTick();
            // The list holds one line of text in place of films. Three ticks in a row show that
            // they neither add the line again nor enable anything.
            QCOMPARE(f.cinema.filmList->count(), 1);
            QCOMPARE(f.cinema.filmList->currentText(), EmptyList);
            QVERIFY(!f.cinema.filmList->isEnabled());
            QVERIFY(!f.cinema.secondDiscPanel->isHidden());
            QCOMPARE(
                buttons(f.cinema.filmPlayButton, f.cinema.filmPauseButton, f.cinema.filmStopButton),
                (QList<bool>{false, false, false}));
            QVERIFY(!f.cinema.desktopPlayerButton->isEnabled());
        }

        // "Проверить" without the second disc: still asked for, no message.
        f.cinema.checkDiscButton->click();
        QVERIFY(!f.cinema.secondDiscPanel->isHidden());
        QCOMPARE(f.cinema.filmList->currentText(), EmptyList);
        QVERIFY(run().messages.isEmpty());

        // With it: the list, film 0, and within one tick Play and Win.
        insertSecondDisc();
        // insertSecondDisc returns here even when one of its checks failed, so the test has to
        // stop by itself.
        if (QTest::currentTestFailed())
            return;
        f.cinema.checkDiscButton->click();
        QVERIFY(f.cinema.secondDiscPanel->isHidden());
        QCOMPARE(f.cinema.filmList->count(), 3);
        QCOMPARE(f.cinema.filmList->currentIndex(), 0);
        QCOMPARE(f.cinema.filmList->currentText(), QStringLiteral("Полёт"));
        QVERIFY(f.cinema.filmList->isEnabled());
        // Loading the list also selects film 0 and checks its file, so the flag is clear before
        // the tick enables the buttons.
        QVERIFY(!cinema().filmUnavailable());
        cinema().cinemaTick();
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        QVERIFY(f.cinema.desktopPlayerButton->isEnabled());
        QVERIFY(run().messages.isEmpty());
    }

    void leavingAfterTheSecondDiscAsksForTheFirst()
    {
        reachSecondDiscPlaying();
        if (QTest::currentTestFailed())
            return;
        MainWindow &f = form();

        // Cancel: the film is stopped and closed, the user stays.
        run().answer = [](const MessageRequest &) { return QMessageBox::Cancel; };
        clickTab(AlbumTab);
        QCOMPARE(f.shared.pages->currentIndex(), CinemaTab);
        QCOMPARE(countTitled(run(), SecondDiscTitle), 1);
        // A copy, because the list of messages grows during the later steps.
        const MessageRequest m = run().messages.last();
        QCOMPARE(m.icon, QMessageBox::Critical);
        QCOMPARE(m.buttons, QMessageBox::Retry | QMessageBox::Cancel);
        QCOMPARE(m.text, QStringLiteral("Для возврата к просмотру других вкладок\nвставьте CD#1 "
                                        "\"Энциклопедия Верхнелуговска\"."));
        // Closed and not merely stopped: the film's file is on the disc that the user has just
        // been asked to take out.
        QCOMPARE(filmPlayer().mode(), MediaMode::NotOpen);
        QVERIFY(f.cinema.secondDiscPanel->isHidden());

        // Retry without the first disc asks again; with it the change goes through.
        int asked = 0;
        // The first prompt of this click is answered with the first disc still away, so a second
        // follows. During that one the file gets its name back, and the same answer, Retry, now
        // lets the change through.
        run().answer = [&](const MessageRequest &) {
            if (++asked == 2)
                QFile::rename(discFile(disc::defaultSettingsFile()) + QStringLiteral(".away"),
                              discFile(disc::defaultSettingsFile()));
            return QMessageBox::Retry;
        };
        clickTab(AlbumTab);
        QCOMPARE(asked, 2);
        QCOMPARE(f.shared.pages->currentIndex(), AlbumTab);
        // isHidden() is the panel's own setting. isVisible() would be false here anyway, because
        // the album page is in front.
        QVERIFY(!f.cinema.secondDiscPanel->isHidden());
        // One prompt from the cancelled click and two from this one.
        QCOMPARE(countTitled(run(), SecondDiscTitle), 3);

        // With secondDiscPanel back, changes go through without a prompt.
        clickTab(CinemaTab);
        QCOMPARE(f.shared.pages->currentIndex(), CinemaTab);
        clickTab(LibraryTab);
        QCOMPARE(f.shared.pages->currentIndex(), LibraryTab);
        QCOMPARE(countTitled(run(), SecondDiscTitle), 3);

        // First disc back: the ticks run as idle; Play without the second disc asks for it.
        showPage(*f.shared.pages, Page::Cinema);
        cinema().cinemaTick();
        QVERIFY(f.cinema.filmPlayButton->isEnabled());
        QCOMPARE(f.cinema.filmList->currentText(), QStringLiteral("Полёт"));
        // Taking away the film list stands for a drive in which the second disc is not inserted.
        QFile::remove(discFile(disc::filmListFile()));
        f.cinema.filmPlayButton->click();
        // Play looks for the film list again before it opens anything, so it ends at the
        // placeholder line and not at a failed open.
        QCOMPARE(filmPlayer().mode(), MediaMode::NotOpen);
        QCOMPARE(f.cinema.filmList->currentText(), EmptyList);
        QVERIFY(!f.cinema.filmList->isEnabled());
        QVERIFY(cinema().filmUnavailable());
    }

    void noWayAroundTheFirstDiscPrompt()
    {
        reachSecondDiscPlaying();
        if (QTest::currentTestFailed())
            return;
        MainWindow &f = form();
        run().answer = [](const MessageRequest &) { return QMessageBox::Cancel; };
        QTabBar *bar = f.shared.pages->tabBar();
        // Each way of changing the tab asks first and, cancelled, changes nothing.
        const auto refused = [&](const char *what, const std::function<void()> &attempt) {
            const qsizetype before = run().messages.size();
            attempt();
            const bool asked =
                run().messages.size() > before && run().messages.last().title == SecondDiscTitle;
            const bool stayed = f.shared.pages->currentIndex() == CinemaTab;
            if (!asked || !stayed)
                qWarning("%s: asked %d, stayed %d", what, int(asked), int(stayed));
            return asked && stayed;
        };

        // All the tabs are tried except the current one, where a click would change nothing and so
        // has nothing to ask.
        for (int tab = 0; tab < bar->count(); ++tab) {
            if (tab == CinemaTab)
                continue;
            const QPoint at = bar->tabRect(tab).center();
            QVERIFY(refused("click", [&] { QTest::mouseClick(bar, Qt::LeftButton, {}, at); }));
            // A double click also delivers an event of its own kind, so a guard that looks at
            // ordinary presses alone would let it by.
            QVERIFY(
                refused("double click", [&] { QTest::mouseDClick(bar, Qt::LeftButton, {}, at); }));
        }
        for (Qt::Key key : {Qt::Key_Left, Qt::Key_Right}) {
            for (Qt::KeyboardModifiers mods :
                 {Qt::KeyboardModifiers(), Qt::KeyboardModifiers(Qt::ControlModifier),
                  Qt::KeyboardModifiers(Qt::ShiftModifier)}) {
                // Arrow keys move between tabs when the tab bar has the focus; the variants with
                // Ctrl and Shift are covered as well.
                QVERIFY(refused("arrow on the tab bar", [&] { QTest::keyClick(bar, key, mods); }));
            }
        }
        // Ctrl+Tab and its reverse from a widget of the page reach the tab widget.
        const QList<std::pair<Qt::Key, Qt::KeyboardModifiers>> switches = {
            {Qt::Key_Tab, Qt::ControlModifier},
            {Qt::Key_Backtab, Qt::ControlModifier},
            {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
            {Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier}};
        for (const auto &sw : switches) {
            const Qt::Key key = sw.first;
            const Qt::KeyboardModifiers mods = sw.second;
            QVERIFY(refused("Ctrl+Tab", [&] {
                // The event is sent to a widget inside the page. Qt passes a key that the widget
                // does not accept up through its parents, which is how it comes to the tab widget.
                QKeyEvent press(QEvent::KeyPress, key, mods);
                QApplication::sendEvent(f.cinema.screenPanel, &press);
            }));
        }

        // The wheel over the tab bar changes nothing and asks nothing.
        const qsizetype asked = run().messages.size();
        // One notch of the wheel in each direction: the cinema has to stay whether the turn would
        // lead to the tab before it or to the one after it.
        for (int delta : {120, -120}) {
            QWheelEvent wheel(QPointF(bar->tabRect(1).center()), bar->mapToGlobal(QPointF(5, 5)),
                              QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(bar, &wheel);
        }
        QCOMPARE(f.shared.pages->currentIndex(), CinemaTab);
        QCOMPARE(run().messages.size(), asked);
        // Keys that change no tab ask nothing.
        QTest::keyClick(bar, Qt::Key_Up);
        QTest::keyClick(bar, Qt::Key_Space);
        // Tab without Ctrl moves the focus inside the page and is no change of tab.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(f.cinema.screenPanel, &tab);
        QCOMPARE(run().messages.size(), asked);
        // Every message since the start of the test was the request for the first disc, with
        // nothing else mixed in.
        QCOMPARE(countTitled(run(), SecondDiscTitle), int(asked));

        // The program's own change of the page asks nothing.
        showPage(*f.shared.pages, Page::Album);
        QCOMPARE(f.shared.pages->currentIndex(), AlbumTab);
        QCOMPARE(run().messages.size(), asked);
    }

    void withTheFilmsOnThisDiscTabChangesNeverAsk()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        showPage(*f.shared.pages, Page::Cinema);
        f.cinema.filmPlayButton->click();
        clickTab(AlbumTab);
        QCOMPARE(f.shared.pages->currentIndex(), AlbumTab);
        // One step to the right of the album is the library, so the arrow key really changes the
        // page here, where it was refused in the test above.
        QTest::keyClick(f.shared.pages->tabBar(), Qt::Key_Right);
        QCOMPARE(f.shared.pages->currentIndex(), LibraryTab);
        clickTab(CinemaTab);
        QCOMPARE(f.shared.pages->currentIndex(), CinemaTab);
        QVERIFY(run().messages.isEmpty());
        QVERIFY(!cinema().videoDiscMode());
        // The film was left alone by the change of tabs.
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
    }

    void closingStopsTheSongAndTheFilm()
    {
        QVERIFY(startCopy());
        MainWindow &f = form();
        continuous(true, 1);
        showPage(*f.shared.pages, Page::Album);
        f.album.songPlayButton->click();
        showPage(*f.shared.pages, Page::Cinema);
        f.cinema.filmPlayButton->click();
        // No tick has been made since the cinema was shown, so the song still plays. A musicTick
        // before this line would stop it, and the test would no longer show closing with both
        // players at work.
        QCOMPARE(songPlayer().mode(), MediaMode::Playing);
        QCOMPARE(filmPlayer().mode(), MediaMode::Playing);
        QVERIFY(music().isPlaying());
        QVERIFY(cinema().isPlaying());
        // Both players have stopped by the time close() returns; the checks do not wait or run the
        // event loop.
        f.close();
        QCOMPARE(songPlayer().mode(), MediaMode::Stopped);
        QCOMPARE(filmPlayer().mode(), MediaMode::Stopped);
        QVERIFY(QFileInfo::exists(run().userSettingsFile()));
    }

    // ---- the players' owner ----

    // The players are the main window's, found there by their names like its controls, with no
    // second owner: the window may go before the gramophone and the cinema or after them, and
    // a song or film does not play on when its gramophone or cinema is gone.
    void playersAreTheWindows_data()
    {
        QTest::addColumn<bool>("windowFirst");
        QTest::newRow("gramophone and cinema first") << false;
        QTest::newRow("window first") << true;
    }

    void playersAreTheWindows()
    {
        QFETCH(bool, windowFirst);
        // Silent, unseen playback, as in the program the other tests run.
        qputenv("KRAEVED_MPV_VO", "null");
        qputenv("KRAEVED_MPV_AO", "null");
        auto window = std::make_unique<MainWindow>();
        MainWindow &f = *window;
        const DiscPaths disc(m_master.path());
        // The page guard watches the tab widget: as in the program, it goes before the window.
        auto pageGuard = std::make_unique<PageGuard>(*f.shared.pages);
        UserOptions options(f, f.settings);
        auto music = std::make_unique<MusicPlayer>(f, f.shared, f.album, options, disc);
        auto cinema = std::make_unique<Cinema>(f, f.cinema, disc, *pageGuard);
        // A QPointer turns null when its object is deleted. That is how the test sees who deletes
        // the players and when, without touching a deleted object.
        const QPointer<MediaPlayer> song = &music->songPlayer();
        const QPointer<MediaPlayer> film = &cinema->filmPlayer();
        // The names are those of the window's child objects, so finding the players under them
        // also proves that the window is their parent.
        QCOMPARE(f.findChild<MediaPlayer *>(QStringLiteral("MediaPlayer1")), song.data());
        QCOMPARE(f.findChild<MediaPlayer *>(QStringLiteral("MediaPlayer2")), film.data());

        music->loadSongList();
        music->playSong();
        QCOMPARE(cinema->loadFilmList(false), 1);
        cinema->selectFilm();
        QCOMPARE(cinema->playFilm(), 1);
        QCOMPARE(song->mode(), MediaMode::Playing);
        QCOMPARE(film->mode(), MediaMode::Playing);

        if (windowFirst) {
            pageGuard.reset();
            window.reset();
            // Deleting the window has deleted its children. The cinema and the gramophone are
            // destroyed after this, with their players already gone, and must manage without them.
            QVERIFY(!song);
            QVERIFY(!film);
            cinema.reset();
            music.reset();
            return;
        }
        cinema.reset();
        music.reset();
        // The other order: the players outlive the cinema and the gramophone because the window
        // still owns them, but both have been closed, so nothing plays on.
        QVERIFY(song);
        QVERIFY(film);
        QCOMPARE(song->mode(), MediaMode::NotOpen);
        QCOMPARE(film->mode(), MediaMode::NotOpen);
        pageGuard.reset();
        window.reset();
        QVERIFY(!song);
        QVERIFY(!film);
    }

private:
    StageRun &run() const { return *m_run; }

    QTemporaryDir m_windir;
    test::MediaDisc m_master;
    // Members are destroyed in the reverse of their order here, so m_run goes before m_disc even
    // when cleanup has not run. Keep m_run below the folders it uses.
    std::unique_ptr<QTemporaryDir> m_disc;
    std::unique_ptr<StageRun> m_run;
};

// Supplies main() with the application object that widgets need. The include below it brings in
// the code moc generates for this class, which is necessary because the class with Q_OBJECT is
// declared in a .cpp file.
QTEST_MAIN(TestMediaBehaviour)
#include "tst_mediabehaviour.moc"
