/*
 * Builds a small disc of single-coloured photographs in a temporary directory, opens the
 * comparison window on it and checks what the window paints and reports. The disc is made once,
 * before the first test, and shared; most tests then get their own window from open(), which waits
 * until it is on screen. Input goes in as synthetic mouse, wheel, touch and key events, sent
 * synchronously, so the state can be checked on the next line. Results are read in two ways:
 * through the window's own accessors, and from pixels of the grabbed view, where the colour tells
 * which photograph was painted.
 */
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/widgets/messages.h"
#include "preview/comparewindow.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/pictures.h"

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QPushButton>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWheelEvent>

#include <memory>

using namespace kraeved;
using compare::Side;

namespace {

// The literals hold Cyrillic text in UTF-8, so they are decoded explicitly as such.
QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// One flat colour keeps pixel checks independent of how a photograph is scaled, cropped or panned.
// The tests of the size limit pass fileBytes and rely on the file having exactly that length; the
// other pictures leave it at 0.
QByteArray solidJpeg(QSize size, QColor colour, qint64 fileBytes = 0)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return mkdisc::jpegOfSize(image, fileBytes, 95);
}

// JPEG coding, scaling and blending all shift colours a little, so each channel may differ by up
// to the tolerance, inclusive: 192 passes for 200, 191 does not. The old and new colours are 170
// apart in red and in blue, far too much to be confused.
bool near(QRgb a, QColor b, int tolerance = 8)
{
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

// Old and new differ in red and blue but share green 30, so an even mix is (115, 30, 115), 85 away
// from either in both channels. Keep such gaps well above the tolerance of near() when changing a
// colour.
const QColor OldColour(200, 30, 30);
const QColor NewColour(30, 30, 200);
const QColor PlaceholderColour(30, 160, 30);

} // namespace

// Qt Test runs the private slots as tests, apart from the set-up and clean-up ones it knows by
// name; a slot ending in _data supplies the rows for the test of the same name. Members are
// destroyed in reverse order, so the window goes first, then the disc, and the directory is
// removed last.
class TestCompareWindow : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    std::unique_ptr<DiscPaths> m_disc;
    // Owns the window of the current test. The reference that open() returns is valid until the
    // next open() or cleanup().
    std::unique_ptr<CompareWindow> m_window;
    QList<MessageRequest> m_messages;

    // The comparison of a place, opened and shown.
    CompareWindow &open(int number)
    {
        // This is the old photograph's name, for example 00\00\192005S.JPG; its new counterpart
        // has N in place of S. The folder is fixed, so only numbers written to 00\00 by
        // initTestCase() can be opened.
        const QString name = QStringLiteral("00\\00\\%1S.JPG").arg(number);
        m_window = std::make_unique<CompareWindow>(
            *m_disc, compare::subjectFor(*m_disc, u("Пристань"), name, nullptr), nullptr);
        m_window->open();
        // Sizes and visibility are dependable once the window is exposed. QVERIFY cannot be used
        // here because it returns without a value on failure and this function returns a
        // reference, so a failure ends the whole run.
        if (!QTest::qWaitForWindowExposed(m_window.get()))
            qFatal("the comparison window was not shown");
        return *m_window;
    }

    // Grabbing renders the view at once, without waiting for a paint event. The image is indexed
    // with the view's own coordinates, as sharedRect() gives them, which fits as long as the
    // device pixel ratio is 1.
    QImage frame() const { return m_window->view()->grab().toImage(); }

    // Only x varies; y is the middle of the widget. By Qt's convention a move names no button as
    // its cause and gives the held ones in `buttons`, so a release has to pass Qt::NoButton there.
    static void mouse(QWidget *w, QEvent::Type type, int x, Qt::MouseButtons buttons)
    {
        const QPointF pos(x, w->height() / 2);
        QMouseEvent e(type, pos, w->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // The delta is an angle in eighths of a degree, where 120 is one notch of a common wheel. A
    // delta of 240 therefore stands for two notches in a single event.
    static void ctrlWheel(QWidget *w, QPointF pos, int delta)
    {
        QWheelEvent e(pos, w->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                      Qt::ControlModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(w, &e);
    }

    // Like mouse(), but with a free point, for drags that also move vertically. It sends moves and
    // releases too, depending on `type`.
    static void press(QWidget *w, QEvent::Type type, QPointF pos, Qt::MouseButtons buttons)
    {
        QMouseEvent e(type, pos, w->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(w, &e);
    }

    // Both photographs' points under `at` are the same as `before` (old, new).
    static bool samePoints(const CompareWindow &w, QPointF at, const QPointF before[2])
    {
        for (Side side : {Side::Old, Side::New}) {
            const QPointF now = w.photoPointAt(side, at);
            // `before` is indexed by the value of the side, so callers must fill it with the old
            // photograph's point first and the new one's second.
            const QPointF then = before[int(side)];
            if (std::abs(now.x() - then.x()) > 0.01 || std::abs(now.y() - then.y()) > 0.01) {
                qWarning() << int(side) << then << "became" << now;
                return false;
            }
        }
        return true;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // Sends the standard locations for settings and data to test directories, so that a run
        // leaves the user's own files alone. It comes before anything that might look them up.
        QStandardPaths::setTestModeEnabled(true);
        // Requests are answered with Ok in code, so no test has to wait for somebody to press a
        // button. The lambda captures this object, which is why cleanupTestCase() takes it off
        // again.
        setMessageResponder([this](const MessageRequest &r) {
            m_messages.append(r);
            return QMessageBox::Ok;
        });
        DiscBuilder b(m_dir.path());
        // The placeholder has a colour of its own, so a pixel shows whether it was painted in
        // place of a photograph.
        b.file(u("INI\\NONE.JPG"), solidJpeg({300, 200}, PlaceholderColour));
        // 192005: an old photograph in 4:3 and a new one in 3:2, both described and dated.
        b.file(u("00\\00\\192005S.JPG"), solidJpeg({800, 600}, OldColour));
        b.file(u("00\\00\\192005N.JPG"), solidJpeg({900, 600}, NewColour));
        b.description(0, 0, 192005, 'S', {u("Пристань")}, u("1905 год"));
        b.description(0, 0, 192005, 'N', {u("Пристань сегодня")}, u("2005 год"));
        // 193000: the old photograph is one byte over the album's limit.
        b.file(u("00\\00\\193000S.JPG"), solidJpeg({800, 600}, OldColour, 1'000'001));
        b.file(u("00\\00\\193000N.JPG"), solidJpeg({800, 600}, NewColour));
        // 194000: exactly at the limit, still shown.
        b.file(u("00\\00\\194000S.JPG"), solidJpeg({800, 600}, OldColour, 1'000'000));
        b.file(u("00\\00\\194000N.JPG"), solidJpeg({800, 600}, NewColour));
        // 195000: the new photograph is missing.
        b.file(u("00\\00\\195000S.JPG"), solidJpeg({800, 600}, OldColour));
        // Created after the builder has written its files, so the disc is complete when it is
        // first read.
        m_disc = std::make_unique<DiscPaths>(m_dir.path());
    }

    // Runs after each test and each data row, also after one that failed, so a modal window left
    // open by a failed check does not stay in the way of the next test.
    void cleanup()
    {
        m_window.reset();
        m_messages.clear();
    }

    void cleanupTestCase() { setMessageResponder({}); }

    void opensModalWithTheCaptionAndDecodesEachPhotographOnce()
    {
        CompareWindow &w = open(192005);
        QCOMPARE(w.windowModality(), Qt::ApplicationModal);
        QCOMPARE(w.windowTitle(), u("Сравнить: тогда и сейчас"));
        const auto *caption = w.findChild<QLabel *>(u("CaptionLabel"));
        QVERIFY(caption);
        // The name comes from the subject that open() passes, and each year from that photograph's
        // own description. The new photograph's title, «Пристань сегодня», does not appear.
        QCOMPARE(caption->text(),
                 u("«Пристань», фотография № 192005. Тогда: 1905 год. Сейчас: 2005 год."));
        // isVisible() is also false for a child of a hidden window, so this check has meaning only
        // because open() has waited for the window to be shown.
        QVERIFY(!w.findChild<QLabel *>(u("NoteLabel"))->isVisible());
        // Painting once before reading the counter includes decoding that is put off until the
        // first paint. Two is then one decode for each photograph.
        frame();
        QCOMPARE(w.decodeCount(), 2);
        // Smaller windows scale the pictures already decoded.
        w.resize(700, 500);
        // Lets pending events, such as a postponed layout, run before the view is grabbed at its
        // new size.
        QTest::qWait(0);
        frame();
        w.resize(900, 700);
        frame();
        QCOMPARE(w.decodeCount(), 2);
    }

    void opensOverItsParentWindow()
    {
        // Declared before the comparison window so that it is destroyed after it. The other way
        // round, the parent would delete a child that lives on the stack.
        QWidget main;
        main.setGeometry(40, 50, 900, 700);
        main.show();
        QVERIFY(QTest::qWaitForWindowExposed(&main));
        CompareWindow w(
            *m_disc, compare::subjectFor(*m_disc, u("Пристань"), u("00\\00\\192005S.JPG"), nullptr),
            &main);
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // A widget with a parent is embedded in it unless it carries a window flag. Being a window
        // also puts its geometry in screen coordinates, so it can be compared with the parent's
        // below.
        QVERIFY(w.isWindow());
        QCOMPARE(w.geometry(), main.geometry());
        QVERIFY(QApplication::activeModalWidget() == &w);
    }

    void oldLeftOfTheDividerNewRightOfIt_data()
    {
        QTest::addColumn<double>("split");
        QTest::newRow("middle") << 0.5;
        QTest::newRow("a quarter") << 0.25;
        QTest::newRow("nine tenths") << 0.9;
    }
    void oldLeftOfTheDividerNewRightOfIt()
    {
        QFETCH(double, split);
        CompareWindow &w = open(192005);
        w.setSplit(split);
        const QImage f = frame();
        const QRect shared = w.sharedRect();
        QVERIFY(!shared.isEmpty());
        const int x = compare::dividerX(shared, split);
        // Three heights show that the division runs the full height of the rectangle. The columns
        // keep a few pixels away from the divider, so that whatever is drawn on the border itself
        // is not taken for a photograph.
        for (int y : {shared.top() + 2, shared.center().y(), shared.bottom() - 2}) {
            QVERIFY(near(f.pixel(shared.left() + 2, y), OldColour));
            QVERIFY(near(f.pixel(x - 3, y), OldColour));
            QVERIFY(near(f.pixel(x + 2, y), NewColour));
            QVERIFY(near(f.pixel(shared.right() - 2, y), NewColour));
        }
    }

    void differentProportionsShareOneRectangle()
    {
        CompareWindow &w = open(192005);
        const QRect shared = w.sharedRect();
        // The two pictures have the same height but different widths, 800 and 900 pixels, so one
        // rectangle can suit both only if it is worked out from both sizes.
        QCOMPARE(shared,
                 compare::layoutFor(w.view()->size(), QSize(800, 600), QSize(900, 600)).shared);
        // Either photograph alone covers the whole rectangle, corner to corner.
        w.setSplit(1.0);
        // A split of 1.0 gives the whole rectangle to the old photograph, 0.0 to the new one. If
        // either were fitted inside with bars, a corner would show the background.
        QImage f = frame();
        QVERIFY(near(f.pixel(shared.topLeft()), OldColour));
        // QRect::bottomRight() is the last pixel inside the rectangle, not the one after it, so it
        // must be covered too.
        QVERIFY(near(f.pixel(shared.bottomRight()), OldColour));
        w.setSplit(0.0);
        f = frame();
        QVERIFY(near(f.pixel(shared.topLeft()), NewColour));
        QVERIFY(near(f.pixel(shared.bottomRight()), NewColour));
        // Outside it the window's background shows.
        if (shared.left() > 0)
            QVERIFY(!near(f.pixel(shared.left() - 1, shared.center().y()), NewColour));
        // The rectangle may touch an edge of the view, and then the pixel beyond would have
        // coordinate -1, outside the image. Hence the condition here and for the left side.
        if (shared.top() > 0)
            QVERIFY(!near(f.pixel(shared.center().x(), shared.top() - 1), NewColour));
    }

    void keysMoveTheDividerAndStopAtTheEdges()
    {
        CompareWindow &w = open(192005);
        QCOMPARE(w.split(), 0.5);
        QTest::keyClick(&w, Qt::Key_Right);
        // One press moves the divider by 0.05. QCOMPARE allows doubles a tiny relative error, so
        // sums such as 0.5 + 0.05 - 0.05 - 0.05 match 0.45 despite binary rounding.
        QCOMPARE(w.split(), 0.55);
        QTest::keyClick(&w, Qt::Key_Left);
        QTest::keyClick(&w, Qt::Key_Left);
        QCOMPARE(w.split(), 0.45);
        QTest::keyClick(&w, Qt::Key_Home);
        QCOMPARE(w.split(), 0.0);
        QTest::keyClick(&w, Qt::Key_Left);
        QCOMPARE(w.split(), 0.0);
        QVERIFY(
            near(frame().pixel(w.sharedRect().left() + 3, w.sharedRect().center().y()), NewColour));
        QTest::keyClick(&w, Qt::Key_End);
        QCOMPARE(w.split(), 1.0);
        QTest::keyClick(&w, Qt::Key_Right);
        QCOMPARE(w.split(), 1.0);
        QVERIFY(near(frame().pixel(w.sharedRect().right() - 3, w.sharedRect().center().y()),
                     OldColour));
        // Twenty steps of 0.05 go from 1.0 just to the left edge. A relative comparison leaves no
        // room for a rounding residue next to zero, so the split has to end at exactly 0.0.
        for (int i = 0; i < 20; ++i)
            QTest::keyClick(&w, Qt::Key_Left);
        QCOMPARE(w.split(), 0.0);
    }

    void aDragAnywhereInThePictureMovesTheDivider()
    {
        CompareWindow &w = open(192005);
        QWidget *view = w.view();
        const QRect shared = w.sharedRect();
        // The press alone already brings the divider to the pointer, at a quarter of the width,
        // although it stood in the middle; there is no need to grab it first.
        mouse(view, QEvent::MouseButtonPress, shared.left() + shared.width() / 4, Qt::LeftButton);
        QCOMPARE(w.split(), 0.25);
        mouse(view, QEvent::MouseMove, shared.left() + shared.width() * 3 / 4, Qt::LeftButton);
        QCOMPARE(w.split(), 0.75);
        // Past the edges of the photographs the divider stops at them.
        mouse(view, QEvent::MouseMove, view->width() + 50, Qt::LeftButton);
        // The events go straight to the view, so positions outside it arrive as they would during
        // a real drag with the mouse held. The split is limited to the range 0.0 to 1.0.
        QCOMPARE(w.split(), 1.0);
        mouse(view, QEvent::MouseMove, -40, Qt::LeftButton);
        QCOMPARE(w.split(), 0.0);
        mouse(view, QEvent::MouseButtonRelease, 10, Qt::NoButton);
        // Moving without a button does nothing.
        mouse(view, QEvent::MouseMove, shared.center().x(), Qt::NoButton);
        // If the drag outlived the release, this move to the centre would have brought the split
        // to about 0.5.
        QCOMPARE(w.split(), 0.0);
    }

    void theBlendFadesOneIntoTheOther_data()
    {
        QTest::addColumn<int>("percent");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("0%") << 0 << OldColour;
        // The mean of the two colours: red (200 + 30) / 2 = 115, green 30, blue (30 + 200) / 2 =
        // 115.
        QTest::newRow("50%") << 50 << QColor(115, 30, 115);
        QTest::newRow("100%") << 100 << NewColour;
    }
    void theBlendFadesOneIntoTheOther()
    {
        QFETCH(int, percent);
        QFETCH(QColor, expected);
        CompareWindow &w = open(192005);
        auto *slider = w.findChild<QSlider *>(u("FadeSlider"));
        auto *button = w.findChild<QPushButton *>(u("FadeButton"));
        QVERIFY(slider && button);
        QVERIFY(!slider->isEnabled());
        // The key and the button control one mode, so the button must show as checked after the
        // key, and the slider works only while the mode is on.
        QTest::keyClick(&w, Qt::Key_F);
        QVERIFY(w.blendMode());
        QVERIFY(button->isChecked());
        QVERIFY(slider->isEnabled());
        slider->setValue(percent);
        // The slider counts in whole percent and the window in fractions, so 50 becomes 0.5.
        QCOMPARE(w.blend(), percent / 100.0);
        const QImage f = frame();
        const QRect shared = w.sharedRect();
        // The same mix everywhere: left, middle and right of where the divider was.
        for (int x : {shared.left() + 2, shared.center().x(), shared.right() - 2})
            QVERIFY2(near(f.pixel(x, shared.center().y()), expected),
                     qPrintable(QColor(f.pixel(x, shared.center().y())).name()));
        // The button leaves the blend again.
        button->click();
        QVERIFY(!w.blendMode());
        QVERIFY(!slider->isEnabled());
    }

    void theWheelAndTheKeysSetTheBlend()
    {
        CompareWindow &w = open(192005);
        w.setBlendMode(true);
        w.setBlend(0.5);
        QWidget *view = w.view();
        const QPointF pos = view->rect().center();
        // Without Ctrl the wheel changes the blend instead of the zoom, by 0.05 a notch: one notch
        // up gives 0.55, and the two notches down that follow give 0.45.
        QWheelEvent up(pos, view->mapToGlobal(pos), QPoint(), QPoint(0, 120), Qt::NoButton,
                       Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &up);
        QCOMPARE(w.blend(), 0.55);
        // The slider follows a blend set by other means, just as the blend follows the slider.
        QCOMPARE(w.findChild<QSlider *>(u("FadeSlider"))->value(), 55);
        QWheelEvent down(pos, view->mapToGlobal(pos), QPoint(), QPoint(0, -240), Qt::NoButton,
                         Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(view, &down);
        QCOMPARE(w.blend(), 0.45);
        // Home and End act on the blend in this mode and on the divider outside it. The split must
        // not change along with the blend.
        QTest::keyClick(&w, Qt::Key_End);
        QCOMPARE(w.blend(), 1.0);
        QCOMPARE(w.split(), 0.5); // the divider stays where it was
        QTest::keyClick(&w, Qt::Key_Home);
        QCOMPARE(w.blend(), 0.0);
    }

    void zoomInStepKeepsBothPhotographsPointsUnderThePointer_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<int>("percent");
        // 800x600 fitted into the shared rectangle; the steps are x1.25 of that (two at once:
        // the photographs then reach past the picture area both ways, and stay where the pointer
        // holds them).
        QTest::newRow("Ctrl+wheel, two notches") << u("wheel") << 156;
        // A pinch event carries the change of scale, not the scale: 1.0 adds one whole scale,
        // which makes 200 percent of the fitted size.
        QTest::newRow("touchpad pinch") << u("pinch") << 200;
        // Two steps give 1.25 × 1.25 = 1.5625, the same 156 percent as two notches of the wheel.
        QTest::newRow("Ctrl++ twice") << u("keys") << 156;
    }

    void zoomInStepKeepsBothPhotographsPointsUnderThePointer()
    {
        QFETCH(QString, input);
        QFETCH(int, percent);
        CompareWindow &w = open(192005);
        QWidget *view = w.view();
        const QRect shared = w.sharedRect();
        const int decodes = w.decodeCount();
        // zoomPercent() is relative to the photograph's own size, while the rows state the zoom
        // relative to the fitted picture. The fitted value is the base that joins the two.
        const int fittedPercent = w.zoomPercent(Side::Old);
        // The keys zoom around the middle; the wheel and the pinch around the pointer.
        const QPointF at = input == u"keys" ? QRectF(shared).center()
                                            : QPointF(shared.left() + shared.width() * 0.3,
                                                      shared.top() + shared.height() * 0.7);
        // Taken before the zoom and in the order samePoints() expects. For the wheel and the pinch
        // the point is off the middle, so a zoom around the middle would shift it.
        const QPointF before[2] = {w.photoPointAt(Side::Old, at), w.photoPointAt(Side::New, at)};
        if (input == u"wheel") {
            ctrlWheel(view, at, 240);
        } else if (input == u"pinch") {
            QNativeGestureEvent e(Qt::ZoomNativeGesture, QPointingDevice::primaryPointingDevice(),
                                  2, at, at, view->mapToGlobal(at), 1.0, QPointF());
            QApplication::sendEvent(view, &e);
        } else {
            QTest::keyClick(&w, Qt::Key_Plus, Qt::ControlModifier);
            // Plus often shares a key with the equals sign, so Ctrl with that key zooms in even
            // without Shift.
            QTest::keyClick(&w, Qt::Key_Equal, Qt::ControlModifier);
        }
        QVERIFY(w.zoomed());
        QVERIFY(w.inStep());
        // A fitted 90 percent, for instance, gives 90 × 156 / 100 = 140.4, so 140. Both factors
        // are rounded already, 156 from 156.25, hence the leeway of one percent.
        const int expected = int(std::lround(fittedPercent * percent / 100.0));
        QVERIFY2(std::abs(w.zoomPercent(Side::Old) - expected) <= 1,
                 qPrintable(QString::number(w.zoomPercent(Side::Old))));
        QCOMPARE(w.zoomView(Side::New).scale(), w.zoomView(Side::Old).scale());
        QVERIFY(samePoints(w, at, before));
        // Decoded in full for the zoom at most once (here the window already had them in full).
        const int zoomDecodes = w.decodeCount();
        // Allows one more decode for each photograph at full size. The next zoom step must then
        // manage with what is already decoded.
        QVERIFY(zoomDecodes <= decodes + 2);
        ctrlWheel(view, at, 120);
        QCOMPARE(w.decodeCount(), zoomDecodes);
        // A drag pans both alike.
        const QPointF start(shared.left() + 40, shared.center().y());
        press(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        press(view, QEvent::MouseMove, start + QPointF(30, 10), Qt::LeftButton);
        press(view, QEvent::MouseButtonRelease, start + QPointF(30, 10), Qt::NoButton);
        // The drag began near the left edge, away from the divider in the middle, so it pans the
        // zoomed photographs. Unzoomed, the same drag would have moved the divider.
        QCOMPARE(w.split(), 0.5);
        QCOMPARE(w.zoomView(Side::Old).centre(), w.zoomView(Side::New).centre());
        // Ctrl+9: the whole picture again.
        QTest::keyClick(&w, Qt::Key_9, Qt::ControlModifier);
        QVERIFY(!w.zoomed());
        QCOMPARE(w.zoomPercent(Side::Old), fittedPercent);
    }

    void ctrl0ShowsTheOldPhotographAtItsActualSize()
    {
        CompareWindow &w = open(192005);
        // A window too small for the photographs' own size.
        w.resize(640, 480);
        frame();
        // 640 / 800 and 480 / 600 are both 80 percent, and the caption and controls leave the view
        // less than the whole window. The fitted photograph is therefore below its actual size,
        // and Ctrl+0 has something to do.
        QVERIFY2(w.zoomPercent(Side::Old) < 80,
                 qPrintable(QString::number(w.zoomPercent(Side::Old))));
        QTest::keyClick(&w, Qt::Key_0, Qt::ControlModifier);
        QVERIFY(w.zoomed());
        QCOMPARE(w.zoomPercent(Side::Old), 100);
        // From 100 percent, ten steps of 1.25 would already give about 931 percent, so twenty show
        // that the zoom stops at 800.
        for (int i = 0; i < 20; ++i)
            ctrlWheel(w.view(), QRectF(w.sharedRect()).center(), 120);
        QCOMPARE(w.zoomPercent(Side::Old), 800);
        // The keypad's minus works without Ctrl. Zooming out ends at the fitted picture, where
        // zoomed() turns false, however many more presses follow.
        for (int i = 0; i < 30; ++i)
            QTest::keyClick(&w, Qt::Key_Minus, Qt::KeypadModifier);
        QVERIFY(!w.zoomed());
    }

    void zTurnsInStepOffAndOn()
    {
        CompareWindow &w = open(192005);
        QWidget *view = w.view();
        const QRect shared = w.sharedRect();
        // The zoom comes first, while both photographs are still in step, so they enter the
        // separate mode with equal scales and centres. The checks below use one as the reference
        // for the other.
        ctrlWheel(view, QRectF(shared).center(), 240);
        QTest::keyClick(&w, Qt::Key_Z);
        QVERIFY(!w.inStep());
        // Left of the divider: only the old photograph moves.
        const QPointF newCentre = w.zoomView(Side::New).centre();
        const QPointF start(shared.left() + 30, shared.center().y());
        press(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
        press(view, QEvent::MouseMove, start + QPointF(25, 15), Qt::LeftButton);
        press(view, QEvent::MouseButtonRelease, start + QPointF(25, 15), Qt::NoButton);
        QCOMPARE(w.zoomView(Side::New).centre(), newCentre);
        QVERIFY(w.zoomView(Side::Old).centre() != newCentre);
        // Right of it, Ctrl+wheel zooms the new one alone.
        const double oldScale = w.zoomView(Side::Old).scale();
        ctrlWheel(view, QPointF(shared.right() - 30, shared.center().y()), 120);
        QCOMPARE(w.zoomView(Side::Old).scale(), oldScale);
        // Both scales were equal before this notch, so the new one being larger shows that it
        // alone was zoomed.
        QVERIFY(w.zoomView(Side::New).scale() > oldScale);
        // In step again: the new photograph takes the old one's view.
        QTest::keyClick(&w, Qt::Key_Z);
        QVERIFY(w.inStep());
        // The old photograph's view wins even though the new one was changed last.
        QCOMPARE(w.zoomView(Side::New).scale(), oldScale);
        QCOMPARE(w.zoomView(Side::New).centre(), w.zoomView(Side::Old).centre());
    }

    void fingersPinchPanAndMoveTheDivider()
    {
        CompareWindow &w = open(192005);
        QWidget *view = w.view();
        const QRect shared = w.sharedRect();
        // Static, so the touch device is created once and kept for the rest of the run.
        static QPointingDevice *const device = QTest::createTouchDevice();
        // One finger, unzoomed: the divider follows it.
        const QPoint quarter(shared.left() + shared.width() / 4, shared.center().y());
        // Each touchEvent() chain is sent as one event when its statement ends. Points that must
        // arrive together, as the two fingers below, have to stay in one chain.
        QTest::touchEvent(&w, device).press(0, shared.center(), view);
        QTest::touchEvent(&w, device).move(0, quarter, view);
        QTest::touchEvent(&w, device).release(0, quarter, view);
        QCOMPARE(w.split(), 0.25);
        QVERIFY(!w.zoomed());
        // Two fingers spread to twice their distance: both photographs zoom in step around
        // the point between them.
        const QPoint centre = QRectF(shared).center().toPoint() + QPoint(60, 30);
        // The centre lies (60, 30) off the middle of the rectangle, so a zoom around the middle
        // instead of around the fingers would move these points.
        const QPointF before[2] = {w.photoPointAt(Side::Old, centre),
                                   w.photoPointAt(Side::New, centre)};
        QTest::touchEvent(&w, device)
            .press(0, centre - QPoint(60, 0), view)
            .press(1, centre + QPoint(60, 0), view);
        QTest::touchEvent(&w, device)
            .move(0, centre - QPoint(120, 0), view)
            .move(1, centre + QPoint(120, 0), view);
        QVERIFY(w.zoomed());
        // The fingers go from 120 to 240 pixels apart. scale() counts from the fitted picture, so
        // doubling the distance gives 2.0.
        QCOMPARE(w.zoomView(Side::Old).scale(), 2.0);
        QVERIFY(samePoints(w, centre, before));
        // Moved together, they pan both.
        QTest::touchEvent(&w, device)
            .move(0, centre - QPoint(120, 0) + QPoint(-30, -20), view)
            .move(1, centre + QPoint(120, 0) + QPoint(-30, -20), view);
        // The fingers lift exactly where the last move left them: -120 - 30 = -150 and 120 - 30 =
        // 90. The release therefore adds no movement of its own.
        QTest::touchEvent(&w, device)
            .release(0, centre - QPoint(150, 20), view)
            .release(1, centre + QPoint(90, -20), view);
        QCOMPARE(w.zoomView(Side::Old).centre(), w.zoomView(Side::New).centre());
        // The distance between the fingers stayed at 240, so only their midpoint moved, by (-30,
        // -20). The point of the photograph that lay under it must have moved along.
        QCOMPARE(w.photoPointAt(Side::Old, centre + QPoint(-30, -20)), before[0]);
        QCOMPARE(w.split(), 0.25);
    }

    void theDividerAndTheBlendKeepWorkingWhileZoomed()
    {
        CompareWindow &w = open(192005);
        QWidget *view = w.view();
        const QRect shared = w.sharedRect();
        // Three notches in one event, about 1.95 times the fitted size.
        ctrlWheel(view, QRectF(shared).center(), 360);
        QVERIFY(w.zoomed());
        // Enlarged, the photographs fill the picture area beyond the shared rectangle; the
        // divider divides what they cover.
        const QRect pictures = w.picturesRect();
        QVERIFY(pictures.contains(shared) && pictures != shared);
        QImage f = frame();
        // While zoomed, the split is a fraction of the area the enlarged photographs cover, so the
        // divider's column is worked out from that rectangle and not from the shared one.
        const int x = compare::dividerX(pictures, 0.5);
        QVERIFY(near(f.pixel(pictures.left() + 2, shared.center().y()), OldColour));
        QVERIFY(near(f.pixel(x - 4, shared.center().y()), OldColour));
        QVERIFY(near(f.pixel(x + 3, shared.center().y()), NewColour));
        // A drag that grabs the divider moves it.
        press(view, QEvent::MouseButtonPress, QPointF(x + 2, shared.center().y()), Qt::LeftButton);
        // Only x counts for the divider; the height of 100 is arbitrary. Because the press was
        // within two pixels of the divider, the drag moves it instead of panning.
        press(view, QEvent::MouseMove, QPointF(pictures.left() + pictures.width() / 4, 100),
              Qt::LeftButton);
        press(view, QEvent::MouseButtonRelease, QPointF(10, 10), Qt::NoButton);
        QCOMPARE(w.split(), 0.25);
        QTest::keyClick(&w, Qt::Key_End);
        QCOMPARE(w.split(), 1.0);
        f = frame();
        // With the divider at the end, the old photograph must reach the right edge of the
        // enlarged area, not just that of the shared rectangle.
        QVERIFY(near(f.pixel(pictures.right() - 2, shared.center().y()), OldColour));
        // The blend mixes the zoomed photographs.
        QTest::keyClick(&w, Qt::Key_F);
        w.setBlend(0.5);
        f = frame();
        QVERIFY(near(f.pixel(shared.center()), QColor(115, 30, 115)));
        QVERIFY(w.zoomed());
    }

    void aPhotographOverTheLimitShowsThePlaceholder_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<bool>("placeholder");
        // The limit itself is still allowed: 1,000,000 bytes are shown and a single byte more
        // brings the placeholder.
        QTest::newRow("1,000,001 bytes: placeholder") << 193000 << true;
        QTest::newRow("1,000,000 bytes: the photograph") << 194000 << false;
    }
    void aPhotographOverTheLimitShowsThePlaceholder()
    {
        QFETCH(int, number);
        QFETCH(bool, placeholder);
        CompareWindow &w = open(number);
        QCOMPARE(w.placeholderShown(Side::Old), placeholder);
        QVERIFY(!w.placeholderShown(Side::New));
        const auto *note = w.findChild<QLabel *>(u("NoteLabel"));
        QCOMPARE(note->isVisible(), placeholder);
        if (placeholder)
            QVERIFY(note->text().contains(u("Старая фотография больше 1 000 000 байт")));
        // Gives the whole rectangle to the old side, so that its centre can be sampled without
        // meeting the divider.
        w.setSplit(1.0);
        const QRect shared = w.sharedRect();
        const QRgb left = frame().pixel(shared.center().x(), shared.center().y());
        QVERIFY(near(left, placeholder ? PlaceholderColour : OldColour));
    }

    void escapeAndEnterClose_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Esc") << int(Qt::Key_Escape);
        // Qt has separate codes for the main Enter key, Key_Return, and the keypad's, Key_Enter,
        // so each needs its own row.
        QTest::newRow("Enter") << int(Qt::Key_Return);
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter);
    }
    void escapeAndEnterClose()
    {
        QFETCH(int, key);
        CompareWindow &w = open(192005);
        QVERIFY(w.isVisible());
        QTest::keyClick(&w, Qt::Key(key));
        // The window can still be asked after closing because m_window owns it. A window that
        // deleted itself on closing would be freed a second time in cleanup().
        QVERIFY(!w.isVisible());
    }

    void aMissingPhotographIsAnErrorAndNothingOpens()
    {
        // Stands outside the try block: a subject can be made even though its new photograph is
        // missing, and the error is expected from openFor() alone.
        compare::Subject s =
            compare::subjectFor(*m_disc, u("Пристань"), u("00\\00\\195000S.JPG"), nullptr);
        QVERIFY(!compare::canCompare(*m_disc, u("00\\00\\195000S.JPG")));
        // The number of top-level widgets, compared again at the end, shows that the failed
        // opening left no window behind, not even a hidden one.
        const int before = QApplication::topLevelWidgets().size();
        try {
            CompareWindow::openFor(*m_disc, s, nullptr);
            QFAIL("no error for a missing photograph");
        } catch (const Error &e) {
            // The subject was named by the old photograph, but the message must name the file that
            // is missing, the new one.
            QVERIFY(e.message().contains(u("195000N.JPG")));
        }
        QCOMPARE(QApplication::topLevelWidgets().size(), before);
    }
};

// Supplies main() with a QApplication, which widgets need. The generated moc code is included
// after it because the class with Q_OBJECT is defined in a source file, not in a header.
QTEST_MAIN(TestCompareWindow)
#include "tst_comparewindow.moc"
