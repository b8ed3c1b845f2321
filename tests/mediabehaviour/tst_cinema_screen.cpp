// The cinema on a real X server (run under xvfb-run, see CMakeLists.txt) and under a Wayland
// compositor at output scale 2 (weston's headless backend): a screenshot of the main window
// shows a film frame inside screenPanel, one pixel inside its border, also after the window was
// resized. The film's picture is rendered by libmpv in software and painted as a widget: no
// graphics driver is loaded, and the main window keeps its native window.

#include "mediadisc.h"

#include "media/cinema.h"
#include "platform/media/mediaplayer.h"
#include "platform/media/videosurface.h"
#include "tests/support/stagerun.h"
#include "ui/mainwindow.h"
#include "ui/pages.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPlatformSurfaceEvent>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace kraeved;

namespace {

constexpr int Wait = 30000;

// Distinct colours in a coarse grid: the test film's picture gives many, the grey panel with
// its caption two or three.
int colourCount(const QImage &image)
{
    QSet<QRgb> colours;
    for (int y = 0; y < image.height(); y += qMax(1, image.height() / 16))
        for (int x = 0; x < image.width(); x += qMax(1, image.width() / 16))
            colours.insert(image.pixel(x, y) & 0xf0f0f0);
    return int(colours.size());
}

// What the screen shows of screenPanel, in logical pixels. A Wayland compositor lets no client read
// the screen: there the window's own picture is taken, the film surface's frame included, which
// is what the window hands to the compositor.
QImage panelOnScreen(const MainWindow &f)
{
    const QPoint at = f.cinema.screenPanel->mapTo(&f, QPoint(0, 0));
    QImage shot = f.screen()
                      ->grabWindow(f.winId(), at.x(), at.y(), f.cinema.screenPanel->width(),
                                   f.cinema.screenPanel->height())
                      .toImage();
    if (shot.isNull())
        shot = f.cinema.screenPanel->grab().toImage();
    if (shot.size() != f.cinema.screenPanel->size())
        shot = shot.scaled(f.cinema.screenPanel->size(), Qt::IgnoreAspectRatio,
                           Qt::FastTransformation);
    return shot.convertToFormat(QImage::Format_RGB32);
}

// The graphics drivers mapped into this process (Mesa's, the OpenGL or EGL dispatch of one, the
// LLVM it brings), by file.
QSet<QByteArray> graphicsDrivers()
{
    QSet<QByteArray> drivers;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return drivers;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        const QByteArray file = line.mid(line.indexOf('/'));
        for (const char *name : {"_dri.so", "libLLVM", "libGLX_mesa", "libEGL_mesa", "libgallium"})
            if (line.contains('/') && file.contains(name))
                drivers.insert(file);
    }
    return drivers;
}

// What a film may not add to: under X11 the program loads no graphics driver at all; a Wayland
// platform plugin loads its EGL buffer integration (and with it a driver) at start by itself.
QSet<QByteArray> driversBeforeAnyFilm()
{
    return QGuiApplication::platformName() == u"xcb" ? QSet<QByteArray>{} : graphicsDrivers();
}

// The panel's one-pixel border ring.
QList<QRgb> borderRing(const QImage &panel)
{
    QList<QRgb> ring;
    for (int x = 0; x < panel.width(); ++x)
        ring << panel.pixel(x, 0) << panel.pixel(x, panel.height() - 1);
    for (int y = 0; y < panel.height(); ++y)
        ring << panel.pixel(0, y) << panel.pixel(panel.width() - 1, y);
    return ring;
}

// Counts the native windows a top-level window is given and takes back: a window that Qt
// re-creates (a new X window, a new Wayland surface) loses its place and its state.
class NativeWindowWatch : public QObject {
public:
    explicit NativeWindowWatch(QWindow *window) : m_window(window)
    {
        window->installEventFilter(this);
    }
    ~NativeWindowWatch() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }
    int replaced = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::PlatformSurface &&
            static_cast<QPlatformSurfaceEvent *>(event)->surfaceEventType() ==
                QPlatformSurfaceEvent::SurfaceAboutToBeDestroyed)
            ++replaced;
        return false;
    }

private:
    QPointer<QWindow> m_window;
};

// What the user sees of the main window: the same native window, maximised, at the same size
// and (where the platform tells it) the same place.
struct WindowAsShown {
    WId id = 0;
    Qt::WindowStates state;
    QRect geometry;
    QRect frame;
    static WindowAsShown of(QWidget &w)
    {
        return {w.winId(), w.windowState(), w.geometry(), w.frameGeometry()};
    }
};

} // namespace

class TestCinemaScreen : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_windir.isValid());
        qputenv("KRAEVED_WINDIR", QFile::encodeName(m_windir.path()));
        if (!VideoSurface::platformSupported())
            QSKIP("no screen on this platform: run under xvfb-run");
        if (!test::haveFfmpeg())
            QSKIP("ffmpeg is not installed: no film for the fixture disc");
        m_disc.build({320, 240});
    }

    void filmFrameInsidePanel5()
    {
        test::StageRun run(m_disc.path());
        // The picture needs the player's real video output; sound stays silent.
        qunsetenv("KRAEVED_MPV_VO");
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        MainWindow &f = run.stage().form1();
        f.shared.pulseTimer->stop();
        Cinema &cinema = run.parts().cinema();
        // Loaded, with no film shown yet: no film surface, no graphics driver, and the film
        // player has not started the media library.
        QCOMPARE(cinema.surface(), nullptr);
        QVERIFY(f.findChildren<VideoSurface *>().isEmpty());
        const QSet<QByteArray> drivers = driversBeforeAnyFilm();
        QCOMPARE(graphicsDrivers(), drivers);
        QVERIFY(!cinema.filmPlayer().isLibraryStarted());

        showPage(*f.shared.pages, Page::Cinema);
        f.activateWindow();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        cinema.cinemaTick();
        QTest::qWait(200);
        const QImage idle = panelOnScreen(f);
        idle.save(QDir(QStringLiteral(KRAEVED_BINARY_DIR)).filePath("cinema_screen_idle.png"));
        const int idleColours = colourCount(idle.copy(cinema.pictureRect()));

        // The page in front shows no film either until Play is pressed.
        QCOMPARE(cinema.surface(), nullptr);
        QVERIFY(!cinema.filmPlayer().isLibraryStarted());

        // The surface joins the window, which is on the screen already, with the first film.
        f.cinema.filmPlayButton->click();
        VideoSurface *surface = cinema.surface();
        QVERIFY(surface);
        QSignalSpy frames(surface, &VideoSurface::frameDrawn);
        QCOMPARE(cinema.filmPlayer().mode(), MediaMode::Playing);
        QCOMPARE(surface->parentWidget(), f.cinema.screenPanel);
        QCOMPARE(surface->geometry(), QRect(1, 1, f.cinema.screenPanel->width() - 2,
                                            f.cinema.screenPanel->height() - 2));
        QVERIFY(surface->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(surface->isRendering(), Wait);
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 5, Wait);

        // The film's test picture (colour bars, a gradient, moving shapes) is far more colourful
        // than the grey panel with its caption.
        QImage shot;
        QTRY_VERIFY_WITH_TIMEOUT((shot = panelOnScreen(f),
                                  colourCount(shot.copy(cinema.pictureRect())) >= idleColours + 8),
                                 Wait);
        shot.save(QDir(QStringLiteral(KRAEVED_BINARY_DIR)).filePath("cinema_screen.png"));
        // The picture is rendered in software: playing a film loads no graphics driver either.
        QCOMPARE(graphicsDrivers(), drivers);
        // The border stays the panel's own: the picture begins one pixel inside it.
        const QList<QRgb> ringIdle = borderRing(idle);
        QCOMPARE(borderRing(shot), ringIdle);

        // The arrangement gives the panel another size: the picture follows the panel.
        f.cinema.screenPanel->resize(f.cinema.screenPanel->width() - 120,
                                     f.cinema.screenPanel->height() - 80);
        QCOMPARE(cinema.pictureRect(), QRect(1, 1, f.cinema.screenPanel->width() - 2,
                                             f.cinema.screenPanel->height() - 2));
        QCOMPARE(surface->geometry(), cinema.pictureRect());
        const int drawn = int(frames.size());
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > drawn + 3, Wait);
        QTRY_VERIFY_WITH_TIMEOUT((shot = panelOnScreen(f),
                                  colourCount(shot.copy(cinema.pictureRect())) >= idleColours + 8),
                                 Wait);

        // A click on the picture pauses the film; the picture stays.
        QTest::mouseClick(f.cinema.screenPanel, Qt::LeftButton, {},
                          f.cinema.screenPanel->rect().center());
        QCOMPARE(cinema.filmPlayer().mode(), MediaMode::Paused);
        QVERIFY(surface->isVisible());

        // Stopped, the panel shows its own face again.
        f.cinema.filmStopButton->click();
        QVERIFY(surface->isHidden());
        run.close();
    }

    // Starting, pausing and stopping a film and leaving the cinema leave the maximised main
    // window as it was.
    void filmKeepsTheMainWindow()
    {
        test::StageRun run(m_disc.path());
        qunsetenv("KRAEVED_MPV_VO");
        QVERIFY(run.start());
        QVERIFY(run.loaded);
        MainWindow &f = run.stage().form1();
        f.shared.pulseTimer->stop();
        Cinema &cinema = run.parts().cinema();
        QVERIFY(QTest::qWaitForWindowExposed(&f));
        const QSize designSize = f.size();
        f.showMaximized();
        QTRY_VERIFY_WITH_TIMEOUT(f.windowState() & Qt::WindowMaximized, Wait);
        // A compositor or a window manager (KRAEVED_WINDOW_MANAGER set by the run that starts
        // one) maximises the window itself, the screen being larger than the window; an X server
        // without a window manager leaves its size.
        if (QGuiApplication::platformName() == u"wayland" ||
            qEnvironmentVariableIsSet("KRAEVED_WINDOW_MANAGER"))
            QTRY_VERIFY_WITH_TIMEOUT(f.size() != designSize, Wait);
        const WindowAsShown before = WindowAsShown::of(f);
        NativeWindowWatch watch(f.windowHandle());
        const auto same = [&](const char *step) {
            const WindowAsShown now = WindowAsShown::of(f);
            if (watch.replaced != 0 || now.id != before.id || now.state != before.state ||
                now.geometry != before.geometry || now.frame != before.frame) {
                qWarning() << step << "native window replaced" << watch.replaced << "times; id"
                           << before.id << "->" << now.id << "state" << before.state << "->"
                           << now.state << "geometry" << before.geometry << "->" << now.geometry
                           << "frame" << before.frame << "->" << now.frame;
                return false;
            }
            return true;
        };

        showPage(*f.shared.pages, Page::Cinema);
        f.cinema.filmPlayButton->click();
        VideoSurface *surface = cinema.surface();
        QVERIFY(surface);
        QSignalSpy frames(surface, &VideoSurface::frameDrawn);
        QTRY_VERIFY_WITH_TIMEOUT(frames.size() > 5, Wait);
        QVERIFY(same("playing"));

        f.cinema.filmPauseButton->click();
        QCOMPARE(cinema.filmPlayer().mode(), MediaMode::Paused);
        QTest::qWait(100);
        QVERIFY(same("paused"));

        f.cinema.filmStopButton->click();
        QVERIFY(surface->isHidden());
        QTest::qWait(100);
        QVERIFY(same("stopped"));

        showPage(*f.shared.pages, Page::Album);
        QTest::qWait(100);
        QVERIFY(same("album"));
        QCOMPARE(f.winId(), before.id);
        QVERIFY(f.windowState() & Qt::WindowMaximized);
        run.close();
    }

private:
    QTemporaryDir m_windir;
    test::MediaDisc m_disc;
};

QTEST_MAIN(TestCinemaScreen)
#include "tst_cinema_screen.moc"
