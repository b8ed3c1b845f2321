/*
 * Builds the loading window with a fixed 341x109 layout and paints its small picture with
 * QPainter, so no image file is read. The constructor creates the frame first and then places the
 * picture, labels and progress bar inside it by pixel coordinates. drawSplashPicture runs once
 * during construction and again on each density change that splashPicture reports. The step text
 * and the bar begin at their starting values in public members, so code holding the window can
 * move them on.
 */
#include "ui/splashwindow.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QtMath>

#include "platform/widgets/messages.h"
#include "platform/widgets/thinprogressbar.h"
#include "ui/formkit.h"
#include "ui/uitexts.h"

namespace kraeved {

using namespace formkit;

// Shapes are painted back to front in logical coordinates, so a later one covers an earlier one.
// At a ratio of 1.25 the image gets qCeil(86.25) = 87 by qCeil(112.5) = 113 device pixels;
// rounding up keeps room for the last partial pixel.
QImage SplashWindow::drawSplashPicture(qreal ratio)
{
    // An old town: sky, a church with a dome and a cross, houses and the river bank.
    QImage img(qCeil(69 * ratio), qCeil(90 * ratio), QImage::Format_RGB32);
    // Has to come before the painter is created: QPainter then scales by the ratio itself, and the
    // numbers below stay the same at any density.
    img.setDevicePixelRatio(ratio);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, 60);
    sky.setColorAt(0, QColor(120, 160, 220));
    sky.setColorAt(1, QColor(230, 220, 190));
    p.fillRect(QRect(0, 0, 69, 90), sky);
    p.fillRect(QRect(0, 62, 69, 28), QColor(90, 120, 70));
    p.fillRect(QRect(0, 76, 69, 14), QColor(70, 100, 150));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(240, 235, 220));
    // Church, houses and door share one base line at y = 64 (34 + 30, 50 + 14, 48 + 16, 52 + 12),
    // two pixels below the upper edge of the ground. Moving one means moving the others.
    p.drawRect(QRectF(26, 34, 18, 30));
    p.drawRect(QRectF(31, 22, 8, 12));
    p.setBrush(QColor(200, 160, 40));
    p.drawEllipse(QRectF(29.5, 15, 11, 11));
    p.setPen(QPen(QColor(60, 40, 20), 1));
    p.drawLine(QPointF(35, 6), QPointF(35, 15));
    p.drawLine(QPointF(32, 9), QPointF(38, 9));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(150, 90, 60));
    p.drawRect(QRectF(4, 50, 16, 14));
    p.drawRect(QRectF(48, 48, 17, 16));
    p.setBrush(QColor(110, 50, 40));
    QPolygonF roof1, roof2;
    roof1 << QPointF(2, 50) << QPointF(12, 41) << QPointF(22, 50);
    roof2 << QPointF(46, 48) << QPointF(56.5, 39) << QPointF(67, 48);
    p.drawPolygon(roof1);
    p.drawPolygon(roof2);
    p.setBrush(QColor(60, 40, 30));
    p.drawRect(QRectF(32, 52, 6, 12));
    p.end();
    return img;
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("TForm3"));
    setFont(formFont());
    setFixedSize(341, 109);
    setAutoFillBackground(true);
    QPalette pal = palette();
    // The automatic fill paints with the Window role, so the white has to be set there.
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setCursor(Qt::WaitCursor);

    splashFrame = named(groupBox(this, QString(), {4, 2, 333, 105}), "GroupBox1");

    splashPicture = named(picture(splashFrame, {4, 9, 69, 90}, true), "Image1");
    // Drawn at the device pixels of the screen, and again on a screen of another density.
    splashPicture->setImage(drawSplashPicture(splashPicture->deviceRatio()), QSize(69, 90));
    connect(splashPicture, &PictureBox::densityChanged, this, guard(this, [this] {
                splashPicture->setImage(drawSplashPicture(splashPicture->deviceRatio()),
                                        QSize(69, 90));
            }));

    const QColor blue(0, 0, 255);
    auto colour = [](QWidget *w, const QColor &c) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, c);
        w->setPalette(p);
    };
    // Slightly narrowed so that both words stay inside the frame.
    QFont title = pixelFont(QStringLiteral("MS Sans Serif"), 32, true);
    title.setStretch(94);
    titleFirstLineLabel =
        named(label(splashFrame, QString::fromUtf8("Энциклопедия"), QPoint(107, 10)), "Label1");
    titleSecondLineLabel =
        named(label(splashFrame, QString::fromUtf8("Верхнелуговска"), QPoint(83, 35)), "Label2");
    for (QLabel *l : {titleFirstLineLabel, titleSecondLineLabel}) {
        l->setFont(title);
        colour(l, blue);
        l->adjustSize();
    }
    makerLabel =
        named(label(splashFrame, QString::fromUtf8(uitexts::MakerName), QPoint(247, 8)), "Label3");
    makerLabel->setFont(pixelFont(QStringLiteral("MS Sans Serif"), 11, true));
    colour(makerLabel, QColor(192, 192, 192));
    makerLabel->adjustSize();
    makerLabel->raise();

    loadingStepLabel = named(label(splashFrame, QString::fromUtf8("Загрузка программы ..."),
                                   {88, 80, 233, 13}, Qt::AlignCenter),
                             "Label4");
    loadingStepLabel->setFixedSize(233, 13);

    loadingBar = named(new ThinProgressBar(splashFrame), "ProgressBar1");
    loadingBar->setGeometry(74, 94, 257, 9);
    loadingBar->setRange(0, 100);
    loadingBar->setValue(0);
    loadingBar->setTextVisible(false);

    // Without a screen the position is left to the system. On a 1920x1080 screen at the origin the
    // window goes to (959 - 170, 539 - 54) = (789, 485).
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
}

SplashWindow::~SplashWindow() = default;

} // namespace kraeved
