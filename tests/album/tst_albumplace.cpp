#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/picturegate.h"
#include "tests/album/albumfixture.h"
#include "ui/mainwindow.h"

#include <QSignalSpy>
#include <QTest>

using namespace kraeved;
using namespace kraeved::test;

// Lets Load travel in a QVariant, both as a test data column and as the third argument of
// sectionChanged. The macro belongs at global scope, hence the full name.
Q_DECLARE_METATYPE(kraeved::AlbumPlace::Load)

// The album's place: theme and section selection with normal and quiet loads, the move to a
// photograph across themes and sections, the signals, and the display and strip following them.
class TestAlbumPlace : public QObject {
    Q_OBJECT

    std::unique_ptr<AlbumRun> m_album;

    AlbumPlace &place() const { return m_album->run->parts().place(); }
    MainWindow &form() const { return m_album->form(); }
    AlbumCursor &cursor() const { return m_album->cursor(); }

    // The thumbnail slots the strip shows: one per photograph of its section, up to 14.
    int shownSlots() const
    {
        int shown = 0;
        for (const PictureBox *slot : form().contents.thumbnailSlots())
            shown += slot->isHidden() ? 0 : 1;
        return shown;
    }

private Q_SLOTS:
    void init()
    {
        m_album = std::make_unique<AlbumRun>();
        // Drops what start-up reported, so that a test sees its own messages only.
        m_album->run->messages.clear();
    }
    void cleanup() { m_album.reset(); }

    void selectionMovesTheListsWithoutTheirSignals()
    {
        MainWindow &f = form();
        QSignalSpy themeBox(f.contents.themeList, &QComboBox::currentIndexChanged);
        QSignalSpy sectionBox(f.contents.sectionList, &QListWidget::currentRowChanged);
        QSignalSpy themes(&place(), &AlbumPlace::themeChanged);
        QSignalSpy sections(&place(), &AlbumPlace::sectionChanged);

        QVERIFY(place().selectTheme(1));
        QCOMPARE(place().theme(), 1);
        QCOMPARE(place().section(), 0);
        QCOMPARE(place().sectionCount(), 1);
        QCOMPARE(f.contents.themeList->currentIndex(), 1);
        QCOMPARE(f.contents.sectionList->item(0)->text(), QStringLiteral("Соборы"));
        QCOMPARE(cursor().currentName(), QStringLiteral("01\\00\\192200S.JPG"));
        QCOMPARE(f.shared.pages->tabText(pageIndex(Page::Album)),
                 QStringLiteral("Фотоальбом: Храмы"));
        // One load of the theme's first section, announced once; the lists' own signals stay
        // silent, so nothing loads twice.
        QCOMPARE(themes.count(), 1);
        QCOMPARE(themes.at(0).at(0).toInt(), 1);
        QCOMPARE(sections.count(), 1);
        QCOMPARE(themeBox.count(), 0);
        QCOMPARE(sectionBox.count(), 0);

        QVERIFY(place().selectTheme(0));
        QVERIFY(place().selectSection(2));
        QCOMPARE(place().sectionFolder(), QStringLiteral("00\\02\\"));
        QCOMPARE(place().sectionTitle(), QStringLiteral("Большие"));
        QCOMPARE(cursor().photoCount(), 2);
        QCOMPARE(sections.last().at(0).toInt(), 0);
        QCOMPARE(sections.last().at(1).toInt(), 2);

        // Outside the lists nothing moves.
        const int loads = int(sections.count());
        QVERIFY(!place().selectTheme(2));
        QVERIFY(!place().selectTheme(-1));
        QVERIFY(!place().selectSection(3));
        QCOMPARE(place().theme(), 0);
        QCOMPARE(place().section(), 2);
        QCOMPARE(sections.count(), loads);
    }

    void normalAndQuietLoads_data()
    {
        QTest::addColumn<AlbumPlace::Load>("load");
        QTest::addColumn<bool>("pictureShown");
        QTest::addColumn<bool>("stripFollows");
        // Both loads change the section and announce it; they differ in whether the section
        // picture (Image2) and the strip keep up.
        QTest::newRow("normal") << AlbumPlace::Load::Normal << true << true;
        QTest::newRow("quiet") << AlbumPlace::Load::Quiet << false << false;
    }

    void normalAndQuietLoads()
    {
        QFETCH(AlbumPlace::Load, load);
        QFETCH(bool, pictureShown);
        QFETCH(bool, stripFollows);
        MainWindow &f = form();
        // The preview on: a normal load refreshes the strip with the new section.
        f.contents.previewButton->click();
        QVERIFY(f.contents.previewOffLabel->isHidden());
        QVERIFY(place().selectSection(0));
        QTRY_COMPARE(shownSlots(), 5);

        QSignalSpy sections(&place(), &AlbumPlace::sectionChanged);
        QVERIFY(place().selectSection(1, load, AlbumPlace::FirstPhoto::Leave));
        QCOMPARE(sections.count(), 1);
        QCOMPARE(sections.at(0).at(2).value<AlbumPlace::Load>(), load);
        QCOMPARE(!f.contents.sectionPicture->isHidden(), pictureShown);
        QCOMPARE(cursor().photoCount(), 6);
        // FirstPhoto::Leave: the cursor stands before the section's first photograph.
        QVERIFY(!cursor().hasPhoto());
        if (stripFollows) {
            QTRY_COMPARE(shownSlots(), 6);
        } else {
            QTest::qWait(50);
            QCOMPARE(shownSlots(), 5);
        }
    }

    void showPhotoAcrossThemesAndSections_data()
    {
        QTest::addColumn<int>("theme");
        QTest::addColumn<int>("section");
        QTest::addColumn<int>("photo");
        QTest::addColumn<PhotoKind>("kind");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("name"); // on display afterwards
        QTest::addColumn<int>("themeSignals");
        QTest::addColumn<int>("sectionSignals");
        QTest::newRow("same section, another photograph")
            << 0 << 0 << 2 << PhotoKind::Old << true << "00\\00\\194000S.JPG" << 0 << 0;
        QTest::newRow("same section, new variant")
            << 0 << 0 << 0 << PhotoKind::New << true << "00\\00\\192005N.JPG" << 0 << 0;
        QTest::newRow("another section")
            << 0 << 1 << 3 << PhotoKind::Old << true << "00\\01\\192300S.JPG" << 0 << 1;
        QTest::newRow("another theme")
            << 1 << 0 << 0 << PhotoKind::Old << true << "01\\00\\192200S.JPG" << 1 << 1;
        // The place's old photograph instead.
        QTest::newRow("variant the place lacks")
            << 0 << 0 << 3 << PhotoKind::New << false << "00\\00\\195000S.JPG" << 0 << 0;
        QTest::newRow("photograph outside the section")
            << 0 << 1 << 6 << PhotoKind::Old << false << "" << 0 << 1;
        QTest::newRow("section outside the theme")
            << 0 << 5 << 0 << PhotoKind::Old << false << "00\\00\\192005S.JPG" << 0 << 0;
        QTest::newRow("theme outside the album")
            << 4 << 0 << 0 << PhotoKind::Old << false << "00\\00\\192005S.JPG" << 0 << 0;
    }

    void showPhotoAcrossThemesAndSections()
    {
        QFETCH(int, theme);
        QFETCH(int, section);
        QFETCH(int, photo);
        QFETCH(PhotoKind, kind);
        QFETCH(bool, shown);
        QFETCH(QString, name);
        QFETCH(int, themeSignals);
        QFETCH(int, sectionSignals);
        QVERIFY(place().selectTheme(0));
        QCOMPARE(cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
        QSignalSpy themes(&place(), &AlbumPlace::themeChanged);
        QSignalSpy sections(&place(), &AlbumPlace::sectionChanged);
        QSignalSpy photos(&cursor(), &AlbumCursor::photoShown);

        QCOMPARE(place().showPhoto(theme, section, photo, kind), shown);
        QCOMPARE(cursor().currentName(), name);
        QCOMPARE(themes.count(), themeSignals);
        QCOMPARE(sections.count(), sectionSignals);
        QCOMPARE(photos.count(), shown || kind != PhotoKind::Old ? 1 : 0);
        if (shown) {
            QCOMPARE(place().theme(), theme);
            QCOMPARE(place().section(), section);
            QCOMPARE(cursor().currentIndex(), photo);
            QCOMPARE(cursor().currentKind(), kind);
            // The photo display followed the cursor.
            QVERIFY(!form().album.photo->isHidden());
            QVERIFY(!form().album.photo->image().isNull());
        }
    }

    void showPhotoOnTheSlotOnDisplayMovesNothing()
    {
        QVERIFY(place().selectTheme(0));
        QSignalSpy photos(&cursor(), &AlbumCursor::photoShown);
        // True means that the wanted photograph is on display, not that something moved.
        QVERIFY(place().showPhoto(0, 0, 0, PhotoKind::Old));
        QCOMPARE(photos.count(), 0);
    }

    // A move to a variant the place lacks moves the slot and leaves the name of the photograph
    // before; the slot's own photograph asked for then is not taken as already on display.
    void showPhotoAfterAMissingVariantMovedTheSlot()
    {
        QVERIFY(place().selectTheme(0));
        QCOMPARE(cursor().moveTo(3, PhotoKind::New), -1); // 195000: the old photograph only
        QCOMPARE(cursor().currentIndex(), 3);
        QCOMPARE(cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
        QSignalSpy photos(&cursor(), &AlbumCursor::photoShown);
        QVERIFY(place().showPhoto(0, 0, 3, PhotoKind::Old));
        QCOMPARE(photos.count(), 1);
        QCOMPARE(cursor().currentName(), QStringLiteral("00\\00\\195000S.JPG"));
        QVERIFY(!form().album.photo->isHidden());
    }

    // A quiet walk (as the album search makes) leaves the section picture, the strip and the
    // photograph's picture behind; catchUp brings all three to the place.
    void catchUpAfterQuietLoads()
    {
        MainWindow &f = form();
        f.contents.previewButton->click();
        QVERIFY(place().selectTheme(0));
        QTRY_COMPARE(shownSlots(), 5);
        QSignalSpy caught(&place(), &AlbumPlace::caughtUp);
        {
            PictureGate::Closed noPictures(m_album->run->parts().pictureGate());
            QVERIFY(place().showPhoto(0, 1, 4, PhotoKind::Old, AlbumPlace::Load::Quiet));
        }
        QVERIFY(f.contents.sectionPicture->isHidden());
        QTest::qWait(50);
        QCOMPARE(shownSlots(), 5);
        // The picture of the centre's first photograph (600x400) is still on display.
        QCOMPARE(f.album.photo->image().size().width() * 400,
                 f.album.photo->image().size().height() * 600);

        place().catchUp();
        QCOMPARE(caught.count(), 1);
        QCOMPARE(caught.at(0).at(0).toBool(), true);
        QVERIFY(!f.contents.sectionPicture->isHidden());
        QTRY_COMPARE(shownSlots(), 6);
        // 400x600: the photograph the walk stopped at.
        QCOMPARE(f.album.photo->image().size().width() * 600,
                 f.album.photo->image().size().height() * 400);

        // Without a quiet load since, the section stays as it is shown.
        place().catchUp();
        QCOMPARE(caught.at(1).at(0).toBool(), false);
    }
};

QTEST_MAIN(TestAlbumPlace)
#include "tst_albumplace.moc"
