// The full-size viewer ViewerWindow, opened over the real main window: its three states, the
// placeholder limit, dragging and scrolling, the right button, the keys and the wheel; the zoom
// beyond them (keys, Ctrl with the wheel, the touchpad's pinch, touch points).

#include "album/albumcursor.h"
#include "album/photodisplay.h"
#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "platform/widgets/cursors.h"
#include "preview/viewer.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "ui/mainwindow.h"
#include "ui/viewerwindow.h"

#include <QFile>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

// Reads the narrow literal as UTF-8, which the Cyrillic captions need. The call u("...") is this
// function and gives a QString, while the prefix in comparisons such as state == u"FitsAsIs" is
// the language's own and gives a char16_t literal.
QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The section's photographs, in list order.
enum Photo {
    // The enumerators serve as list indexes for showInAlbum() and openAt(), so their order must
    // match the order of the photo() calls in makeDisc(). A photograph added in one place only
    // would shift every index after it.
    Small,        // 600x400: fits the window as it is
    Large,        // 1200x900: reduced to the window
    MillionBytes, // 640x480 in exactly 1,000,000 bytes
    TooLong,      // 640x480 in 1,000,001 bytes: the placeholder (600x400) stands in
    LastLarge,    // 1200x900
};

// Writes the disc that the whole run reads: one theme with one section holding five photographs.
// The sizes are chosen around the viewer's limits: 600x400 and 640x480 fit the window, 1200x900
// exceeds it both ways, and two files differ by a single byte at the placeholder limit.
void makeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.defaultSettings();
    b.themes({u("Улицы")});
    b.sections(0, {u("Просмотр")});
    b.iniPictures();
    b.photo(0, 0, 192001, "S", {.size = {600, 400}});
    b.photo(0, 0, 192002, "S", {.size = {1200, 900}});
    // Same picture size as the next photograph, so only the byte count can explain a difference in
    // how the two are shown. 1,000,000 bytes is still accepted and 1,000,001 is not, which pins
    // the limit as inclusive.
    b.photo(0, 0, 192003, "S", {.size = {640, 480}, .fileBytes = 1000000});
    b.photo(0, 0, 192004, "S", {.size = {640, 480}, .fileBytes = 1000001});
    b.photo(0, 0, 192005, "S", {.size = {1200, 900}});
    // The library's and the About page's lists, which the loading sequence reads.
    b.books({QStringLiteral("Книга")});
    b.articles(0, {QStringLiteral("Статья")});
    b.aboutList({QStringLiteral("О диске")});
    b.infoBase();
}

// The titles tell the states apart for the user, and each one also says what the right button does
// next. The fitting and the actual-size captions both speak of the actual size and differ only in
// that last part: return, or show at screen size.
const QString ScreenSizeCaption =
    u("Энциклопедия Верхнелуговска. Фотография - на размер экрана. Правая кнопка мыши - возврат.");
const QString FitsAsIsCaption = u("Энциклопедия Верхнелуговска. Фотография - фактический размер. "
                                  "Правая кнопка мыши - возврат.");
const QString ActualSizeCaption =
    u("Энциклопедия Верхнелуговска. Фотография - фактический размер. Правая кнопка мыши - "
      "показать на размер экрана.");

// Only %1 is replaced by arg(). The percent sign standing alone after it is not a place marker, so
// it stays in the text without escaping: 125 gives "125 %".
QString zoomCaption(int percent)
{
    return u("Энциклопедия Верхнелуговска. Фотография - увеличение %1 %. Правая кнопка мыши - "
             "фактический размер.")
        .arg(percent);
}

} // namespace

// All tests share one running stage, one main window and one viewer, built in initTestCase(). A
// test therefore starts from whatever the one before left on the album page, and brings up its own
// photograph with showInAlbum(), openAt() or enterState(). Anything else it changes, such as the
// section, a file's name or the sharp pixels setting, it has to put back itself.
class TestViewer : public QObject {
    Q_OBJECT
private:
    // The directories are declared before the run that works in them. Members are destroyed in
    // reverse order, so the run would go first even if cleanupTestCase() had not reset it already.
    QTemporaryDir m_disc;
    QTemporaryDir m_system;
    std::unique_ptr<StageRun> m_run;

    // These accessors look the objects up through m_run on every call, so they are valid only
    // between initTestCase() and cleanupTestCase().
    MainWindow &main() const { return m_run->stage().form1(); }
    ViewerWindow &form() const { return m_run->stage().form2(); }
    Viewer &viewer() const { return m_run->parts().viewer(); }
    AlbumCursor &cursor() const { return m_run->parts().cursor(); }
    QScrollBar *hbar() const { return form().scrollArea->horizontalScrollBar(); }
    QScrollBar *vbar() const { return form().scrollArea->verticalScrollBar(); }

    // Puts a photograph on the album page through the album cursor, so the viewer has
    // CurrentPhotoName and the navigation buttons to work with.
    void showInAlbum(int index)
    {
        // The result 1 is what a completed move gives here. A failed check in a helper returns
        // from the helper only, and the calling test goes on, so later failures in a test may be
        // mere consequences of one reported here.
        QCOMPARE(cursor().moveTo(index, PhotoKind::Old), 1);
        QCOMPARE(cursor().currentName(), cursor().photos().at(index));
    }

    // Opens the viewer through its own open() rather than by a click on the album page. Waiting
    // until the window is exposed matters for the tests that follow with mouse positions, geometry
    // and scroll ranges, which need a window that is laid out and on screen.
    void openAt(int index)
    {
        showInAlbum(index);
        viewer().open();
        QVERIFY(form().isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    // Sends a whole press and release at a point near the picture's corner, which lies inside it
    // in every state. The effect depends on the state: from Zoomed to the actual size, from the
    // actual size to the reduced or fitting view, and from there the viewer closes.
    void releaseRightButtonOnPicture()
    {
        QTest::mouseClick(form().viewerPicture, Qt::RightButton, {}, QPoint(5, 5));
    }

    // Builds the drag move by hand: a move event names no button as changed, and the left button
    // goes into the set of buttons held down. The position is in the picture's own coordinates,
    // which shift against the viewport as the picture scrolls. sendEvent() delivers it at once, so
    // scroll positions can be checked on the next line.
    void sendMove(QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, form().viewerPicture->mapToGlobal(pos),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form().viewerPicture, &move);
    }

    // A plain mouse wheel: only the angle delta is filled in, with no pixel delta and no scroll
    // phase. 120 is one notch; a negative delta goes to the next photograph and a positive one to
    // the previous.
    void wheel(int delta)
    {
        QWidget *target = form().scrollArea->viewport();
        const QPoint pos(10, 10);
        QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    QWidget *viewport() const { return form().scrollArea->viewport(); }

    // The position matters here, unlike in wheel(): the zoom is made around it, and zoomInputs()
    // checks that the photograph's point under it stays put.
    void ctrlWheel(QPointF pos, int delta)
    {
        QWheelEvent event(pos, viewport()->mapToGlobal(pos), QPoint(), QPoint(0, delta),
                          Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(viewport(), &event);
    }

    // The value is the change of scale relative to the present one, not the new scale: 1.0 means 1
    // + 1.0, twice as large. From actual size that gives 200 %, from the reduced 65.8 % it gives
    // 132 %.
    void pinch(QPointF pos, double value)
    {
        QNativeGestureEvent event(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
                                  2, pos, pos, viewport()->mapToGlobal(pos), value, QPointF());
        QApplication::sendEvent(viewport(), &event);
    }

    // Two fingers `from` apart around `centre` spread to `to` apart.
    void touchPinch(QPoint centre, int from, int to)
    {
        // The touch device is created once and kept for later calls. Each statement below sends
        // one touch event when its temporary sequence is destroyed at the semicolon, so both
        // fingers must be chained in the same statement to arrive together.
        static QPointingDevice *const device = QTest::createTouchDevice();
        QTest::touchEvent(&form(), device)
            .press(0, centre - QPoint(from / 2, 0), viewport())
            .press(1, centre + QPoint(from / 2, 0), viewport());
        // The fingers move by equal amounts in opposite directions, so their midpoint stays at the
        // centre and the gesture zooms without panning. With 100 and 200 around x = 200 they go
        // from 150 and 250 to 100 and 300, a factor of 2.
        QTest::touchEvent(&form(), device)
            .move(0, centre - QPoint(to / 2, 0), viewport())
            .move(1, centre + QPoint(to / 2, 0), viewport());
        QTest::touchEvent(&form(), device)
            .release(0, centre - QPoint(to / 2, 0), viewport())
            .release(1, centre + QPoint(to / 2, 0), viewport());
    }

    // The photograph's point shown at a point of the viewport, in any state.
    QPointF picturePointAt(QPointF viewPoint) const
    {
        // When zoomed, the picture box fills the whole viewport and its geometry no longer tells
        // where the photograph lies, so the conversion comes from the zoom view.
        if (viewer().mode() == ViewerMode::Zoomed)
            return viewer().zoomView().toPicture(viewPoint);
        // The geometry is relative to the scrolled contents, so the scroll positions are taken off
        // to get viewport coordinates. Example for the reduced view: the box is at (0, 74) and 790
        // wide for 1200, scale 0.658, so the viewport point (200, 300) is the photograph's point
        // (303.8, 343.3).
        const QRect shown =
            form().viewerPicture->geometry().translated(-QPoint(hbar()->value(), vbar()->value()));
        const double scale = double(shown.width()) / form().viewerPicture->naturalSize().width();
        return (viewPoint - QPointF(shown.topLeft())) / scale;
    }

    // Brings the viewer into the state that a data row names. Every name other than the first
    // three leads to the placeholder, so a misspelt state in a table would silently test that one.
    void enterState(const QString &state)
    {
        if (state == u"FitsAsIs") {
            openAt(Small);
        } else if (state == u"ScreenSize") {
            openAt(Large);
        } else if (state == u"ActualSize") {
            openAt(Large);
            // The actual size is reached from the reduced view through the click handler itself,
            // with no mouse event, so these tests don't depend on where the picture lies.
            viewer().onPictureClicked();
        } else {
            openAt(TooLong);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Test mode and the environment variable are set before the stage is built, so that its
        // start already finds the test's own locations and not the user's settings.
        QStandardPaths::setTestModeEnabled(true);
        qputenv("KRAEVED_WINDIR", m_system.path().toLocal8Bit());
        makeDisc(m_disc.path());
        m_run = std::make_unique<StageRun>(m_disc.path(), m_system.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        // Ties the disc to the Photo enumeration: five files written, five photographs in the
        // list.
        QCOMPARE(cursor().photoCount(), 5);
    }

    void init() { m_run->messages.clear(); }

    // Runs after each test, failed or not. Hiding the viewer lets the next test begin with it
    // closed, and an unexpected message fails the test that caused it. A test that expects a
    // message must clear the list before it ends.
    void cleanup()
    {
        form().hide();
        QVERIFY(m_run->messages.isEmpty());
    }

    void cleanupTestCase() { m_run.reset(); }

    void windowCoversTheScreenModally()
    {
        // The frame takes the full 800x770, while the picture is laid out in the client area
        // inside it. That is why other tests centre in 790x740 or 790x760 and not in these
        // numbers.
        openAt(Small);
        // The frame included.
        QCOMPARE(form().frameGeometry(), QRect(0, 0, 800, 770));
        QCOMPARE(viewer().windowSize(), QSize(800, 770));
        QCOMPARE(form().windowModality(), Qt::ApplicationModal);
        // (-1, -1) stands for no drag in progress. The first move with the button held replaces
        // it, as draggingAtActualSize() shows.
        QCOMPARE(viewer().DragAnchor, QPoint(-1, -1));
    }

    void nothingOpensWithoutAPhotoOnDisplay()
    {
        // The section is copied before it is cleared and set again at the end, because the tests
        // that follow use the same cursor and need its five photographs.
        const SectionPhotoList photos = cursor().photos();
        cursor().clearSection();
        viewer().open();
        QVERIFY(!form().isVisible());
        cursor().setSection(photos);
    }

    void clickDuringAMoveOpensWhereTheMoveEnds()
    {
        // Showing a photograph lets pending events run before the page is up to date: a click
        // on the photograph then opens the viewer on the photograph the move ends on.
        showInAlbum(Small);
        // The timer fires only when events are processed, and after this line that first happens
        // inside moveTo(). The press thus lands in the middle of the move. Without event
        // processing there, the viewer would never open and the test would fail.
        QTimer::singleShot(0, &main(), [this] {
            QTest::mousePress(main().album.photo, Qt::LeftButton, {}, QPoint(5, 5));
        });
        // The album starts on Small, so a viewer that took the photograph current at the moment of
        // the press could show the wrong one. The loaded name must be that of Large.
        QCOMPARE(cursor().moveTo(Large, PhotoKind::Old), 1);
        QVERIFY(form().isVisible());
        QCOMPARE(viewer().loadedName(), cursor().photos().at(Large));
    }

    void smallPhotoFitsAsIs_data()
    {
        QTest::addColumn<bool>("onPicture");
        QTest::newRow("right button released on the picture") << true;
        QTest::newRow("right button released around it") << false;
    }

    // A photograph that fits has no second size to switch to, so a left click must change neither
    // the state nor the geometry. The right button has no larger view to step back from and closes
    // the viewer, wherever in the window it is released.
    void smallPhotoFitsAsIs()
    {
        QFETCH(bool, onPicture);
        openAt(Small);
        QCOMPARE(viewer().mode(), ViewerMode::FitsAsIs);
        QCOMPARE(form().windowTitle(), FitsAsIsCaption);
        QCOMPARE(form().viewerPicture->cursor().shape(), Qt::ArrowCursor);
        // Centred in 790x740.
        QCOMPARE(form().viewerPicture->geometry(), QRect(95, 170, 600, 400));
        QVERIFY(!form().viewerPicture->stretch());
        QVERIFY(!viewer().placeholderShown());

        QTest::mouseClick(form().viewerPicture, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(viewer().mode(), ViewerMode::FitsAsIs);
        QCOMPARE(form().viewerPicture->geometry(), QRect(95, 170, 600, 400));

        if (onPicture)
            releaseRightButtonOnPicture();
        else
            QTest::mouseClick(form().scrollArea->viewport(), Qt::RightButton, {}, QPoint(20, 20));
        QVERIFY(!form().isVisible());
    }

    // Walks the full round of a photograph larger than the window: reduced, actual size by a left
    // click, reduced again by the right button, closed by the right button once more.
    void largePhotoReducedActualSizeAndBack()
    {
        openAt(Large);
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        QCOMPARE(form().windowTitle(), ScreenSizeCaption);
        QCOMPARE(screenCursorId(form().viewerPicture->cursor()),
                 int(ScreenCursor::MagnifierHollow));
        // 1200x900 into 790x740: 790x592, centred vertically.
        QCOMPARE(form().viewerPicture->geometry(), QRect(0, 74, 790, 592));
        QVERIFY(form().viewerPicture->stretch());
        // The natural size remains that of the photograph even though the decoded image is
        // smaller. Scales and layout rely on the natural size, not on the image's.
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(1200, 900));
        // Decoded at the reduced size, not in full.
        QVERIFY2(form().viewerPicture->image().width() < 1200,
                 qPrintable(QString::number(form().viewerPicture->image().width())));
        QCOMPARE(hbar()->maximum(), 0);

        QTest::mouseClick(form().viewerPicture, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
        QCOMPARE(form().windowTitle(), ActualSizeCaption);
        QCOMPARE(form().viewerPicture->cursor().shape(), Qt::PointingHandCursor);
        QCOMPARE(form().viewerPicture->geometry(), QRect(0, 0, 1200, 900));
        QVERIFY(!form().viewerPicture->stretch());
        QCOMPARE(form().viewerPicture->image().size(), QSize(1200, 900));
        // Lower bounds only, since the exact ranges also depend on the thickness of the scroll
        // bars. Without them the overhang would be 1200 - 790 = 410 across and 900 - 760 = 140
        // down.
        QVERIFY(hbar()->maximum() > 300);
        QVERIFY(vbar()->maximum() > 100);
        QCOMPARE(hbar()->value(), 0);
        QCOMPARE(vbar()->value(), 0);

        // A left click at actual size does nothing.
        QTest::mouseClick(form().viewerPicture, Qt::LeftButton, {}, QPoint(100, 100));
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);

        releaseRightButtonOnPicture();
        QVERIFY(form().isVisible());
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        QCOMPARE(form().windowTitle(), ScreenSizeCaption);
        QCOMPARE(form().viewerPicture->geometry(), QRect(0, 74, 790, 592));
        QCOMPARE(hbar()->value(), 0);

        releaseRightButtonOnPicture();
        QVERIFY(!form().isVisible());
    }

    // Covers both sides of one gesture: the same press, moves and release count as a click in the
    // reduced view and as a drag at actual size.
    void draggingAtActualSize()
    {
        openAt(Large);
        // Dragging does nothing while the photograph is reduced.
        QTest::mousePress(form().viewerPicture, Qt::LeftButton, {}, QPoint(300, 300));
        sendMove(QPoint(300, 300));
        sendMove(QPoint(250, 280));
        QCOMPARE(hbar()->value(), 0);
        QCOMPARE(vbar()->value(), 0);
        QTest::mouseRelease(form().viewerPicture, Qt::LeftButton, {}, QPoint(250, 280));
        // In the reduced view the moves were ignored, and the release switched to the actual size
        // just as a click does. The second half of the test relies on that.
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);

        QTest::mousePress(form().viewerPicture, Qt::LeftButton, {}, QPoint(300, 300));
        // The press alone sets no anchor. The first move records it, which is why each drag in
        // these tests begins with a move to the very point of the press.
        QCOMPARE(viewer().DragAnchor, QPoint(-1, -1));
        sendMove(QPoint(300, 300));
        QCOMPARE(viewer().DragAnchor, QPoint(300, 300));
        sendMove(QPoint(250, 280));
        // The scroll positions grow by the anchor minus the mouse position: 300 - 250 = 50 across
        // and 300 - 280 = 20 down.
        QCOMPARE(hbar()->value(), 50);
        QCOMPARE(vbar()->value(), 20);
        // The picture moved with the scroll position: the grabbed point is under the mouse
        // again, at the same picture position.
        QCOMPARE(form().viewerPicture->mapTo(form().scrollArea->viewport(), QPoint(300, 300)),
                 QPoint(250, 280));
        sendMove(QPoint(300, 300));
        QCOMPARE(hbar()->value(), 50);
        // Scroll positions stay within their ranges.
        sendMove(QPoint(-5000, -5000));
        QCOMPARE(hbar()->value(), hbar()->maximum());
        QCOMPARE(vbar()->value(), vbar()->maximum());
        QTest::mouseRelease(form().viewerPicture, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
    }

    // The scroll area gets rows of its own because QScrollArea handles arrow keys by itself. The
    // exact sums show that a key sent there scrolls one step of 20, neither twice nor not at all.
    void arrowKeysScrollBy20_data()
    {
        QTest::addColumn<QString>("receiver");
        QTest::newRow("keys to the window") << u("TForm2");
        QTest::newRow("keys to the scroll area") << u("ScrollBox");
    }

    void arrowKeysScrollBy20()
    {
        QFETCH(QString, receiver);
        openAt(Large);
        viewer().onPictureClicked();
        QWidget *target =
            receiver == u"TForm2" ? static_cast<QWidget *>(&form()) : form().scrollArea;
        QTest::keyClick(target, Qt::Key_Right);
        QTest::keyClick(target, Qt::Key_Right);
        QTest::keyClick(target, Qt::Key_Down);
        // Two steps right make 40 and one down makes 20. Then one left leaves 20, and of the two
        // steps up the second finds the position already at 0 and changes nothing.
        QCOMPARE(hbar()->value(), 40);
        QCOMPARE(vbar()->value(), 20);
        QTest::keyClick(target, Qt::Key_Left);
        QTest::keyClick(target, Qt::Key_Up);
        QTest::keyClick(target, Qt::Key_Up);
        QCOMPARE(hbar()->value(), 20);
        QCOMPARE(vbar()->value(), 0);
        QVERIFY(form().isVisible());
    }

    void placeholderAboveAMillionBytes_data()
    {
        QTest::addColumn<int>("photo");
        QTest::addColumn<bool>("placeholder");
        QTest::newRow("1,000,000 bytes: the photo fits as it is") << int(MillionBytes) << false;
        QTest::newRow("1,000,001 bytes: the placeholder") << int(TooLong) << true;
    }

    // The photographs of both rows are 640x480 and fit the window. The shorter file behaves like
    // any fitting photograph; the longer one is replaced in the reduced view and appears itself
    // only at actual size.
    void placeholderAboveAMillionBytes()
    {
        QFETCH(int, photo);
        QFETCH(bool, placeholder);
        openAt(photo);
        QCOMPARE(viewer().placeholderShown(), placeholder);
        if (!placeholder) {
            QCOMPARE(viewer().mode(), ViewerMode::FitsAsIs);
            QCOMPARE(form().viewerPicture->naturalSize(), QSize(640, 480));
            QVERIFY(form().viewerPicture->toolTip().isEmpty());
            // With no placeholder there is nothing to switch to, so the click handler must leave
            // the state alone.
            viewer().onPictureClicked();
            QCOMPARE(viewer().mode(), ViewerMode::FitsAsIs);
            return;
        }
        // The placeholder fits, yet the state is ScreenSize: only the actual size shows the
        // photograph.
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        QCOMPARE(form().windowTitle(), ScreenSizeCaption);
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(600, 400));
        QCOMPARE(form().viewerPicture->toolTip(),
                 u("Возможен просмотр только в реальном масштабе"));
        QCOMPARE(form().viewerPicture->geometry(), QRect(95, 170, 600, 400));

        QTest::mouseClick(form().viewerPicture, Qt::LeftButton, {}, QPoint(50, 50));
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
        QVERIFY(!viewer().placeholderShown());
        QVERIFY(form().viewerPicture->toolTip().isEmpty());
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(640, 480));
        // Centred in 790x760.
        QCOMPARE(form().viewerPicture->geometry(), QRect(75, 140, 640, 480));

        releaseRightButtonOnPicture();
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        QVERIFY(viewer().placeholderShown());
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(600, 400));
    }

    // Covers the four paging keys and both ends of the section, where Page Down and Page Up stay
    // on the same photograph instead of wrapping round or closing the viewer.
    void navigationKeys_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("to");
        QTest::newRow("Page Down at the section's end does nothing")
            << int(LastLarge) << int(Qt::Key_PageDown) << int(LastLarge);
        QTest::newRow("Page Down") << int(Small) << int(Qt::Key_PageDown) << int(Large);
        QTest::newRow("Page Up") << int(Large) << int(Qt::Key_PageUp) << int(Small);
        QTest::newRow("Page Up on the first does nothing")
            << int(Small) << int(Qt::Key_PageUp) << int(Small);
        QTest::newRow("Home") << int(TooLong) << int(Qt::Key_Home) << int(Small);
        QTest::newRow("End") << int(Small) << int(Qt::Key_End) << int(LastLarge);
    }

    void navigationKeys()
    {
        QFETCH(int, from);
        QFETCH(int, key);
        QFETCH(int, to);
        // The key goes to the viewer's window, yet the checks read the album cursor: paging in the
        // viewer moves the album page along with it.
        openAt(from);
        QTest::keyClick(&form(), Qt::Key(key));
        QVERIFY(form().isVisible());
        QCOMPARE(cursor().currentIndex(), to);
        QCOMPARE(cursor().currentName(), cursor().photos().at(to));
        // The placeholder (600x400) stands in for the photograph of 1,000,001 bytes.
        const QSize natural = to == Large || to == LastLarge ? QSize(1200, 900)
                              : to == MillionBytes           ? QSize(640, 480)
                                                             : QSize(600, 400);
        QCOMPARE(form().viewerPicture->naturalSize(), natural);
        QCOMPARE(viewer().mode(),
                 to == Small || to == MillionBytes ? ViewerMode::FitsAsIs : ViewerMode::ScreenSize);
    }

    // Paging in the actual-size state keeps that state even for photographs that would fit, so the
    // viewer never falls back to FitsAsIs by itself. Only the right button leads out of it.
    void navigationKeepsTheActualSizeState()
    {
        openAt(Large);
        viewer().onPictureClicked();
        // Scrolls 20 to the right first, so the check of the geometry after paging starts from a
        // picture that was not at its origin.
        QTest::keyClick(&form(), Qt::Key_Right);
        QTest::keyClick(&form(), Qt::Key_PageDown);
        QCOMPARE(cursor().currentIndex(), int(MillionBytes));
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
        QCOMPARE(form().windowTitle(), ActualSizeCaption);
        QCOMPARE(form().viewerPicture->geometry(), QRect(75, 140, 640, 480));
        // The placeholder never stands in at actual size.
        QTest::keyClick(&form(), Qt::Key_PageDown);
        QCOMPARE(cursor().currentIndex(), int(TooLong));
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
        QVERIFY(!viewer().placeholderShown());
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(640, 480));
        // Back to the reduced view: ScreenSize and FitsAsIs are decided afresh.
        QTest::keyClick(&form(), Qt::Key_Home);
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
        // Small is on display at actual size, so this step back ends in FitsAsIs and the viewer
        // stays open, although the picture looks the same size before and after.
        releaseRightButtonOnPicture();
        QCOMPARE(viewer().mode(), ViewerMode::FitsAsIs);
        QCOMPARE(form().windowTitle(), FitsAsIsCaption);
    }

    // The wheel pages in the reduced, fitting and actual-size states alike. Steps smaller than a
    // notch are added up: after -60 nothing happens, and the second -60 completes -120 and turns
    // one page.
    void wheelPagesThroughTheSection()
    {
        openAt(Small);
        wheel(-120);
        QCOMPARE(cursor().currentIndex(), int(Large));
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        // Small steps add up to a notch.
        wheel(-60);
        QCOMPARE(cursor().currentIndex(), int(Large));
        wheel(-60);
        QCOMPARE(cursor().currentIndex(), int(MillionBytes));
        wheel(120);
        QCOMPARE(cursor().currentIndex(), int(Large));
        // The first notch goes from Large to Small, and the second finds the start of the section
        // and stays there.
        wheel(120);
        wheel(120);
        QCOMPARE(cursor().currentIndex(), int(Small));
        // The wheel never scrolls the picture.
        viewer().viewerShowActualSize();
        wheel(-120);
        QCOMPARE(cursor().currentIndex(), int(Large));
        QCOMPARE(vbar()->value(), 0);
        QVERIFY(form().isVisible());
    }

    // Builds 16 rows, four states by four keys. The name "placeholder" is not compared anywhere in
    // enterState() and reaches its last branch.
    void keysCloseInEveryState_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<int>("key");
        for (const char *state : {"FitsAsIs", "ScreenSize", "ActualSize", "placeholder"}) {
            for (const auto &[name, key] :
                 {std::pair{"Enter", Qt::Key_Return}, std::pair{"keypad Enter", Qt::Key_Enter},
                  std::pair{"Esc", Qt::Key_Escape}, std::pair{"Space", Qt::Key_Space}})
                QTest::addRow("%s, %s", state, name) << u(state) << int(key);
        }
    }

    void keysCloseInEveryState()
    {
        QFETCH(QString, state);
        QFETCH(int, key);
        enterState(state);
        QVERIFY(form().isVisible());
        QTest::keyClick(&form(), Qt::Key(key));
        QVERIFY(!form().isVisible());
        // Shown again, it starts afresh.
        openAt(Large);
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
    }

    // Each row gives a starting state, an input, its point, and the state and percentage to
    // expect. The percentage is 0 where the result is not Zoomed, and zoomInputs() returns before
    // looking at it.
    void zoomInputs_data()
    {
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("percent");
        // The axes along which the photograph's point under `at` stays there: a photograph
        // smaller than the window along an axis is centred along it.
        QTest::addColumn<QString>("pointStays");
        const QPoint off(200, 300);
        // The middle of the client area, where the keys zoom.
        const QPoint mid(-1, -1);
        const int zoomed = int(ViewerMode::Zoomed);
        // 1200x900 reduced to 790x592 is 65.8 %; a step is x1.25.
        QTest::newRow("Ctrl+wheel on the reduced view")
            << u("ScreenSize") << u("ctrl-wheel-up") << off << zoomed << 82 << u("x");
        QTest::newRow("Ctrl+wheel down on the reduced view stays")
            << u("ScreenSize") << u("ctrl-wheel-down") << off << int(ViewerMode::ScreenSize) << 0
            << u("");
        QTest::newRow("Ctrl+wheel at actual size")
            << u("ActualSize") << u("ctrl-wheel-up") << off << zoomed << 125 << u("xy");
        // At 80 % the photograph is 960x720. It is centred in height, and in width the edge gets
        // in the way: keeping x = 200 in place would need the view to begin at 200 - 200 / 0.8 =
        // -50, so it begins at 0 and the point moves.
        QTest::newRow("Ctrl+wheel down at actual size")
            << u("ActualSize") << u("ctrl-wheel-down") << off << zoomed << 80 << u("");
        QTest::newRow("Ctrl+wheel on a photo that fits")
            << u("FitsAsIs") << u("ctrl-wheel-up") << off << zoomed << 125 << u("");
        // The point is not compared here, because before the zoom it is measured on the
        // placeholder of 600x400 and afterwards on the photograph of 640x480.
        QTest::newRow("Ctrl+wheel on the placeholder: the photograph itself")
            << u("placeholder") << u("ctrl-wheel-up") << mid << zoomed << 125 << u("");
        QTest::newRow("Ctrl++") << u("ActualSize") << u("ctrl-plus") << mid << zoomed << 125
                                << u("xy");
        QTest::newRow("Ctrl+=") << u("ActualSize") << u("ctrl-equal") << mid << zoomed << 125
                                << u("xy");
        QTest::newRow("keypad +") << u("ScreenSize") << u("keypad-plus") << mid << zoomed << 82
                                  << u("x");
        QTest::newRow("Ctrl+-") << u("ActualSize") << u("ctrl-minus") << mid << zoomed << 80
                                << u("");
        QTest::newRow("keypad -") << u("ActualSize") << u("keypad-minus") << mid << zoomed << 80
                                  << u("");
        QTest::newRow("Ctrl+- on the reduced view stays")
            << u("ScreenSize") << u("ctrl-minus") << mid << int(ViewerMode::ScreenSize) << 0
            << u("");
        QTest::newRow("Ctrl+0 from the reduced view")
            << u("ScreenSize") << u("ctrl-0") << mid << int(ViewerMode::ActualSize) << 0 << u("");
        QTest::newRow("Ctrl+9 from actual size")
            << u("ActualSize") << u("ctrl-9") << mid << int(ViewerMode::ScreenSize) << 0 << u("");
        QTest::newRow("touchpad pinch")
            << u("ActualSize") << u("pinch") << off << zoomed << 200 << u("xy");
        // 65.8 x 2 = 131.7, shown as 132 %. The photograph is then about 1185 high and exceeds the
        // window both ways, so unlike the single step to 82 % this keeps the point along both
        // axes.
        QTest::newRow("touchpad pinch on the reduced view")
            << u("ScreenSize") << u("pinch") << off << zoomed << 132 << u("xy");
        QTest::newRow("two fingers spread on the touch screen")
            << u("ActualSize") << u("touch") << off << zoomed << 200 << u("xy");
    }

    // Runs one input on one state, then checks the zoom from three sides: the percentage and
    // title, the picture box against the zoom view, and the photograph's point under the input.
    void zoomInputs()
    {
        QFETCH(QString, state);
        QFETCH(QString, input);
        QFETCH(QPoint, at);
        QFETCH(int, mode);
        QFETCH(int, percent);
        QFETCH(QString, pointStays);
        enterState(state);
        if (at == QPoint(-1, -1))
            at = form().scrollArea->rect().center() + QPoint(1, 1);
        // Must be taken before the input is sent, since picturePointAt() answers for the state at
        // the moment of the call.
        const QPointF before = picturePointAt(at);
        if (input == u"ctrl-wheel-up")
            ctrlWheel(at, 120);
        else if (input == u"ctrl-wheel-down")
            ctrlWheel(at, -120);
        else if (input == u"ctrl-plus")
            QTest::keyClick(&form(), Qt::Key_Plus, Qt::ControlModifier);
        else if (input == u"ctrl-equal")
            QTest::keyClick(&form(), Qt::Key_Equal, Qt::ControlModifier);
        else if (input == u"keypad-plus")
            QTest::keyClick(&form(), Qt::Key_Plus, Qt::KeypadModifier);
        else if (input == u"ctrl-minus")
            QTest::keyClick(&form(), Qt::Key_Minus, Qt::ControlModifier);
        else if (input == u"keypad-minus")
            QTest::keyClick(&form(), Qt::Key_Minus, Qt::KeypadModifier);
        else if (input == u"ctrl-0")
            QTest::keyClick(&form(), Qt::Key_0, Qt::ControlModifier);
        else if (input == u"ctrl-9")
            QTest::keyClick(&form(), Qt::Key_9, Qt::ControlModifier);
        else if (input == u"pinch")
            pinch(at, 1.0);
        else
            touchPinch(at, 100, 200);
        QVERIFY(form().isVisible());
        QCOMPARE(int(viewer().mode()), mode);
        if (mode != int(ViewerMode::Zoomed))
            return;
        const ZoomView &zoom = viewer().zoomView();
        QCOMPARE(zoom.percent(), percent);
        QCOMPARE(form().windowTitle(), zoomCaption(percent));
        // The full decode is what the zoomed part is drawn from.
        PictureBox *picture = form().viewerPicture;
        QCOMPARE(picture->image().size(), picture->naturalSize());
        // When zoomed, the box covers the viewport and draws a part of the photograph into a
        // target rectangle, instead of growing to the zoomed size and being scrolled.
        QCOMPARE(picture->geometry(), viewport()->rect());
        QCOMPARE(picture->visiblePart(), zoom.visiblePart());
        QCOMPARE(picture->visibleTarget(), zoom.targetRect());
        // What is in view: the window's share of the photograph at that scale, within it.
        const QSizeF natural(picture->naturalSize());
        const QRectF part = zoom.visiblePart();
        QVERIFY(QRectF(QPointF(0, 0), natural).contains(part));
        // The viewport's width divided by the scale is its width in photograph pixels: 790 at 200
        // % covers 395. Where the whole photograph is narrower than that, the part is the whole
        // width.
        QCOMPARE(part.width(), std::min(natural.width(), viewport()->width() / zoom.scale()));
        QCOMPARE(part.height(), std::min(natural.height(), viewport()->height() / zoom.scale()));
        if (!pointStays.isEmpty()) {
            const QPointF after = picturePointAt(at);
            QVERIFY2(std::abs(after.x() - before.x()) < 0.01 &&
                         (pointStays == u"x" || std::abs(after.y() - before.y()) < 0.01),
                     qPrintable(QStringLiteral("(%1, %2) became (%3, %4)")
                                    .arg(before.x())
                                    .arg(before.y())
                                    .arg(after.x())
                                    .arg(after.y())));
        }
    }

    void zoomStopsAt800PercentAndReturnsToTheReducedView()
    {
        openAt(Large);
        // More steps than needed: from 65.8 % the twelfth step of x1.25 would pass 800 %, so the
        // remaining ones show that the limit holds.
        for (int i = 0; i < 20; ++i)
            ctrlWheel(QPointF(100, 100), 120);
        QCOMPARE(viewer().zoomView().percent(), 800);
        QCOMPARE(form().windowTitle(), zoomCaption(800));
        // Zooming out ends by itself in the reduced view once its scale is reached. The bound of
        // 20 keeps a failure from looping for ever.
        for (int i = 0; i < 20 && viewer().mode() == ViewerMode::Zoomed; ++i)
            QTest::keyClick(&form(), Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        QCOMPARE(form().windowTitle(), ScreenSizeCaption);
        QCOMPARE(form().viewerPicture->geometry(), QRect(0, 74, 790, 592));
        // The visible part belongs to the zoomed drawing. It has to be empty again here, or the
        // box would go on showing only a section of the photograph.
        QVERIFY(form().viewerPicture->visiblePart().isNull());
    }

    void rightButtonStepsBackFromZoomed()
    {
        openAt(Large);
        viewer().onPictureClicked();
        pinch(QPointF(600, 500), 1.0);
        QCOMPARE(viewer().zoomView().percent(), 200);
        // Copied before the step back, as the comparison below needs the centre of the zoomed view
        // and not what the view holds afterwards.
        const QPointF centre = viewer().zoomView().centre();
        releaseRightButtonOnPicture();
        // The actual size around the same point of the photograph.
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
        QCOMPARE(form().windowTitle(), ActualSizeCaption);
        QCOMPARE(form().viewerPicture->geometry(), QRect(0, 0, 1200, 900));
        const QPointF middle = picturePointAt(QRectF(viewport()->rect()).center());
        // A tolerance of one pixel, because scroll positions are whole numbers while the zoomed
        // centre can fall between pixels.
        QVERIFY2(std::abs(middle.x() - centre.x()) <= 1 && std::abs(middle.y() - centre.y()) <= 1,
                 qPrintable(QStringLiteral("%1,%2 for %3,%4")
                                .arg(middle.x())
                                .arg(middle.y())
                                .arg(centre.x())
                                .arg(centre.y())));
        releaseRightButtonOnPicture();
        QCOMPARE(viewer().mode(), ViewerMode::ScreenSize);
        releaseRightButtonOnPicture();
        QVERIFY(!form().isVisible());
    }

    void draggingArrowsAndFingersPanWhenZoomed()
    {
        openAt(Large);
        QTest::keyClick(&form(), Qt::Key_0, Qt::ControlModifier);
        QTest::keyClick(&form(), Qt::Key_Plus, Qt::ControlModifier);
        QTest::keyClick(&form(), Qt::Key_Plus, Qt::ControlModifier);
        // A reference to the viewer's own view, so each later reading gives its current state. The
        // starting centre is copied for the same reason: it must not move along.
        const ZoomView &zoom = viewer().zoomView();
        // Two steps from 100 %: 1.25 x 1.25 = 1.5625, shown as 156 %.
        QCOMPARE(zoom.percent(), 156);
        const QPointF start = zoom.centre();
        // A drag to the left and up shows more of the right and the bottom.
        QTest::mousePress(form().viewerPicture, Qt::LeftButton, {}, QPoint(300, 300));
        sendMove(QPoint(300, 300));
        sendMove(QPoint(250, 280));
        QTest::mouseRelease(form().viewerPicture, Qt::LeftButton, {}, QPoint(250, 280));
        QCOMPARE(viewer().mode(), ViewerMode::Zoomed);
        // The mouse moves in screen pixels and the centre in photograph pixels, hence the division
        // by the scale: 50 / 1.5625 = 32 and 20 / 1.5625 = 12.8.
        QCOMPARE(zoom.centre(), start + QPointF(50, 20) / zoom.scale());
        QTest::keyClick(&form(), Qt::Key_Left);
        QTest::keyClick(&form(), Qt::Key_Up);
        // An arrow key pans 20 screen pixels, as at actual size. Left and up take them off the
        // drag: 50 - 20 = 30 and 20 - 20 = 0.
        QCOMPARE(zoom.centre(), start + QPointF(30, 0) / zoom.scale());
        QCOMPARE(form().viewerPicture->visiblePart(), zoom.visiblePart());
        // One finger drags; it never leaves the photograph.
        static QPointingDevice *const device = QTest::createTouchDevice();
        QTest::touchEvent(&form(), device).press(0, QPoint(100, 100), viewport());
        QTest::touchEvent(&form(), device).move(0, QPoint(5000, 5000), viewport());
        QTest::touchEvent(&form(), device).release(0, QPoint(5000, 5000), viewport());
        // The finger pulls far to the right and down, and the view stops at the photograph's top
        // left corner. The swipe below then starts from exactly (0, 0).
        QCOMPARE(zoom.visiblePart().topLeft(), QPointF(0, 0));
        QCOMPARE(viewer().mode(), ViewerMode::Zoomed);
        // Two fingers on a touchpad move the picture; the mouse wheel still pages.
        QWheelEvent swipe(QPointF(10, 10), viewport()->mapToGlobal(QPointF(10, 10)),
                          QPoint(-40, -30), QPoint(-40, -30), Qt::NoButton, Qt::NoModifier,
                          Qt::ScrollUpdate, false);
        // This event differs from wheel() in carrying pixel deltas and a scroll phase. It moves
        // the view by those pixels, (40, 30) on the screen, and must not turn the page.
        QApplication::sendEvent(viewport(), &swipe);
        QCOMPARE(zoom.visiblePart().topLeft(), QPointF(40, 30) / zoom.scale());
        QCOMPARE(cursor().currentIndex(), int(Large));
    }

    void pagingKeepsTheZoomAndThePointOfView()
    {
        openAt(Large);
        viewer().onPictureClicked();
        pinch(QPointF(400, 385), 1.0);
        const ZoomView &zoom = viewer().zoomView();
        QCOMPARE(zoom.percent(), 200);
        // Ten steps right and down: the view at 200 px, 100 px of the actual size.
        for (int i = 0; i < 10; ++i) {
            QTest::keyClick(&form(), Qt::Key_Right);
            QTest::keyClick(&form(), Qt::Key_Down);
        }
        const QPointF centre = zoom.centre();
        wheel(-120);
        QCOMPARE(cursor().currentIndex(), int(MillionBytes));
        QCOMPARE(viewer().mode(), ViewerMode::Zoomed);
        QCOMPARE(zoom.percent(), 200);
        QCOMPARE(form().windowTitle(), zoomCaption(200));
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(640, 480));
        QCOMPARE(form().viewerPicture->image().size(), QSize(640, 480));
        // As far as the smaller photograph allows: it ends at 640x480.
        const QSizeF half = zoom.viewSize() / 2 / zoom.scale();
        // The centre may come no closer to an edge than half the visible part. With a view of
        // 790x760 at 200 % that half is 197.5x190, so on 640x480 the centre can reach at most
        // (442.5, 290).
        QCOMPARE(zoom.centre(), QPointF(std::min(centre.x(), 640 - half.width()),
                                        std::min(centre.y(), 480 - half.height())));
        // The photograph too long for the reduced view is zoomed itself, never the placeholder.
        QTest::keyClick(&form(), Qt::Key_PageDown);
        QCOMPARE(cursor().currentIndex(), int(TooLong));
        QCOMPARE(viewer().mode(), ViewerMode::Zoomed);
        QVERIFY(!viewer().placeholderShown());
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(640, 480));
        QTest::keyClick(&form(), Qt::Key_Home);
        // Home leads to the photograph of 600x400, which would fit the window as it is, and the
        // zoom is still kept.
        QCOMPARE(zoom.percent(), 200);
        QCOMPARE(form().viewerPicture->naturalSize(), QSize(600, 400));
    }

    void zoomKeysShowTheMagnifierWhileHeld_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("cursorId");
        QTest::newRow("Ctrl++") << int(Qt::Key_Plus) << int(Qt::ControlModifier)
                                << int(ScreenCursor::MagnifierPlus);
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << int(Qt::KeypadModifier)
                                  << int(ScreenCursor::MagnifierMinus);
    }

    // The magnifier is an override cursor for the whole application, set by the press and taken
    // away by the release. The check before the press makes sure none was left over from an
    // earlier test.
    void zoomKeysShowTheMagnifierWhileHeld()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, cursorId);
        enterState(u("ActualSize"));
        QVERIFY(!QGuiApplication::overrideCursor());
        QTest::keyPress(&form(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(QGuiApplication::overrideCursor());
        QCOMPARE(screenCursorId(*QGuiApplication::overrideCursor()), cursorId);
        QTest::keyRelease(&form(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(!QGuiApplication::overrideCursor());
        // The state's own cursor is untouched.
        QCOMPARE(form().viewerPicture->cursor().shape(), Qt::PointingHandCursor);
    }

    void sharpPixelsDrawTheScanGrain()
    {
        openAt(Small);
        // From 100 % the tenth step reaches the limit of 800 %, where one photograph pixel covers
        // exactly 8 screen pixels. The count below is built on that factor.
        for (int i = 0; i < 20; ++i)
            ctrlWheel(QPointF(400, 385), 120);
        QCOMPARE(viewer().zoomView().percent(), 800);
        // Draws the box into an image and returns how many times the colour changes between
        // neighbours among the first 400 pixels of row 200. Smoothing makes many small changes,
        // while sharp pixels change only at the borders of the 8-pixel blocks.
        const auto distinctColours = [this] {
            const QImage shot = form().viewerPicture->grab().toImage();
            // Along one row of 8 screen pixels per photograph pixel: smooth filtering blends
            // between neighbours, sharp pixels repeat each colour eight times.
            QSet<QRgb> colours;
            int changes = 0;
            for (int x = 1; x < 400; ++x) {
                colours.insert(shot.pixel(x, 200));
                changes += shot.pixel(x, 200) != shot.pixel(x - 1, 200);
            }
            return changes;
        };
        const int smooth = distinctColours();
        // The menu key (or Shift+F10) opens the viewer's menu; its item turns smoothing off.
        QTest::keyClick(&form(), Qt::Key_F10, Qt::ShiftModifier);
        QTRY_VERIFY(form().viewerMenu->isVisible());
        // Closed again before the second key, so that the next check can only pass if that key
        // opened the menu too.
        form().viewerMenu->hide();
        QTest::keyClick(&form(), Qt::Key_Menu);
        QTRY_VERIFY(form().viewerMenu->isVisible());
        QVERIFY(!form().sharpPixelsAction->isChecked());
        form().sharpPixelsAction->trigger();
        form().viewerMenu->hide();
        QVERIFY(viewer().sharpPixels());
        QVERIFY(!form().viewerPicture->smoothScaling());
        const int sharp = distinctColours();
        // 400 / 8 = 50 blocks, with one change to spare. The comparison with the smooth count also
        // rules out a row of a single colour, which would have no changes in either drawing and
        // prove nothing.
        QVERIFY2(sharp <= 400 / 8 + 1 && sharp < smooth,
                 qPrintable(QStringLiteral("%1 changes sharp, %2 smooth").arg(sharp).arg(smooth)));
        // Turned off again because the same viewer serves the tests that follow.
        form().sharpPixelsAction->trigger();
        QVERIFY(!viewer().sharpPixels());
        // The right button never opens the menu: it steps back.
        releaseRightButtonOnPicture();
        QVERIFY(!form().viewerMenu->isVisible());
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);
    }

    void missingPhotoIsReportedAndTheViewerStaysClosed()
    {
        showInAlbum(Small);
        // The file goes away while its photograph is on display.
        const QString name = cursor().currentName();
        // The lookup has to happen while the file is still in place, as the path is needed both to
        // move it aside and to bring it back.
        const QString path = *m_run->parts().disc().find(name);
        const QString aside = path + u(".aside");
        QVERIFY(QFile::rename(path, aside));
        viewer().open();
        // Put back before the first check: a failed check leaves the test at once, and the
        // photograph would stay missing for everything that runs afterwards.
        QVERIFY(QFile::rename(aside, path));
        QVERIFY(!form().isVisible());
        QCOMPARE(m_run->messages.size(), 1);
        QVERIFY2(m_run->messages[0].text.contains(name.mid(6)),
                 qPrintable(m_run->messages[0].text));
        // The message was expected, and cleanup() fails any test that leaves one in the list.
        m_run->messages.clear();
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
