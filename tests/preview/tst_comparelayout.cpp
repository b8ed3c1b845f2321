/*
 * Checks the old-and-new photograph comparison from geometry to pixels to text. layoutFor() turns
 * an area and two picture sizes into one shared rectangle and a fitted size per picture,
 * prepareSide() turns a decoded image into a pixmap of that rectangle, and paintDivided() or
 * paintBlend() draws the two pixmaps into it. The painting tests draw on images in memory and read
 * single pixels back, so no window is needed. The last tests cover the caption and the lookup of a
 * photograph's pair and dates on a small disc written to a temporary directory.
 */
#include "platform/files/discpaths.h"
#include "preview/comparelayout.h"
#include "tools/mkdisc/discbuilder.h"

#include <QGuiApplication>
#include <QPainter>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

using namespace kraeved;
using namespace kraeved::compare;

namespace {

QString u(const char *s)
{
    return QString::fromUtf8(s);
}

// RGB32 has no transparency, so the pixmap hides whatever it is painted over and a probe reads the
// plain colour.
QPixmap solid(QSize size, QColor colour)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    return QPixmap::fromImage(image);
}

// Compares channel by channel and ignores alpha. The tolerance of 3 absorbs rounding from scaling
// and blending, yet is far too small to confuse the colours used here.
bool near(QRgb a, QColor b, int tolerance = 3)
{
    return std::abs(qRed(a) - b.red()) <= tolerance &&
           std::abs(qGreen(a) - b.green()) <= tolerance &&
           std::abs(qBlue(a) - b.blue()) <= tolerance;
}

} // namespace

class TestCompareLayout : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Test mode points QStandardPaths at separate locations, so a run leaves the user's own
    // settings and cache directories alone.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void bothPhotographsShareOneRectangle_data()
    {
        QTest::addColumn<QSize>("area");
        QTest::addColumn<QSize>("oldSize");
        QTest::addColumn<QSize>("newSize");
        QTest::addColumn<QRect>("shared");
        QTest::addColumn<QSize>("oldFitted");
        QTest::addColumn<QSize>("newFitted");
        // Both pictures are 3:2, so at width 1280 the height is 1280 * 2 / 3 = 853. The 47 rows
        // left over are split to centre the rectangle, with 23 above it.
        QTest::newRow("same proportions fill the area's width")
            << QSize(1280, 900) << QSize(1200, 800) << QSize(1800, 1200) << QRect(0, 23, 1280, 853)
            << QSize(1280, 853) << QSize(1280, 853);
        // Neither picture is enlarged to fill the area. The shared rectangle takes the smaller
        // width, 800, and the common height, 600, and is centred: (1280 - 800) / 2 = 240 and (1024
        // - 600) / 2 = 212.
        QTest::newRow("4:3 beside 3:2 in a large area keeps the larger size")
            << QSize(1280, 1024) << QSize(800, 600) << QSize(900, 600) << QRect(240, 212, 800, 600)
            << QSize(800, 600) << QSize(900, 600);
        // At width 600 the old picture is 450 high and the new one 400. The shared height is the
        // smaller, 400, so the old picture loses 50 rows.
        QTest::newRow("4:3 beside 3:2 shrunk into a small area")
            << QSize(600, 600) << QSize(1600, 1200) << QSize(1500, 1000) << QRect(0, 100, 600, 400)
            << QSize(600, 450) << QSize(600, 400);
        QTest::newRow("the small photograph is brought up to the large one")
            << QSize(1280, 1024) << QSize(600, 400) << QSize(1200, 800) << QRect(40, 112, 1200, 800)
            << QSize(1200, 800) << QSize(1200, 800);
        // The shared rectangle takes the smaller width and the smaller height, here 400 each, so
        // each picture is cut along its longer side.
        QTest::newRow("portrait beside landscape")
            << QSize(1000, 1000) << QSize(400, 600) << QSize(600, 400) << QRect(300, 300, 400, 400)
            << QSize(400, 600) << QSize(600, 400);
        // An empty area or a missing picture gives a null rectangle and two invalid sizes, not a
        // partial layout.
        QTest::newRow("empty area")
            << QSize(0, 0) << QSize(600, 400) << QSize(600, 400) << QRect() << QSize() << QSize();
        QTest::newRow("no picture")
            << QSize(800, 600) << QSize() << QSize(600, 400) << QRect() << QSize() << QSize();
    }
    void bothPhotographsShareOneRectangle()
    {
        QFETCH(QSize, area);
        QFETCH(QSize, oldSize);
        QFETCH(QSize, newSize);
        QFETCH(QRect, shared);
        QFETCH(QSize, oldFitted);
        QFETCH(QSize, newFitted);
        const Layout layout = layoutFor(area, oldSize, newSize);
        QCOMPARE(layout.shared, shared);
        QCOMPARE(layout.fitted[0], oldFitted);
        QCOMPARE(layout.fitted[1], newFitted);
        if (!shared.isEmpty()) {
            // Both fitted pictures cover the shared rectangle, which lies inside the area.
            QVERIFY(QRect(QPoint(), area).contains(shared));
            // A fitted picture smaller than the shared rectangle in either direction would leave a
            // bare strip beside the other one.
            for (const QSize &f : layout.fitted)
                QVERIFY(f.width() >= shared.width() && f.height() >= shared.height());
        }
    }

    void theDividerFollowsPointsAndStepsAndStopsAtTheEdges()
    {
        const QRect shared(100, 0, 1000, 500);
        // The position is left + split * width, so 0.5 gives 100 + 500 = 600. A split of 1.0 gives
        // 1100, one past the last column 1099, and larger splits are held there.
        QCOMPARE(dividerX(shared, 0.0), 100);
        QCOMPARE(dividerX(shared, 0.5), 600);
        QCOMPARE(dividerX(shared, 1.0), 1100);
        QCOMPARE(dividerX(shared, 7.0), 1100);
        // The inverse of dividerX(): (350 - 100) / 1000 = 0.25. Points left or right of the
        // rectangle are clamped to 0.0 and 1.0.
        QCOMPARE(splitAt(shared, 350), 0.25);
        QCOMPARE(splitAt(shared, 20), 0.0);
        QCOMPARE(splitAt(shared, 5000), 1.0);
        QCOMPARE(stepped(0.5, 1), 0.55);
        QCOMPARE(stepped(0.5, -1), 0.45);
        QCOMPARE(stepped(0.98, 1), 1.0);
        // QCOMPARE compares doubles relative to their size, so against 0.0 the clamped result must
        // be exactly zero.
        QCOMPARE(stepped(0.02, -1), 0.0);
        double v = 0.0;
        // Twenty steps of 0.05 span the whole range; rounding gathered on the way must not keep
        // the divider from reaching the edge.
        for (int i = 0; i < 20; ++i)
            v = stepped(v, 1);
        QCOMPARE(v, 1.0);
    }

    void preparingFitsAndCutsOncePerSize()
    {
        // A 4:3 picture with a red left half and a blue right half, brought to 3:2.
        QImage decoded(400, 300, QImage::Format_RGB32);
        decoded.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so the image is finished
        // before prepareSide() reads it.
        QPainter(&decoded).fillRect(200, 0, 200, 300, Qt::blue);
        const Layout layout = layoutFor(QSize(800, 400), QSize(400, 300), QSize(600, 400));
        // At height 400 the 4:3 picture is 400 * 4 / 3 = 533 wide, narrower than the 600 of the
        // other picture, so it sets the shared width.
        QCOMPARE(layout.shared.size(), QSize(533, 400));
        const QPixmap prepared = prepareSide(decoded, layout.fitted[0], layout.shared);
        QCOMPARE(prepared.size(), layout.shared.size());
        const QImage back = prepared.toImage();
        QVERIFY(!back.hasAlphaChannel());
        // Columns 5 and 527 each lie 5 pixels in from an edge of the 533 columns, well away from
        // the middle, where scaling may mix red and blue.
        QVERIFY(near(back.pixel(5, 200), Qt::red));
        QVERIFY(near(back.pixel(527, 200), Qt::blue));
    }

    void theDividedViewShowsOldLeftAndNewRight_data()
    {
        QTest::addColumn<double>("split");
        QTest::newRow("middle") << 0.5;
        QTest::newRow("near the left edge") << 0.1;
        QTest::newRow("left edge: all new") << 0.0;
        QTest::newRow("right edge: all old") << 1.0;
    }
    void theDividedViewShowsOldLeftAndNewRight()
    {
        QFETCH(double, split);
        const QRect shared(20, 10, 200, 100);
        QImage frame(240, 120, QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        {
            // The inner block destroys the painter before the frame is read; a QImage should not
            // be inspected while a painter is still active on it.
            QPainter p(&frame);
            paintDivided(p, shared, solid(shared.size(), Qt::red), solid(shared.size(), Qt::blue),
                         split);
        }
        const int x = dividerX(shared, split);
        // QRect::right() is left + width - 1, here 219, so the loop includes it. For a split of
        // 1.0 the divider is at 220, and every column compared must be red.
        for (int px = shared.left(); px <= shared.right(); ++px) {
            if (std::abs(px - x) <= 1)
                continue; // the divider line
            const QColor expected = px < x ? QColor(Qt::red) : QColor(Qt::blue);
            QVERIFY2(near(frame.pixel(px, 50), expected), qPrintable(QString::number(px)));
        }
        // Nothing outside the shared rectangle is touched.
        QCOMPARE(frame.pixel(10, 50), qRgb(0, 0, 0));
        // The rectangle spans columns 20 to 219 and starts at row 10, so the probes at columns 10
        // and 230 and at row 5 fall to its left, its right and above it.
        QCOMPARE(frame.pixel(230, 50), qRgb(0, 0, 0));
        QCOMPARE(frame.pixel(100, 5), qRgb(0, 0, 0));
    }

    void onADenseScreenThePicturesKeepTheirDevicePixels()
    {
        // At two device pixels per logical pixel, a photograph decoded for the device size keeps
        // its one-pixel columns, and the divided view puts the divider at the logical place.
        QImage decoded(400, 300, QImage::Format_RGB32);
        // Even columns are black and odd ones white. Any resampling would blend neighbours into
        // grey, so columns 100 and 101 staying pure shows that the pixels were copied one to one.
        for (int x = 0; x < decoded.width(); ++x)
            for (int y = 0; y < decoded.height(); ++y)
                decoded.setPixel(x, y, x % 2 ? qRgb(255, 255, 255) : qRgb(0, 0, 0));
        const QRect shared(20, 10, 200, 150);
        // The sizes are logical: 200 by 150 at ratio 2.0 is 400 by 300 device pixels, exactly the
        // decoded size.
        const QPixmap prepared = prepareSide(decoded, QSize(200, 150), shared, 2.0);
        QCOMPARE(prepared.size(), QSize(400, 300));
        QCOMPARE(prepared.devicePixelRatio(), 2.0);
        const QImage back = prepared.toImage();
        QVERIFY(near(back.pixel(100, 50), Qt::black));
        QVERIFY(near(back.pixel(101, 50), Qt::white));

        QImage frame(480, 340, QImage::Format_ARGB32_Premultiplied);
        frame.setDevicePixelRatio(2.0);
        frame.fill(Qt::black);
        QPixmap red = solid(QSize(400, 300), Qt::red);
        QPixmap blue = solid(QSize(400, 300), Qt::blue);
        // The ratio makes each 400 by 300 pixmap cover 200 by 150 logical units, the size of the
        // shared rectangle.
        red.setDevicePixelRatio(2.0);
        blue.setDevicePixelRatio(2.0);
        {
            QPainter p(&frame);
            paintDivided(p, shared, red, blue, 0.25);
        }
        // The divider is at 20 + 0.25 * 200 = 70 logical, column 140 in the frame. QImage::pixel()
        // takes device coordinates, hence the doubling below; the probes at 136 and 144 keep clear
        // of the line.
        const int x = dividerX(shared, 0.25);
        QVERIFY(near(frame.pixel(2 * shared.left() + 2, 100), Qt::red));
        QVERIFY(near(frame.pixel(2 * x - 4, 100), Qt::red));
        QVERIFY(near(frame.pixel(2 * x + 4, 100), Qt::blue));
        QVERIFY(near(frame.pixel(2 * shared.right(), 2 * shared.bottom()), Qt::blue));
        // The last logical column, 219, covers device columns 438 and 439, so column 442 is
        // outside and must stay black.
        QCOMPARE(frame.pixel(2 * shared.right() + 4, 100), qRgb(0, 0, 0));
    }

    void theBlendMixesTheTwoPhotographs_data()
    {
        QTest::addColumn<double>("blend");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("0%: the old one") << 0.0 << QColor(200, 0, 0);
        // Half of each 200 gives 100. Painting both pictures at half opacity over the black frame
        // would give (50, 0, 100), so this row also shows that the background does not come
        // through.
        QTest::newRow("50%: half each") << 0.5 << QColor(100, 0, 100);
        QTest::newRow("100%: the new one") << 1.0 << QColor(0, 0, 200);
    }
    void theBlendMixesTheTwoPhotographs()
    {
        QFETCH(double, blend);
        QFETCH(QColor, expected);
        const QRect shared(0, 0, 64, 32);
        QImage frame(shared.size(), QImage::Format_ARGB32_Premultiplied);
        frame.fill(Qt::black);
        {
            QPainter p(&frame);
            paintBlend(p, shared, solid(shared.size(), QColor(200, 0, 0)),
                       solid(shared.size(), QColor(0, 0, 200)), blend);
        }
        QVERIFY2(near(frame.pixel(10, 10), expected),
                 qPrintable(QColor(frame.pixel(10, 10)).name()));
        QVERIFY(near(frame.pixel(63, 31), expected));
    }

    void theCaptionNamesThePlaceAndItsDates_data()
    {
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("oldDating");
        QTest::addColumn<QString>("newDating");
        QTest::addColumn<QString>("caption");
        QTest::newRow("both dates") << u("Центр") << u("1905 год") << u("2005 год")
                                    << u("«Центр», фотография № 192005. Тогда: 1905 год. "
                                         "Сейчас: 2005 год.");
        // The date already ends with a point, so no second one is added, and the part for the
        // missing new date is left out.
        QTest::newRow("only the old date, ending with a point")
            << u("Центр") << u("Около 1900 г.") << QString()
            << u("«Центр», фотография № 192005. Тогда: Около 1900 г.");
        // Without a section the caption begins with the photograph itself, so that word takes a
        // capital letter.
        QTest::newRow("no dates, no section")
            << QString() << QString() << QString() << u("Фотография № 192005.");
    }
    void theCaptionNamesThePlaceAndItsDates()
    {
        QFETCH(QString, section);
        QFETCH(QString, oldDating);
        QFETCH(QString, newDating);
        QFETCH(QString, caption);
        QCOMPARE(captionText(section, u("192005"), oldDating, newDating), caption);
    }

    void theSubjectTakesTheDatingLinesOfBothDescriptions()
    {
        QTemporaryDir dir;
        DiscBuilder b(dir.path());
        b.photo(0, 0, 192005, "SN", {.size = {120, 80}});
        b.description(0, 0, 192005, 'S', {u("Пристань"), u("Вид с реки.")}, u("1905 год"));
        b.description(0, 0, 192005, 'N', {u("Пристань сегодня")}, u("2005 год"));
        // Three cases on one disc: 192005 has both photographs and both descriptions, 193000 only
        // the old photograph, and 194000 both photographs without descriptions.
        b.photo(0, 0, 193000, "S", {.size = {120, 80}});
        b.photo(0, 0, 194000, "SN", {.size = {120, 80}});
        const DiscPaths disc(dir.path());

        QTextDocument model;
        model.setTextWidth(400);
        // The name passed in is the new photograph's; the subject must still put the S file on the
        // old side and the N file on the new one.
        const Subject s = subjectFor(disc, u("Центр"), u("00\\00\\192005N.JPG"), &model);
        QCOMPARE(s.photoNumber, u("192005"));
        QCOMPARE(s.oldPhoto, u("00\\00\\192005S.JPG"));
        QCOMPARE(s.newPhoto, u("00\\00\\192005N.JPG"));
        QCOMPARE(s.oldDating, u("1905 год"));
        QCOMPARE(s.newDating, u("2005 год"));
        // Without descriptions there are no dates.
        const Subject bare = subjectFor(disc, u("Центр"), u("00\\00\\194000S.JPG"), nullptr);
        QCOMPARE(bare.oldDating, QString());
        QCOMPARE(bare.newDating, QString());

        QVERIFY(canCompare(disc, u("00\\00\\192005S.JPG")));
        QVERIFY(canCompare(disc, u("00\\00\\192005N.JPG")));
        // 193000 has no new photograph to set beside the old one.
        QVERIFY(!canCompare(disc, u("00\\00\\193000S.JPG")));
        // The number exists on the disc, but a path that climbs out through the parent directory
        // is refused.
        QVERIFY(!canCompare(disc, u("..\\00\\192005S.JPG")));
    }
};

QTEST_MAIN(TestCompareLayout)
#include "tst_comparelayout.moc"
