#include "mediafixtures.h"

#include "platform/media/mediaplayer.h"
#include "platform/media/videosurface.h"

#include <QFrame>
#include <QGuiApplication>
#include <QImage>
#include <QSet>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

using namespace kraeved;

namespace {

constexpr int Wait = 30000;

// Distinct colours in a coarse grid over the picture: the test film's colour bars give many,
// an empty (black or grey) surface one.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += qMax(1, image.height() / 12))
        for (int x = 0; x < image.width(); x += qMax(1, image.width() / 12))
            colours.insert(image.pixel(x, y) & 0xf0f0f0);
    return int(colours.size());
}

} // namespace

// The film picture in a panel. Under ctest (offscreen platform) only the factory's refusal is
// checked; the drawing itself runs under xvfb-run (see CMakeLists.txt).
class TestVideoSurface : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_windir.isValid());
        qputenv("KRAEVED_WINDIR", QFile::encodeName(m_windir.path()));
        qputenv("KRAEVED_MPV_AO", "null");
        // The surface needs the player's real video output.
        qunsetenv("KRAEVED_MPV_VO");
        if (VideoSurface::platformSupported()) {
            m_haveFiles = m_files.make();
            if (!m_haveFiles)
                QSKIP(qPrintable(m_files.why()));
        }
    }

    void noSurfaceWithoutAScreen()
    {
        if (VideoSurface::platformSupported())
            QSKIP("this platform shows windows on a screen");
        MediaPlayer player;
        QFrame panel;
        QCOMPARE(VideoSurface::create(&player, &panel), nullptr);
        QCOMPARE(player.videoOutput(), QStringLiteral("null"));
        QVERIFY(panel.findChildren<QWidget *>().isEmpty());
    }

    void filmIsDrawnInsideThePanel()
    {
        if (!VideoSurface::platformSupported())
            QSKIP("no screen on this platform (run under xvfb-run)");

        QWidget window;
        window.resize(400, 320);
        auto *panel = new QFrame(&window);
        panel->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        panel->setGeometry(20, 20, 322, 242);
        MediaPlayer player;
        VideoSurface *surface = VideoSurface::create(&player, panel);
        QVERIFY(surface);
        QVERIFY(surface->isHidden());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        // As the cinema does it: open and play first, then place the picture, so the render
        // context is made while the film already runs.
        QSignalSpy frames(surface, &VideoSurface::frameDrawn);
        player.open(m_files.film());
        player.play();
        const QRect inside(1, 1, panel->width() - 2, panel->height() - 2);
        surface->setDisplayRect(panel, inside);
        QVERIFY(surface->isVisible());
        QCOMPARE(surface->geometry(), inside);
        QCOMPARE(surface->parentWidget(), panel);
        QTRY_VERIFY_WITH_TIMEOUT(surface->isRendering(), Wait);
        QCOMPARE(player.videoOutput(), QStringLiteral("libmpv"));
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 5, Wait);
        // The frame is rendered at the surface's device pixels (run at QT_SCALE_FACTOR 2 too),
        // and the surface shows it.
        QCOMPARE(surface->devicePixelRatioF(),
                 qEnvironmentVariable("QT_SCALE_FACTOR", QStringLiteral("1")).toDouble());
        QTRY_VERIFY_WITH_TIMEOUT(colourCount(surface->frame()) >= 4, Wait);
        QCOMPARE(surface->frame().size(), inside.size() * surface->devicePixelRatioF());
        QTRY_VERIFY_WITH_TIMEOUT(colourCount(surface->grab().toImage()) >= 4, Wait);
        QCOMPARE(surface->grab().deviceIndependentSize().toSize(), inside.size());

        // A click on the picture reaches the panel.
        QVERIFY(surface->testAttribute(Qt::WA_TransparentForMouseEvents));

        // Unseen (its page hidden), the surface draws no frame while the film plays on; seen
        // again, it draws the film's current frame.
        const QImage seenFrame = surface->frame().copy();
        const qint64 seenAt = player.positionFrames();
        panel->hide();
        QVERIFY(!surface->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(player.positionFrames() > seenAt + 10, Wait);
        QCOMPARE(surface->frame(), seenFrame);
        panel->show();
        QTRY_VERIFY_WITH_TIMEOUT(surface->frame() != seenFrame, Wait);
        QCOMPARE(player.mode(), MediaMode::Playing);

        // Paused, the picture stays, and a new size renders the same frame anew at that size.
        player.pause();
        QVERIFY(surface->isVisible());
        // The library redraws once for the pause itself; the new size comes after that.
        QTest::qWait(300);
        const QRect smaller = inside.adjusted(0, 0, -60, -40);
        surface->setDisplayRect(panel, smaller);
        QTRY_COMPARE_WITH_TIMEOUT(surface->frame().size(),
                                  smaller.size() * surface->devicePixelRatioF(), Wait);
        QVERIFY(colourCount(surface->frame()) >= 4);
        QCOMPARE(player.mode(), MediaMode::Paused);
        player.stop();
        QVERIFY(surface->isHidden());
        // Placing a stopped film shows nothing.
        surface->setDisplayRect(panel, inside);
        QVERIFY(surface->isHidden());

        // Opening again and playing shows the film again.
        player.open(m_files.film());
        player.play();
        surface->setDisplayRect(panel, inside);
        QVERIFY(surface->isVisible());
        const int before = int(frames.size());
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > before + 3, Wait);
        player.close();
        QVERIFY(surface->isHidden());
    }

    void playerMayGoBeforeTheSurface()
    {
        if (!VideoSurface::platformSupported())
            QSKIP("no screen on this platform (run under xvfb-run)");
        QWidget window;
        window.resize(200, 200);
        auto player = std::make_unique<MediaPlayer>();
        VideoSurface *surface = VideoSurface::create(player.get(), &window);
        QVERIFY(surface);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        player->open(m_files.film());
        player->play();
        surface->setDisplayRect(&window, QRect(0, 0, 200, 200));
        QTRY_VERIFY_WITH_TIMEOUT(surface->isRendering(), Wait);
        player.reset();
        QVERIFY(!surface->isRendering());
        QCOMPARE(surface->player(), nullptr);
        QVERIFY(surface->isHidden());
        surface->update();
        QTest::qWait(50);
    }

private:
    QTemporaryDir m_windir;
    testing::MediaFixtures m_files;
    bool m_haveFiles = false;
};

QTEST_MAIN(TestVideoSurface)
#include "tst_videosurface.moc"
