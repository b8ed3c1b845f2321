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
#include "ui/uitexts.h"
#include "ui/viewerwindow.h"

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

Viewer::Viewer(ViewerWindow &window, QWidget &mainWindow, const AlbumPage &albumPage,
               const DiscPaths &disc, AlbumCursor &cursor)
    : m_form(window), m_mainWindow(mainWindow), m_albumPage(albumPage), m_disc(disc),
      m_cursor(cursor)
{
    ViewerWindow &f = form();
    // Errors are reported over the viewer, which is in front while these events come.
    QWidget *parent = &f;
    connect(f.viewerPicture, &PictureBox::clicked, this,
            guard(parent, [this] { onPictureClicked(); }));
    connect(f.viewerPicture, &PictureBox::mousePressed, this,
            guard(parent, [this](Qt::MouseButton b, QPoint p) { onPicturePressed(b, p); }));
    connect(f.viewerPicture, &PictureBox::mouseMoved, this,
            guard(parent, [this](Qt::MouseButtons b, QPoint p) { onPictureMouseMoved(b, p); }));
    connect(f.viewerPicture, &PictureBox::mouseReleased, this,
            guard(parent, [this](Qt::MouseButton b, QPoint p) { onPictureReleased(b, p); }));
    connect(f.viewerPicture, &PictureBox::densityChanged, this,
            guard(parent, [this] { pictureDensityChanged(); }));

    // The window previews every key before its controls; the scroll area must not take the
    // arrows, the page keys or the wheel for its own scrolling.
    f.setFocusPolicy(Qt::StrongFocus);
    f.scrollArea->setFocusPolicy(Qt::NoFocus);
    f.scrollArea->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    f.scrollArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    for (QObject *o :
         {static_cast<QObject *>(&f), static_cast<QObject *>(f.scrollArea),
          static_cast<QObject *>(f.scrollArea->viewport()),
          static_cast<QObject *>(f.scrollContents), static_cast<QObject *>(f.viewerPicture),
          static_cast<QObject *>(f.scrollArea->horizontalScrollBar()),
          static_cast<QObject *>(f.scrollArea->verticalScrollBar())})
        o->installEventFilter(this);
}

Viewer::~Viewer() = default;

ViewerWindow &Viewer::form() const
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
    ViewerWindow &f = form();
    switch (mode) {
    case ViewerMode::ScreenSize:
        f.viewerPicture->setCursor(screenCursor(ScreenCursor::MagnifierHollow));
        break;
    case ViewerMode::FitsAsIs:
        f.viewerPicture->setCursor(Qt::ArrowCursor);
        break;
    case ViewerMode::ActualSize:
        f.viewerPicture->setCursor(Qt::PointingHandCursor);
        break;
    }
    f.setWindowTitle(captionFor(mode));
}

ViewerMode Viewer::mode() const
{
    const QCursor cursor = form().viewerPicture->cursor();
    if (screenCursorId(cursor) == int(ScreenCursor::MagnifierHollow))
        return ViewerMode::ScreenSize;
    if (cursor.shape() == Qt::PointingHandCursor)
        return ViewerMode::ActualSize;
    return ViewerMode::FitsAsIs;
}

bool Viewer::placeholderShown() const
{
    return form().viewerPicture->toolTip() == QString::fromUtf8(uitexts::ViewerPlaceholderHint);
}

void Viewer::setPlaceholderShown(bool on)
{
    const char *hint = on                ? uitexts::ViewerPlaceholderHint
                       : m_loadedPartial ? uitexts::PartialPictureHint
                                         : "";
    form().viewerPicture->setToolTip(QString::fromUtf8(hint));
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
    const qreal ratio = form().viewerPicture->deviceRatio();
    QSize minSize;
    if (box.isValid())
        minSize = deviceSize(fitInside(JpegDecoder::naturalSize(bytes, discPath), box), ratio);
    const DecodedPicture pic = JpegDecoder::forThisThread().decode(bytes, discPath, minSize);
    form().viewerPicture->setImage(pic.image, pic.naturalSize, ratio);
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
            viewerShowActualSize();
        else
            viewerFitToScreen();
    });
}

void Viewer::scrollToOrigin()
{
    ViewerWindow &f = form();
    f.scrollArea->horizontalScrollBar()->setValue(0);
    f.scrollArea->verticalScrollBar()->setValue(0);
}

void Viewer::open()
{
    ViewerWindow &f = form();
    if (m_cursor.currentName().isEmpty())
        return;
    if (!runGuarded(&m_mainWindow, [this] { onShown(); }))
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
    ViewerWindow &f = form();
    photoPath();
    QWidget *const painted[] = {&f, f.scrollArea->viewport()};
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
    onShown();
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
    ViewerWindow &f = form();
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

void Viewer::onShown()
{
    ViewerWindow &f = form();
    const QScreen *screen = m_mainWindow.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    // The window covers the screen less 30 pixels of height, frame included.
    m_screenOrigin = area.topLeft();
    m_windowSize = QSize(area.width(), area.height() - 30);
    placeWindow();
    f.viewerPicture->move(0, 0);
    // The picture is the album's photograph and is called as the album calls it.
    f.viewerPicture->setAccessibleName(m_albumPage.photo->accessibleName());
    // A new showing decodes the photograph afresh for this window size.
    m_loadedName.clear();
    m_loadedFull = false;
    m_wheelDelta = 0;
    viewerFitToScreen();
    DragAnchor = QPoint(-1, -1);
}

void Viewer::viewerFitToScreen()
{
    ViewerWindow &f = form();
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
        if (m_loadedName != name || placeholderShown())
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

    const QSize natural = f.viewerPicture->naturalSize();
    const QSize shown = fitInside(natural, QSize(W, H));
    f.viewerPicture->setAutoSize(false);
    f.viewerPicture->setStretch(shown != natural);
    if (W >= natural.width() && H >= natural.height() && !tooLong)
        setMode(ViewerMode::FitsAsIs);
    f.viewerPicture->setGeometry((W - shown.width()) / 2, (H - shown.height()) / 2, shown.width(),
                                 shown.height());
    scrollToOrigin();
    letPendingMessagesRun();
}

void Viewer::viewerShowActualSize()
{
    ViewerWindow &f = form();
    setMode(ViewerMode::ActualSize);
    HourglassScope hourglass;

    f.viewerPicture->setStretch(false);
    const QString &name = m_cursor.currentName();
    // The real photograph at full size, whatever its length.
    if (placeholderShown() || m_loadedName != name || !m_loadedFull) {
        loadPicture(photoPath(), QSize());
        setPlaceholderShown(false);
    }
    f.viewerPicture->setAutoSize(true);

    const QSize natural = f.viewerPicture->naturalSize();
    const int roomW = m_windowSize.width() - 10;
    const int roomH = m_windowSize.height() - 10;
    const int top = natural.height() < roomH ? (roomH - natural.height()) / 2 : 0;
    const int left = natural.width() < roomW ? (roomW - natural.width()) / 2 : 0;
    f.viewerPicture->setGeometry(left, top, natural.width(), natural.height());
    // A picture larger than the window starts at its top-left corner.
    scrollToOrigin();
    letPendingMessagesRun();
}

void Viewer::viewerReload()
{
    m_loadedName.clear();
    m_loadedFull = false;
    if (mode() == ViewerMode::ActualSize)
        viewerShowActualSize();
    else
        viewerFitToScreen();
}

void Viewer::onPictureClicked()
{
    if (mode() == ViewerMode::ScreenSize)
        viewerShowActualSize();
}

void Viewer::onPicturePressed(Qt::MouseButton button, QPoint)
{
    if (button == Qt::LeftButton)
        DragAnchor = QPoint(-1, -1);
}

void Viewer::onPictureMouseMoved(Qt::MouseButtons buttons, QPoint pos)
{
    if (!(buttons & Qt::LeftButton) || mode() != ViewerMode::ActualSize)
        return;
    if (DragAnchor == QPoint(-1, -1))
        DragAnchor = pos;
    // The picture moves with the scroll position, so the point grabbed stays under the mouse.
    QScrollBar *h = form().scrollArea->horizontalScrollBar();
    QScrollBar *v = form().scrollArea->verticalScrollBar();
    h->setValue(h->value() + DragAnchor.x() - pos.x());
    v->setValue(v->value() + DragAnchor.y() - pos.y());
}

void Viewer::onPictureReleased(Qt::MouseButton button, QPoint)
{
    onMouseReleased(button);
}

void Viewer::onMouseReleased(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    if (mode() == ViewerMode::ActualSize)
        viewerFitToScreen();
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
    viewerReload();
}

bool Viewer::onKeyPressed(int key)
{
    const int here = m_cursor.currentIndex();
    QScrollBar *h = form().scrollArea->horizontalScrollBar();
    QScrollBar *v = form().scrollArea->verticalScrollBar();
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
    case Qt::Key_Space:
        closeViewer();
        return true;
    case Qt::Key_Home:
        navigate(m_albumPage.firstPhotoButton, 0);
        return true;
    case Qt::Key_PageUp:
        navigate(m_albumPage.previousPhotoButton, here - 1);
        return true;
    case Qt::Key_PageDown:
        navigate(m_albumPage.nextPhotoButton, here + 1);
        return true;
    case Qt::Key_End:
        navigate(m_albumPage.lastPhotoButton, m_cursor.photoCount() - 1);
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

void Viewer::onWheelDown()
{
    navigate(m_albumPage.nextPhotoButton, m_cursor.currentIndex() + 1);
}

void Viewer::onWheelUp()
{
    navigate(m_albumPage.previousPhotoButton, m_cursor.currentIndex() - 1);
}

bool Viewer::eventFilter(QObject *watched, QEvent *event)
{
    ViewerWindow &f = form();
    QWidget *parent = &f;
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        bool handled = false;
        runGuarded(parent, [&] { handled = onKeyPressed(key); });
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
                onWheelDown();
            }
            while (m_wheelDelta >= WheelNotch) {
                m_wheelDelta -= WheelNotch;
                onWheelUp();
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
        // Releases on the picture come through viewerPicture's own signal; those around it reach
        // the window.
        if (watched == &f) {
            const Qt::MouseButton button = static_cast<QMouseEvent *>(event)->button();
            runGuarded(parent, [&] { onMouseReleased(button); });
        }
        return false;
    default:
        return false;
    }
}

} // namespace kraeved
