/*
 * Drives the window that shows the album's current photograph, either reduced to the screen, at
 * its actual size with scrolling, or zoomed. Mouse actions on the picture come in through the
 * picture box's signals; keys, wheel, touch and gestures come through one event filter. Both lead
 * to the same few view methods, which load the picture again only when the one already held will
 * not do. The state is spread out: m_zoomed and the picture's cursor give the view, its tooltip
 * marks the placeholder, and m_loadedName, m_loadedFull and m_loadedPartial describe the picture
 * held. onShown must run before a view method, because it computes the window size they lay out
 * against.
 */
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

#include <QAction>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QScrollBar>
#include <QTouchEvent>
#include <QWheelEvent>

#include <cmath>

namespace kraeved {

namespace {

// Both pieces are UTF-8 bytes, so they are turned into text with QString::fromUtf8. The words for
// the view go between them, and what the right button does follows the second.
const char *const TitlePiece = "Энциклопедия Верхнелуговска. Фотография - ";
const char *const MiddlePiece = ". Правая кнопка мыши - ";

// One notch of a mouse wheel.
constexpr int WheelNotch = 120;
// A touch that moves less than this many pixels is a tap.
constexpr double TapSlop = 8;

// Runs waiting paint and layout events at once, so the new view is drawn before the caller goes
// on. Event handlers, this class's own filter among them, can run inside this call, so the
// viewer's fields must be consistent before it.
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
    connect(f.sharpPixelsAction, &QAction::toggled, this,
            guard(parent, [this](bool on) { setSharpPixels(on); }));

    // The window previews every key before its controls; the scroll area must not take the
    // arrows, the page keys or the wheel for its own scrolling.
    f.setFocusPolicy(Qt::StrongFocus);
    f.scrollArea->setFocusPolicy(Qt::NoFocus);
    f.scrollArea->horizontalScrollBar()->setFocusPolicy(Qt::NoFocus);
    f.scrollArea->verticalScrollBar()->setFocusPolicy(Qt::NoFocus);
    // Fingers on a touch screen pinch, pan and tap.
    f.scrollArea->viewport()->setAttribute(Qt::WA_AcceptTouchEvents);
    f.viewerPicture->setAttribute(Qt::WA_AcceptTouchEvents);
    // The filter sits on each widget that may receive an event first. An event one of them leaves
    // unhandled can go on to its parent and pass the filter again, so cases that must act only
    // once compare `watched`.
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

// For ScreenSize this gives "Энциклопедия Верхнелуговска. Фотография - на размер экрана. Правая
// кнопка мыши - возврат." FitsAsIs and ActualSize share the same words and differ only in the
// action. The actions have to agree with the steps onMouseReleased takes.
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
    case ViewerMode::Zoomed:
        words = QStringLiteral("увеличение");
        action = QStringLiteral("фактический размер.");
        break;
    }
    return QString::fromUtf8(TitlePiece) + words + QString::fromUtf8(MiddlePiece) + action;
}

// The title with the scale in it: 150 gives "увеличение 150 %". showZoom puts it in place of the
// plain zoom caption that setMode writes.
QString Viewer::captionForZoom(int percent)
{
    return QString::fromUtf8(TitlePiece) + QStringLiteral("увеличение %1 %").arg(percent) +
           QString::fromUtf8(MiddlePiece) + QStringLiteral("фактический размер.");
}

// Records the view and sets what goes with it: cursor, title and scroll bar policy. It neither
// loads nor lays out the picture; the callers do that. mode() reads the view back from the cursor
// set here, so a changed cursor shape must be changed there too.
void Viewer::setMode(ViewerMode mode)
{
    ViewerWindow &f = form();
    m_zoomed = mode == ViewerMode::Zoomed;
    if (!m_zoomed) {
        // Takes back what the zoomed view set up: the part of the picture to show is cleared, and
        // the scroll bars may appear again when the contents need them.
        f.viewerPicture->setVisiblePart(QRectF(), QRectF());
        f.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        f.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
    switch (mode) {
    case ViewerMode::ScreenSize:
        f.viewerPicture->setCursor(screenCursor(ScreenCursor::MagnifierHollow));
        break;
    case ViewerMode::FitsAsIs:
        f.viewerPicture->setCursor(Qt::ArrowCursor);
        break;
    case ViewerMode::ActualSize:
    case ViewerMode::Zoomed:
        f.viewerPicture->setCursor(Qt::PointingHandCursor);
        break;
    }
    f.setWindowTitle(captionFor(mode));
}

// Reads the view back from what setMode left behind. m_zoomed is asked first because Zoomed and
// ActualSize share the pointing hand; a cursor that is neither the hollow magnifier nor the hand
// counts as FitsAsIs.
ViewerMode Viewer::mode() const
{
    if (m_zoomed)
        return ViewerMode::Zoomed;
    const QCursor cursor = form().viewerPicture->cursor();
    if (screenCursorId(cursor) == int(ScreenCursor::MagnifierHollow))
        return ViewerMode::ScreenSize;
    if (cursor.shape() == Qt::PointingHandCursor)
        return ViewerMode::ActualSize;
    return ViewerMode::FitsAsIs;
}

// The tooltip itself is the record that the placeholder stands in for the photograph. This works
// only while the placeholder hint and the partial-picture hint have different words.
bool Viewer::placeholderShown() const
{
    return form().viewerPicture->toolTip() == QString::fromUtf8(uitexts::ViewerPlaceholderHint);
}

// Call this after loadPicture, not before: with `on` false the hint depends on m_loadedPartial,
// which belongs to the picture loaded last.
void Viewer::setPlaceholderShown(bool on)
{
    const char *hint = on                ? uitexts::ViewerPlaceholderHint
                       : m_loadedPartial ? uitexts::PartialPictureHint
                                         : "";
    form().viewerPicture->setToolTip(QString::fromUtf8(hint));
}

// Gives the current photograph's path on the disc, which is the cursor's name unchanged. Throws an
// Error when there is no current photograph or its file does not exist, so callers need no check
// of their own.
QString Viewer::photoPath() const
{
    const QString &name = m_cursor.currentName();
    if (name.isEmpty())
        throw Error(QStringLiteral("Нет фотографии для просмотра"));
    if (!m_disc.isFile(name))
        throw Error(QStringLiteral("Не найден файл фотографии %1").arg(name));
    return name;
}

// Loads a picture into the box and notes what is held. With a valid `box` the decode may be
// reduced; QSize() is invalid, leaves minSize unset, and is what the actual-size and zoomed views
// pass to get every pixel.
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
    // These fields are set last, so an exception while reading or decoding leaves them describing
    // the picture still in the box.
    m_loadedName = discPath;
    // Eight eighths means nothing was reduced. A small photograph loaded for the fitted view can
    // come out so too, and then the actual-size view uses it without a second load.
    m_loadedFull = pic.scaleEighths == 8;
    m_loadedPartial = pic.partial;
}

void Viewer::pictureDensityChanged()
{
    // A full-size picture serves any density; a reduced one is decoded again for the new one.
    if (!form().isVisible() || m_loadedName.isEmpty() || m_loadedFull)
        return;
    // An empty name matches neither the photograph nor the placeholder, so the view method called
    // next has to load again.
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

// Prepares the picture before the window appears. If that fails, the error is reported over the
// main window and the viewer stays closed. When the viewer is already visible, it only gets the
// fresh view and comes to the front.
void Viewer::open()
{
    ViewerWindow &f = form();
    if (m_cursor.currentName().isEmpty())
        return;
    if (!runGuarded(&m_mainWindow, [this] { onShown(); }))
        return;
    if (!f.isVisible()) {
        f.setWindowModality(Qt::ApplicationModal);
        // Tells the Hide case of eventFilter that this showing is to end with closed(). printImage
        // leaves the flag alone, so its brief showing and hiding send no such signal.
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

// Renders the window with the fitted photograph on a white ground, showing it for the moment if it
// is hidden. A viewer that was already open stays open, but onShown takes it back to the fitted
// view.
QImage Viewer::printImage()
{
    ViewerWindow &f = form();
    // Called only for its check: it throws before the window or its colours are touched.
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
    // The white palettes and the new layout have to be carried through before the window is
    // grabbed.
    letPendingMessagesRun();
    return f.grab().toImage();
}

// Makes the outer frame, not the client area, cover the wanted rectangle. With a 30 pixel title
// bar and 8 pixel borders, a wanted 1920 × 1050 at (0, 0) puts the client area at (8, 30) with
// 1904 × 1012. A window not yet shown may have no frame margins to measure, which is why open()
// calls this again after show().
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

// Starts a showing from scratch: measures the screen the main window is on, forgets the held
// picture, the wheel remainder and the drag, and shows the fitted view. Without any screen it
// works with 800 × 600.
void Viewer::onShown()
{
    ViewerWindow &f = form();
    const QScreen *screen = m_mainWindow.screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->geometry() : QRect(0, 0, 800, 600);
    // The window covers the screen less 30 pixels of height, frame included.
    m_screenOrigin = area.topLeft();
    // A 1920 × 1080 screen gives 1920 × 1050. The view methods compute their room from this size
    // and not from the live window, so it must be set before viewerFitToScreen runs below.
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
    // (-1, -1) means that no point is grabbed; the next move with the left button down sets the
    // anchor.
    DragAnchor = QPoint(-1, -1);
}

// Shows the photograph reduced to fit, or as it is when it is small enough. A photograph whose
// file is longer than ReducedViewSizeLimit is not decoded here; the placeholder picture is shown
// instead, and the photograph itself waits for the actual-size view.
void Viewer::viewerFitToScreen()
{
    ViewerWindow &f = form();
    setMode(ViewerMode::ScreenSize);
    HourglassScope hourglass;

    const QString &name = m_cursor.currentName();
    const QString path = photoPath();
    const bool tooLong = m_disc.size(path) > ReducedViewSizeLimit;
    // Some of the window is kept free around the picture: 1920 × 1050 leaves a room of 1910 ×
    // 1020.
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
    // The placeholder keeps the ScreenSize view even when it fits, because onPictureClicked reacts
    // only to that view and a click must still lead to the real photograph.
    if (W >= natural.width() && H >= natural.height() && !tooLong)
        setMode(ViewerMode::FitsAsIs);
    // Centred in the room: a picture shown at 1360 × 1020 in 1910 × 1020 stands at x = (1910 -
    // 1360) / 2 = 275 and y = 0.
    f.viewerPicture->setGeometry((W - shown.width()) / 2, (H - shown.height()) / 2, shown.width(),
                                 shown.height());
    scrollToOrigin();
    letPendingMessagesRun();
}

// Shows the photograph pixel for pixel, and scrolls what does not fit. Unlike the fitted view it
// ignores the file length, so this is the way from the placeholder to the photograph.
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
    // Each side is centred on its own, and a side that does not fit starts at 0. In a 1920 × 1050
    // window the room is 1910 × 1040, so a 1000 × 800 picture stands at left 455, top 120.
    const int top = natural.height() < roomH ? (roomH - natural.height()) / 2 : 0;
    const int left = natural.width() < roomW ? (roomW - natural.width()) / 2 : 0;
    f.viewerPicture->setGeometry(left, top, natural.width(), natural.height());
    // A picture larger than the window starts at its top-left corner.
    scrollToOrigin();
    letPendingMessagesRun();
}

// Shows the cursor's photograph after a move while keeping the kind of view. Forgetting the held
// picture first forces a load even when the name has not changed.
void Viewer::viewerReload()
{
    m_loadedName.clear();
    m_loadedFull = false;
    if (m_zoomed) {
        // The next photograph at the same scale, the same point of the place in the middle as
        // far as its size allows.
        HourglassScope hourglass;
        // Scale and centre are taken from the old picture before setPicture replaces it. The view
        // is zoomed already, so enterZoom is not needed and the scroll bars stay off.
        const double scale = m_zoom.scale();
        const QPointF centre = m_zoom.centre();
        loadPicture(photoPath(), QSize());
        setPlaceholderShown(false);
        m_zoom.setPicture(form().viewerPicture->naturalSize(), m_zoom.viewSize(), scale, centre);
        showZoom();
        letPendingMessagesRun();
        return;
    }
    // ScreenSize and FitsAsIs both go through the fitted view, which decides anew which of the two
    // suits the next photograph.
    if (mode() == ViewerMode::ActualSize)
        viewerShowActualSize();
    else
        viewerFitToScreen();
}

QPointF Viewer::viewCentre() const
{
    const QSize view = form().scrollArea->viewport()->size();
    return QPointF(view.width() / 2.0, view.height() / 2.0);
}

// Goes over to the zoomed view with the photograph where it was on the screen, and does nothing
// when already zoomed. It only prepares m_zoom and the box; the caller must finish with showZoom,
// directly or through zoomAt, to set the part shown and the title.
void Viewer::enterZoom()
{
    ViewerWindow &f = form();
    if (m_zoomed)
        return;
    // The view, the placeholder mark and the drawn position are read first, because the load and
    // setMode below change them.
    const ViewerMode before = mode();
    const bool placeholder = placeholderShown();
    // Where the photograph is drawn now, in the viewport's coordinates.
    const QPoint scroll(f.scrollArea->horizontalScrollBar()->value(),
                        f.scrollArea->verticalScrollBar()->value());
    const QRect shown = f.viewerPicture->geometry().translated(-scroll);
    {
        HourglassScope hourglass;
        if (placeholder || m_loadedName != m_cursor.currentName() || !m_loadedFull) {
            loadPicture(photoPath(), QSize());
            setPlaceholderShown(false);
        }
    }
    // Zoomed, the picture box covers the whole client area: the scroll bars go (the viewport
    // grows, its top-left corner stays), and come back with the other states.
    f.scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    f.scrollArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    const QSize natural = f.viewerPicture->naturalSize();
    const QSizeF view = f.scrollArea->viewport()->size();
    if (placeholder || natural.isEmpty()) {
        // The placeholder told nothing of the photograph's place: it starts fitted.
        m_zoom.setPicture(natural, view, 0, QPointF(natural.width(), natural.height()) / 2);
    } else {
        // A photograph 4000 pixels wide and drawn 1360 wide gives the scale 0.34; the other views
        // already draw at 1. The last argument below is the picture point at the viewport's
        // top-left corner: an actual-size picture scrolled by (300, 200) has its corner at (-300,
        // -200), which gives the point (300, 200).
        const double scale =
            before == ViewerMode::ScreenSize ? double(shown.width()) / natural.width() : 1.0;
        m_zoom.placePicture(natural, view, scale, QPointF(-shown.topLeft()) / scale);
    }
    setMode(ViewerMode::Zoomed);
    f.viewerPicture->setAutoSize(false);
    f.viewerPicture->setStretch(false);
    f.viewerPicture->setGeometry(QRect(QPoint(0, 0), view.toSize()));
    scrollToOrigin();
}

// Carries m_zoom over to the picture box and the title. Each change to m_zoom has to be followed
// by this call, or the screen keeps the old part.
void Viewer::showZoom()
{
    ViewerWindow &f = form();
    const QSize view = f.scrollArea->viewport()->size();
    if (f.viewerPicture->geometry() != QRect(QPoint(0, 0), view))
        f.viewerPicture->setGeometry(QRect(QPoint(0, 0), view));
    f.viewerPicture->setSmoothScaling(!m_sharpPixels);
    f.viewerPicture->setVisiblePart(m_zoom.visiblePart(), m_zoom.targetRect());
    f.setWindowTitle(captionForZoom(m_zoom.percent()));
}

// Zooms by `factor` with `viewPoint`, in viewport coordinates, as the fixed point. The fitted
// views ignore a factor below 1, since there is nothing smaller to go to; from the others, zooming
// out ends in the fitted view.
void Viewer::zoomAt(double factor, QPointF viewPoint)
{
    const ViewerMode before = mode();
    if (factor < 1 && (before == ViewerMode::ScreenSize || before == ViewerMode::FitsAsIs))
        return;
    enterZoom();
    const double fit = m_zoom.fitScale();
    // The small allowance absorbs rounding from repeated steps, so the last step out lands in the
    // fitted view and not a hair above it. With a fit of 0.34, a scale of 0.36 and a factor of 0.9
    // the result 0.324 is below the limit.
    if (factor < 1 && m_zoom.scale() * factor <= fit * 1.0001) {
        viewerFitToScreen();
        return;
    }
    m_zoom.zoomAt(factor, viewPoint);
    showZoom();
}

void Viewer::zoomIn()
{
    // The middle of the window as it is zoomed: without scroll bars.
    enterZoom();
    zoomAt(ZoomView::Step, viewCentre());
}

void Viewer::zoomOut()
{
    // Entering the zoom first takes the scroll bars away, so viewCentre measures the final
    // viewport. The fitted views must not enter it here: zoomAt would then see a zoomed view and
    // no longer ignore the step.
    if (mode() == ViewerMode::ActualSize)
        enterZoom();
    zoomAt(1 / ZoomView::Step, viewCentre());
}

// From the zoom the middle of the view is kept. When the actual size is already shown nothing
// happens, so the scroll position is not lost.
void Viewer::zoomToActualSize()
{
    if (m_zoomed)
        showActualSizeAround(m_zoom.centre());
    else if (mode() != ViewerMode::ActualSize)
        viewerShowActualSize();
}

// Goes to the actual size with the picture point `centre` in the middle of the view. The scrolling
// has to come second, because viewerShowActualSize returns to the top-left corner.
void Viewer::showActualSizeAround(QPointF centre)
{
    ViewerWindow &f = form();
    viewerShowActualSize();
    const QPoint at = f.viewerPicture->geometry().topLeft();
    const QPointF middle = viewCentre();
    // For a picture at (0, 0), the centre (2000, 1500) and a 1900 × 1030 viewport, the bars go to
    // 2000 - 950 = 1050 and 1500 - 515 = 985. QScrollBar clamps values outside its range, so
    // points near an edge come as close to the middle as they can.
    f.scrollArea->horizontalScrollBar()->setValue(
        int(std::lround(at.x() + centre.x() - middle.x())));
    f.scrollArea->verticalScrollBar()->setValue(int(std::lround(at.y() + centre.y() - middle.y())));
}

void Viewer::setSharpPixels(bool on)
{
    m_sharpPixels = on;
    form().viewerPicture->setSmoothScaling(!on);
    // The action's toggled signal is connected to this method, so it is silenced while the check
    // mark is brought into line.
    const QSignalBlocker quiet(form().sharpPixelsAction);
    form().sharpPixelsAction->setChecked(on);
}

// Qt keeps override cursors on a stack. A held key repeats, so only the first press pushes a
// cursor and later ones replace it; hideZoomKeyCursor then needs to pop just one.
void Viewer::showZoomKeyCursor(bool zoomingIn)
{
    const QCursor cursor =
        screenCursor(zoomingIn ? ScreenCursor::MagnifierPlus : ScreenCursor::MagnifierMinus);
    if (m_zoomCursorShown) {
        QGuiApplication::changeOverrideCursor(cursor);
        return;
    }
    QGuiApplication::setOverrideCursor(cursor);
    m_zoomCursorShown = true;
}

void Viewer::hideZoomKeyCursor()
{
    if (!m_zoomCursorShown)
        return;
    m_zoomCursorShown = false;
    QGuiApplication::restoreOverrideCursor();
}

// Follows the fingers from event to event. m_touchPoints, m_touchCentre and m_touchDistance hold
// what the previous event left, and 0 points means that no touch is under way. Positions are
// mapped to the viewport, since the events arrive through either the viewport or the picture box.
bool Viewer::onTouch(QEvent *event)
{
    auto *touch = static_cast<QTouchEvent *>(event);
    QWidget *viewport = form().scrollArea->viewport();
    const QList<QEventPoint> &points = touch->points();
    QList<QPointF> at;
    for (const QEventPoint &point : points) {
        // A lifted finger is still listed in the event that reports it, so it is left out and `at`
        // holds only the fingers still down.
        if (point.state() != QEventPoint::Released)
            at.append(viewport->mapFromGlobal(point.globalPosition()));
    }
    if (event->type() == QEvent::TouchCancel) {
        m_touchPoints = 0;
        return true;
    }
    if (at.size() >= 2) {
        const QPointF centre = (at[0] + at[1]) / 2;
        const QPointF span = at[0] - at[1];
        const double distance = std::hypot(span.x(), span.y());
        // The first event with two fingers only records their distance and centre; there is
        // nothing to compare with until the next. Fingers moving from 200 to 250 pixels apart give
        // the factor 1.25.
        if (m_touchPoints >= 2 && m_touchDistance > 0 && distance > 0) {
            // Pinch around the fingers' centre, then follow the centre's move.
            const double factor = distance / m_touchDistance;
            const ViewerMode before = mode();
            if (std::abs(factor - 1) > 1e-6)
                zoomAt(factor, centre);
            // Only a picture that was zoomed before this event is panned too; the event that
            // enters the zoom just zooms.
            if (m_zoomed && before == ViewerMode::Zoomed) {
                m_zoom.panBy(centre - m_touchCentre);
                showZoom();
            }
        }
        m_touchCentre = centre;
        m_touchDistance = distance;
        m_touchPoints = int(at.size());
        // A pinch ends with one finger lifted before the other. This mark keeps that last finger
        // from counting as a tap.
        m_touchMoved = true;
        return true;
    }
    if (at.size() == 1) {
        const QPointF point = at[0];
        // When one finger of a pinch remains, m_touchPoints is still 2 or more and neither branch
        // runs: the point is only recorded, so the picture does not jump from the pinch's centre
        // to the finger.
        if (m_touchPoints == 0) {
            m_touchStart = point;
            m_touchMoved = false;
        } else if (m_touchPoints == 1) {
            const QPointF delta = point - m_touchCentre;
            const QPointF travelled = point - m_touchStart;
            // Measured from where the finger came down, and never taken back during the touch: a
            // finger that wanders off and returns is not a tap.
            if (std::hypot(travelled.x(), travelled.y()) > TapSlop)
                m_touchMoved = true;
            if (m_zoomed) {
                m_zoom.panBy(delta);
                showZoom();
            } else if (mode() == ViewerMode::ActualSize) {
                QScrollBar *h = form().scrollArea->horizontalScrollBar();
                QScrollBar *v = form().scrollArea->verticalScrollBar();
                // The scroll value falls as the finger moves right, so the picture goes along with
                // the finger.
                h->setValue(h->value() - int(std::lround(delta.x())));
                v->setValue(v->value() - int(std::lround(delta.y())));
            }
        }
        m_touchCentre = point;
        m_touchPoints = 1;
        return true;
    }
    // The last finger left: a touch that neither moved nor pinched is a tap, the left click.
    const bool tap = m_touchPoints == 1 && !m_touchMoved;
    m_touchPoints = 0;
    if (tap)
        onPictureClicked();
    return true;
}

// Only the reduced view reacts, so a click after dragging an actual-size or zoomed picture changes
// nothing.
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
    if (m_zoomed && (buttons & Qt::LeftButton)) {
        // The picture box stays put; the part shown follows the mouse.
        if (DragAnchor == QPoint(-1, -1))
            DragAnchor = pos;
        // Here `pos` is relative to a box that does not move, so the anchor has to advance with
        // each event, or the same distance would be added again.
        m_zoom.panBy(QPointF(pos - DragAnchor));
        DragAnchor = pos;
        showZoom();
        return;
    }
    if (!(buttons & Qt::LeftButton) || mode() != ViewerMode::ActualSize)
        return;
    if (DragAnchor == QPoint(-1, -1))
        DragAnchor = pos;
    // The picture moves with the scroll position, so the point grabbed stays under the mouse.
    QScrollBar *h = form().scrollArea->horizontalScrollBar();
    QScrollBar *v = form().scrollArea->verticalScrollBar();
    // Here the anchor stays as it is, because the box moves under the mouse. With the anchor at
    // 500 and the mouse at 480 the view scrolls by 20, and the same mouse position then reads 500
    // again.
    h->setValue(h->value() + DragAnchor.x() - pos.x());
    v->setValue(v->value() + DragAnchor.y() - pos.y());
}

void Viewer::onPictureReleased(Qt::MouseButton button, QPoint)
{
    onMouseReleased(button);
}

// The right button goes back one view at a time: zoomed to actual size around the same centre,
// actual size to fitted, fitted to closed.
void Viewer::onMouseReleased(Qt::MouseButton button)
{
    if (button != Qt::RightButton)
        return;
    if (m_zoomed)
        showActualSizeAround(m_zoom.centre());
    else if (mode() == ViewerMode::ActualSize)
        viewerFitToScreen();
    else
        closeViewer();
}

void Viewer::closeViewer()
{
    // Closing hides the window, and the Hide event that follows is where eventFilter emits
    // closed().
    form().close();
}

// The album page's button decides whether the move is allowed. The index is not checked here, so a
// step before the first or past the last photograph is held back only by that button being
// disabled.
void Viewer::navigate(const QPushButton *button, int index)
{
    if (!button->isEnabled())
        return;
    m_cursor.moveTo(index, PhotoKind::Old);
    viewerReload();
}

// Returns true when the key was used, which makes eventFilter stop it there. The zoom keys are
// tested before the plain ones.
bool Viewer::onKeyPressed(int key, Qt::KeyboardModifiers modifiers)
{
    const int here = m_cursor.currentIndex();
    QScrollBar *h = form().scrollArea->horizontalScrollBar();
    QScrollBar *v = form().scrollArea->verticalScrollBar();
    const bool ctrl = modifiers & Qt::ControlModifier;
    const bool keypad = modifiers & Qt::KeypadModifier;
    // Ctrl with + (or =, its unshifted key) and -, or + and - on the keypad, zoom; Ctrl+0 and
    // Ctrl+9 go to the actual size and to the reduced view.
    if ((key == Qt::Key_Plus || key == Qt::Key_Equal) && (ctrl || keypad)) {
        showZoomKeyCursor(true);
        zoomIn();
        return true;
    }
    if ((key == Qt::Key_Minus || key == Qt::Key_Underscore) && (ctrl || keypad)) {
        showZoomKeyCursor(false);
        zoomOut();
        return true;
    }
    if (ctrl && !keypad && key == Qt::Key_0) {
        zoomToActualSize();
        return true;
    }
    if (ctrl && !keypad && key == Qt::Key_9) {
        viewerFitToScreen();
        return true;
    }
    if (key == Qt::Key_Menu || (key == Qt::Key_F10 && (modifiers & Qt::ShiftModifier))) {
        form().viewerMenu->popup(form().mapToGlobal(form().rect().center()));
        return true;
    }
    // Only the arrows differ here; other keys fall through to the switch below, so paging and
    // closing work while zoomed. The signs are opposite to the scroll bars' because panBy moves
    // the picture: going right means moving it left.
    if (m_zoomed) {
        // The arrows move the zoomed picture as they scroll the actual size.
        QPointF pan;
        switch (key) {
        case Qt::Key_Right:
            pan = QPointF(-ArrowStep, 0);
            break;
        case Qt::Key_Left:
            pan = QPointF(ArrowStep, 0);
            break;
        case Qt::Key_Down:
            pan = QPointF(0, -ArrowStep);
            break;
        case Qt::Key_Up:
            pan = QPointF(0, ArrowStep);
            break;
        default:
            break;
        }
        if (!pan.isNull()) {
            m_zoom.panBy(pan);
            showZoom();
            return true;
        }
    }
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

// Control is in the list as well, since letting go of it ends a zoom by Ctrl with + or -.
void Viewer::onKeyReleased(int key)
{
    switch (key) {
    case Qt::Key_Plus:
    case Qt::Key_Equal:
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
    case Qt::Key_Control:
        hideZoomKeyCursor();
        break;
    default:
        break;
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
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        const int key = keyEvent->key();
        const Qt::KeyboardModifiers modifiers = keyEvent->modifiers();
        bool handled = false;
        // `handled` stays false when the handler throws, and the key then goes on to the widget.
        runGuarded(parent, [&] { handled = onKeyPressed(key, modifiers); });
        return handled;
    }
    case QEvent::KeyRelease: {
        const auto *keyEvent = static_cast<QKeyEvent *>(event);
        // A held key sends repeated releases too; reacting to them would make the magnifier cursor
        // flicker.
        if (!keyEvent->isAutoRepeat())
            onKeyReleased(keyEvent->key());
        return false;
    }
    case QEvent::NativeGesture: {
        // A touchpad's pinch (and the smart zoom's double tap is left alone).
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            return false;
        const QPointF at = f.scrollArea->viewport()->mapFromGlobal(gesture->globalPosition());
        // The gesture's value is the change since the last event: 0.05 gives the factor 1.05, and
        // a negative value zooms out.
        const double factor = 1 + gesture->value();
        runGuarded(parent, [&] { zoomAt(factor, at); });
        // Taken here: an event left unaccepted goes on to the parents.
        gesture->accept();
        return true;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: {
        if (watched != f.scrollArea->viewport() && watched != f.viewerPicture)
            return false;
        bool handled = false;
        runGuarded(parent, [&] { handled = onTouch(event); });
        // Accepting the TouchBegin is what makes Qt deliver the rest of that touch to the same
        // widget.
        event->setAccepted(handled);
        return handled;
    }
    case QEvent::ContextMenu:
        // From the keyboard only: the right button steps back.
        if (static_cast<QContextMenuEvent *>(event)->reason() == QContextMenuEvent::Keyboard) {
            f.viewerMenu->popup(f.mapToGlobal(f.rect().center()));
            return true;
        }
        return false;
    case QEvent::Resize:
        if (watched == f.scrollArea->viewport() && m_zoomed) {
            // Turning the scroll bars off enlarges the viewport, as does a larger window; the zoom
            // has to learn the new size before the part shown is computed. Returning false lets
            // the widget handle its resize as usual.
            m_zoom.setViewSize(f.scrollArea->viewport()->size());
            showZoom();
        }
        return false;
    case QEvent::Wheel: {
        const auto *wheelEvent = static_cast<QWheelEvent *>(event);
        if (wheelEvent->modifiers() & Qt::ControlModifier) {
            // Ctrl with the wheel zooms around the pointer; a touchpad's small steps zoom by
            // their share of a notch.
            const int steps = wheelEvent->angleDelta().y();
            if (steps == 0)
                return true;
            const QPointF at =
                f.scrollArea->viewport()->mapFromGlobal(wheelEvent->globalPosition());
            // A full notch of 120 gives exactly one Step and a touchpad's 30 gives its fourth
            // root, so four of those make one Step. Turning the other way gives the reciprocal.
            const double factor = std::pow(ZoomView::Step, double(steps) / WheelNotch);
            runGuarded(parent, [&] { zoomAt(factor, at); });
            event->accept();
            return true;
        }
        if (m_zoomed && wheelEvent->phase() != Qt::NoScrollPhase &&
            !wheelEvent->pixelDelta().isNull()) {
            // Two fingers on a touchpad move the zoomed picture; a mouse wheel (which has no
            // scroll phases) keeps paging.
            const QPointF pan = wheelEvent->pixelDelta();
            runGuarded(parent, [&] {
                m_zoom.panBy(pan);
                showZoom();
            });
            event->accept();
            return true;
        }
        // The wheel pages through the section instead of scrolling; a touchpad's small steps
        // add up to whole notches.
        const int delta = wheelEvent->angleDelta().y();
        // A change of direction drops the unfinished notch, so the first movement back does not
        // have to make up for it.
        if ((delta > 0 && m_wheelDelta < 0) || (delta < 0 && m_wheelDelta > 0))
            m_wheelDelta = 0;
        m_wheelDelta += delta;
        runGuarded(parent, [this] {
            while (m_wheelDelta <= -WheelNotch) {
                // Two movements of -70 make -140: one page forward, with -20 left over. The notch
                // is taken off before the move, so a photograph that fails to load does not leave
                // it to be spent again.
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
    case QEvent::WindowDeactivate:
        // A zoom key's release may go to another window.
        if (watched == &f)
            hideZoomKeyCursor();
        return false;
    case QEvent::Hide:
        if (watched == &f)
            hideZoomKeyCursor();
        if (watched == &f && m_open && !f.isVisible()) {
            // Cleared before the signal, so a receiver that opens the viewer again does not have
            // its new flag wiped afterwards.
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
