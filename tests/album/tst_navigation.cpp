// Navigation on the album pages: the handlers of the buttons and lists, the slide show, the
// main window's keys and the wheel.

#include "tests/album/albumfixture.h"

#include "app/keyboard.h"
#include "ui/albumfinddialog.h"
#include "ui/libraryfinddialog.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSpontaneKeyEvent>
#include <QTabBar>
#include <QWheelEvent>

using namespace kraeved;
using kraeved::test::AlbumRun;

namespace {

// Counts the key presses a widget itself receives (after the application's filters).
class KeyCounter : public QObject {
public:
    int presses = 0;

protected:
    // Returning false lets the press go on to the watched widget, so counting it does not change
    // what the test sees. Filters on the application object run before those on a widget, so a
    // press swallowed there is not counted here.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// The order matters: a widget gets the application's focus only in an active window, so the window
// is exposed and activated before the focus is set. A failed check in this helper returns from the
// helper alone; the calling test goes on, already marked as failed.
void showAndFocus(MainWindow &f, QWidget *focus)
{
    f.show();
    QVERIFY(QTest::qWaitForWindowExposed(&f));
    f.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&f));
    focus->setFocus(Qt::OtherFocusReason);
    // The focus change may need the event loop, so the comparison is repeated until it holds or
    // times out.
    QTRY_COMPARE(QApplication::focusWidget(), focus);
}

// One wheel notch (or part of one) over a widget, delivered as the window system does: to the
// widget under the mouse first, then to its parents while they ignore it.
void turnWheel(QWidget *over, int angle)
{
    // The middle of the widget, which lies inside it at any size. The same point is also passed in
    // screen coordinates, since a wheel event carries both.
    const QPointF local(over->width() / 2.0, over->height() / 2.0);
    // The angle is in eighths of a degree: 120 is one notch of an ordinary wheel, -60 half a notch
    // towards the user. The pixel delta stays empty, as with a plain mouse wheel.
    QWheelEvent event(local, over->mapToGlobal(local), QPoint(), QPoint(0, angle), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Qt hands an ignored wheel event on to the parents only when it is marked as coming from the
    // window system. Without the mark the event would stop at the first widget.
    QSpontaneKeyEvent::setSpontaneous(&event);
    // Calls notify directly because sendEvent would clear the mark set above. The application's
    // event filters still see the event this way.
    qApp->notify(over, &event);
}

// Numbered paragraphs joined without a trailing line break, so the pane gets exactly as many as
// asked for: longText(3) ends with the third line and has no empty fourth one. Zero gives an empty
// text.
QString longText(int paragraphs)
{
    QStringList lines;
    for (int i = 1; i <= paragraphs; ++i)
        lines.append(QStringLiteral("Строка %1").arg(i));
    return lines.join(u'\n');
}

} // namespace

// Each test function builds its own AlbumRun, so no cursor position, timer or countdown carries
// over from one to the next. Handlers are either reached through the controls and real events or
// called directly on Navigation when only their effect matters.
class TestNavigation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void steppingShowsOldPhotographs()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
        f.album.newVariantButton->click();
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\192005N.JPG"));
        // Choosing a variant changes the kind letter in the name, S to N, but not the position in
        // the section.
        QCOMPARE(r.cursor().currentIndex(), 0);
        f.album.nextPhotoButton->click();
        // Stepping goes to the old photograph of the next entry even though the new variant was on
        // display, and the variant buttons have to follow.
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\193000S.JPG"));
        QVERIFY(f.album.oldVariantButton->isChecked());
        f.album.lastPhotoButton->click();
        QCOMPARE(r.cursor().currentIndex(), 4);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\196000S.JPG"));
        f.album.previousPhotoButton->click();
        QCOMPARE(r.cursor().currentIndex(), 3);
        f.album.firstPhotoButton->click();
        QCOMPARE(r.cursor().currentIndex(), 0);
        f.album.planVariantButton->click();
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\192005P.JPG"));
        f.album.oldVariantButton->click();
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));
    }

    // A variant whose file went missing after the buttons were set (an odd copy of a disc,
    // a file turned into a folder): the click puts its button down, and the button of the
    // variant last shown has to come back down, with the cursor still on that variant.
    void variantGoneSinceTheButtonsWereSet_data()
    {
        QTest::addColumn<int>("shownFirst"); // the PhotoKind shown before the click
        QTest::addColumn<int>("clicked");    // the PhotoKind whose file goes
        QTest::addColumn<bool>("folder");    // turned into a folder, else removed
        QTest::newRow("plan after the old photograph, a folder now")
            << int(PhotoKind::Old) << int(PhotoKind::Plan) << true;
        QTest::newRow("new after the old photograph, removed")
            << int(PhotoKind::Old) << int(PhotoKind::New) << false;
        QTest::newRow("plan after the new photograph, a folder now")
            << int(PhotoKind::New) << int(PhotoKind::Plan) << true;
    }

    // Opens a section, shows one variant, then takes away the file of another behind the program's
    // back and clicks its button. Name, kind and buttons must all still describe the variant shown
    // first.
    void variantGoneSinceTheButtonsWereSet()
    {
        QFETCH(int, shownFirst);
        QFETCH(int, clicked);
        QFETCH(bool, folder);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        QCOMPARE(r.show(0, PhotoKind(shownFirst)), 1); // 192005: S, N and P
        const QString shown = r.cursor().currentName();
        QToolButton *button = PhotoKind(clicked) == PhotoKind::Plan ? f.album.planVariantButton
                                                                    : f.album.newVariantButton;
        // A disabled button ignores click(), and the checks below would then pass without the
        // handler having run.
        QVERIFY(button->isEnabled());

        // Swaps the kind letter and turns the disc's backslashes into slashes: with
        // 00\00\192005S.JPG on display and the plan clicked, the file is 00/00/192005P.JPG under
        // the temporary disc.
        const QString file = r.disc.filePath(
            QString(photoname::withKind(shown, PhotoKind(clicked))).replace(u'\\', u'/'));
        QVERIFY(QFile::remove(file));
        // The folder takes the very path of the photograph, so the path still exists but can no
        // longer be read as a picture. This differs from the removed file, where a plain existence
        // check would already notice.
        if (folder)
            QVERIFY(QDir().mkpath(file));
        button->click();

        QCOMPARE(r.cursor().currentName(), shown);
        QCOMPARE(r.cursor().currentKind(), PhotoKind(shownFirst));
        QVERIFY(!button->isChecked());
        QToolButton *down = PhotoKind(shownFirst) == PhotoKind::New ? f.album.newVariantButton
                                                                    : f.album.oldVariantButton;
        QVERIFY(down->isChecked());
        // The variant on display can be chosen again and shows its photograph.
        down->click();
        QCOMPARE(r.cursor().currentName(), shown);
        // The window is not shown in this test, so isVisible() would be false for any of its
        // children. isHidden() tells only whether the photograph itself was hidden.
        QVERIFY(!f.album.photo->isHidden());
    }

    void themesAndSections()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        showPage(*f.shared.pages, Page::Contents);
        // Choosing a section of the list loads it and shows its first photograph.
        f.contents.sectionList->setCurrentRow(1);
        QCOMPARE(r.cursor().photoCount(), 6);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\01\\192000S.JPG"));
        // Loading a section from the list leaves the contents page in front; only
        // openSectionInAlbum() at the end of this test turns to the album.
        QCOMPARE(f.shared.pages->currentIndex(), 0);
        // The section buttons move the row of the contents list along with the photographs, so
        // both pages agree on the current section. Row 2 is the last one here, which is why the
        // button is disabled afterwards.
        f.album.nextSectionButton->click();
        QCOMPARE(f.contents.sectionList->currentRow(), 2);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\02\\197000S.JPG"));
        QVERIFY(!f.album.nextSectionButton->isEnabled());
        f.album.previousSectionButton->click();
        f.album.previousSectionButton->click();
        QCOMPARE(f.contents.sectionList->currentRow(), 0);
        QVERIFY(!f.album.previousSectionButton->isEnabled());
        // On the first row the disabled button still carries a number, counted down to 0.
        QCOMPARE(f.album.previousSectionButton->text(), QStringLiteral("<- Раздел 0"));
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\192005S.JPG"));

        // Another theme: its first section, no neighbours.
        f.contents.themeList->setCurrentIndex(1);
        QCOMPARE(f.contents.sectionList->count(), 1);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("01\\00\\192200S.JPG"));
        QVERIFY(!f.album.previousSectionButton->isEnabled());
        QVERIFY(!f.album.nextSectionButton->isEnabled());

        r.navigation().openSectionInAlbum();
        QCOMPARE(f.shared.pages->currentIndex(), 1);
    }

    // A click on the row that is already current does not change the current row, so a handler for
    // row changes alone would miss it. The cursor is first moved to index 5 to make the return to
    // index 0 visible.
    void clickOnSelectedSectionShowsItsFirstPhotograph()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 1);
        f.album.lastPhotoButton->click();
        QCOMPARE(r.cursor().currentIndex(), 5);
        showPage(*f.shared.pages, Page::Contents);
        // The list must be laid out before the rectangles of its items can be used as click
        // targets.
        f.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QRect item = f.contents.sectionList->visualItemRect(f.contents.sectionList->item(1));
        // Item rectangles are in the coordinates of the viewport, and that is also the widget
        // which receives the mouse in a scroll area.
        QTest::mouseClick(f.contents.sectionList->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(f.contents.sectionList->currentRow(), 1);
        QCOMPARE(r.cursor().currentIndex(), 0);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\01\\192000S.JPG"));
        // A click on another section loads that one.
        const QRect other = f.contents.sectionList->visualItemRect(f.contents.sectionList->item(2));
        QTest::mouseClick(f.contents.sectionList->viewport(), Qt::LeftButton, {}, other.center());
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\02\\197000S.JPG"));
    }

    void rightButtonDoesNotOpenViewer()
    {
        AlbumRun r;
        r.openSection(0, 0);
        r.navigation().onPhotoPressed(Qt::RightButton);
        QVERIFY(!r.stage().form2().isVisible());
        // Puts the menu of the photograph away so that no popup stays open while the middle button
        // is tried.
        r.stage().form1().album.photoMenu->hide();
        r.navigation().onPhotoPressed(Qt::MiddleButton);
        QVERIFY(!r.stage().form2().isVisible());
    }

    // ---- slide show ----

    void slideShowCountsDownAndAdvances()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        Navigation &n = r.navigation();
        r.openSection(0, 0);
        // The step of the show is a key sent to the focused control. A button lets it through to
        // the navigation, whereas the description pane would keep it, as
        // slideShowKeyGoesToFocusedPane shows.
        f.album.descriptionSearchButton->setFocus();
        f.shared.slideShowTimer->setInterval(3'600'000); // ticks are driven here
        QCOMPARE(f.album.slideIntervalField->text(), QStringLiteral("10"));
        f.album.slideShowOption->setChecked(true);
        QVERIFY(f.shared.slideShowTimer->isActive());
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("10"));
        // The countdown starts at 10, so tick 1 shows 9 and tick 9 shows 1. Queued events are
        // delivered after each tick, so a step made too early would show up as a changed index.
        for (int tick = 1; tick <= 9; ++tick) {
            n.slideShowTick();
            QCOMPARE(f.album.nextPhotoButton->text(), QString::number(10 - tick));
            QCoreApplication::sendPostedEvents();
            QCOMPARE(r.cursor().currentIndex(), 0);
        }
        // The spy is set up just before the tenth tick, so a count of 1 means that this tick
        // showed one photograph and did not load it twice.
        QSignalSpy shown(&r.cursor(), &AlbumCursor::photoShown);
        n.slideShowTick();
        // 0 is replaced within the tick, which moves on to the next photograph.
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("10"));
        QCOMPARE(r.cursor().currentIndex(), 1);
        QCOMPARE(shown.count(), 1);
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\00\\193000S.JPG"));

        // A new interval counts from the next reload on.
        f.album.slideIntervalArrows->setValue(3);
        // The countdown was already reloaded with 10 when the interval became 3, so it still takes
        // ten ticks to run out. Only then does the button show 3, and the cursor moves from index
        // 1 to 2.
        for (int tick = 1; tick <= 10; ++tick)
            n.slideShowTick();
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("3"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.cursor().currentIndex(), 2);

        f.album.slideShowOption->setChecked(false);
        QVERIFY(!f.shared.slideShowTimer->isActive());
        QCOMPARE(f.album.nextPhotoButton->text(), QString());
    }

    void slideShowPausesOnOtherPages()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        Navigation &n = r.navigation();
        r.openSection(0, 0);
        f.shared.slideShowTimer->setInterval(3'600'000);
        f.album.slideShowOption->setChecked(true);
        for (int i = 0; i < 3; ++i)
            n.slideShowTick();
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("7"));
        showPage(*f.shared.pages, Page::Contents);
        // Twenty ticks are more than the seven that were left, so a countdown running on behind
        // the contents page would have passed zero and changed the photograph.
        for (int i = 0; i < 20; ++i)
            n.slideShowTick();
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("7"));
        QCOMPARE(n.slideCountdown(), 7);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.cursor().currentIndex(), 0);
        showPage(*f.shared.pages, Page::Album);
        // Back on the album the count goes on from where it stood, 7 to 6, instead of starting
        // again at 10.
        n.slideShowTick();
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("6"));
    }

    // Starts at index 3 of 0 to 4 with an interval of 2. Ticks one and two step to the last
    // photograph, where the show is still switched on; tick three ends it without counting 2 down
    // again.
    void slideShowEndsOneTickAfterLastPhotograph()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        Navigation &n = r.navigation();
        r.openSection(0, 0);
        QCOMPARE(r.show(3), 1);
        f.album.descriptionSearchButton->setFocus();
        f.shared.slideShowTimer->setInterval(3'600'000);
        f.album.slideIntervalArrows->setValue(2);
        f.album.slideShowOption->setChecked(true);
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("2"));
        n.slideShowTick();
        n.slideShowTick();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.cursor().currentIndex(), 4);
        QVERIFY(!f.album.nextPhotoButton->isEnabled());
        QVERIFY(f.album.slideShowOption->isChecked());
        n.slideShowTick();
        QCOMPARE(f.album.nextPhotoButton->text(), QString());
        QVERIFY(!f.album.slideShowOption->isChecked());
        QVERIFY(!f.shared.slideShowTimer->isActive());
        QCOMPARE(r.cursor().currentIndex(), 4);
    }

    // The only photograph is also the last, so the first tick ends the show without waiting for
    // the interval to run out.
    void slideShowOnLastPhotographStopsAtFirstTick()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(1, 0); // one photograph
        f.shared.slideShowTimer->setInterval(3'600'000);
        f.album.slideShowOption->setChecked(true);
        r.navigation().slideShowTick();
        QVERIFY(!f.album.slideShowOption->isChecked());
        QVERIFY(!f.shared.slideShowTimer->isActive());
        QCOMPARE(f.album.nextPhotoButton->text(), QString());
    }

    // With the caret in the description the generated key belongs to the pane, so the photograph
    // stays at index 0. The show is not stopped by this: the countdown runs 2, 1 and is loaded
    // with 2 again.
    void slideShowKeyGoesToFocusedPane()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        Navigation &n = r.navigation();
        r.openSection(0, 0);
        f.album.descriptionPane->setFocus();
        // Asks the window and not the application: this window is never activated, but it still
        // remembers which child has the focus.
        QCOMPARE(f.focusWidget(), f.album.descriptionPane);
        f.shared.slideShowTimer->setInterval(3'600'000);
        f.album.slideIntervalArrows->setValue(2);
        f.album.slideShowOption->setChecked(true);
        n.slideShowTick();
        n.slideShowTick();
        QCOMPARE(f.album.nextPhotoButton->text(), QStringLiteral("2"));
        QCoreApplication::sendPostedEvents();
        QCOMPARE(r.cursor().currentIndex(), 0);
        QVERIFY(f.album.slideShowOption->isChecked());
    }

    // ---- keys ----

    void navigationKeys_data()
    {
        // The focus column holds the object name of the control that gets the key; start and
        // expected are photograph indexes in a section of five, 0 to 4. Equal values mean that the
        // key must not step.
        QTest::addColumn<QString>("focus");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("expected");
        QTest::newRow("End on a button: last photograph")
            << "BitBtn3" << int(Qt::Key_End) << 1 << 4;
        QTest::newRow("Home on a button") << "BitBtn4" << int(Qt::Key_Home) << 3 << 0;
        QTest::newRow("Page Down on a button: one step")
            << "BitBtn3" << int(Qt::Key_PageDown) << 1 << 2;
        QTest::newRow("Page Up on the slide-show box")
            << "CheckBox9" << int(Qt::Key_PageUp) << 2 << 1;
        QTest::newRow("Page Down on the last photograph does nothing")
            << "BitBtn3" << int(Qt::Key_PageDown) << 4 << 4;
        QTest::newRow("End in the description pane stays with the pane")
            << "RichEdit4" << int(Qt::Key_End) << 1 << 1;
        QTest::newRow("Page Down in the date pane")
            << "RichEdit6" << int(Qt::Key_PageDown) << 1 << 1;
    }

    void navigationKeys()
    {
        QFETCH(QString, focus);
        QFETCH(int, key);
        QFETCH(int, start);
        QFETCH(int, expected);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        QCOMPARE(r.show(start), 1);
        // Controls are looked up by object name, so renaming one in the form makes this test fail
        // at the next check.
        auto *target = f.findChild<QWidget *>(focus);
        QVERIFY(target);
        showAndFocus(f, target);
        KeyCounter counter;
        // Installed only after the focus has settled, so the counter sees nothing but the key
        // click below.
        target->installEventFilter(&counter);
        QTest::keyClick(target, Qt::Key(key));
        QCOMPARE(r.cursor().currentIndex(), expected);
        QCOMPARE(r.cursor().currentName(), r.cursor().photos().at(expected));
        // The key still reaches the control with the focus.
        QCOMPARE(counter.presses, 1);
        // In the description pane End moves the caret to the end of its line.
        if (target == f.album.descriptionPane && key == Qt::Key_End) {
            QTextCursor c = f.album.descriptionPane->textCursor();
            QVERIFY(c.position() > 0);
            // If the first paragraph fits on one line, the caret ends at the end of the block. If
            // it is wrapped, End stops at the end of the first visual line, so the caret must have
            // the same top edge as the start of the document.
            QVERIFY(c.atBlockEnd() ||
                    f.album.descriptionPane->cursorRect(c).top() ==
                        f.album.descriptionPane
                            ->cursorRect(QTextCursor(f.album.descriptionPane->document()))
                            .top());
        }
    }

    void pagingKeysAfterDoubleClickAndViewer_data()
    {
        QTest::addColumn<bool>("throughViewer");
        QTest::newRow("double click on a section") << false;
        QTest::newRow("viewer opened from the description pane and closed") << true;
    }

    // The focus is not placed by the test before the paging keys are sent. It stays where the
    // program left it, because the point is that the keys work from there straight away.
    void pagingKeysAfterDoubleClickAndViewer()
    {
        QFETCH(bool, throughViewer);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0, false);
        showPage(*f.shared.pages, Page::Contents);
        showAndFocus(f, f.contents.sectionList);
        // A double click as the window system delivers it: a click, then the double click.
        const QPoint item =
            f.contents.sectionList->visualItemRect(f.contents.sectionList->item(1)).center();
        QTest::mouseClick(f.contents.sectionList->viewport(), Qt::LeftButton, {}, item);
        QTest::mouseDClick(f.contents.sectionList->viewport(), Qt::LeftButton, {}, item);
        QTest::mouseRelease(f.contents.sectionList->viewport(), Qt::LeftButton, {}, item);
        QCOMPARE(f.shared.pages->currentIndex(), int(Page::Album));
        QCOMPARE(r.cursor().currentName(), QStringLiteral("00\\01\\192000S.JPG"));

        if (throughViewer) {
            // The caret in the description, as after reading it; then the photograph clicked.
            f.album.descriptionPane->setFocus(Qt::MouseFocusReason);
            ViewerWindow &viewer = r.stage().form2();
            r.navigation().onPhotoPressed(Qt::LeftButton);
            QVERIFY(viewer.isVisible());
            QTest::keyClick(&viewer, Qt::Key_Escape);
            QVERIFY(!viewer.isVisible());
            QCOMPARE(r.cursor().currentIndex(), 0);
            // Closing the viewer need not make the main window active at once, and without an
            // active window the application has no focus widget to send keys to.
            f.activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(&f));
        }

        QWidget *focus = QApplication::focusWidget();
        QVERIFY(focus && focus->window() == &f);
        // In the viewer case the caret was in the description, which would keep Page Down for
        // itself. A step to index 1 therefore also shows that the focus has left the pane.
        QTest::keyClick(focus, Qt::Key_PageDown);
        QCOMPARE(r.cursor().currentIndex(), 1);
        // The focus widget is asked for again before each key, since a step can move the focus,
        // for instance when a button is disabled at the end of the section. The indexes run 1, 5,
        // 4, 0 in this section of six.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_End);
        QCOMPARE(r.cursor().currentIndex(), 5);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Home);
        QCOMPARE(r.cursor().currentIndex(), 0);
    }

    void searchKeys_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("albumSearch");   // descriptionSearchButton clicks
        QTest::addColumn<int>("librarySearch"); // librarySearchButton clicks
        QTest::addColumn<QString>("shown");     // dialog shown without a click
        QTest::newRow("F3 on the album") << Page::Album << int(Qt::Key_F3) << 1 << 0 << "";
        // F3 works by clicking the search button of the page, so it is counted as a click. F4
        // opens a dialog without that button, so both counts stay 0 and the dialog is named
        // instead.
        QTest::newRow("F4 on the album") << Page::Album << int(Qt::Key_F4) << 0 << 0 << "TForm5";
        QTest::newRow("F3 in the library") << Page::Library << int(Qt::Key_F3) << 0 << 1 << "";
        QTest::newRow("F4 in the library")
            << Page::Library << int(Qt::Key_F4) << 0 << 0 << "TForm4";
        // From here on the rows expect no effect at all: no click and neither dialog visible.
        QTest::newRow("F3 on the contents") << Page::Contents << int(Qt::Key_F3) << 0 << 0 << "";
        QTest::newRow("F3 in the cinema") << Page::Cinema << int(Qt::Key_F3) << 0 << 0 << "";
        QTest::newRow("F3 on About") << Page::About << int(Qt::Key_F3) << 0 << 0 << "";
        QTest::newRow("F4 on the settings") << Page::Settings << int(Qt::Key_F4) << 0 << 0 << "";
    }

    void searchKeys()
    {
        QFETCH(Page, page);
        QFETCH(int, key);
        QFETCH(int, albumSearch);
        QFETCH(int, librarySearch);
        QFETCH(QString, shown);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0, false);
        // Only the dispatch is looked at here, not the dialogs the buttons open.
        disconnect(f.album.descriptionSearchButton, &QPushButton::clicked, nullptr, nullptr);
        disconnect(f.library.librarySearchButton, &QPushButton::clicked, nullptr, nullptr);
        // The spies listen to the same signal, so they have to be connected after the disconnect
        // calls above, which cut every receiver and would leave the counts at 0.
        QSignalSpy album(f.album.descriptionSearchButton, &QPushButton::clicked);
        QSignalSpy library(f.library.librarySearchButton, &QPushButton::clicked);
        showPage(*f.shared.pages, page);
        // The tab bar is there whichever page is in front, so one focus target serves all rows.
        showAndFocus(f, f.shared.pages->tabBar());
        QTest::keyClick(f.shared.pages->tabBar(), Qt::Key(key));
        QCOMPARE(album.count(), albumSearch);
        QCOMPARE(library.count(), librarySearch);
        QCOMPARE(r.stage().form5().isVisible(), shown == u"TForm5");
        QCOMPARE(r.stage().form4().isVisible(), shown == u"TForm4");
        r.stage().form5().hide();
        r.stage().form4().hide();
    }

    void slideShowKeyIsOneStepThroughKeyPreview()
    {
        // The generated key reaches a button that ignores it and passes it to its parents: the
        // show still moves by exactly one photograph.
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0);
        showAndFocus(f, f.album.descriptionSearchButton);
        f.shared.slideShowTimer->setInterval(3'600'000);
        f.album.slideIntervalArrows->setValue(2);
        f.album.slideShowOption->setChecked(true);
        // Focus is set once more after the show has been switched on, so that the key certainly
        // starts at this button.
        f.album.descriptionSearchButton->setFocus();
        r.navigation().slideShowTick();
        r.navigation().slideShowTick();
        QCoreApplication::sendPostedEvents();
        // Index 2 would mean that the key was handled a second time on its way up through the
        // parents.
        QCOMPARE(r.cursor().currentIndex(), 1);
    }

    // ---- wheel ----

    void wheelScrollsMainPaneByOneLine_data()
    {
        QTest::addColumn<Page>("page");
        QTest::addColumn<QString>("pane");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<QString>("over");
        // A value of 1 or 0 is the first visible line after the notch, while -1 stands for a pane
        // on another page, whose scroll position is compared before and after.
        QTest::addColumn<int>("lines"); // after one notch down
        QTest::newRow("library, pane without focus, mouse over it") << Page::Library << "RichEdit1"
                                                                    << "ComboBoxEx1"
                                                                    << "RichEdit1" << 1;
        QTest::newRow("album, description without focus, mouse over the photograph")
            << Page::Album << "RichEdit4"
            << "BitBtn12"
            << "Image1" << 1;
        QTest::newRow("album, description without focus, mouse over it")
            << Page::Album << "RichEdit4"
            << "BitBtn12"
            << "RichEdit4" << 1;
        QTest::newRow("album, focused description: the handler leaves it")
            << Page::Album << "RichEdit4"
            << "RichEdit4"
            << "Image1" << 0;
        QTest::newRow("About, pane without focus") << Page::About << "RichEdit3"
                                                   << "ComboBox4"
                                                   << "RichEdit3" << 1;
        QTest::newRow("contents page: nothing") << Page::Contents << "RichEdit4"
                                                << "ListBox1"
                                                << "ListBox1" << -1;
    }

    void wheelScrollsMainPaneByOneLine()
    {
        QFETCH(Page, page);
        QFETCH(QString, pane);
        QFETCH(QString, focus);
        QFETCH(QString, over);
        QFETCH(int, lines);
        AlbumRun r;
        MainWindow &f = r.form();
        r.openSection(0, 0, false);
        showPage(*f.shared.pages, page);
        auto *text = f.findChild<RichPane *>(pane);
        auto *focusWidget = f.findChild<QWidget *>(focus);
        auto *target = f.findChild<QWidget *>(over);
        QVERIFY(text && focusWidget && target);
        showAndFocus(f, focusWidget);
        // Eighty paragraphs are meant to overflow the pane, since a text that fits could not
        // scroll and the first visible line would stay 0.
        text->setPlainText(longText(80));
        text->scrollToTop();
        QWidget *receiver = target;
        // In a scroll area the viewport is what lies under the mouse, so the event starts there; a
        // plain widget such as the photograph receives it directly.
        if (auto *area = qobject_cast<QAbstractScrollArea *>(target))
            receiver = area->viewport();
        if (lines < 0) {
            // The pane of another page is hidden: its view must simply not move.
            const int before = text->verticalScrollBar()->value();
            turnWheel(receiver, -120);
            QCOMPARE(text->verticalScrollBar()->value(), before);
            return;
        }
        turnWheel(receiver, -120);
        QCOMPARE(text->firstVisibleLine(), lines);
        // One notch back returns to the top. In the focused case the view is already there and
        // must stay.
        turnWheel(receiver, 120);
        QCOMPARE(text->firstVisibleLine(), 0);
    }

    void wheelCountsWholeNotches()
    {
        AlbumRun r;
        MainWindow &f = r.form();
        showPage(*f.shared.pages, Page::Library);
        // The focus is kept on the book list because the handler leaves a focused pane alone, as
        // the album rows of the previous test show.
        showAndFocus(f, f.library.bookList);
        f.library.articlePane->setPlainText(longText(80));
        f.library.articlePane->scrollToTop();
        turnWheel(f.library.articlePane->viewport(), -60);
        QCOMPARE(f.library.articlePane->firstVisibleLine(), 0);
        turnWheel(f.library.articlePane->viewport(), -60);
        QCOMPARE(f.library.articlePane->firstVisibleLine(), 1);
        turnWheel(f.library.articlePane->viewport(), -360);
        QCOMPARE(f.library.articlePane->firstVisibleLine(), 4);
    }
};

// Supplies main() with an application object and runs the private slots as tests. The class is
// declared in this source file, so the moc output has to be included after it; without that its
// meta-object would be undefined when linking.
QTEST_MAIN(TestNavigation)
#include "tst_navigation.moc"
