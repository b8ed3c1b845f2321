#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QSize>
#include <QString>

#include "preview/zoomview.h"

class QEvent;
class QPushButton;

class QWidget;

namespace kraeved {

class AlbumCursor;
class DiscPaths;
struct AlbumPage;
class ViewerWindow;

// The viewer's states. The cursor of ViewerWindow's viewerPicture shows the first three, and the
// viewer reads them back from there: LUPA2 (screen cursor 4) for ScreenSize, the arrow for
// FitsAsIs, the pointing hand for ActualSize. Zoomed, entered only by the zoom keys, Ctrl with
// the wheel and the pinch, shows the pointing hand too and is kept by the viewer itself.
enum class ViewerMode {
    ScreenSize, // the photograph reduced to the window, or the placeholder
    FitsAsIs,   // the photograph fits the window at its own size
    ActualSize, // the photograph at its own size, scrollable and draggable
    Zoomed,     // the full photograph at any scale up to 800 %, draggable
};

// The full-size viewer window ViewerWindow: shows the album's photograph on display
// (CurrentPhotoName) reduced to the screen or at its own size, pages through the section with
// the keys and the wheel through the album cursor (where the main window's navigation buttons
// allow the move), and steps back with the
// right mouse button. The caption always says what the right button will do.
//
// A photograph shown reduced is decoded with DCT scaling to about its reduced size; it is
// decoded at full size only for the actual-size view. A file longer than 1,000,000 bytes is
// not decoded for the reduced view at all: the placeholder INI\NONE.JPG stands in for it.
class Viewer : public QObject {
    Q_OBJECT
public:
    // Files longer than this are shown reduced only as the placeholder.
    static constexpr qint64 ReducedViewSizeLimit = 1000000;
    // Arrow keys scroll by this many pixels.
    static constexpr int ArrowStep = 20;

    // `main` is the main window: its screen and its navigation buttons.
    Viewer(ViewerWindow &form, QWidget &mainWindow, const AlbumPage &albumPage,
           const DiscPaths &disc, AlbumCursor &cursor);
    ~Viewer() override;

    // Shows ViewerWindow modal to the application for the photograph on display (CurrentPhotoName).
    // Returns at once; the window blocks input to the main window until it is closed. Nothing
    // happens without a photograph on display; a photograph that cannot be read is reported in
    // an error box and the window stays closed.
    void open();

    // The picture printed for the photograph on display: the window is shown (not modal) as on
    // every showing, its background made white and painted, its client area taken as an image,
    // and the window closed again. A photograph too long for the reduced view prints as the
    // placeholder, as the window shows it. Throws Error when the photograph cannot be read.
    QImage printImage();

    // Places the window over the screen (less 30 pixels of height), loads the photograph and
    // fits it (viewerFitToScreen). Runs on every showing.
    void onShown();
    // Enters ScreenSize or FitsAsIs for the photograph on display.
    void viewerFitToScreen();
    // Enters ActualSize: the photograph at its own size, its top-left corner first.
    void viewerShowActualSize();
    // Shows CurrentPhotoName again after the main window moved to another photograph, in the
    // same state (ScreenSize and FitsAsIs are decided afresh).
    void viewerReload();

    // Zooms by `factor` around `viewPoint` (the scroll area's viewport coordinates), entering
    // Zoomed from any state; a zoom out to the reduced view or below returns to it
    // (viewerFitToScreen).
    void zoomAt(double factor, QPointF viewPoint);
    // One step in or out around the middle of the window.
    void zoomIn();
    void zoomOut();
    // Ctrl+0: the actual size, the point in the middle of the window kept there.
    void zoomToActualSize();
    // The zoomed view's arithmetic (valid in Zoomed).
    const ZoomView &zoomView() const { return m_zoom; }
    // Enlarged pictures with sharp pixels instead of smooth filtering.
    void setSharpPixels(bool on);
    bool sharpPixels() const { return m_sharpPixels; }

    // Handlers.
    void onPictureClicked();
    void onPicturePressed(Qt::MouseButton button, QPoint pos);
    void onPictureMouseMoved(Qt::MouseButtons buttons, QPoint pos);
    void onPictureReleased(Qt::MouseButton button, QPoint pos);
    void onMouseReleased(Qt::MouseButton button);
    // Returns true when the key was the viewer's.
    bool onKeyPressed(int key, Qt::KeyboardModifiers modifiers = {});
    void onKeyReleased(int key);
    void onWheelDown();
    void onWheelUp();

    // The state, read back from viewerPicture's cursor.
    ViewerMode mode() const;
    // True while viewerPicture holds the placeholder instead of a photograph too long to be shown
    // reduced; kept as viewerPicture's hint, which is on exactly then.
    bool placeholderShown() const;
    // The point grabbed for dragging, in viewerPicture's coordinates; (-1, -1) when unset.
    QPoint DragAnchor{-1, -1};

    // The disc path of the picture viewerPicture holds (a photograph or the placeholder);
    // empty before the first.
    const QString &loadedName() const { return m_loadedName; }

    // The window's outer size the fitting rules read (set by onShown).
    QSize windowSize() const { return m_windowSize; }

    // Caption texts; Zoomed tells its scale (captionForZoom).
    static QString captionFor(ViewerMode mode);
    static QString captionForZoom(int percent);

Q_SIGNALS:
    // The window opened by open() was closed, whichever way.
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    ViewerWindow &form() const;
    // Puts the window's frame at the screen's top-left corner with the outer size
    // windowSize().
    void placeWindow();
    void setMode(ViewerMode mode);
    void setPlaceholderShown(bool on);
    // The file of CurrentPhotoName; throws when there is none.
    QString photoPath() const;
    // Loads a picture into viewerPicture: reduced (DCT scaling to its fitted size in `box`) when
    // box is valid, at full size otherwise.
    void loadPicture(const QString &discPath, QSize box);
    // viewerPicture came to a screen of another density.
    void pictureDensityChanged();
    // Scrolls so that the top-left corner of the contents is in view.
    void scrollToOrigin();
    // Moves to slot `index` when the main window's navigation button for that move is
    // enabled, and shows the photograph moved to.
    void navigate(const QPushButton *button, int index);
    void closeViewer();
    // Enters Zoomed from the state on display, the full photograph loaded, the zoom view placed
    // as the window shows the photograph now.
    void enterZoom();
    // Shows the zoom view's part of the photograph and its caption.
    void showZoom();
    // Shows the actual size with the photograph point `centre` in the middle of the window.
    void showActualSizeAround(QPointF centre);
    // The zoom keys' cursor (LUPA+, LUPA-) over the whole window while one is held.
    void showZoomKeyCursor(bool zoomingIn);
    void hideZoomKeyCursor();
    // Touch: two points pinch and pan; one point drags and taps. Returns true when taken.
    bool onTouch(QEvent *event);
    // The centre of the viewport in its own coordinates.
    QPointF viewCentre() const;

    ViewerWindow &m_form;
    QWidget &m_mainWindow;
    const AlbumPage &m_albumPage;
    const DiscPaths &m_disc;
    AlbumCursor &m_cursor;
    QPoint m_screenOrigin;
    QSize m_windowSize;
    // What viewerPicture holds: the disc path and whether it is the full-size decode.
    QString m_loadedName;
    bool m_loadedFull = false;
    bool m_loadedPartial = false; // the picture on display ends early (shown in part)
    int m_wheelDelta = 0;
    ZoomView m_zoom;
    bool m_zoomed = false;
    bool m_sharpPixels = false;
    bool m_zoomCursorShown = false;
    // The touch points' last centre and distance (two points), or the one point's start and
    // last position, in viewport coordinates.
    QPointF m_touchCentre;
    double m_touchDistance = 0;
    QPointF m_touchStart;
    bool m_touchMoved = false;
    int m_touchPoints = 0;
    // The window shown by open() is up.
    bool m_open = false;
};

} // namespace kraeved
