// The user's options: restored into the settings page's boxes and read back whole, the boxes
// that depend on another enabled only while it is checked, and the questions the other classes
// ask answered from the boxes.

#include <QtTest>

#include "ui/mainwindow.h"
#include "ui/useroptions.h"

using namespace kraeved;

Q_DECLARE_METATYPE(kraeved::UserOptions::Values)

namespace {

UserOptions::Values allOn()
{
    UserOptions::Values v;
    v.maximise = v.eventSounds = v.preview = v.previewHints = v.flashDescription = true;
    v.blinkNew = v.blinkPlan = v.continuousMusic = true;
    v.flashMode = 1;
    v.musicOrder = 1;
    return v;
}

void compareValues(const UserOptions::Values &a, const UserOptions::Values &b)
{
    QCOMPARE(a.maximise, b.maximise);
    QCOMPARE(a.eventSounds, b.eventSounds);
    QCOMPARE(a.preview, b.preview);
    QCOMPARE(a.previewHints, b.previewHints);
    QCOMPARE(a.flashDescription, b.flashDescription);
    QCOMPARE(a.flashMode, b.flashMode);
    QCOMPARE(a.blinkNew, b.blinkNew);
    QCOMPARE(a.blinkPlan, b.blinkPlan);
    QCOMPARE(a.continuousMusic, b.continuousMusic);
    QCOMPARE(a.musicOrder, b.musicOrder);
}

} // namespace

class TestUserOptions : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void restoredValuesReadBack_data()
    {
        QTest::addColumn<UserOptions::Values>("restored");
        QTest::addColumn<UserOptions::Values>("expected");

        const UserOptions::Values off;
        QTest::newRow("all off") << off << off;
        QTest::newRow("all on") << allOn() << allOn();

        UserOptions::Values mixed;
        mixed.eventSounds = mixed.previewHints = mixed.blinkPlan = true;
        mixed.flashMode = 1;
        QTest::newRow("mixed") << mixed << mixed;

        // A mode or order the lists do not have comes back as the first entry.
        UserOptions::Values outOfRange = allOn();
        outOfRange.flashMode = 7;
        outOfRange.musicOrder = -3;
        UserOptions::Values firstEntries = allOn();
        firstEntries.flashMode = 0;
        firstEntries.musicOrder = 0;
        QTest::newRow("out of range") << outOfRange << firstEntries;
    }

    void restoredValuesReadBack()
    {
        QFETCH(UserOptions::Values, restored);
        QFETCH(UserOptions::Values, expected);
        MainWindow f;
        UserOptions options(f, f.settings);
        // Start from the opposite state so that every box has to be written.
        options.restoreViewOptions(allOn());
        options.restoreAttentionAndMusic(allOn());

        options.restoreViewOptions(restored);
        options.restoreAttentionAndMusic(restored);
        compareValues(options.values(), expected);
        QCOMPARE(options.maximise(), expected.maximise);
        QCOMPARE(options.eventSounds(), expected.eventSounds);
        QCOMPARE(options.stripShown(), expected.preview);
        QCOMPARE(options.stripHints(), expected.previewHints);
        QCOMPARE(options.descriptionFlashes(), expected.flashDescription);
        QCOMPARE(options.descriptionFlashesAlways(), expected.flashMode != 0);
        QCOMPARE(options.newPhotoButtonBlinks(), expected.blinkNew);
        QCOMPARE(options.planButtonBlinks(), expected.blinkPlan);
        QCOMPARE(options.continuousMusic(), expected.continuousMusic);
        QCOMPARE(options.musicOrder(), expected.musicOrder == 0 ? UserOptions::MusicOrder::Random
                                                                : UserOptions::MusicOrder::InOrder);
    }

    // The flashing mode and the song order are enabled only while their option is checked,
    // whether the option is restored (also to the state it already had) or clicked.
    void linkedBoxesFollowTheirOption()
    {
        MainWindow f;
        UserOptions options(f, f.settings);
        f.settings.flashModeList->setEnabled(true);
        UserOptions::Values v; // the flashing stays off, as the form starts
        options.restoreViewOptions(v);
        QVERIFY(!f.settings.flashModeList->isEnabled());

        v.flashDescription = true;
        options.restoreViewOptions(v);
        QVERIFY(f.settings.flashModeList->isEnabled());
        f.settings.flashDescriptionOption->click();
        QVERIFY(!f.settings.flashDescriptionOption->isChecked());
        QVERIFY(!f.settings.flashModeList->isEnabled());

        v.continuousMusic = true;
        options.restoreAttentionAndMusic(v);
        QVERIFY(f.settings.songOrderList->isEnabled());
        f.settings.continuousMusicOption->click();
        QVERIFY(!f.settings.songOrderList->isEnabled());
        f.settings.continuousMusicOption->click();
        QVERIFY(f.settings.songOrderList->isEnabled());

        // A disc without songs switches the music off for good.
        options.setMusicAvailable(false);
        QVERIFY(!f.settings.continuousMusicOption->isChecked());
        QVERIFY(!f.settings.continuousMusicOption->isEnabled());
        QVERIFY(!f.settings.songOrderList->isEnabled());
        QVERIFY(!options.continuousMusic());
    }
};

QTEST_MAIN(TestUserOptions)
#include "tst_useroptions.moc"
