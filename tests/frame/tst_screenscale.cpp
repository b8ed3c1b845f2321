/*
 * Checks the arithmetic that picks a display scale at which an 800x600 layout still fits the
 * screen. The first test takes device pixels and the desktop's scale to the chosen scale, the
 * second trims a window that would spill over at a fractional scale, and the third turns a wanted
 * scale into the text of a factor setting. The three functions are tested apart, each from its own
 * table, and no result is handed from one to the next.
 */
#include "frame/screenscale.h"

#include <QTest>

#include <cmath>

using namespace kraeved;

class TestScreenScale : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void fitting_data()
    {
        QTest::addColumn<QSize>("device");
        QTest::addColumn<double>("desktop");
        QTest::addColumn<double>("expected");
        // The fit is the smaller of width / 800 and height / 600, here 2.4 and 1.8, and it
        // replaces the desktop's scale only when it is lower.
        QTest::newRow("1920x1080 at 200 % takes 1.8") << QSize(1920, 1080) << 2.0 << 1.8;
        QTest::newRow("1920x1080 at 150 % stays") << QSize(1920, 1080) << 1.5 << 1.5;
        QTest::newRow("1920x1080 at 175 % stays") << QSize(1920, 1080) << 1.75 << 1.75;
        QTest::newRow("2560x1600 at 200 % stays") << QSize(2560, 1600) << 2.0 << 2.0;
        QTest::newRow("3840x2160 at 300 % stays") << QSize(3840, 2160) << 3.0 << 3.0;
        QTest::newRow("2880x1800 at 400 % takes 3") << QSize(2880, 1800) << 4.0 << 3.0;
        QTest::newRow("1366x768 at 150 % takes 1.28") << QSize(1366, 768) << 1.5 << 1.28;
        // The fit of 1.28 lies above the desktop's 1.25, so the result stays 1.25: a scale is
        // never raised.
        QTest::newRow("1366x768 at 125 % takes 1.28 (not above the desktop)")
            << QSize(1366, 768) << 1.25 << 1.25;
        QTest::newRow("1024x768 at 200 % takes 1.28") << QSize(1024, 768) << 2.0 << 1.28;
        QTest::newRow("width decides: 1000x1000 at 2 takes 1.25")
            << QSize(1000, 1000) << 2.0 << 1.25;
        QTest::newRow("exactly 800x600 at 200 % takes 1") << QSize(800, 600) << 2.0 << 1.0;
        // The fit is cut down to hundredths: 850 / 800 = 1.0625 gives 1.06. Rounding up to 1.07
        // would leave 850 / 1.07 = 794, too narrow for the layout.
        QTest::newRow("850x650 at 200 % takes 1.06") << QSize(850, 650) << 2.0 << 1.06;
        // 500 / 600 is below 1, and the reduction stops at 1.
        QTest::newRow("under 800x600 at 200 % falls to 1") << QSize(1024, 500) << 2.0 << 1.0;
        QTest::newRow("under 800x600 at 100 % stays (refused later)")
            << QSize(640, 480) << 1.0 << 1.0;
        QTest::newRow("a shrinking 50 % is left alone") << QSize(1920, 1080) << 0.5 << 0.5;
        // A default QSize is -1 by -1 and counts as empty, so there is nothing to fit to.
        QTest::newRow("no screen size: the desktop's scale") << QSize() << 2.0 << 2.0;
    }

    void fitting()
    {
        QFETCH(QSize, device);
        QFETCH(double, desktop);
        QFETCH(double, expected);
        const double scale = fittingScale(device, desktop);
        QVERIFY2(qAbs(scale - expected) < 1e-9,
                 qPrintable(QStringLiteral("%1 instead of %2").arg(scale).arg(expected)));
        // Whatever was chosen above 1 leaves the whole layout on the screen.
        if (scale > 1 && !device.isEmpty()) {
            // The small allowance absorbs floating-point error where the fit is exact, as in 1080
            // / 1.8 = 600. Scales of 1 and below are left out, since such a screen may be smaller
            // than the layout.
            QVERIFY(device.width() / scale >= 800 - 1e-6);
            QVERIFY(device.height() / scale >= 600 - 1e-6);
        }
    }

    // A window as large as the screen stays within its device pixels at a fractional scale.
    void windowFitsTheScreen_data()
    {
        QTest::addColumn<QSize>("logical");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QSize>("expected");
        // 1067 * 1.8 = 1920.6 passes the 1920 device pixels, while 1066 * 1.8 = 1918.8 stays
        // within them. The height needs no cut, as 600 * 1.8 is exactly 1080.
        QTest::newRow("1920x1080 at 180 %: 1066x600")
            << QSize(1067, 600) << 1.8 << QSize(1066, 600);
        QTest::newRow("1600x900 at 180 %: 888x500") << QSize(889, 500) << 1.8 << QSize(888, 500);
        QTest::newRow("1280x800 at 125 % stays") << QSize(1280, 800) << 1.25 << QSize(1280, 800);
        QTest::newRow("1280x800 at 150 % stays") << QSize(1280, 800) << 1.5 << QSize(1280, 800);
        QTest::newRow("1280x800 at 200 % stays") << QSize(1280, 800) << 2.0 << QSize(1280, 800);
        QTest::newRow("1024x768 at 100 % stays") << QSize(1024, 768) << 1.0 << QSize(1024, 768);
    }

    void windowFitsTheScreen()
    {
        QFETCH(QSize, logical);
        QFETCH(double, ratio);
        QFETCH(QSize, expected);
        const QSize window = fittingWindowSize(logical, ratio);
        QCOMPARE(window, expected);
        // Rounds the window up and the screen down to whole device pixels, the least favourable
        // case: 1919 against 1920 in the first row. The allowances keep a product that should be
        // whole from being rounded to the next number.
        QVERIFY(std::ceil(window.width() * ratio - 1e-6) <=
                std::floor(logical.width() * ratio + 1e-6));
    }

    void setting_data()
    {
        QTest::addColumn<double>("ratio");
        QTest::addColumn<QByteArray>("current");
        QTest::addColumn<double>("wanted");
        QTest::addColumn<QByteArray>("expected"); // empty: nothing to set
        QTest::newRow("desktop 2, wanted 1.8") << 2.0 << QByteArray() << 1.8 << QByteArray("0.9");
        QTest::newRow("already right") << 2.0 << QByteArray() << 2.0 << QByteArray();
        // The ratio already contains the own factor, so it is divided out first: 2 / 2 leaves a
        // desktop of 1, and 1.8 / 1 is set. In the next row 4 / 2 leaves 2, and 1.28 / 2 = 0.64.
        QTest::newRow("an own factor 2 on a 1x desktop, wanted 1.8")
            << 2.0 << QByteArray("2") << 1.8 << QByteArray("1.8");
        QTest::newRow("an own factor 2 on a 2x desktop, wanted 1.28")
            << 4.0 << QByteArray("2") << 1.28 << QByteArray("0.64");
        QTest::newRow("an unreadable own factor counts as 1")
            << 2.0 << QByteArray("big") << 1.5 << QByteArray("0.75");
    }

    void setting()
    {
        QFETCH(double, ratio);
        QFETCH(QByteArray, current);
        QFETCH(double, wanted);
        QFETCH(QByteArray, expected);
        const auto value = scaleFactorSetting(ratio, current, wanted);
        // An absent result and an empty text compare equal here, which lets an empty column stand
        // for nothing to set.
        QCOMPARE(value.value_or(QByteArray()), expected);
    }
};

// The appless main creates no application object, so the functions under test must work before one
// exists.
QTEST_APPLESS_MAIN(TestScreenScale)
#include "tst_screenscale.moc"
