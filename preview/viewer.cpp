#include "preview/viewer.h"

#include "album/albumcursor.h"
#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/fitsize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/widgets/cursors.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/picturebox.h"
#include "ui/formwidgets.h"
#include "ui/tform2.h"
#include "ui/uitexts.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QWheelEvent>

namespace kraeved {

namespace {

const char *const TitlePiece = "Энциклопедия Верхнелуговска. Фотография - ";
const char *const MiddlePiece = ". Правая кнопка мыши - ";

// One notch of a mouse wheel.
constexpr int WheelNotch = 120;

void letPendingMessagesRun()
{
    // Input waits until the current step is done, so a key cannot start a second load inside
    // a load.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace

Viewer::Viewer(TForm2 &window, QWidget &mainWindow, const AlbumControls &albumPage,
               const DiscPaths &disc, AlbumCursor &cursor)
    : m_form(window), m_mainWindow(mainWindow), m_albumPage(albumPage), m_disc(disc),
      m_cursor(cursor)
{
    TForm2 &f = form();
    // Errors are reported over the viewer, which is in front while these events come.
    QWidget *parent = &f;
    connect(f.Image1, &PictureBox::clicked, this, guard(parent, [this] { Image1Click(); }));
    connect(f.Image1, &PictureBox::mousePressed, this,
            guard(parent, [this](Qt::MouseButton b, QPoint p) { Image1MouseDown(b, p); }));
    connect(f.Image1, &PictureBox::mouseMoved, this,
            guard(parent, [this](Qt::MouseButtons b, QPoint p) { Image1MouseMove(b, p); }));
    connect(f.Image1, &PictureBox::mouseReleased, this,
            guard(parent, [this](Qt::MouseButton b, QPoint p) { Image1MouseUp(b, p); }));
    connect(f.Image1, &PictureBox::densityChanged, this,
            guard(parent, [this] { pictureDensityChanged(); }));

    // The window previews every key before its controls; the scroll area must not take the
    // arrows, the page keys or the wheel for its own scrolling.
    f.setFocusPolicy(Qt::StrongFocus);
    f.ScrollBox->setFocusPolicy(Qt::NoFocus);
    f.ScrollBox->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    f.ScrollBox->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    for (QObject *o : {static_cast<QObject *>(&f), static_cast<QObject *>(f.ScrollBox),
                       static_cast<QObject *>(f.ScrollBox->viewport()),
                       static_cast<QObject *>(f.ScrollContents), static_cast<QObject *>(f.Image1),
                       static_cast<QObject *>(f.ScrollBox->horizontalScrollBar()),
                       static_cast<QObject *>(f.ScrollBox->verticalScrollBar())})
        o->installEventFilter(this);
}

Viewer::~Viewer() = default;

TForm2 &Viewer::form() const
{
    return m_form;
}

QString Viewer::captionFor(ViewerMode mode)
{
    QString words;
    QString action = QStringLiteral("возврат.");
    switch (mode) {
    case ViewerMode::ScreenSize:
        words = QStringLiteral("на размер экрана");
        break;
    case ViewerMode::FitsAsIs:
        words = QStringLiteral("фактический размер");
        break;
    case ViewerMode::ActualSize:
        words = QStringLiteral("фактический размер");
        action = QStringLiteral("показать на размер экрана.");
        break;
    }
    return QString::fromUtf8(TitlePiece) + words + QString::fromUtf8(MiddlePiece) + action;
}

void Viewer::setMode(ViewerMode mode)
{
    TForm2 &f = form();
    switch (mode) {
    case ViewerMode::ScreenSize:
        f.Image1->setCursor(screenCursor(ScreenCursor::MagnifierHollow));
        break;
    case ViewerMode::FitsAsIs:
        f.Image1->setCursor(Qt::ArrowCursor);
        break;
    case ViewerMode::ActualSize:
        f.Image1->setCursor(Qt::PointingHandCursor);
        break;
    }
    f.setWindowTitle(captionFor(mode));
}

ViewerMode Viewer::mode() const
{
    const QCursor cursor = form().Image1->cursor();
    if (screenCursorId(cursor) == int(ScreenCursor::MagnifierHollow))
        return ViewerMode::ScreenSize;
    if (cursor.shape() == Qt::PointingHandCursor)
        return ViewerMode::ActualSize;
    return ViewerMode::FitsAsIs;
}

bool Viewer::PlaceholderShown() const
{
    return form().Image1->toolTip() == QString::fromUtf8(uitexts::ViewerPlaceholderHint);
}

void Viewer::setPlaceholderShown(bool on)
{
    const char *hint = on                ? uitexts::ViewerPlaceholderHint
                       : m_loadedPartial ? uitexts::PartialPictureHint
                                         : "";
    form().Image1->setToolTip(QString::fromUtf8(hint));
}

QString Viewer::photoPath() const
{
    const QString &name = m_cursor.currentName();
    if (name.isEmpty())
        throw Error(QStringLiteral("Нет фотографии для просмотра"));
    if (!m_disc.isFile(name))
        throw Error(QStringLiteral("Не найден файл фотографии %1").arg(name));
    return name;
}

void Viewer::loadPicture(const QString &discPath, QSize box)
{
    const QByteArray bytes = readPictureFile(m_disc, discPath);
    // Reduced: decoded with DCT scaling to no less than the size it is shown at, in the device
    // pixels of the viewer's screen.
    const qreal ratio = form().Image1->deviceRatio();
    QSize minSize;
    if (box.isValid())
        minSize = deviceSize(fitInside(JpegDecoder::naturalSize(bytes, discPath), box), ratio);
    const DecodedPicture pic = JpegDecoder::forThisThread().decode(bytes, discPath, minSize);
    form().Image1->setImage(pic.image, pic.naturalSize, ratio);
    m_loadedName = discPath;
    m_loadedFull = pic.scaleEighths == 8;
    m_loadedPartial = pic.partial;
}

void Viewer::pictureDensityChanged()
{
    // A full-size picture serves any density; a reduced one is decoded again for the new one.
    if (!form().isVisible() || m_loadedName.isEmpty() || m_loadedFull)
        return;
    m_loadedName.clear();
    runGuarded(&form(), [this] {
        if (mode() == ViewerMode::ActualSize)
            ViewerShowActualSize();
        else
            ViewerFitToScreen();
    });
}

void Viewer::scrollToOrigin()
{
    TForm2 &f = form();
    f.ScrollBox->horizontalScrollBar()->setValue(0);
    f.ScrollBox->verticalScrollBar()->setValue(0);
}

void Viewer::open()
{
    TForm2 &f = form();
    if (m_cursor.currentName().isEmpty())
        return;
    if (!runGuarded(&m_mainWindow, [this] { FormShow(); }))
        return;
    if (!f.isVisible()) {
        f.setWindowModality(Qt::ApplicationModal);
        m_open = true;
        f.show();
        // The frame's size is known once the window is shown: the outer size is what the
        // window is to cover.
        placeWindow();
    }
    if (QGuiApplication::platformName() != u"offscreen")
        f.raise();
    f.activateWindow();
    f.setFocus();
}

QImage Viewer::printImage()
{
    TForm2 &f = form();
    photoPath();
    QWidget *const painted[] = {&f, f.ScrollBox->viewport()};
    QPalette before[2];
    for (int i = 0; i < 2; ++i)
        before[i] = painted[i]->palette();
    const bool wasVisible = f.isVisible();
    // Whatever happens, the window is closed again and keeps its normal colour.
    const auto restore = qScopeGuard([&] {
        for (int i = 0; i < 2; ++i)
            painted[i]->setPalette(before[i]);
        if (!wasVisible)
            f.hide();
    });
    if (!wasVisible) {
        f.setWindowModality(Qt::NonModal);
        f.show();
    }
    FormShow();
    placeWindow();
    for (QWidget *w : painted) {
        QPalette white = w->palette();
        white.setColor(QPalette::Window, Qt::white);
        w->setPalette(white);
    }
    letPendingMessagesRun();
    return f.grab().toImage();
}

void Viewer::placeWindow()
{
    TForm2 &f = form();
    const QRect frame = f.frameGeometry();
    const QRect client = f.geometry();
    const QMargins margins(client.left() - frame.left(), client.top() - frame.top(),
                           frame.right() - client.right(), frame.bottom() - client.bottom());
    const QRect wanted(m_screenOrigin, m_windowSize);
    if (frame == wanted)
        return;
    f.setGeometry(wanted.left() + margins.left(), wanted.top() + margins.top(),
                  wanted.width() - margins.left() - margins.right(),
                  wanted.height() - margins.top() - margins.bottom());
}

void Viewer::FormShow()
{
    TForm2 &f = form();
    const QScreen *screen = m_mainWindow.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    // The window covers the screen less 30 pixels of height, frame included.
    m_screenOrigin = area.topLeft();
    m_windowSize = QSize(area.width(), area.height() - 30);
    placeWindow();
    f.Image1->move(0, 0);
    // A new showing decodes the photograph afresh for this window size.
    m_loadedName.clear();
    m_loadedFull = false;
    m_wheelDelta = 0;
    ViewerFitToScreen();
    DragAnchor = QPoint(-1, -1);
}

void Viewer::ViewerFitToScreen()
{
    TForm2 &f = form();
    setMode(ViewerMode::ScreenSize);
    HourglassScope hourglass;

    const QString &name = m_cursor.currentName();
    const QString path = photoPath();
    const bool tooLong = m_disc.size(path) > ReducedViewSizeLimit;
    const int W = m_windowSize.width() - 10;
    const int H = m_windowSize.height() - 30;

    if (!tooLong) {
        // The photograph already held (reduced, or at full size after the actual-size view)
        // serves again.
        if (m_loadedName != name || PlaceholderShown())
            loadPicture(path, QSize(W, H));
        setPlaceholderShown(false);
    } else {
        const QString placeholder = disc::placeholderPicture();
        if (!m_disc.exists(placeholder))
            throw Error(QStringLiteral("Не найден файл %1").arg(placeholder));
        if (m_loadedName != placeholder)
            loadPicture(placeholder, QSize(W, H));
        setPlaceholderShown(true);
    }

    const QSize natural = f.Image1->naturalSize();
    const QSize shown = fitInside(natural, QSize(W, H));
    f.Image1->setAutoSize(false);
    f.Image1->setStretch(shown != natural);
    if (W >= natural.width() && H >= natural.height() && !tooLong)
        setMode(ViewerMode::FitsAsIs);
    f.Image1->setGeometry((W - shown.width()) / 2, (H - shown.height()) / 2, shown.width(),
                          shown.height());
    scrollToOrigin();
    letPendingMessagesRun();
}

void Viewer::ViewerShowActualSize()
{
    TForm2 &f = form();
    setMode(ViewerMode::ActualSize);
    HourglassScope hourglass;

    f.Image1->setStretch(false);
    const QString &name = m_cursor.currentName();
    // The real photograph at full size, whatever its length.
    if (PlaceholderShown() || m_loadedName != name || !m_loadedFull) {
        loadPicture(photoPath(), QSize());
        setPlaceholderShown(false);
    }
    f.Image1->setAutoSize(true);

    const QSize natural = f.Image1->naturalSize();
    const int roomW = m_windowSize.width() - 10;
    const int roomH = m_windowSize.height() - 10;
    const int top = natural.height() < roomH ? (roomH - natural.height()) / 2 : 0;
    const int left = natural.width() < roomW ? (roomW - natural.width()) / 2 : 0;
    f.Image1->setGeometry(left, top, natural.width(), natural.height());
    // A picture larger than the window starts at its top-left corner.
    scrollToOrigin();
    letPendingMessagesRun();
}

void Viewer::ViewerReload()
{
    m_loadedName.clear();
    m_loadedFull = false;
    if (mode() == ViewerMode::ActualSize)
        ViewerShowActualSize();
    else
        ViewerFitToScreen();
}

void Viewer::Image1Click()
{
    if (mode() == ViewerMode::ScreenSize)
        ViewerShowActualSize();
}

void Viewer::Image1MouseDown(Qt::MouseButton button, QPoint)
{
    if (button == Qt::LeftButton)
        DragAnchor = QPoint(-1, -1);
}

void Viewer::Image1MouseMove(Qt::MouseButtons buttons, QPoint pos)
{
    if (!(buttons & Qt::LeftButton) || mode() != ViewerMode::ActualSize)
        return;
    if (DragAnchor == QPoint(-1, -1))
        DragAnchor = pos;
    // The picture moves with the scroll position, so the point grabbed stays under the mouse.
    QScrollBar *h = form().ScrollBox->horizontalScrollBar();
    QScrollBar *v = form().ScrollBox->verticalScrollBar();
    h->setValue(h->value() + DragAnchor.x() - pos.x());
    v->setValue(v->value() + DragAnchor.y() - pos.y());
}

void Viewer::Image1MouseUp(Qt::MouseButton button, QPoint)
{
    FormMouseUp(button);
}

void Viewer::FormMouseUp(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    if (mode() == ViewerMode::ActualSize)
        ViewerFitToScreen();
    else
        closeViewer();
}

void Viewer::closeViewer()
{
    form().close();
}

void Viewer::navigate(const QPushButton *button, int index)
{
    if (!button->isEnabled())
        return;
    m_cursor.moveTo(index, PhotoKind::Old);
    ViewerReload();
}

bool Viewer::FormKeyDown(int key)
{
    const int here = m_cursor.currentIndex();
    QScrollBar *h = form().ScrollBox->horizontalScrollBar();
    QScrollBar *v = form().ScrollBox->verticalScrollBar();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        closeViewer();
        return true;
    case Qt::Key_Home:
        navigate(m_albumPage.BitBtn3, 0);
        return true;
    case Qt::Key_PageUp:
        navigate(m_albumPage.BitBtn1, here - 1);
        return true;
    case Qt::Key_PageDown:
        navigate(m_albumPage.BitBtn2, here + 1);
        return true;
    case Qt::Key_End:
        navigate(m_albumPage.BitBtn4, m_cursor.photoCount() - 1);
        return true;
    case Qt::Key_Right:
        h->setValue(h->value() + ArrowStep);
        return true;
    case Qt::Key_Left:
        h->setValue(h->value() - ArrowStep);
        return true;
    case Qt::Key_Down:
        v->setValue(v->value() + ArrowStep);
        return true;
    case Qt::Key_Up:
        v->setValue(v->value() - ArrowStep);
        return true;
    default:
        return false;
    }
}

void Viewer::FormMouseWheelDown()
{
    navigate(m_albumPage.BitBtn2, m_cursor.currentIndex() + 1);
}

void Viewer::FormMouseWheelUp()
{
    navigate(m_albumPage.BitBtn1, m_cursor.currentIndex() - 1);
}

bool Viewer::eventFilter(QObject *watched, QEvent *event)
{
    TForm2 &f = form();
    QWidget *parent = &f;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        bool handled = false;
        runGuarded(parent, [&] { handled = FormKeyDown(key); });
        return handled;
    }
    case QEvent::Wheel: {
        // The wheel pages through the section instead of scrolling; a touchpad's small steps
        // add up to whole notches.
        const int delta = static_cast<QWheelEvent *>(event)->angleDelta().y();
        if ((delta > 0 && m_wheelDelta < 0) || (delta < 0 && m_wheelDelta > 0))
            m_wheelDelta = 0;
        m_wheelDelta += delta;
        runGuarded(parent, [this] {
            while (m_wheelDelta <= -WheelNotch) {
                m_wheelDelta += WheelNotch;
                FormMouseWheelDown();
            }
            while (m_wheelDelta >= WheelNotch) {
                m_wheelDelta -= WheelNotch;
                FormMouseWheelUp();
            }
        });
        return true;
    }
    case QEvent::Hide:
        if (watched == &f && m_open && !f.isVisible()) {
            m_open = false;
            Q_EMIT closed();
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Releases on the picture come through Image1's own signal; those around it reach
        // the window.
        if (watched == &f) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            runGuarded(parent, [&] { FormMouseUp(button); });
        }
        return false;
    default:
        return false;
    }
}

} // namespace kraeved
