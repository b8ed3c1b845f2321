// The pictures on a screen at 200 % (QT_SCALE_FACTOR=2, set before the application starts):
// the album's photograph, a thumbnail and the viewer hold and paint the file's own pixels at
// twice their logical size, not a logical-size decode doubled by Qt; the glyphs are drawn at
// the device pixels; a move to a screen of another density decodes the pictures again.
// The offscreen platform gets two screens of 2048x1536 device pixels: the first at the scale
// factor alone (ratio 2), the second at 1.5 times that (ratio 3).

#include "album/albumcursor.h"
#include "album/albumplace.h"
#include "app/mainstage.h"
#include "catalogue/catalogueview.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/widgets/picturebox.h"
#include "preview/thumbstrip.h"
#include "preview/viewer.h"
#include "tests/support/stagerun.h"
#include "tools/mkdisc/discbuilder.h"
#include "tools/mkdisc/pictures.h"
#include "ui/formkit.h"
#include "ui/mainwindow.h"
#include "ui/viewerwindow.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <cmath>
#include <cstdlib>

using namespace kraeved;
using kraeved::test::StageRun;

namespace {

QString u(const char *text)
{
    return QString::fromUtf8(text);
}

// The section's photographs, in list order, each a fine diagonal grating: detail that a
// picture made at the logical size loses and one made at the device size keeps.
enum Photo {
    AlbumPhoto,  // 1200x800, period 4.5: the panel shows it at about half its size
    ThumbPhoto,  // 600x400, period 14, small enough to be previewed from the photograph itself
    ViewerPhoto, // 2000x1500, period 4.5, under the viewer's 1,000,000 bytes
};

struct Grating {
    QSize size;
    double period;
    int quality;
};

const Grating Gratings[] = {{{1200, 800}, 4.5, 80}, {{600, 400}, 14, 80}, {{2000, 1500}, 4.5, 60}};

QByteArray gratingJpeg(const Grating &g)
{
    QImage image(g.size, QImage::Format_Grayscale8);
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x)
            line[x] = uchar(128 + 100 * std::sin(2 * M_PI * (x + y) / g.period));
    }
    return mkdisc::encodeJpeg(image, g.quality);
}

void makeDisc(const QString &root)
{
    DiscBuilder b(root);
    b.defaultSettings();
    b.themes({u("Улицы")});
    b.sections(0, {u("Чёткость")});
    b.iniPictures();
    for (int i = 0; i < 3; ++i) {
        const Grating &g = Gratings[i];
        b.photo(0, 0, 192001 + i, "S", {.size = g.size});
        b.file(DiscBuilder::photoName(0, 0, 192001 + i, 'S'), gratingJpeg(g));
    }
    b.books({QStringLiteral("Книга")});
    b.articles(0, {QStringLiteral("Статья")});
    b.aboutList({QStringLiteral("О диске")});
    b.about(0, {.picture = true, .pictureSize = {800, 600}});
    b.sectionPicture(0, 0, {.size = {1080, 1000}});
    b.infoBase();
}

// Two screens side by side; the scale factor multiplies their own ratios.
void configureScreens(const QString &configPath)
{
    QFile config(configPath);
    if (!config.open(QIODevice::WriteOnly))
        std::abort();
    config.write(R"({"screens": [
        {"name": "first", "x": 0, "y": 0, "width": 2048, "height": 1536, "dpr": 1},
        {"name": "second", "x": 2048, "y": 0, "width": 2048, "height": 1536, "dpr": 1.5}]})");
}

// The mean difference of two pictures of one size, per channel (0 … 255).
double meanDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    if (x.size() != y.size() || x.isNull())
        return 255;
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int col = 0; col < x.width(); ++col)
            sum += std::abs(qRed(p[col]) - qRed(q[col])) +
                   std::abs(qGreen(p[col]) - qGreen(q[col])) +
                   std::abs(qBlue(p[col]) - qBlue(q[col]));
    }
    return sum / (3.0 * x.width() * x.height());
}

QImage smoothlyScaled(const QImage &image, QSize size)
{
    return image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

} // namespace

class TestDevicePixels : public QObject {
    Q_OBJECT
private:
    QTemporaryDir m_disc;
    QTemporaryDir m_system;
    std::unique_ptr<StageRun> m_run;

    MainWindow &main() const { return m_run->stage().form1(); }
    ViewerWindow &viewerForm() const { return m_run->stage().form2(); }
    AlbumCursor &cursor() const { return m_run->parts().cursor(); }

    QByteArray photoBytes(Photo photo) const
    {
        QFile file(
            QDir(m_disc.path())
                .filePath(DiscBuilder::photoName(0, 0, 192001 + photo, 'S').replace(u'\\', u'/')));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    // What a box shows at its logical size `shown` on this screen is compared with the file
    // scaled straight to the device size and with the logical-size decode doubled; the first
    // must match (up to the scaling filters) and the second must not.
    void verifySharp(PictureBox *box, Photo photo)
    {
        const qreal ratio = box->deviceRatio();
        QCOMPARE(ratio, 2.0);
        const QSize shown = box->size();
        const QSize device = deviceSize(shown, ratio);
        const QByteArray bytes = photoBytes(photo);
        JpegDecoder &decoder = JpegDecoder::forThisThread();
        const QImage whole = decoder.decode(bytes, u("file")).image;

        // The picture held covers the device size with the fewest pixels DCT scaling allows.
        const QSize natural = whole.size();
        QCOMPARE(box->naturalSize(), natural);
        QCOMPARE(box->image().size(),
                 JpegDecoder::scaledSize(natural, JpegDecoder::scaleEighthsFor(natural, device)));
        QCOMPARE(box->pictureRatio(), ratio);

        const QImage painted = box->grab().toImage();
        QCOMPARE(painted.size(), device);
        const QImage direct = smoothlyScaled(whole, device);
        const QImage logical = decoder.decode(bytes, u("file"), shown).image;
        const QImage doubled = smoothlyScaled(smoothlyScaled(logical, shown), device);
        const double sharp = meanDifference(painted, direct);
        const double blurred = meanDifference(painted, doubled);
        qInfo("%s: %dx%d device pixels, from the file %.2f, the logical decode doubled %.2f",
              qPrintable(box->objectName()), device.width(), device.height(), sharp, blurred);
        QVERIFY2(sharp < 10.0, qPrintable(QString::number(sharp)));
        QVERIFY2(blurred > 3 * sharp, qPrintable(QString::number(blurred)));
    }

    void moveMainWindowTo(int screen)
    {
        QWindow *window = main().windowHandle();
        QVERIFY(window);
        window->setScreen(QGuiApplication::screens().at(screen));
        QTRY_COMPARE(main().album.photo->deviceRatio(), screen == 0 ? 2.0 : 3.0);
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QCOMPARE(QGuiApplication::screens().size(), 2);
        QStandardPaths::setTestModeEnabled(true);
        qputenv("KRAEVED_WINDIR", m_system.path().toLocal8Bit());
        makeDisc(m_disc.path());
        QVERIFY(photoBytes(ViewerPhoto).size() < Viewer::ReducedViewSizeLimit);
        QVERIFY(photoBytes(ThumbPhoto).size() < ThumbStrip::PreviewSizeLimit);
        m_run = std::make_unique<StageRun>(m_disc.path(), m_system.path());
        QVERIFY(m_run->start());
        QVERIFY(m_run->loaded);
        QCOMPARE(main().devicePixelRatioF(), 2.0);
        m_run->parts().place().reloadSection(AlbumPlace::Load::Normal,
                                             AlbumPlace::FirstPhoto::Leave);
    }

    void cleanupTestCase() { m_run.reset(); }

    void albumPhotographHasTheFilesPixels()
    {
        QCOMPARE(cursor().moveTo(AlbumPhoto, PhotoKind::Old), 1);
        // The layout stays logical: shrunk into the panel as at 100 %.
        QVERIFY(main().album.photo->stretch());
        QVERIFY(main().album.photo->width() < 600);
        verifySharp(main().album.photo, AlbumPhoto);
    }

    void thumbnailHasTheFilesPixels()
    {
        PictureBox *slot = main().contents.thumbnailSlots().at(ThumbPhoto);
        QVERIFY(slot->isVisibleTo(&main()));
        QVERIFY(slot->width() < 200);
        verifySharp(slot, ThumbPhoto);
    }

    void viewerHasTheFilesPixels()
    {
        QCOMPARE(cursor().moveTo(ViewerPhoto, PhotoKind::Old), 1);
        m_run->parts().viewer().open();
        QVERIFY(viewerForm().isVisible());
        QCOMPARE(m_run->parts().viewer().mode(), ViewerMode::ScreenSize);
        verifySharp(viewerForm().viewerPicture, ViewerPhoto);
        viewerForm().close();
    }

    void sectionAndAboutPicturesCoverTheirDevicePixels_data()
    {
        QTest::addColumn<QString>("box");
        QTest::newRow("section picture, 1080x1000 in 269x250") << u("Image2");
        QTest::newRow("About picture, 800x600 in 402x300") << u("Image17");
    }
    void sectionAndAboutPicturesCoverTheirDevicePixels()
    {
        QFETCH(QString, box);
        const auto *picture = main().findChild<PictureBox *>(box);
        QVERIFY(picture);
        QVERIFY(picture->hasPicture());
        const QSize natural = picture->naturalSize();
        const QSize device = deviceSize(picture->size(), 2.0);
        const QSize held = picture->image().size();
        QCOMPARE(held,
                 JpegDecoder::scaledSize(natural, JpegDecoder::scaleEighthsFor(natural, device)));
        // More than the logical size needs: the decode at the logical size is smaller.
        QVERIFY(held.width() > JpegDecoder::scaledSize(
                                   natural, JpegDecoder::scaleEighthsFor(natural, picture->size()))
                                   .width());
        QCOMPARE(picture->pictureRatio(), 2.0);
    }

    void glyphsAreDrawnAtTheDevicePixels()
    {
        const QPushButton *button = main().album.nextPhotoButton;
        const QIcon icon = button->icon();
        const QPixmap pm = icon.pixmap(button->iconSize(), button->devicePixelRatioF());
        QCOMPARE(pm.deviceIndependentSize().toSize(), QSize(16, 16));
        QCOMPARE(pm.size(), QSize(32, 32));
        // Not the 16x16 glyph enlarged: its edges are as fine as the device pixels.
        const QImage drawn = pm.toImage();
        const QImage enlarged =
            smoothlyScaled(icon.pixmap(QSize(16, 16), 1.0).toImage(), QSize(32, 32));
        QVERIFY(meanDifference(drawn, enlarged) > 1.0);
        const QPixmap disabled =
            icon.pixmap(button->iconSize(), button->devicePixelRatioF(), QIcon::Disabled);
        QCOMPARE(disabled.size(), QSize(32, 32));
        QVERIFY(disabled.toImage() != drawn);
    }

    void aMoveToADenserScreenDecodesAgain()
    {
        QCOMPARE(cursor().moveTo(ViewerPhoto, PhotoKind::Old), 1);
        PictureBox *photo = main().album.photo;
        PictureBox *thumb = main().contents.thumbnailSlots().at(ThumbPhoto);
        const QSize natural = photo->naturalSize();
        const auto heldFor = [](const PictureBox *box, QSize natural, qreal ratio) {
            const QSize device = deviceSize(box->size(), ratio);
            return JpegDecoder::scaledSize(natural, JpegDecoder::scaleEighthsFor(natural, device));
        };
        QCOMPARE(photo->image().size(), heldFor(photo, natural, 2.0));
        const QSize thumbNatural = thumb->naturalSize();
        QCOMPARE(thumb->image().size(), heldFor(thumb, thumbNatural, 2.0));
        const QRect photoGeometry = photo->geometry();

        moveMainWindowTo(1);
        QTRY_COMPARE(photo->pictureRatio(), 3.0);
        QCOMPARE(photo->image().size(), heldFor(photo, natural, 3.0));
        QVERIFY(photo->image().width() > heldFor(photo, natural, 2.0).width());
        QTRY_COMPARE(thumb->pictureRatio(), 3.0);
        QCOMPARE(thumb->image().size(), heldFor(thumb, thumbNatural, 3.0));
        // The layout is logical and does not move.
        QCOMPARE(photo->geometry(), photoGeometry);

        moveMainWindowTo(0);
        QTRY_COMPARE(photo->pictureRatio(), 2.0);
        QCOMPARE(photo->image().size(), heldFor(photo, natural, 2.0));
    }
};

int main(int argc, char **argv)
{
    // Before the application exists: the screens and their scaling are read at its start.
    QTemporaryDir configDir;
    const QString config = configDir.filePath(QStringLiteral("screens.json"));
    configureScreens(config);
    qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + config).toLocal8Bit());
    qputenv("QT_SCALE_FACTOR", "2");
    QApplication app(argc, argv);
    TestDevicePixels test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_devicepixels.moc"
