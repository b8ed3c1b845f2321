#include "platform/media/videosurface.h"

#include "platform/media/mediaplayer.h"
#include "platform/media/mpvcore.h"
#include "platform/widgets/messages.h"

#include <QGuiApplication>
#include <QMetaObject>
#include <QOpenGLContext>

#include <mpv/render_gl.h>

namespace kraeved {

using mpvcore::lcMedia;

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    if (!context)
        return nullptr;
    return reinterpret_cast<void *>(context->getProcAddress(QByteArray(name)));
}

} // namespace

bool VideoSurface::platformSupported()
{
    // Platforms without OpenGL windows; creating a QOpenGLWidget on "offscreen" crashes.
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

VideoSurface::VideoSurface(MediaPlayer *player, QWidget *panel)
    : QOpenGLWidget(panel), m_player(player)
{
    hide();
    // Clicks belong to the panel under the picture.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(player, &MediaPlayer::modeChanged, this,
            guard(this, this, &VideoSurface::onModeChanged));
    connect(player, &MediaPlayer::aboutToShutDown, this,
            guard(this, this, &VideoSurface::onPlayerShutDown));
}

VideoSurface::~VideoSurface()
{
    // The base class destroys the OpenGL context after this part of the object is gone: its
    // notification must not reach us then.
    QObject::disconnect(m_contextWatch);
    if (m_render) {
        makeCurrent();
        freeRenderContext();
        doneCurrent();
    }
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
    if (m_render) {
        makeCurrent();
        freeRenderContext();
        doneCurrent();
    }
    m_player.clear();
    hide();
}

void VideoSurface::initializeGL()
{
    if (!m_player || !m_player->nativeHandle() || m_render)
        return;
    mpv_opengl_init_params glInit{&procAddress, nullptr};
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &glInit},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    const int rc = mpv_render_context_create(&m_render, m_player->nativeHandle(), params);
    if (rc < 0) {
        qCWarning(lcMedia) << "no OpenGL render context for the film:" << mpv_error_string(rc);
        m_render = nullptr;
        return;
    }
    mpv_render_context_set_update_callback(m_render, &VideoSurface::onRenderUpdate, this);
    // A new OpenGL context (the widget moved to another window) gets a new render context.
    QObject::disconnect(m_contextWatch);
    m_contextWatch =
        connect(context(), &QOpenGLContext::aboutToBeDestroyed, this, guard(this, [this] {
                    makeCurrent();
                    freeRenderContext();
                    doneCurrent();
                }));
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
    mpv_render_context_set_update_callback(m_render, nullptr, nullptr);
    mpv_render_context_free(m_render);
    m_render = nullptr;
}

void VideoSurface::onRenderUpdate(void *context)
{
    // Called on a libmpv thread: only post the repaint.
    auto *self = static_cast<VideoSurface *>(context);
    QMetaObject::invokeMethod(
        self, [self] { self->update(); }, Qt::QueuedConnection);
}

void VideoSurface::paintGL()
{
    if (!m_render)
        return;
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{int(defaultFramebufferObject()), int(width() * ratio), int(height() * ratio),
                       0};
    int flipY = 1;
    mpv_render_param params[] = {
        {MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
        {MPV_RENDER_PARAM_FLIP_Y, &flipY},
        {MPV_RENDER_PARAM_INVALID, nullptr},
    };
    mpv_render_context_render(m_render, params);
    Q_EMIT frameDrawn();
}

} // namespace kraeved
