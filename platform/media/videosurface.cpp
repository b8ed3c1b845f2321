#include "platform/media/videosurface.h"

#include "platform/media/mediaplayer.h"
#include "platform/media/mpvcore.h"
#include "platform/widgets/messages.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QPaintEvent>
#include <QPainter>

#include <mpv/render.h>

#include <cstdlib>

namespace kraeved {

using mpvcore::lcMedia;

namespace {

// libmpv's software renderer is fastest on lines and a buffer aligned to 64 bytes.
constexpr qsizetype FrameAlignment = 64;

// An image of `size` whose lines and buffer are aligned for the renderer.
QImage alignedFrame(QSize size)
{
    const qsizetype stride =
        (qsizetype(size.width()) * 4 + FrameAlignment - 1) / FrameAlignment * FrameAlignment;
    void *buffer = std::aligned_alloc(FrameAlignment, size_t(stride) * size_t(size.height()));
    if (!buffer)
        return {};
    return QImage(
        static_cast<uchar *>(buffer), size.width(), size.height(), stride, QImage::Format_RGB32,
        [](void *data) { std::free(data); }, buffer);
}

// The renderer leaves the fourth byte of each pixel undefined; RGB32 wants it opaque.
void makeOpaque(QImage &image)
{
    for (int y = 0; y < image.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x)
            line[x] |= 0xff000000u;
    }
}

} // namespace

bool VideoSurface::platformSupported()
{
    // The film plays unseen on offscreen and minimal (the tests' platforms, which play films
    // without drawing them) and on linuxfb and vnc, where the surface was never tried.
    const QString name = QGuiApplication::platformName();
    return !name.isEmpty() && name != u"offscreen" && name != u"minimal" && name != u"linuxfb" &&
           name != u"vnc";
}

VideoSurface *VideoSurface::create(MediaPlayer *player, QWidget *panel)
{
    if (!player || !player->nativeHandle() || !platformSupported())
        return nullptr;
    return new VideoSurface(player, panel);
}

VideoSurface::VideoSurface(MediaPlayer *player, QWidget *panel) : QWidget(panel), m_player(player)
{
    hide();
    // Clicks belong to the panel under the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Every pixel is the frame's: nothing under the surface needs painting first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    connect(player, &MediaPlayer::modeChanged, this,
            guard(this, this, &VideoSurface::onModeChanged));
    connect(player, &MediaPlayer::aboutToShutDown, this,
            guard(this, this, &VideoSurface::onPlayerShutDown));
}

VideoSurface::~VideoSurface()
{
    freeRenderContext();
}

void VideoSurface::setDisplayRect(QWidget *panel, const QRect &rect)
{
    if (panel && panel != parentWidget())
        setParent(panel);
    setGeometry(rect);
    const MediaMode mode = m_player ? m_player->mode() : MediaMode::NotOpen;
    if (mode == MediaMode::Stopped || mode == MediaMode::NotOpen)
        return;
    show();
    raise();
}

void VideoSurface::onModeChanged(MediaMode mode)
{
    // The panel's own face is seen again when there is no film to show, as it is after a
    // repaint of the panel under a stopped film.
    if (mode == MediaMode::Stopped || mode == MediaMode::NotOpen)
        hide();
}

void VideoSurface::onPlayerShutDown()
{
    freeRenderContext();
    m_player.clear();
    hide();
}

void VideoSurface::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The render context is made when the surface is first shown, as a film is then playing;
    // shown again, the surface draws the frame it passed over while it was unseen.
    runGuarded(this, [this] { startRendering(); });
    if (m_render && m_frameBehind)
        postRender();
}

void VideoSurface::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The frame is rendered anew at the new size (the last one again while paused).
    if (m_render)
        postRender();
}

void VideoSurface::startRendering()
{
    if (!m_player || !m_player->nativeHandle() || m_render)
        return;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_SW)},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpv_render_context_create(&m_render, m_player->nativeHandle(), params);
    if (rc < 0) {
        qCWarning(lcMedia) << "no render context for the film:" << mpv_error_string(rc);
        m_render = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(m_render, &VideoSurface::onRenderUpdate, this);
    // The player draws through this context from now on (video reinitialised if running).
    m_player->setVideoOutput(QStringLiteral("libmpv"));
}

void VideoSurface::freeRenderContext()
{
    if (!m_render)
        return;
    // Video output off first, so the library does not go on drawing into a freed context.
    if (m_player)
        m_player->setVideoOutput(QStringLiteral("null"));
    // After this no update callback runs any more; a render already posted finds no context.
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
}

void VideoSurface::onRenderUpdate(void *context)
{
    // Called on a libmpv thread: only post the render.
    static_cast<VideoSurface *>(context)->postRender();
}

void VideoSurface::postRender()
{
    // A frame that comes while the last is not rendered yet is rendered by that same call.
    if (m_renderPosted.exchange(true))
        return;
    QMetaObject::invokeMethod(this, guard(this, this, &VideoSurface::renderFrame),
                              Qt::QueuedConnection);
}

QSize VideoSurface::deviceSize() const
{
    const qreal ratio = devicePixelRatioF();
    return QSize(qRound(width() * ratio), qRound(height() * ratio));
}

void VideoSurface::renderFrame()
{
    m_renderPosted = false;
    if (!m_render)
        return;
    // Only a frame the library asks for is rendered (it may also wake us for nothing new).
    const bool newFrame = mpv_render_context_update(m_render) & MPV_RENDER_UPDATE_FRAME;
    const QSize size = deviceSize();
    if (size.isEmpty())
        return;
    // Unseen (the cinema's page is not in front while the film plays on), a frame is only taken
    // from the library's queue, without the work of drawing it; it is drawn when seen again.
    const bool seen = isVisible();
    if (!newFrame && (!seen || (m_frame.size() == size && !m_frameBehind)))
        return;
    if (m_frame.size() != size) {
        m_frame = alignedFrame(size);
        if (m_frame.isNull())
            return;
        m_frame.setDevicePixelRatio(devicePixelRatioF());
    }
    int sizeParam[2] = {size.width(), size.height()};
    // Blue, green, red, unused at increasing addresses: RGB32 on a little-endian machine.
    char format[] = "bgr0";
    size_t stride = size_t(m_frame.bytesPerLine());
    // The frame is shown as soon as it is rendered; the GUI thread waits for no display time.
    int block = 0;
    int skip = seen ? 0 : 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_SW_SIZE, sizeParam},
        {MPV_RENDER_PARAM_SW_FORMAT, format},
        {MPV_RENDER_PARAM_SW_STRIDE, &stride},
        {MPV_RENDER_PARAM_SW_POINTER, m_frame.bits()},
        {MPV_RENDER_PARAM_BLOCK_FOR_TARGET_TIME, &block},
        {MPV_RENDER_PARAM_SKIP_RENDERING, &skip},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpv_render_context_render(m_render, params);
    if (rc < 0) {
        qCWarning(lcMedia) << "the film's frame was not rendered:" << mpv_error_string(rc);
        return;
    }
    m_frameBehind = !seen;
    if (!seen)
        return;
    makeOpaque(m_frame);
    update();
}

void VideoSurface::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    if (m_frame.isNull()) {
        painter.fillRect(event->rect(), Qt::black);
        return;
    }
    // A frame of another size (the surface was resized, or moved to a screen of another
    // density) is stretched until its successor is rendered.
    painter.drawImage(rect(), m_frame);
    if (m_render && m_frame.size() != deviceSize())
        postRender();
    Q_EMIT frameDrawn();
}

} // namespace kraeved
