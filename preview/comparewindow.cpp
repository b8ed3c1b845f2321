/*
 * Shows two photographs of one place in a modal window, either split by a movable divider or
 * blended, with zooming and panning. open() loads and decodes both sides before the window
 * appears, and later each paint goes through prepareFor(), which redoes the layout and the scaled
 * pictures when the view's size or pixel ratio has changed. Input on the picture area arrives
 * through eventFilter() and keys through keyPressEvent(); both end in setSplit(), setBlend(),
 * zoomAt() or panBy(), which change the state and ask for a repaint. Unzoomed frames are drawn
 * from prepared pixmaps, zoomed ones straight from the decoded images.
 */
#include "preview/comparewindow.h"

#include "album/photodisplay.h"
#include "catalogue/disclayout.h"
#include "platform/files/discpaths.h"
#include "platform/files/error.h"
#include "platform/jpeg/devicesize.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/widgets/messages.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QTouchEvent>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>
#include <functional>

namespace kraeved {

// The comparison keeps the album's limit on what it decodes.
static_assert(compare::MaxPhotoFileBytes == PhotoDisplay::MaxAlbumFileBytes);

namespace {

// One notch of an ordinary mouse wheel in the units of QWheelEvent::angleDelta(). Finer devices
// report smaller amounts.
constexpr int WheelNotch = 120;
// A zoomed drag that starts this close to the divider moves it.
constexpr int DividerGrip = 6;

// The picture area: paints through the window, which owns the pictures.
class CompareView : public QWidget {
public:
    // The callback runs inside paintEvent(), so it may open a QPainter on this widget, and it must
    // cover the whole widget because Qt no longer clears the background.
    explicit CompareView(std::function<void()> paint, QWidget *parent)
        : QWidget(parent), m_paint(std::move(paint))
    {
        // Every pixel is painted on every frame.
        setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, move events come only while a button is held, which is the only time
        // the window's event filter uses them.
        setMouseTracking(false);
        setCursor(Qt::SplitHCursor);
    }

protected:
    void paintEvent(QPaintEvent *) override { m_paint(); }

private:
    std::function<void()> m_paint;
};

// Gives the position of a side in the two-element arrays m_sides, m_zoom and Layout::fitted, which
// all hold the old photograph at 0 and the new one at 1.
int index(compare::Side side)
{
    return side == compare::Side::Old ? 0 : 1;
}

} // namespace

// Builds the widgets only. No photograph is read here, so the window has nothing to show until
// open() has succeeded.
CompareWindow::CompareWindow(const DiscPaths &disc, compare::Subject subject, QWidget *parent)
    : QWidget(parent, Qt::Window), m_disc(disc), m_subject(std::move(subject))
{
    setObjectName(QStringLiteral("CompareWindow"));
    setWindowTitle(title());
    setWindowModality(Qt::ApplicationModal);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(480, 360);

    m_caption = new QLabel(this);
    m_caption->setObjectName(QStringLiteral("CaptionLabel"));
    m_caption->setAlignment(Qt::AlignCenter);
    m_caption->setWordWrap(true);
    QFont captionFont = m_caption->font();
    captionFont.setBold(true);
    m_caption->setFont(captionFont);
    m_caption->setText(compare::captionText(m_subject.sectionTitle, m_subject.photoNumber,
                                            m_subject.oldDating, m_subject.newDating));

    m_view = new CompareView([this] { paintView(); }, this);
    m_view->setObjectName(QStringLiteral("CompareView"));
    m_view->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // The view handles no input itself; its mouse, touch, gesture and wheel events are taken in
    // eventFilter(). Touch events reach it only because of the attribute set below.
    m_view->installEventFilter(this);
    m_view->setAttribute(Qt::WA_AcceptTouchEvents);

    m_note = new QLabel(this);
    m_note->setObjectName(QStringLiteral("NoteLabel"));
    m_note->setAlignment(Qt::AlignCenter);
    m_note->setWordWrap(true);
    m_note->hide();

    auto *oldLabel = new QLabel(QStringLiteral("◀ Тогда"), this);
    oldLabel->setObjectName(QStringLiteral("OldLabel"));
    auto *newLabel = new QLabel(QStringLiteral("Сейчас ▶"), this);
    newLabel->setObjectName(QStringLiteral("NewLabel"));

    m_fadeButton = new QPushButton(QStringLiteral("Наплыв (F)"), this);
    m_fadeButton->setObjectName(QStringLiteral("FadeButton"));
    m_fadeButton->setCheckable(true);
    // The controls refuse the focus so that arrows, Home, End and the letter keys keep going to
    // the window's keyPressEvent() after a click on a button or the slider.
    m_fadeButton->setFocusPolicy(Qt::NoFocus);
    m_fadeButton->setToolTip(QStringLiteral("Показать одну фотографию, проступающую в другой"));

    m_slider = new QSlider(Qt::Horizontal, this);
    m_slider->setObjectName(QStringLiteral("FadeSlider"));
    m_slider->setRange(0, 100);
    // Set before valueChanged is connected, so filling in the starting value does not call
    // setBlend().
    m_slider->setValue(int(m_blend * 100));
    m_slider->setFocusPolicy(Qt::NoFocus);
    m_slider->setEnabled(false);
    m_slider->setToolTip(QStringLiteral("Доля новой фотографии"));

    auto *hint = new QLabel(
        QStringLiteral("Граница: мышь, ← →, Home, End.  F: наплыв.  Ctrl+колесо, Ctrl +/−: "
                       "увеличение, Z: порознь.  Esc: закрыть."),
        this);
    hint->setObjectName(QStringLiteral("HintLabel"));

    auto *close = new QPushButton(QStringLiteral("Закрыть"), this);
    close->setObjectName(QStringLiteral("CloseButton"));
    close->setFocusPolicy(Qt::NoFocus);

    auto *bar = new QHBoxLayout;
    bar->addWidget(oldLabel);
    bar->addWidget(m_fadeButton);
    bar->addWidget(m_slider, 1);
    bar->addWidget(newLabel);
    bar->addSpacing(12);
    bar->addWidget(hint);
    bar->addSpacing(12);
    bar->addWidget(close);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(6, 6, 6, 6);
    column->addWidget(m_caption);
    column->addWidget(m_view, 1);
    column->addWidget(m_note);
    column->addLayout(bar);

    connect(m_fadeButton, &QPushButton::toggled, this,
            guard(this, [this](bool on) { setBlendMode(on); }));
    connect(m_slider, &QSlider::valueChanged, this,
            guard(this, [this](int v) { setBlend(v / 100.0); }));
    connect(close, &QPushButton::clicked, this, guard(this, [this] { QWidget::close(); }));
}

CompareWindow::~CompareWindow() = default;

QString CompareWindow::title()
{
    return QStringLiteral("Сравнить: тогда и сейчас");
}

// Creates the window and opens it in one step. On success the window deletes itself when closed,
// so the returned pointer must not be used after that. If loading or decoding throws, the window
// is deleted here and the error goes on to the caller.
CompareWindow *CompareWindow::openFor(const DiscPaths &disc, compare::Subject subject,
                                      QWidget *parent)
{
    auto *window = new CompareWindow(disc, std::move(subject), parent);
    window->setAttribute(Qt::WA_DeleteOnClose);
    try {
        window->open();
    } catch (...) {
        delete window;
        throw;
    }
    return window;
}

QWidget *CompareWindow::view() const
{
    return m_view;
}

bool CompareWindow::placeholderShown(compare::Side side) const
{
    return m_sides[index(side)].placeholder;
}

// Reads one photograph without decoding it. A file of exactly 1,000,000 bytes is still used; one
// byte more and the placeholder takes its place, and then the path, bytes and natural size are all
// the placeholder's.
CompareWindow::SideData CompareWindow::loadSide(const QString &photo) const
{
    SideData side;
    side.placeholder = m_disc.size(photo) > compare::MaxPhotoFileBytes;
    side.discPath = side.placeholder ? disc::placeholderPicture() : photo;
    if (!m_disc.isFile(side.discPath))
        throw Error(
            QStringLiteral("Не удалось открыть рисунок «%1»: файл не найден.").arg(side.discPath));
    // The encoded bytes are kept with the side, so that a larger decode after a resize or for the
    // zoom does not read the disc again.
    side.bytes = readPictureFile(m_disc, side.discPath);
    side.natural = JpegDecoder::naturalSize(side.bytes, side.discPath);
    return side;
}

// Makes sure the side's image is large enough for a fitted size given in logical pixels, decoding
// again only when needed. With 1000x750 already decoded, a need for 900x675 device pixels keeps
// the image, while 1100x825 replaces it. An image already at eight eighths is the full picture, so
// it is kept however large the request.
void CompareWindow::decodeFor(SideData &side, QSize logicalFitted)
{
    // Decoded for the device pixels of the window's screen.
    const QSize fitted = deviceSize(logicalFitted, m_view->devicePixelRatioF());
    if (fitted.isEmpty())
        return;
    const bool enough = !side.decoded.isNull() && side.decoded.width() >= fitted.width() &&
                        side.decoded.height() >= fitted.height();
    if (enough || (!side.decoded.isNull() && side.eighths >= 8))
        return;
    // Decoded into a local first: if this throws, the side keeps its earlier image and scale.
    DecodedPicture picture = JpegDecoder::forThisThread().decode(side.bytes, side.discPath, fitted);
    side.decoded = std::move(picture.image);
    side.eighths = picture.scaleEighths;
    ++m_decodes;
}

// Both sides are loaded and decoded in local variables and moved into m_sides only when everything
// has succeeded, so a failure leaves the window hidden and its sides untouched.
void CompareWindow::open()
{
    SideData oldSide = loadSide(m_subject.oldPhoto);
    SideData newSide = loadSide(m_subject.newPhoto);

    // Over the parent window, at its size.
    QWidget *over = parentWidget() ? parentWidget()->window() : nullptr;
    if (over && over->isVisible())
        setGeometry(over->geometry());
    else
        resize(1024, 768);

    // Decoded once for the largest picture area this window can have now: the view is never
    // larger than the window, so laying the window out does not decode again.
    const compare::Layout upper = compare::layoutFor(size(), oldSide.natural, newSide.natural);
    decodeFor(oldSide, upper.fitted[0]);
    decodeFor(newSide, upper.fitted[1]);
    m_sides[0] = std::move(oldSide);
    m_sides[1] = std::move(newSide);
    // An invalid size equals no real view size, so the first paint is sure to lay out and prepare
    // the pictures.
    m_preparedFor = QSize();
    updateNote();

    show();
    raise();
    activateWindow();
    setFocus();
}

void CompareWindow::updateNote()
{
    const bool oldBig = m_sides[0].placeholder;
    const bool newBig = m_sides[1].placeholder;
    QString which;
    if (oldBig && newBig)
        which = QStringLiteral("Обе фотографии больше 1 000 000 байт: вместо них показаны "
                               "заглушки.");
    else if (oldBig)
        which = QStringLiteral("Старая фотография больше 1 000 000 байт: вместо неё показана "
                               "заглушка.");
    else if (newBig)
        which = QStringLiteral("Новая фотография больше 1 000 000 байт: вместо неё показана "
                               "заглушка.");
    if (!which.isEmpty())
        which += QStringLiteral(" Её можно рассмотреть в увеличенном просмотре альбома.");
    // The sentence added above speaks of one photograph; with two placeholders its opening is
    // changed to the plural.
    if (oldBig && newBig)
        which.replace(QStringLiteral("Её можно"), QStringLiteral("Их можно"));
    m_note->setText(which);
    m_note->setVisible(!which.isEmpty());
}

// Brings the layout and the prepared pixmaps up to date for a view of the given size, and returns
// at once when neither the size nor the pixel ratio has changed. Callers that need m_layout for
// the current view, such as zoomAt(), must call this first.
void CompareWindow::prepareFor(QSize area)
{
    const qreal ratio = m_view->devicePixelRatioF();
    if (area == m_preparedFor && ratio == m_preparedRatio)
        return;
    // Recorded before the work below, so a decode that throws is not tried again on every repaint
    // at the same size.
    m_preparedFor = area;
    m_preparedRatio = ratio;
    const QSize before = m_layout.shared.size();
    m_layout = compare::layoutFor(area, m_sides[0].natural, m_sides[1].natural);
    if (m_zoomed) {
        // The same views of the photographs in the new rectangle.
        const QSize shared = m_layout.shared.size();
        // The centres are kept in coordinates of the shared rectangle, so they grow with it: from
        // a width of 800 to 1000, k is 1.25 and a centre at x 400 moves to 500. The scale is
        // relative to that rectangle and stays as it is. With no earlier layout k is 1, which
        // avoids dividing by zero.
        const double k = before.width() > 0 ? double(shared.width()) / before.width() : 1.0;
        for (ZoomView &zoom : m_zoom)
            zoom.setPicture(shared, QSizeF(area), zoom.scale(), zoom.centre() * k);
    }
    for (int i = 0; i < 2; ++i) {
        SideData &side = m_sides[i];
        // A side that has not been loaded has nothing to decode and gets an empty pixmap.
        if (side.bytes.isEmpty()) {
            side.prepared = QPixmap();
            continue;
        }
        decodeFor(side, m_layout.fitted[i]);
        side.prepared =
            compare::prepareSide(side.decoded, m_layout.fitted[i], m_layout.shared, ratio);
    }
}

void CompareWindow::paintView()
{
    // Errors from a new decode are caught here so that they do not leave the paint event; the
    // frame is then drawn with whatever pictures are at hand.
    runGuarded(this, [this] { prepareFor(m_view->size()); });
    QPainter p(m_view);
    if (m_zoomed) {
        compare::ZoomedSide sides[2];
        for (int i = 0; i < 2; ++i) {
            sides[i].image = &m_sides[i].decoded;
            // Each view knows its visible part in coordinates of the shared rectangle;
            // sideSource() turns that into pixels of the decoded image, whose size may differ from
            // the natural one.
            sides[i].source = compare::sideSource(m_layout, i, m_sides[i].decoded.size(),
                                                  m_zoom[i].visiblePart());
            sides[i].target = m_zoom[i].targetRect();
        }
        compare::paintZoomedFrame(p, m_view->rect(), picturesRect(), sides[0], sides[1],
                                  m_blendMode, m_split, m_blend);
        return;
    }
    compare::paintFrame(p, m_view->rect(), m_layout.shared, m_sides[0].prepared,
                        m_sides[1].prepared, m_blendMode, m_split, m_blend);
}

const ZoomView &CompareWindow::zoomView(compare::Side side) const
{
    return m_zoom[index(side)];
}

// The shown size as a percentage of the photograph's natural size, or 0 before there is a layout.
// A photograph 1600 wide fitted to 800 gives 50 unzoomed and 100 at scale 2.
int CompareWindow::zoomPercent(compare::Side side) const
{
    const int i = index(side);
    const QSize fitted = m_layout.fitted[i];
    if (fitted.isEmpty() || m_sides[i].natural.isEmpty())
        return 0;
    const double scale = m_zoomed ? m_zoom[i].scale() : 1.0;
    return int(std::lround(scale * fitted.width() * 100.0 / m_sides[i].natural.width()));
}

// The area the divider splits, in view coordinates. Zoomed, it is the union of both targets, since
// the two may differ when they are out of step, cut to the view so that the divider stays within
// sight.
QRect CompareWindow::picturesRect() const
{
    if (!m_zoomed)
        return m_layout.shared;
    const QRectF both = m_zoom[0].targetRect().united(m_zoom[1].targetRect());
    return both.toAlignedRect().intersected(m_view->rect());
}

// Converts a view point to the natural pixels of one photograph, by way of the shared rectangle's
// coordinates. The rectangle passed on has no size because only its corner matters.
QPointF CompareWindow::photoPointAt(compare::Side side, QPointF viewPoint) const
{
    const int i = index(side);
    const QPointF frame =
        m_zoomed ? m_zoom[i].toPicture(viewPoint) : viewPoint - QPointF(m_layout.shared.topLeft());
    const QRectF source =
        compare::sideSource(m_layout, i, m_sides[i].natural, QRectF(frame, QSizeF(0, 0)));
    return source.topLeft();
}

// The index of the photograph that zooming or panning at this point acts on when the two are out
// of step. In the blend both cover the same place, and the new one is chosen.
int CompareWindow::sideAt(QPointF viewPoint) const
{
    if (m_blendMode)
        return 1;
    return viewPoint.x() < compare::dividerX(picturesRect(), m_split) ? 0 : 1;
}

// Decodes without a target size, giving the full picture, and skips sides that are already full or
// not loaded. It may throw.
void CompareWindow::decodeInFull()
{
    for (SideData &side : m_sides) {
        if (side.bytes.isEmpty() || side.eighths >= 8)
            continue;
        DecodedPicture picture = JpegDecoder::forThisThread().decode(side.bytes, side.discPath);
        side.decoded = std::move(picture.image);
        side.eighths = picture.scaleEighths;
        ++m_decodes;
    }
}

// Multiplies the scale by factor, keeping to the given view point. Scale 1 is the unzoomed layout,
// so a factor of 1 or less does nothing until the zoom has begun.
void CompareWindow::zoomAt(double factor, QPointF viewPoint)
{
    prepareFor(m_view->size());
    const QSize shared = m_layout.shared.size();
    if (shared.isEmpty() || factor <= 0)
        return;
    if (!m_zoomed) {
        if (factor <= 1)
            return;
        // Done before m_zoomed is set: if a photograph cannot be decoded in full, the exception
        // leaves the window in its unzoomed state.
        decodeInFull();
        for (int i = 0; i < 2; ++i) {
            // Up to 800 % of the old photograph's actual size (the new one is scaled to the old
            // one's frame).
            const double actual =
                double(m_sides[0].natural.width()) / std::max(1, m_layout.fitted[0].width());
            // Scales are relative to the fitted size, hence the conversion: a width of 1600 fitted
            // to 800 gives an actual of 2, so the limit is twice ZoomView::MaxScale. It is kept at
            // 1 or more so that the whole picture can be shown.
            m_zoom[i].setMaxScale(std::max(1.0, ZoomView::MaxScale * actual));
            // The shared rectangle where it is now, in the whole picture area.
            m_zoom[i].placePicture(shared, QSizeF(m_view->size()), 1.0,
                                   -QPointF(m_layout.shared.topLeft()));
        }
        m_zoomed = true;
    }
    const QPointF at = viewPoint;
    if (m_inStep) {
        for (ZoomView &zoom : m_zoom)
            zoom.zoomAt(factor, at);
    } else {
        m_zoom[sideAt(viewPoint)].zoomAt(factor, at);
    }
    zoomChanged();
}

// Moves one photograph, or both when side is negative. Callers pass -1 while the two are in step.
void CompareWindow::panBy(QPointF delta, int side)
{
    if (!m_zoomed)
        return;
    if (side < 0) {
        for (ZoomView &zoom : m_zoom)
            zoom.panBy(delta);
    } else {
        m_zoom[side].panBy(delta);
    }
    m_view->update();
}

// The views in m_zoom keep their old values; the next zoomAt() places them afresh because m_zoomed
// is off.
void CompareWindow::resetZoom()
{
    m_zoomed = false;
    m_panning = false;
    m_view->update();
}

void CompareWindow::zoomChanged()
{
    // Zooming in and out multiplies fractions, so the scale may come back as slightly more than 1;
    // the tolerance absorbs that. Both views must be back before the window returns to the
    // prepared pictures.
    if (m_zoom[0].scale() <= 1.0 + 1e-9 && m_zoom[1].scale() <= 1.0 + 1e-9)
        m_zoomed = false;
    m_view->update();
}

void CompareWindow::setInStep(bool on)
{
    if (on == m_inStep)
        return;
    m_inStep = on;
    // Back in step, the new photograph takes the old one's view.
    if (on && m_zoomed) {
        m_zoom[1] = m_zoom[0];
        zoomChanged();
    }
}

// Returns true when the key was used for the zoom; otherwise keyPressEvent() goes on to its own
// keys. Plus and minus need Ctrl or the keypad, and 0 and 9 need Ctrl and are not taken from the
// keypad.
bool CompareWindow::onZoomKey(QKeyEvent *event)
{
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    const QPointF middle = QRectF(m_view->rect()).center();
    switch (event->key()) {
    case Qt::Key_Plus:
    // The equals sign and the underscore share their keys with plus and minus on common layouts,
    // so Shift does not matter.
    case Qt::Key_Equal:
        if (!ctrl && !keypad)
            return false;
        zoomAt(ZoomView::Step, middle);
        return true;
    case Qt::Key_Minus:
    case Qt::Key_Underscore:
        if (!ctrl && !keypad)
            return false;
        zoomAt(1 / ZoomView::Step, middle);
        return true;
    case Qt::Key_0:
        if (!ctrl || keypad)
            return false;
        {
            // The old photograph at its actual size (the whole picture when it is smaller).
            const double actual =
                double(m_sides[0].natural.width()) / std::max(1, m_layout.fitted[0].width());
            const double now = m_zoomed ? m_zoom[0].scale() : 1.0;
            if (actual > 1.0)
                zoomAt(actual / now, middle);
            else
                resetZoom();
        }
        return true;
    case Qt::Key_9:
        if (!ctrl || keypad)
            return false;
        resetZoom();
        return true;
    case Qt::Key_Z:
        if (ctrl)
            return false;
        setInStep(!m_inStep);
        return true;
    default:
        return false;
    }
}

// Turns touch events into zooming, panning or moving the divider. m_touchPoints holds the number
// of fingers handled last time; when it changes, the positions are only recorded as a new start,
// so putting down or lifting a finger makes no jump.
void CompareWindow::onTouch(QEvent *event)
{
    const auto *touch = static_cast<QTouchEvent *>(event);
    QList<QPointF> at;
    for (const QEventPoint &point : touch->points())
        if (point.state() != QEventPoint::Released)
            at.append(m_view->mapFromGlobal(point.globalPosition()));
    if (event->type() == QEvent::TouchCancel || at.isEmpty()) {
        m_touchPoints = 0;
        return;
    }
    if (at.size() >= 2) {
        const QPointF centre = (at[0] + at[1]) / 2;
        const QPointF span = at[0] - at[1];
        const double distance = std::hypot(span.x(), span.y());
        // The factor is the change in distance since the last event: from 100 to 110 pixels gives
        // 1.1. Zero distances are left out because they give no usable factor.
        if (m_touchPoints >= 2 && m_touchDistance > 0 && distance > 0) {
            const bool wasZoomed = m_zoomed;
            zoomAt(distance / m_touchDistance, centre);
            // The movement of the midpoint pans as well, except in the event that starts the zoom.
            if (wasZoomed)
                panBy(centre - m_touchAt, m_inStep ? -1 : sideAt(centre));
        }
        m_touchAt = centre;
        m_touchDistance = distance;
        m_touchPoints = 2;
        return;
    }
    const QPointF point = at[0];
    if (m_touchPoints != 1) {
        // A finger put down: on the divider (or anywhere unzoomed) it moves the divider.
        const int divider = compare::dividerX(picturesRect(), m_split);
        // Decided when the finger goes down and kept until the number of fingers changes, so a pan
        // that crosses the divider does not pick it up. The grip is twice that of the mouse.
        m_touchOnDivider =
            !m_blendMode && (!m_zoomed || std::abs(point.x() - divider) <= DividerGrip * 2);
    } else if (!m_touchOnDivider && m_zoomed) {
        panBy(point - m_touchAt, m_inStep ? -1 : sideAt(point));
    }
    if (m_touchOnDivider)
        setSplit(compare::splitAt(picturesRect(), int(point.x())));
    m_touchAt = point;
    m_touchPoints = 1;
}

// Stores the divider's place and repaints as little as possible. In the blend the value is only
// remembered for the return to the divided view.
void CompareWindow::setSplit(double split)
{
    split = std::clamp(split, 0.0, 1.0);
    if (split == m_split)
        return;
    const QRect shared = picturesRect();
    const int before = compare::dividerX(shared, m_split);
    m_split = split;
    if (m_blendMode)
        return;
    // Only the columns between the old and the new divider change.
    const int after = compare::dividerX(shared, m_split);
    // The two extra columns on each side take in the divider line itself: a move from 300 to 340
    // repaints 298 to 342.
    const int left = std::min(before, after) - 2;
    const int right = std::max(before, after) + 2;
    m_view->update(QRect(left, shared.top(), right - left, shared.height()));
}

void CompareWindow::setBlendMode(bool on)
{
    if (on == m_blendMode)
        return;
    m_blendMode = on;
    {
        // The mode may come from the F key as well as the button, so the button is brought into
        // line here, with its signal blocked to keep toggled from calling back.
        const QSignalBlocker block(m_fadeButton);
        m_fadeButton->setChecked(on);
    }
    m_slider->setEnabled(on);
    m_view->setCursor(on ? Qt::ArrowCursor : Qt::SplitHCursor);
    m_view->update();
}

void CompareWindow::setBlend(double blend)
{
    blend = std::clamp(blend, 0.0, 1.0);
    {
        // The slider holds whole percents. Unblocked, it would call setBlend() again with a
        // rounded value, 0.33 for 0.333.
        const QSignalBlocker block(m_slider);
        m_slider->setValue(int(std::lround(blend * 100)));
    }
    if (blend == m_blend)
        return;
    m_blend = blend;
    if (m_blendMode)
        m_view->update();
}

void CompareWindow::keyPressEvent(QKeyEvent *event)
{
    // A photograph decoded in full for the zoom may turn out unreadable: reported, key taken.
    bool zoomKey = false;
    runGuarded(this, [&] { zoomKey = onZoomKey(event); });
    if (zoomKey)
        return;
    // Arrows, Home and End act on whichever value is in use. The ends differ in meaning: Home
    // shows only the new photograph in the divided view but only the old one in the blend.
    const auto move = [this](double to) {
        if (m_blendMode)
            setBlend(to);
        else
            setSplit(to);
    };
    const double value = m_blendMode ? m_blend : m_split;
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        close();
        return;
    case Qt::Key_Left:
        move(compare::stepped(value, -1));
        return;
    case Qt::Key_Right:
        move(compare::stepped(value, 1));
        return;
    case Qt::Key_Home:
        move(0.0);
        return;
    case Qt::Key_End:
        move(1.0);
        return;
    case Qt::Key_F:
        setBlendMode(!m_blendMode);
        return;
    default:
        QWidget::keyPressEvent(event);
    }
}

// Handles the input of the picture area. Returning true means the event is used up; whatever
// breaks out of the switch goes on to the view as usual.
bool CompareWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_view)
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseMove:
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        const QPointF pos = mouse->position();
        if (event->type() == QEvent::MouseButtonRelease) {
            if (mouse->button() == Qt::LeftButton)
                m_panning = m_draggingDivider = false;
            break;
        }
        if (m_zoomed && event->type() == QEvent::MouseButtonPress &&
            mouse->button() == Qt::LeftButton) {
            // Zoomed, a drag pans the picture unless it grabs the divider.
            const int divider = compare::dividerX(picturesRect(), m_split);
            m_draggingDivider = !m_blendMode && std::abs(pos.x() - divider) <= DividerGrip;
            m_panning = !m_draggingDivider;
            // The side is fixed at the press, so a drag goes on moving the same photograph after
            // it crosses the divider.
            m_panSide = m_inStep ? -1 : sideAt(pos);
            m_panFrom = pos;
            if (m_panning)
                return true;
        }
        if (m_zoomed && m_panning && (mouse->buttons() & Qt::LeftButton)) {
            panBy(pos - m_panFrom, m_panSide);
            // Moved along with the mouse, so that each event pans only by the distance since the
            // last one.
            m_panFrom = pos;
            return true;
        }
        if (!m_blendMode && (mouse->buttons() & Qt::LeftButton)) {
            // Reached unzoomed, or zoomed with the divider grabbed. It also runs on the press
            // itself, so an unzoomed click brings the divider to the mouse.
            setSplit(compare::splitAt(picturesRect(), int(mouse->position().x())));
            return true;
        }
        break;
    }
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        runGuarded(this, [&] { onTouch(event); });
        // Qt sends the rest of a touch sequence only if its beginning was accepted, and makes
        // mouse events out of touches that nobody takes.
        event->accept();
        return true;
    case QEvent::NativeGesture: {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() != Qt::ZoomNativeGesture)
            break;
        // The gesture reports the change in scale, so 0.05 becomes a factor of 1.05.
        const double factor = 1 + gesture->value();
        const QPointF at = gesture->position();
        runGuarded(this, [&] { zoomAt(factor, at); });
        gesture->accept();
        return true;
    }
    case QEvent::Wheel: {
        auto *wheel = static_cast<QWheelEvent *>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            const int steps = wheel->angleDelta().y();
            // Parts of a notch zoom in proportion: 120 gives one Step, 60 its square root and -120
            // its inverse, so nothing has to be collected between events.
            const double factor = std::pow(ZoomView::Step, double(steps) / WheelNotch);
            const QPointF at = wheel->position();
            if (steps != 0)
                runGuarded(this, [&] { zoomAt(factor, at); });
            wheel->accept();
            return true;
        }
        // An ordinary wheel reports no scroll phase, so it passes this by and moves the divider or
        // the blend even while zoomed.
        if (m_zoomed && wheel->phase() != Qt::NoScrollPhase && !wheel->pixelDelta().isNull()) {
            // Two fingers on a touchpad pan the zoomed photographs.
            panBy(wheel->pixelDelta(), m_inStep ? -1 : sideAt(wheel->position()));
            wheel->accept();
            return true;
        }
        // Small movements are added up until they make a notch, and the rest is kept: three events
        // of 50 make 150, which is one notch with 30 left over. Division rounds towards zero, so
        // turning the other way works alike, with -150 leaving -30.
        m_wheelDelta += wheel->angleDelta().y();
        const int notches = m_wheelDelta / WheelNotch;
        m_wheelDelta -= notches * WheelNotch;
        if (notches != 0) {
            // Turning the wheel away from the user brings in more of the new photograph in
            // the blend and moves the divider to the right in the divided view.
            if (m_blendMode)
                setBlend(compare::stepped(m_blend, notches));
            else
                setSplit(compare::stepped(m_split, notches));
        }
        return true;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace kraeved
