#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/launcher.h"
#include "app/mainstage.h"
#include "app/startup.h"
#include "catalogue/catalogueview.h"
#include "catalogue/infobase.h"
#include "platform/files/discchoice.h"
#include "platform/files/discpaths.h"
#include "platform/files/textfile.h"
#include "platform/widgets/dialogs.h"
#include "tests/support/fulldisc.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/counters.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/programexit.h"
#include "ui/splashwindow.h"
#include "ui/usagenotice.h"

#include <QAbstractButton>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

// A small disc: two themes, three sections, a few photographs, the song list.
void makeDisc(const QString &root, const QMap<int, QString> &defaults = {})
{
    // Theme 0 has two sections and theme 1 has one, so a count of sections tells which theme was
    // chosen. The letters name the variants made for a number: "SN" gives an old and a new
    // photograph, "SP" an old one and a plan-scheme. Cases that need a damaged disc remove a file
    // after this call.
    DiscBuilder b(root);
    b.defaultSettings(defaults);
    b.themes({QStringLiteral("Улицы"), QStringLiteral("Храмы")});
    b.sections(0, {QStringLiteral("Центр"), QStringLiteral("Окраины")});
    b.sections(1, {QStringLiteral("Соборы")});
    b.iniPictures();
    const DiscBuilder::Photo small{.size = {120, 80}};
    b.photo(0, 0, 192005, "SN", small);
    b.photo(0, 0, 193000, "SP", small);
    b.photo(0, 1, 192100, "S", small);
    b.photo(1, 0, 192200, "S", small);
    b.textFile(u"MUSIC\\MUSIC.INI", {QStringLiteral("Вальс"), QStringLiteral("Марш"),
                                     QStringLiteral("Песня")});
    // The library's and the About page's lists, which the loading sequence reads.
    b.books({QStringLiteral("Книга")});
    b.articles(0, {QStringLiteral("Статья")});
    b.aboutList({QStringLiteral("О диске")});
    b.infoBase({.lines = {{11, QStringLiteral("0012")}}});
}

void writeUserSettings(const StageRun &run, const QMap<int, QString> &values, int lineCount = 46)
{
    DiscBuilder::writeTextFile(run.userSettingsFile(),
                               DiscBuilder::defaultSettingsLines(values, lineCount));
}

} // namespace

// The class has no members: a case makes the folders and the program it needs. The folders are
// declared before the program, so they are destroyed after it and nothing is deleted under a
// running one.
class TestStartup : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void firstRunUsesDefaultsAndWritesUserFile()
    {
        // The folder win outlives both runs, so the second finds what the first saved. The first
        // run stands in a block of its own to be gone completely before the second begins.
        QTemporaryDir disc;
        makeDisc(disc.path());
        QTemporaryDir win;
        {
            StageRun run(disc.path(), win.path());
            QVERIFY(run.start());
            QVERIFY(run.loaded);
            MainWindow &f = run.stage().form1();
            // This panel names the settings file in use. On the first run it is the default one on
            // the disc; the second run, below, must name the user's file in win.
            QCOMPARE(f.settings.statusBar->panelText(1), QStringLiteral("INI\\KRAEVED.INI"));
            QCOMPARE(f.settings.runCountField->text(), QStringLiteral("1"));
            QCOMPARE(run.messageTitles(), QStringList{"Внимание! Важная информация:"});
            QVERIFY(run.stage().form3().isHidden());
            QCOMPARE(run.stage().form3().loadingBar->value(), 100);
            f.shared.pages->setCurrentIndex(2);
            run.close();
            const QStringList saved = readTextLines(run.userSettingsFile());
            QCOMPARE(saved.size(), 46);
            QCOMPARE(saved[3], QStringLiteral("1"));
            QCOMPARE(saved[5], QStringLiteral("2"));
            QCOMPARE(saved[1], QStringLiteral("2"));
        }
        StageRun again(disc.path(), win.path());
        QVERIFY(again.start());
        MainWindow &f = again.stage().form1();
        QCOMPARE(f.settings.statusBar->panelText(1),
                 QDir::toNativeSeparators(QDir(win.path()).filePath("KRAEVED.INI")));
        // The count goes on from the saved 1 to 2. Run 2 is not among the notice runs, so the
        // second start must give no message at all.
        QCOMPARE(f.settings.runCountField->text(), QStringLiteral("2"));
        QCOMPARE(f.shared.pages->currentIndex(), 2);
        QVERIFY(again.messages.isEmpty());
    }

    void incompatibleUserFileFallsBackToDefaults_data()
    {
        QTest::addColumn<QString>("version");
        QTest::addColumn<int>("lineCount");
        QTest::newRow("version 1") << "1" << 46;
        QTest::newRow("19 lines") << "2" << 19;
    }

    void incompatibleUserFileFallsBackToDefaults()
    {
        QFETCH(QString, version);
        QFETCH(int, lineCount);
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        // The stored run count of 40 makes the fallback visible. Had the file been used, the field
        // would show 41; with the defaults it shows 1.
        writeUserSettings(run, {{1, version}, {3, "40"}}, lineCount);
        QVERIFY(run.start());
        QCOMPARE(run.messageTitles().value(0), QStringLiteral("Несовместимость версий:"));
        QCOMPARE(run.messages[0].text,
                 QStringLiteral("Файл настроек пользователя несовместим с данной версией!\n"
                                "      \nВсе настройки будут установлены по умолчанию."));
        QCOMPARE(run.stage().form1().settings.runCountField->text(), QStringLiteral("1"));
        // The close replaces the refused file with a full one of version 2, so the next start
        // would not complain again.
        run.close();
        const QStringList saved = readTextLines(run.userSettingsFile());
        QCOMPARE(saved.size(), 46);
        QCOMPARE(saved[1], QStringLiteral("2"));
    }

    // The variant saved at close is the one the album shows, as the album cursor holds it, even
    // when the variant buttons were left in another state.
    void savedVariantIsTheOneOnDisplay_data()
    {
        QTest::addColumn<int>("photo");
        QTest::addColumn<PhotoKind>("kind");
        QTest::addColumn<QString>("saved");
        QTest::newRow("new photograph of 192005") << 0 << PhotoKind::New << "N";
        QTest::newRow("plan-scheme of 193000") << 1 << PhotoKind::Plan << "P";
        QTest::newRow("old photograph of 192005") << 0 << PhotoKind::Old << "S";
    }

    void savedVariantIsTheOneOnDisplay()
    {
        QFETCH(int, photo);
        QFETCH(PhotoKind, kind);
        QFETCH(QString, saved);
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        AlbumCursor &cursor = run.parts().cursor();
        QCOMPARE(cursor.moveTo(photo, kind), 1);
        QCOMPARE(cursor.currentKind(), kind);
        // The buttons out of step with the display: only the cursor says what is shown.
        MainWindow &f = run.stage().form1();
        // setChecked() emits toggled() but not clicked(), so the button changes as if left over
        // from elsewhere. For the old variant the "new" button is set, for the other two the "old"
        // one, so the button always disagrees with the cursor.
        QAbstractButton *other =
            kind == PhotoKind::Old ? f.album.newVariantButton : f.album.oldVariantButton;
        other->setChecked(true);
        run.close();
        const QStringList lines = readTextLines(run.userSettingsFile());
        // value() gives an empty string when the file is too short, so a failed save shows as a
        // wrong letter and not as a crash.
        QCOMPARE(lines.value(13), saved);
    }

    void usageNoticeOnParticularRuns_data()
    {
        QTest::addColumn<int>("stored");
        QTest::addColumn<bool>("notice");
        // The stored number is that of the previous run, and the program adds one before it
        // decides. A stored 4 gives the notice, because this is run 5, while a stored 5 gives
        // none.
        QTest::newRow("4 -> 5") << 4 << true;
        QTest::newRow("5 -> 6") << 5 << false;
        QTest::newRow("99 -> 100") << 99 << true;
        QTest::newRow("100 -> 101") << 100 << false;
    }

    void usageNoticeOnParticularRuns()
    {
        QFETCH(int, stored);
        QFETCH(bool, notice);
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        writeUserSettings(run, {{3, QString::number(stored)}});
        QVERIFY(run.start());
        QCOMPARE(run.stage().form1().settings.runCountField->text(), QString::number(stored + 1));
        QCOMPARE(run.messageTitles().contains("Внимание! Важная информация:"), notice);
    }

    void settingValuesAreRestoredWithTheirRules()
    {
        QTemporaryDir disc;
        makeDisc(disc.path(), {{7, "1"}});
        StageRun run(disc.path());
        // Most of these values lie outside what their control accepts, and each falls back by
        // itself without the file being refused. Page -3 becomes page 0 and song order 2 becomes
        // 0, while ordinary values in the same file, such as the export count of 7, are kept.
        writeUserSettings(run, {{5, "-3"}, {7, "9"}, {35, "2"}, {39, "-1"}, {37, "1"},
                                {41, "7"}, {43, "3725"}, {23, "5"}, {25, "0"}});
        // The stopwatch starts before the program does, so it covers at least the time in which
        // the clock could tick.
        QElapsedTimer started;
        started.start();
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        QCOMPARE(f.shared.pages->currentIndex(), 0);
        // A theme the disc no longer has: the disc's default choice.
        QCOMPARE(f.contents.themeList->currentIndex(), 1);
        QCOMPARE(f.contents.sectionList->count(), 1);
        QCOMPARE(f.settings.songOrderList->currentIndex(), 0);
        QCOMPARE(f.settings.flashModeList->currentIndex(), 0);
        QVERIFY(f.settings.flashDescriptionOption->isChecked());
        QVERIFY(f.settings.flashModeList->isEnabled());
        QCOMPARE(f.settings.exportCountField->text(), QStringLiteral("7"));
        // The working-time clock ticks each second from the start (slow builds take more).
        QVERIFY(run.parts().workingSeconds() >= 3725);
        QVERIFY(run.parts().workingSeconds() <= 3725 + started.elapsed() / 1000);
        QVERIFY(f.settings.eventSoundOption->isChecked());
        QVERIFY(!f.settings.previewOption->isChecked());
    }

    void shortCompatibleFileIsCompletedFromDefaults()
    {
        QTemporaryDir disc;
        makeDisc(disc.path(), {{43, "100"}});
        StageRun run(disc.path());
        writeUserSettings(run, {{3, "7"}, {5, "1"}}, 30);
        QElapsedTimer started;
        started.start();
        QVERIFY(run.start());
        QCOMPARE(run.stage().form1().settings.runCountField->text(), QStringLiteral("8"));
        QCOMPARE(run.stage().form1().shared.pages->currentIndex(), 1);
        QVERIFY(run.parts().workingSeconds() >= 100);
        QVERIFY(run.parts().workingSeconds() <= 100 + started.elapsed() / 1000);
        run.close();
        const QStringList saved = readTextLines(run.userSettingsFile());
        // The close writes the full length again, so the file is short only for this one start.
        QCOMPARE(saved.size(), 46);
        QCOMPARE(saved[3], QStringLiteral("8"));
    }

    void firstSongChoice_data()
    {
        QTest::addColumn<QString>("continuous");
        QTest::addColumn<QString>("order");
        QTest::addColumn<bool>("alwaysFirst");
        QTest::newRow("continuous off, random: song 0") << "0" << "0" << true;
        QTest::newRow("continuous on, in order: song 0") << "1" << "1" << true;
        QTest::newRow("continuous on, random: any song") << "1" << "0" << false;
    }

    void firstSongChoice()
    {
        QFETCH(QString, continuous);
        QFETCH(QString, order);
        QFETCH(bool, alwaysFirst);
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        writeUserSettings(run, {{33, continuous}, {35, order}});
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        QCOMPARE(f.album.songList->count(), 3);
        // A random choice can be checked only for its range. Song 0 is a valid outcome there too,
        // so the case must not demand a different one.
        if (alwaysFirst)
            QCOMPARE(f.album.songList->currentIndex(), 0);
        else
            QVERIFY(f.album.songList->currentIndex() >= 0 && f.album.songList->currentIndex() < 3);
        QCOMPARE(f.album.songList->toolTip(), f.album.songList->currentText());
        // The order matters only to continuous playing, so its list can be used only while that is
        // on.
        QCOMPARE(f.settings.songOrderList->isEnabled(), continuous == "1");
    }

    void withoutSongListTheGramophoneIsHidden()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        // The list is removed after the disc is made, and the user's settings still ask for
        // continuous music. The missing list must win: the option ends up unticked and disabled,
        // whatever was stored.
        QFile::remove(disc.filePath("MUSIC/MUSIC.INI"));
        StageRun run(disc.path());
        writeUserSettings(run, {{33, "1"}});
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        QVERIFY(f.album.gramophoneFrame->isHidden());
        QVERIFY(!f.settings.continuousMusicOption->isChecked());
        QVERIFY(!f.settings.continuousMusicOption->isEnabled());
        QVERIFY(!f.settings.songOrderList->isEnabled());
    }

    void failedSaveIsReportedAndTheProgramStillEnds()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        writeUserSettings(run, {{3, "10"}});
        QVERIFY(run.start());
        // The settings file cannot be replaced: a folder now stands in its place.
        QFile::remove(run.userSettingsFile());
        // The folder gets a subfolder, so it is not empty. A file cannot be renamed over it, and
        // it cannot be removed by a simple rmdir either, which makes the save fail for any user.
        QVERIFY(QDir().mkpath(run.userSettingsFile() + "/blocked"));
        // Messages from the start are dropped, so the list compared below holds only what the
        // close produced.
        run.messages.clear();
        run.stage().form1().close();
        QVERIFY(run.finished);
        QCOMPARE(run.messageTitles(), QStringList{"Настройки не сохранены:"});
        QVERIFY(run.messages[0].text.contains("KRAEVED.INI"));
    }

    // The wait before the loading sequence starts with the main window's creation and passes
    // while the rest of the program is put together; a sequence that falls due before that is
    // done waits for it and then runs once.
    void loadingThatFallsDueEarlyWaitsUntilTheProgramIsComposed()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        // The parts are put together by hand, without StageRun, to control the moment at which the
        // program counts as composed. Startup is declared after the objects it is given and so is
        // destroyed before them.
        const DiscPaths paths(disc.path());
        InfoBase infoBase;
        ProgramExit exit;
        MainWindow window;
        SplashWindow splash;
        Counters counters;
        UsageNotice notice(window, counters);
        int catalogueStarts = 0;
        int settingsLoads = 0;
        // The steps stand in for the catalogue, the lists and the settings. Two of them count
        // their calls; loadSettings also returns true, so that the sequence goes on to its end.
        StartupSteps steps;
        steps.startCatalogue = [&] { ++catalogueStarts; };
        steps.loadBookList = [] {};
        steps.loadFilmList = [] {};
        steps.loadAboutList = [] {};
        steps.loadSettings = [&] {
            ++settingsLoads;
            return true;
        };
        steps.selectFilm = [] {};
        steps.close = [] {};
        Startup startup(window, splash, paths, infoBase, false, exit, notice, std::move(steps));
        QSignalSpy loaded(&startup, &Startup::loaded);

        QElapsedTimer clock;
        clock.start();
        startup.onMainWindowCreated();
        QVERIFY(window.shared.loadingTimer->isActive());
        // The wait ends while the program is still being put together.
        QTRY_VERIFY(!window.shared.loadingTimer->isActive());
        QVERIFY(clock.elapsed() >= Startup::LoadingDelayMs);
        // Anything the timer queued gets its chance to run here. A count of 0 after it shows that
        // the sequence is being held back, not merely late.
        QCoreApplication::processEvents();
        QCOMPARE(catalogueStarts, 0);

        // The delay has passed already, so this call is what releases the sequence. The start may
        // still go through the event loop, hence the retrying comparison.
        startup.onComposed();
        QTRY_COMPARE(catalogueStarts, 1);
        QCOMPARE(settingsLoads, 1);
        // QSignalSpy::wait() needs an emission that comes after the call, so the loading must
        // still be under way at this point. The second look at the counter then shows that the
        // whole sequence ran only once.
        QVERIFY(loaded.wait(5000));
        QCOMPARE(catalogueStarts, 1);
        // The sequence read the information base before it started the catalogue.
        QCOMPARE(infoBase.oldCount(), 12);
    }

    void systemFolderThatCannotBeMadeIsReported()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        // A file stands where the system folder's parent would be.
        QTemporaryDir scratch;
        // The system folder is to be made below "blocker", which is a plain file. No folder can be
        // created under a file, so the attempt fails without any change of permissions.
        const QString blocker = scratch.filePath("blocker");
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        StageRun run(disc.path(), blocker + "/kraeved");
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        // The list is checked before its first element is read, as indexing an empty list is not
        // allowed.
        QVERIFY(!run.messages.isEmpty());
        QCOMPARE(run.messages[0].title, QStringLiteral("Настройки не будут сохранены:"));
        QVERIFY(run.messages[0].text.contains("blocker"));
        // The program runs on; the save at the end is reported as well.
        run.messages.clear();
        run.stage().form1().close();
        QVERIFY(run.finished);
        QCOMPARE(run.messageTitles(), QStringList{"Настройки не сохранены:"});
    }

    void missingRequiredFilesEndTheProgram_data()
    {
        QTest::addColumn<QString>("missing");
        QTest::addColumn<QString>("text");
        // The expected texts give the path with backslashes, as the program writes disc names,
        // while the file to be removed is named with the slashes of the running system.
        QTest::newRow("information base")
            << "INI/KRAEVED.INF"
            << "Отсутствует необходимый файл конфигурации \"INI\\KRAEVED.INF\"";
        QTest::newRow("default settings")
            << "INI/KRAEVED.INI"
            << "Отсутствует необходимый файл\n    \nнастроек по умолчанию \"INI\\KRAEVED.INI\"";
    }

    void missingRequiredFilesEndTheProgram()
    {
        QFETCH(QString, missing);
        QFETCH(QString, text);
        QTemporaryDir disc;
        makeDisc(disc.path());
        QVERIFY(QFile::remove(disc.filePath(missing)));
        StageRun run(disc.path());
        QVERIFY(run.start());
        // start() succeeds as a call although the program ends: what tells the outcome are the two
        // flags, finished set and loaded not.
        QVERIFY(run.finished);
        QVERIFY(!run.loaded);
        QCOMPARE(run.messages.size(), 1);
        QCOMPARE(run.messages[0].title, QStringLiteral("Работа программы невозможна:"));
        QCOMPARE(run.messages[0].text, text);
        QCOMPARE(run.messages[0].icon, QMessageBox::Critical);
        // The information base is read before the catalogue starts, so without it no theme can
        // have been listed. The other row makes no such claim, and only the bar short of 100 is
        // checked for both.
        if (missing.endsWith(".INF"))
            QCOMPARE(run.stage().form1().contents.themeList->count(), 0);
        QVERIFY(run.stage().form3().loadingBar->value() < 100);
        // A start that failed must leave nothing behind: even after a close there is no user file,
        // which would otherwise hold settings that were never loaded.
        run.close();
        QVERIFY(!QFileInfo::exists(run.userSettingsFile()));
    }

    void aDamagedListStopsLoadingWithOneErrorBox()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        // The theme list is missing, but both files needed for the start are there, so this
        // failure comes later, during the loading. It stops the bar at 20 with the splash window
        // still showing.
        QVERIFY(QFile::remove(disc.filePath("INI/THEME.INI")));
        StageRun run(disc.path());
        QVERIFY(run.start());
        QVERIFY(!run.loaded);
        QCOMPARE(run.messages.size(), 1);
        QVERIFY(run.messages[0].text.contains("INI\\THEME.INI"));
        QCOMPARE(run.stage().form3().loadingBar->value(), 20);
        QVERIFY(run.stage().form3().isVisible());
    }

    // The restored book and article are read once: an article the viewer cannot read (a pipe,
    // a folder, too large) costs the user one error box, and the program still starts.
    void anUnreadableRestoredArticleGivesOneErrorBox()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        // mkpath() makes a folder with the name of the article's file. The name exists, but it
        // cannot be read as a text.
        QVERIFY(QDir(disc.path()).mkpath("TEXT/00/00.RTF"));
        StageRun run(disc.path());
        QVERIFY(run.start());
        // The error box ends start(); the loading goes on behind it.
        QTRY_VERIFY(run.loaded);
        // Only messages that name the article are counted. Others, such as the usage notice of a
        // first run, may be in the list as well and must not disturb the result.
        const qsizetype errors =
            std::count_if(run.messages.cbegin(), run.messages.cend(), [](const MessageRequest &m) {
                return m.text.contains("TEXT\\00\\00.RTF");
            });
        QCOMPARE(errors, 1);
    }

    void informationBaseFillsTheCatalogue()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        // The range of numbers is checked twice, here in the caption and below in the catalogue,
        // so that the text and the values behind it cannot drift apart. The action is disabled
        // since this is an ordinary start; the maintainer's case below expects it enabled.
        QCOMPARE(f.contents.indexAction->text(), QStringLiteral("Индексировать: 192000-205100"));
        QVERIFY(!f.contents.indexAction->isEnabled());
        QCOMPARE(f.settings.oldPhotoCountField->text(), QStringLiteral("12"));
        QCOMPARE(f.settings.releaseDateField->text(), QStringLiteral("11.01.2006"));
        QCOMPARE(f.settings.infoBaseDateField->text(), QStringLiteral("11.01.2006"));
        QCOMPARE(f.settings.contentSeries->count(), 3);
        QCOMPARE(f.contents.themeList->count(), 2);
        QCOMPARE(f.contents.themeFrame->title(), QStringLiteral(" Выберите тему (2 вариантов): "));
        QCOMPARE(run.parts().catalogue().rangeStart(), 192000);
        QCOMPARE(run.parts().catalogue().rangeEnd(), 205100);
        QVERIFY(f.album.descriptionPane->isReadOnly());
    }

    void maintainerModeUnlocksSixControls()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        // The disc is the same as in the ordinary start; only the option differs. The description
        // pane and the index action are checked in both cases, with opposite results.
        QVERIFY(run.start({.maintainer = true}));
        MainWindow &f = run.stage().form1();
        QVERIFY(!f.album.descriptionPane->isReadOnly());
        QVERIFY(!f.album.datingPane->isReadOnly());
        QVERIFY(f.album.saveDescriptionButton->isEnabled());
        QVERIFY(f.contents.indexAction->isEnabled());
        QVERIFY(f.shared.editorAction->isEnabled());
        QVERIFY(f.shared.attributesAction->isEnabled());
    }

    void sectionLoadFillsTheStatusBar()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        PanelStatusBar *bar = f.contents.statusBar;
        // Scanned: two old photographs, one new, one plan-scheme.
        QCOMPARE(bar->panelText(1), QStringLiteral("2"));
        QCOMPARE(bar->panelText(3), QStringLiteral("1"));
        QCOMPARE(bar->panelText(5), QStringLiteral("1"));
        QCOMPARE(bar->panelText(7), QStringLiteral("00\\00\\"));
        QCOMPARE(bar->panelText(9), QStringLiteral("Нет даты"));
        // The list has one name for each number, that of the old photograph. The new variant of
        // 192005 and the plan-scheme of 193000 are counted in the panels but are not entries of
        // their own.
        QCOMPARE(run.parts().cursor().photos().names(),
                 (QStringList{"00\\00\\192005S.JPG", "00\\00\\193000S.JPG"}));
        QCOMPARE(f.contents.sectionPicture->toolTip(),
                 QStringLiteral("Нет картинки для выбранного раздела"));

        // The quiet form does not show the new photographs while scanning.
        run.parts().place().reloadSection(AlbumPlace::Load::Quiet, AlbumPlace::FirstPhoto::Leave);
        // The new photograph is still on the disc: the 0 comes from the quiet form of loading and
        // not from a change of the section.
        QCOMPARE(bar->panelText(3), QStringLiteral("0"));
        QVERIFY(f.contents.sectionPicture->isHidden());

        // With an index file only what it lists counts, and its date is shown.
        DiscBuilder b(disc.path());
        // The index lists 193000 alone, which has an old photograph and a plan-scheme. The counts
        // therefore fall to 1, 0 and 1, although the files of 192005 are still in the folder.
        b.sectionIndex(0, 0, {193000});
        const QDateTime stamp(QDate(2005, 12, 1), QTime(0, 0));
        // The time is set after the index is written, since writing would replace it with the
        // present moment. Panel 9 must then show this date.
        b.setFileTime(u"00\\00\\RAZDEL.IND", stamp);
        run.parts().place().reloadSection(AlbumPlace::Load::Normal, AlbumPlace::FirstPhoto::Leave);
        QCOMPARE(bar->panelText(1), QStringLiteral("1"));
        QCOMPARE(bar->panelText(3), QStringLiteral("0"));
        QCOMPARE(bar->panelText(5), QStringLiteral("1"));
        QCOMPARE(bar->panelText(7), QStringLiteral("00\\00\\RAZDEL.IND"));
        QCOMPARE(bar->panelText(9), fileDateText(stamp));
        QVERIFY(f.contents.sectionPicture->isVisible());
    }

    void sectionFolderAndButtonCaptions()
    {
        QTemporaryDir disc;
        makeDisc(disc.path());
        DiscBuilder b(disc.path());
        QStringList themes, sections;
        for (int i = 0; i < 8; ++i)
            themes << QStringLiteral("Тема %1").arg(i);
        for (int i = 0; i < 14; ++i)
            sections << QStringLiteral("Раздел %1").arg(i);
        // These lists replace the ones of makeDisc(): eight themes, and fourteen sections in the
        // last of them. Both numbers leave room for an index of two digits and for a first, a
        // middle and a last section.
        b.themes(themes);
        b.sections(7, sections);
        StageRun run(disc.path());
        QVERIFY(run.start());
        MainWindow &f = run.stage().form1();
        AlbumPlace &place = run.parts().place();
        using Load = AlbumPlace::Load;
        using First = AlbumPlace::FirstPhoto;
        QVERIFY(place.selectTheme(7, Load::Normal, First::Leave));
        // Section 0 has none before it, so the caption shows number 0 and the button is disabled.
        QCOMPARE(f.album.previousSectionButton->text(), QStringLiteral("<- Раздел 0"));
        QVERIFY(!f.album.previousSectionButton->isEnabled());
        QVERIFY(place.selectSection(12, Load::Normal, First::Leave));
        // Indexes count from 0 and captions from 1. Index 12 gives the folder 07\12, the header
        // "раздел 13", and neighbours 12 and 14 on the buttons. The title pane shows "Раздел 12"
        // for another reason: that is the name given to this section in the loop above.
        QCOMPARE(f.contents.statusBar->panelText(7), QStringLiteral("07\\12\\"));
        QCOMPARE(f.album.previousSectionButton->text(), QStringLiteral("<- Раздел 12"));
        QCOMPARE(f.album.nextSectionButton->text(), QStringLiteral("Раздел 14 ->"));
        QVERIFY(f.album.previousSectionButton->isEnabled());
        QVERIFY(f.album.nextSectionButton->isEnabled());
        QCOMPARE(f.album.sectionHeaderFrame->title(), QStringLiteral(" Тема 8, раздел 13: "));
        QCOMPARE(f.album.sectionTitlePane->toPlainText(), QStringLiteral("Раздел 12"));
        QCOMPARE(f.shared.pages->tabText(pageIndex(Page::Album)),
                 QStringLiteral("Фотоальбом: Тема 7"));
        // Index 13 is the last of the fourteen sections, so there is nothing to go on to and the
        // button is disabled.
        QVERIFY(place.selectSection(13, Load::Normal, First::Leave));
        QVERIFY(!f.album.nextSectionButton->isEnabled());
    }

    void mainStageArgument_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<bool>("main");
        // Only the first argument counts, it is matched by its beginning, and case matters: "WINX"
        // passes, "win" does not, and "WIN" after an option does not either. An empty list is a
        // plain no.
        QTest::newRow("WIN") << QStringList{"WIN"} << true;
        QTest::newRow("WINX") << QStringList{"WINX"} << true;
        QTest::newRow("win") << QStringList{"win"} << false;
        QTest::newRow("none") << QStringList{} << false;
        QTest::newRow("option first") << QStringList{"--disc", "WIN"} << false;
    }

    void mainStageArgument()
    {
        QFETCH(QStringList, args);
        QFETCH(bool, main);
        QCOMPARE(isMainStageArgument(args), main);
    }

    void launcherCopy()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath("kraeved");
        // A read-only copy left from an earlier run is overwritten.
        DiscBuilder::writeFile(target, "old");
        // With read permission alone the old copy cannot simply be opened for writing, so the
        // installation has to get past that. The size and the executable bit then show that the
        // new program took its place.
        QFile::setPermissions(target, QFileDevice::ReadOwner);
        QCOMPARE(installProgramCopy(QStringLiteral("/bin/sleep"), target).status,
                 CopyResult::Copied);
        QCOMPARE(QFileInfo(target).size(), QFileInfo("/bin/sleep").size());
        QVERIFY(QFileInfo(target).isExecutable());
        // A copy that is running cannot be replaced: the second start gives up.
        QProcess running;
        // The copy is the sleep program, so started with 30 it stays running for as long as the
        // case needs. A different program is offered as the replacement, and the size checked at
        // the end tells which of the two the file still holds.
        running.start(target, {"30"});
        QVERIFY(running.waitForStarted());
        QCOMPARE(installProgramCopy(QStringLiteral("/bin/true"), target).status, CopyResult::Busy);
        running.kill();
        // The process is waited for after the kill, so that it has let go of the file before the
        // temporary folder is deleted.
        running.waitForFinished();
        QCOMPARE(QFileInfo(target).size(), QFileInfo("/bin/sleep").size());
    }

    // A full disc: the old copy stays whole and the launcher says that copying failed and
    // why, not that the program is already running.
    void launcherCopyOnAFullDisc()
    {
        QTemporaryDir dir;
        // The variable points the launcher at the temporary folder. The target has the name of the
        // running test program, which is the name the launcher uses for its copy, so the direct
        // call and runLauncher() work on the same file.
        qputenv("KRAEVED_WINDIR", dir.path().toLocal8Bit());
        const QString target =
            dir.filePath(QFileInfo(QCoreApplication::applicationFilePath()).fileName());
        DiscBuilder::writeFile(target, "old copy");
        QList<MessageRequest> shown;
        setMessageResponder([&shown](const MessageRequest &r) {
            shown << r;
            return QMessageBox::Ok;
        });
        CopyResult copied;
        int code = 0;
        {
            // The disc is full only inside this block. It must be usable again before the checks,
            // and both attempts have to fail within it for the same cause.
            FullDisc full;
            QVERIFY(full.active());
            copied = installProgramCopy(QStringLiteral("/bin/sleep"), target);
            code = runLauncher({});
        }
        // The responder holds a reference to the local list, so it is taken away before the list
        // goes out of scope. The variable is cleared as well, since the environment is shared with
        // the cases that follow.
        setMessageResponder({});
        qunsetenv("KRAEVED_WINDIR");
        QCOMPARE(copied.status, CopyResult::Failed);
        QVERIFY2(copied.reason.contains(target), qPrintable(copied.reason));
        QCOMPARE(code, 1);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].title, target);
        QVERIFY2(shown[0].text.startsWith(QStringLiteral("Не удалось скопировать программу")),
                 qPrintable(shown[0].text));
        // The message must pass on the very reason that the copying gave, so the user reads the
        // cause and not just the fact.
        QVERIFY(shown[0].text.contains(copied.reason));
        QFile f(target);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("old copy"));
        // One file in the folder means that no half-written copy was left beside the old one.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);
    }

    // The disc the launcher takes from the menu: a remembered disc that no longer opens is said
    // once, forgotten, and the user is asked; a chosen disc that does not open ends with 1; a
    // good one is taken.
    void launcherStartDisc_data()
    {
        QTest::addColumn<QString>("remembered"); // "bad", "good" or ""
        QTest::addColumn<QString>("chosen");     // "bad", "good" or "" (cancel)
        QTest::addColumn<QString>("taken");
        QTest::addColumn<int>("code");
        QTest::addColumn<QStringList>("titles"); // the messages, then "?" for the question
        const QString lastFailed = QStringLiteral("Диск, открытый в прошлый раз, не открывается:");
        const QString cannotRun = QStringLiteral("Работа программы невозможна:");
        const QString asked = QStringLiteral("?");
        // In this row the remembered image fails first, which gives the message, and only then
        // comes the question. A cancel there is no error: no disc is taken and the code is 0. An
        // image chosen by hand that fails gives the reverse order and the code 1.
        QTest::newRow("a refused remembered image, then a cancel")
            << "bad"
            << ""
            << "" << 0 << QStringList{lastFailed, asked};
        QTest::newRow("a refused remembered image, then a good one")
            << "bad"
            << "good"
            << "good" << 0 << QStringList{lastFailed, asked};
        QTest::newRow("a refused image chosen") << ""
                                                << "bad"
                                                << "" << 1 << QStringList{asked, cannotRun};
        QTest::newRow("a good remembered image") << "good"
                                                 << ""
                                                 << "good" << 0 << QStringList{};
    }

    void launcherStartDisc()
    {
        QFETCH(QString, remembered);
        QFETCH(QString, chosen);
        QFETCH(QString, taken);
        QFETCH(int, code);
        QFETCH(QStringList, titles);
        QTemporaryDir dir;
        const QString system = dir.filePath(QStringLiteral("system"));
        const QString good = dir.filePath(QStringLiteral("good"));
        makeDisc(good);
        const QString bad = dir.filePath(QStringLiteral("bad.iso"));
        // The file is 100 KiB long, so it reaches past the first 32 KiB, after which an ISO 9660
        // image has its volume descriptors. It holds only the letter x there, so it is refused for
        // its contents and not for being short.
        DiscBuilder::writeFile(bad, QByteArray(100 * 1024, 'x'));
        // An empty name gives a null string, which compares equal to an empty one. The same
        // function can thus serve for the disc expected in the rows that take none.
        const auto pathOf = [&](const QString &which) {
            return which == u"bad" ? bad : which == u"good" ? good : QString();
        };
        if (!remembered.isEmpty())
            rememberDisc(system, pathOf(remembered));
        QStringList seen;
        QStringList texts;
        // Both responders write to the same two lists, one entry for each box. The order of
        // messages and questions can then be compared as one sequence, and texts[i] always belongs
        // to seen[i].
        setMessageResponder([&](const MessageRequest &r) {
            seen << r.title;
            texts << r.text;
            return QMessageBox::Ok;
        });
        setDialogResponder([&](const DialogRequest &r) {
            seen << QStringLiteral("?");
            texts << r.title;
            return chosen.isEmpty() ? DialogAnswer::cancel() : DialogAnswer::file(pathOf(chosen));
        });
        const StartDisc start = chooseStartDisc(system, {});
        // The responders refer to local variables of this case, so they are removed as soon as the
        // call is over and before any check can leave the function.
        setMessageResponder({});
        setDialogResponder({});
        QCOMPARE(seen, titles);
        QCOMPARE(start.disc, pathOf(taken));
        QCOMPARE(start.exitCode, code);
        // For the question the text noted is the title of the dialog; for a message it is its
        // body, which must be exactly the fault found in the bad image.
        for (qsizetype i = 0; i < seen.size(); ++i)
            if (seen[i] == u"?")
                QCOMPARE(texts[i], QStringLiteral("Откройте диск энциклопедии или его образ"));
            else
                QCOMPARE(texts[i], discFault(bad)); // the image named, and why, once
        QVERIFY(texts.join(u' ').count(bad) <= 1);
        // The refused image is not remembered any more; the next start asks at once.
        if (remembered == u"bad")
            QCOMPARE(rememberedDisc(system), QString());
    }

    void noticeRuns()
    {
        QList<int> shown;
        // The range begins at 0 and goes past 100 to show the gaps as well as the hits: no notice
        // at 0, 50, 70 or 90, and none again up to 120 once the hundredth run is over.
        for (int n = 0; n <= 120; ++n)
            if (UsageNotice::isNoticeRun(n))
                shown << n;
        QCOMPARE(shown, (QList<int>{1, 5, 10, 20, 30, 40, 60, 80, 100}));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
