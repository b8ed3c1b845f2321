// The full-size viewer ViewerWindow, opened over the real main window: its three states, the
// placeholder limit, dragging and scrolling, the right button, the keys and the wheel.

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
#include <QScrollBar>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The section's photographs, in list order.
enum Photo {
    Small,        // 600x400: fits the window as it is
    Large,        // 1200x900: reduced to the window
    MillionBytes, // 640x480 in exactly 1,000,000 bytes
    TooLong,      // 640x480 in 1,000,001 bytes: the placeholder (600x400) stands in
    LastLarge,    // 1200x900
};

void makeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.defaultSettings();
    b.themes({u("Улицы")});
    b.sections(0, {u("Просмотр")});
    b.iniPictures();
    b.photo(0, 0, 192001, "S", {.size = {600, 400}});
    b.photo(0, 0, 192002, "S", {.size = {1200, 900}});
    b.photo(0, 0, 192003, "S", {.size = {640, 480}, .fileBytes = 1000000});
    b.photo(0, 0, 192004, "S", {.size = {640, 480}, .fileBytes = 1000001});
    b.photo(0, 0, 192005, "S", {.size = {1200, 900}});
    // The library's and the About page's lists, which the loading sequence reads.
    b.books({QStringLiteral("Книга")});
    b.articles(0, {QStringLiteral("Статья")});
    b.aboutList({QStringLiteral("О диске")});
    b.infoBase();
}

const QString ScreenSizeCaption =
    u("Энциклопедия Верхнелуговска. Фотография - на размер экрана. Правая кнопка мыши - возврат.");
const QString FitsAsIsCaption = u("Энциклопедия Верхнелуговска. Фотография - фактический размер. "
                                  "Правая кнопка мыши - возврат.");
const QString ActualSizeCaption =
    u("Энциклопедия Верхнелуговска. Фотография - фактический размер. Правая кнопка мыши - "
      "показать на размер экрана.");

} // namespace

class TestViewer : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_disc;
    QTemporaryDir m_system;
    std::unique_ptr<StageRun> m_run;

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
        QCOMPARE(cursor().moveTo(index, PhotoKind::Old), 1);
        QCOMPARE(cursor().currentName(), cursor().photos().at(index));
    }

    void openAt(int index)
    {
        showInAlbum(index);
        viewer().open();
        QVERIFY(form().isVisible());
        QVERIFY(QTest::qWaitForWindowExposed(&form()));
    }

    void releaseRightButtonOnPicture()
    {
        QTest::mouseClick(form().viewerPicture, Qt::RightButton, {}, QPoint(5, 5));
    }

    void sendMove(QPoint pos)
    {
        QMouseEvent move(QEvent::MouseMove, pos, form().viewerPicture->mapToGlobal(pos),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form().viewerPicture, &move);
    }

    void wheel(int delta)
    {
        QWidget *target = form().scrollArea->viewport();
        const QPoint pos(10, 10);
        QWheelEvent event(pos, target->mapToGlobal(pos), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &event);
    }

    void enterState(const QString &state)
    {
        if (state == u"FitsAsIs") {
            openAt(Small);
        } else if (state == u"ScreenSize") {
            openAt(Large);
        } else if (state == u"ActualSize") {
            openAt(Large);
            viewer().onPictureClicked();
        } else {
            openAt(TooLong);
        }
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        qputenv("KRAEVED_WINDIR", m_system.path().toLocal8Bit());
        makeDisc(m_disc.path());
        m_run = std::make_unique<StageRun>(m_disc.path(), m_system.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        QCOMPARE(cursor().photoCount(), 5);
    }

    void init() { m_run->messages.clear(); }

    void cleanup()
    {
        form().hide();
        QVERIFY(m_run->messages.isEmpty());
    }

    void cleanupTestCase() { m_run.reset(); }

    void windowCoversTheScreenModally()
    {
        openAt(Small);
        // The frame included.
        QCOMPARE(form().frameGeometry(), QRect(0, 0, 800, 770));
        QCOMPARE(viewer().windowSize(), QSize(800, 770));
        QCOMPARE(form().windowModality(), Qt::ApplicationModal);
        QCOMPARE(viewer().DragAnchor, QPoint(-1, -1));
    }

    void nothingOpensWithoutAPhotoOnDisplay()
    {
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
        QTimer::singleShot(0, &main(), [this] {
            QTest::mousePress(main().album.photo, Qt::LeftButton, {}, QPoint(5, 5));
        });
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
        QCOMPARE(viewer().mode(), ViewerMode::ActualSize);

        QTest::mousePress(form().viewerPicture, Qt::LeftButton, {}, QPoint(300, 300));
        QCOMPARE(viewer().DragAnchor, QPoint(-1, -1));
        sendMove(QPoint(300, 300));
        QCOMPARE(viewer().DragAnchor, QPoint(300, 300));
        sendMove(QPoint(250, 280));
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

    void navigationKeepsTheActualSizeState()
    {
        openAt(Large);
        viewer().onPictureClicked();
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
        releaseRightButtonOnPicture();
        QCOMPARE(viewer().mode(), ViewerMode::FitsAsIs);
        QCOMPARE(form().windowTitle(), FitsAsIsCaption);
    }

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

    void missingPhotoIsReportedAndTheViewerStaysClosed()
    {
        showInAlbum(Small);
        // The file goes away while its photograph is on display.
        const QString name = cursor().currentName();
        const QString path = *m_run->parts().disc().find(name);
        const QString aside = path + u(".aside");
        QVERIFY(QFile::rename(path, aside));
        viewer().open();
        QVERIFY(QFile::rename(aside, path));
        QVERIFY(!form().isVisible());
        QCOMPARE(m_run->messages.size(), 1);
        QVERIFY2(m_run->messages[0].text.contains(name.mid(6)),
                 qPrintable(m_run->messages[0].text));
        m_run->messages.clear();
    }
};

QTEST_MAIN(TestViewer)
#include "tst_viewer.moc"
