#pragma once

#include "platform/media/mediaplayer.h"

#include <QImage>
#include <QPointer>
#include <QRect>
#include <QWidget>

#include <atomic>

struct mpv_render_context;

namespace kraeved {

// Draws a MediaPlayer's picture, placed at a rectangle inside a panel. libmpv renders each
// frame in software into an image of the surface's device pixels, which the surface paints like
// any other widget: no OpenGL context is made, no graphics driver is loaded, and the window the
// surface joins stays the native window it was (Qt re-creates a top-level window when its first
// OpenGL child appears, which loses its maximised state and its place). Mouse events pass
// through to the panel under it, so the panel's own click handling (pause on a click on the
// picture) keeps working.
//
// The surface shows itself when it is placed and hides itself when the player is stopped or
// closed, so the panel's own face (its caption) is seen again then.
//
// Under Qt's offscreen platform (the tests' platform) create() returns nullptr and the player
// goes on without a picture (video output "null"), so tests play films without drawing them.
class VideoSurface : public QWidget {
    Q_OBJECT
public:
    // True when the running platform shows the surface (not offscreen, minimal, linuxfb, vnc).
    static bool platformSupported();
    // A hidden surface for `player` as a child of `panel`, or nullptr when the platform cannot
    // show one. The player must outlive the surface or be destroyed while it exists (the
    // surface lets go of the player when the player shuts down).
    static VideoSurface *create(MediaPlayer *player, QWidget *panel);

    ~VideoSurface() override;

    // Places the picture at `rect` in `panel`'s coordinates (reparenting to `panel` when it is
    // another widget) and shows it unless the player is stopped or not open.
    void setDisplayRect(QWidget *panel, const QRect &rect);

    MediaPlayer *player() const { return m_player.data(); }
    // The render context exists and the player draws through it.
    bool isRendering() const { return m_render != nullptr; }
    // The last frame libmpv rendered, in device pixels (null before the first).
    QImage frame() const { return m_frame; }

Q_SIGNALS:
    // The surface was repainted with the player's latest frame.
    void frameDrawn();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    VideoSurface(MediaPlayer *player, QWidget *panel);
    void startRendering();
    void freeRenderContext();
    // Renders the player's current frame into m_frame at the surface's device size.
    void renderFrame();
    // Asks for renderFrame() on the GUI thread, once however often it is asked meanwhile.
    void postRender();
    QSize deviceSize() const;
    void onModeChanged(kraeved::MediaMode mode);
    void onPlayerShutDown();
    static void onRenderUpdate(void *context);

    QPointer<MediaPlayer> m_player;
    mpv_render_context *m_render = nullptr;
    QImage m_frame;
    // Frames came while the surface was unseen: m_frame is not the film's current one.
    bool m_frameBehind = false;
    // A render was posted to the GUI thread and has not run yet.
    std::atomic<bool> m_renderPosted{false};
};

} // namespace kraeved
