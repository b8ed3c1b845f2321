#pragma once

#include "platform/media/mediaplayer.h"

#include <QOpenGLWidget>
#include <QPointer>
#include <QRect>

struct mpv_render_context;

namespace kraeved {

// Draws a MediaPlayer's picture through libmpv's OpenGL render API, placed at a rectangle
// inside a panel. Mouse events pass through to the panel under it, so the panel's own click
// handling (pause on a click on the picture) keeps working.
//
// The surface shows itself when it is placed and hides itself when the player is stopped or
// closed, so the panel's own face (its caption) is seen again then.
//
// Qt's offscreen platform cannot host an OpenGL widget (Qt 6.4 crashes), so create() returns
// nullptr there and the player goes on without a picture (video output "null").
class VideoSurface : public QOpenGLWidget {
    Q_OBJECT
public:
    // True when the running platform can host the surface.
    static bool platformSupported();
    // A hidden surface for `player` as a child of `panel`, or nullptr when the platform cannot
    // host one. The player must outlive the surface or be destroyed while it exists (the
    // surface lets go of the player when the player shuts down).
    static VideoSurface *create(MediaPlayer *player, QWidget *panel);

    ~VideoSurface() override;

    // Places the picture at `rect` in `panel`'s coordinates (reparenting to `panel` when it is
    // another widget) and shows it unless the player is stopped or not open.
    void setDisplayRect(QWidget *panel, const QRect &rect);

    MediaPlayer *player() const { return m_player.data(); }
    // The render context exists and the player draws through it.
    bool isRendering() const { return m_render != nullptr; }

Q_SIGNALS:
    // The surface was repainted with the player's current picture.
    void frameDrawn();

protected:
    void initializeGL() override;
    void paintGL() override;

private:
    VideoSurface(MediaPlayer *player, QWidget *panel);
    void freeRenderContext();
    void onModeChanged(kraeved::MediaMode mode);
    void onPlayerShutDown();
    static void onRenderUpdate(void *context);

    QPointer<MediaPlayer> m_player;
    mpv_render_context *m_render = nullptr;
    QMetaObject::Connection m_contextWatch;
};

} // namespace kraeved
