// The whole demo album through the strip and the viewer: every section paged through, every
// photograph opened full size, without a single error box.

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "album/photodisplay.h"
#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "platform/files/error.h"
#include "platform/jpeg/jpegdecoder.h"
#include "preview/thumbstrip.h"
#include "preview/viewer.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/demodisc.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"
#include "ui/viewerwindow.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using namespace kraeved;
using kraeved::test::StageRun;

// One test drives a single running stage through the themes and sections of mkdisc::demoAlbum(),
// which gives the expected counts. In each section it first pages the strip to its end, then moves
// the album cursor photograph by photograph, opening the viewer and closing it with Esc. The error
// boxes gathered in StageRun are judged once, at the end.
class TestDemoAlbum : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everySectionPagedAndEveryPhotoViewed()
    {
        QStandardPaths::setTestModeEnabled(true);
        QTemporaryDir disc;
        try {
            mkdisc::writeDemoDisc(disc.path());
        } catch (const Error &e) {
            // A disc that cannot be written skips the test instead of failing it.
            QSKIP(qPrintable(QStringLiteral("no demo disc: ") + e.message()));
        }
        StageRun run(disc.path());
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        // Messages from the start are dropped, so the final check covers only the browsing.
        run.messages.clear();
        MainStage &stage = run.stage();
        MainWindow &f = stage.form1();
        ViewerWindow &viewerForm = stage.form2();
        const test::StageAccess parts = run.parts();
        AlbumCursor &cursor = parts.cursor();

        const QList<mkdisc::DemoTheme> &themes = mkdisc::demoAlbum();
        QCOMPARE(f.contents.themeList->count(), int(themes.size()));
        int viewed = 0;
        for (int t = 0; t < themes.size(); ++t) {
            QVERIFY(parts.place().selectTheme(t));
            for (int s = 0; s < themes[t].sections.size(); ++s) {
                const QString where = QStringLiteral("theme %1, section %2").arg(t).arg(s);
                // The strip and its buttons are on the contents page, so it has to be in front
                // before the clicks.
                showPage(*f.shared.pages, Page::Contents);
                QVERIFY(parts.place().selectSection(s));
                const int count = cursor.photoCount();
                QVERIFY2(count == themes[t].sections[s].places.size(), qPrintable(where));

                // Page down to the end: every photograph gets a slot, once.
                int slotsShown = 0;
                int pages = 0;
                while (true) {
                    ++pages;
                    // isHidden() reads the slot's own flag, so the count doesn't depend on the
                    // page being visible.
                    for (PictureBox *slot : f.contents.thumbnailSlots())
                        slotsShown += slot->isHidden() ? 0 : 1;
                    if (!f.contents.stripDownButton->isEnabled())
                        break;
                    QTest::mouseClick(f.contents.stripDownButton, Qt::LeftButton);
                    QVERIFY2(f.contents.stripUpButton->isEnabled(), qPrintable(where));
                }
                QVERIFY2(slotsShown == count, qPrintable(where));
                // Fourteen slots a page, rounded up: 14 photographs give 27 / 14 = 1, 15 give 28 /
                // 14 = 2. An empty section gives 0, raised to 1 because the loop counts a page
                // before it looks at the button.
                QVERIFY2(pages == std::max(1, (count + 13) / 14), qPrintable(where));

                for (int i = 0; i < count; ++i) {
                    const QString photo = where + QStringLiteral(", photo %1").arg(i);
                    QVERIFY2(cursor.moveTo(i, PhotoKind::Old) == 1, qPrintable(photo));
                    parts.viewer().open();
                    QVERIFY2(viewerForm.isVisible(), qPrintable(photo));
                    if (parts.viewer().mode() == ViewerMode::ScreenSize)
                        parts.viewer().onPictureClicked();
                    // Actual size, or fits as it is: the photograph itself at its own size.
                    const QString path = *parts.disc().find(cursor.currentName());
                    QVERIFY2(viewerForm.viewerPicture->naturalSize() ==
                                 JpegDecoder::naturalSize(path),
                             qPrintable(photo));
                    // A placeholder of the photograph's own size would pass the size check, so it
                    // is asked for separately.
                    QVERIFY2(!parts.viewer().placeholderShown(), qPrintable(photo));
                    QTest::keyClick(&viewerForm, Qt::Key_Escape);
                    // A viewer left open would let the next photograph's visibility check pass
                    // without a new opening.
                    QVERIFY2(!viewerForm.isVisible(), qPrintable(photo));
                    ++viewed;
                }
            }
        }
        // With an empty album the loops would check nothing; this total rules that out.
        QVERIFY(viewed > 50);
        QVERIFY2(run.messages.isEmpty(),
                 qPrintable(run.messages.isEmpty() ? QString() : run.messages[0].text));
    }
};

QTEST_MAIN(TestDemoAlbum)
#include "tst_demoalbum.moc"
