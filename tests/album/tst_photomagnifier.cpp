// The album page's magnifier: the middle button held over the photograph shows a round lens
// under the pointer, three times the page's size, from the picture decoded in full.

#include "album/photomagnifier.h"
#include "albumfixture.h"
#include "platform/widgets/magnifierlens.h"
#include "platform/widgets/picturebox.h"

#include <QMouseEvent>

using namespace kraeved;
using namespace kraeved::test;

class TestPhotoMagnifier : public QObject {
    Q_OBJECT

    std::unique_ptr<AlbumRun> m_album;

    AlbumPage &page() const { return m_album->form().album; }
    PhotoMagnifier &magnifier() const { return m_album->run->parts().magnifier(); }
    MagnifierLens *lens() const { return page().photoMagnifier; }

    void send(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons buttons, QPoint pos)
    {
        QWidget *photo = page().photo;
        QMouseEvent e(type, QPointF(pos), photo->mapToGlobal(QPointF(pos)), button, buttons,
                      Qt::NoModifier);
        QApplication::sendEvent(photo, &e);
    }

private Q_SLOTS:
    void initTestCase()
    {
        m_album = std::make_unique<AlbumRun>();
        m_album->openSection(0, 1);
        QVERIFY(QTest::qWaitForWindowExposed(&m_album->form()));
    }

    void cleanupTestCase() { m_album.reset(); }

    void theMiddleButtonShowsTheLensUntilReleased_data()
    {
        QTest::addColumn<int>("photo");
        QTest::addColumn<QSize>("natural");
        QTest::addColumn<double>("approximateScale");
        // "Размеры": 600x400 at its own size, 1200x800 halved into the 600x400 panel.
        QTest::newRow("shown at its own size") << 0 << QSize(600, 400) << 1.0;
        QTest::newRow("shown reduced") << 2 << QSize(1200, 800) << 0.5;
    }

    void theMiddleButtonShowsTheLensUntilReleased()
    {
        QFETCH(int, photo);
        QFETCH(QSize, natural);
        QFETCH(double, approximateScale);
        QCOMPARE(m_album->show(photo), 1);
        PictureBox *picture = page().photo;
        QCOMPARE(picture->naturalSize(), natural);
        QVERIFY(!lens()->isVisible());
        const double pageScale =
            picture->stretch() ? double(picture->width()) / natural.width() : 1.0;
        QVERIFY(std::abs(pageScale - approximateScale) < 0.01);

        // The left button keeps its own meaning: no lens.
        send(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, QPoint(100, 100));
        send(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, QPoint(100, 100));
        QVERIFY(!lens()->isVisible());
        m_album->run->messages.clear();

        const QPoint at(150, 120);
        send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, at);
        QVERIFY(lens()->isVisible());
        QVERIFY(magnifier().lensShown());
        // Centred under the pointer, over the page.
        QCOMPARE(lens()->geometry().center() + QPoint(1, 1),
                 picture->mapTo(lens()->parentWidget(), at));
        // Drawn from the full decode: as many pixels as the photograph has.
        QCOMPARE(lens()->image().size(), natural);
        // Three times the page's size: the lens's 180 pixels show 60 of the page's.
        const QRectF source = lens()->source();
        QCOMPARE(source.center(), QPointF(at) / pageScale);
        QCOMPARE(source.width(), lens()->width() / (3 * pageScale));
        // What the lens paints in its middle is the photograph's pixel there.
        const QImage shot = lens()->grab().toImage();
        const QRgb painted = shot.pixel(shot.width() / 2, shot.height() / 2);
        const QRgb wanted = lens()->image().pixel(source.center().toPoint());
        QVERIFY2(std::abs(qRed(painted) - qRed(wanted)) < 40 &&
                     std::abs(qGreen(painted) - qGreen(wanted)) < 40 &&
                     std::abs(qBlue(painted) - qBlue(wanted)) < 40,
                 qPrintable(QStringLiteral("%1 for %2").arg(painted, 0, 16).arg(wanted, 0, 16)));

        // It follows the pointer while the button is held.
        const QPoint moved(300, 200);
        send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, moved);
        QCOMPARE(lens()->source().center(), QPointF(moved) / pageScale);
        QCOMPARE(lens()->geometry().center() + QPoint(1, 1),
                 picture->mapTo(lens()->parentWidget(), moved));

        send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, moved);
        QVERIFY(!lens()->isVisible());
        // The full picture is let go with the lens.
        QVERIFY(lens()->image().isNull() || !magnifier().lensShown());
        QVERIFY(m_album->run->messages.isEmpty());
    }
};

QTEST_MAIN(TestPhotoMagnifier)
#include "tst_photomagnifier.moc"
