#pragma once

#include "preview/comparelayout.h"
#include "preview/zoomview.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QWidget>

class QLabel;
class QPushButton;
class QSlider;

namespace kraeved {

class DiscPaths;

// The then-and-now comparison of one place: its old photograph and its new one, taken from the
// same spot, in one rectangle. In the divided view the old photograph is left of a vertical
// divider and the new one right of it; a drag anywhere in the picture moves the divider, Left
// and Right move it by a twentieth of the width, Home and End to the edges. In the blend
// ("Наплыв", key F or the button) the new photograph fades in over the old one by the slider,
// the wheel or Left/Right/Home/End. Esc or Enter closes the window.
//
// Both photographs zoom and pan together ("in step": the same point of the place under the
// pointer in both) with Ctrl and the wheel, Ctrl++ / Ctrl+- and the keypad's + and -, Ctrl+0
// (the old photograph at its actual size), Ctrl+9 (back to the whole picture) and the
// touchpad's pinch, up to 800 % of the old photograph's actual size; zoomed, a drag pans (a drag
// that starts on the divider moves it) and two fingers on the touchpad pan. On a touch screen
// two fingers pinch and pan, one moves the divider (zoomed, the picture unless it starts on it). Z
// turns "in step" off: then the photograph under the pointer (in the blend, the new one) zooms and
// pans alone, and turned on again the new one follows the old one's view. A zoomed frame is drawn
// from the photographs decoded in full, only the part in view scaled.
//
// The window is modal to the application, over its parent window. Each photograph is read and
// decoded once when the window opens, with DCT scaling to the size it is shown at (a larger
// window later may decode it again); for each size the two pictures are scaled and cut once,
// and every frame is two clipped copies of them. A photograph file longer than
// compare::MaxPhotoFileBytes is not decoded: the album's placeholder picture (INI\NONE.JPG)
// stands in for it, with a note under the picture.
//
// Typical use, from a menu command:
//     const compare::Subject s = compare::subjectFor(disc, sectionTitle, currentName,
//                                                    form.descriptionPane->document());
//     CompareWindow::openFor(disc, s, &form); // deletes itself when closed
class CompareWindow : public QWidget {
    Q_OBJECT
public:
    // disc must outlive the window; parent is the window it opens over.
    CompareWindow(const DiscPaths &disc, compare::Subject subject, QWidget *parent);
    ~CompareWindow() override;

    // Creates a window that deletes itself when closed and opens it. Errors (a photograph or
    // the placeholder missing or unreadable) are thrown as Error before anything is shown.
    static CompareWindow *openFor(const DiscPaths &disc, compare::Subject subject, QWidget *parent);

    // Reads and decodes both photographs, places the window over its parent window and shows it
    // modal to the application; returns at once. Throws Error when a photograph (or the
    // placeholder standing in for it) is missing or cannot be read or decoded.
    void open();

    // The divider: the share of the shared rectangle left of it, 0..1.
    double split() const { return m_split; }
    void setSplit(double split);
    // The blend view and its amount of the new photograph, 0..1.
    bool blendMode() const { return m_blendMode; }
    void setBlendMode(bool on);
    double blend() const { return m_blend; }
    void setBlend(double blend);

    // The zoom: whether the photographs are zoomed, in step, and each one's view: the shared
    // rectangle (in its own coordinates, a scale of 1 its size) in the whole picture area, which
    // the enlarged photographs come to fill.
    bool zoomed() const { return m_zoomed; }
    bool inStep() const { return m_inStep; }
    void setInStep(bool on);
    const ZoomView &zoomView(compare::Side side) const;
    // The zoom of a photograph in per cent of its actual size.
    int zoomPercent(compare::Side side) const;
    // Zooms by `factor` around a point of view(); in step both photographs, otherwise the one
    // under the point.
    void zoomAt(double factor, QPointF viewPoint);
    // Back to the whole picture.
    void resetZoom();
    // The rectangle the photographs cover in view(), which the divider divides: the shared
    // rectangle, or zoomed, what the enlarged photographs cover of the whole picture area.
    QRect picturesRect() const;
    // The point of a photograph (its natural pixels) shown at a point of view().
    QPointF photoPointAt(compare::Side side, QPointF viewPoint) const;

    // The picture widget and the rectangle both photographs are shown in, in its coordinates.
    QWidget *view() const;
    QRect sharedRect() const { return m_layout.shared; }
    // True when the placeholder stands in for that photograph.
    bool placeholderShown(compare::Side side) const;
    // How many JPEG decodes the window has made (both photographs together).
    int decodeCount() const { return m_decodes; }

    // The window title.
    static QString title();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct SideData {
        QString discPath; // what is decoded: the photograph or the placeholder
        bool placeholder = false;
        QByteArray bytes; // the file, kept for a later decode at a larger size
        QSize natural;
        QImage decoded;
        int eighths = 0;  // the DCT scale of `decoded`
        QPixmap prepared; // `decoded` fitted and cut to the shared rectangle
    };

    SideData loadSide(const QString &photo) const;
    // Decodes a side again when its picture is smaller than `logicalFitted` in the screen's
    // device pixels and a larger scale exists.
    void decodeFor(SideData &side, QSize logicalFitted);
    // Lays the photographs out for the view's size and prepares their pictures once per size.
    void prepareFor(QSize area);
    void paintView();
    void updateNote();
    // The photograph under a point of the view: the old one left of the divider, the new one
    // right of it or in the blend.
    int sideAt(QPointF viewPoint) const;
    // Decodes both photographs in full for the zoom (once).
    void decodeInFull();
    // Pans the photographs in step, or only `side`.
    void panBy(QPointF delta, int side);
    // Ends the zoom when every photograph is back to the whole picture.
    void zoomChanged();
    bool onZoomKey(QKeyEvent *event);
    // Touch points: two pinch and pan, one moves the divider or, zoomed, the picture.
    void onTouch(QEvent *event);

    const DiscPaths &m_disc;
    compare::Subject m_subject;
    SideData m_sides[2];
    compare::Layout m_layout;
    QSize m_preparedFor;
    qreal m_preparedRatio = 0; // the device pixel ratio the pictures were prepared for
    double m_split = 0.5;
    bool m_blendMode = false;
    double m_blend = 0.5;
    int m_decodes = 0;
    int m_wheelDelta = 0;
    ZoomView m_zoom[2];
    bool m_zoomed = false;
    bool m_inStep = true;
    // A zoomed drag: panning (which side, or -1 for both) or the divider.
    bool m_panning = false;
    bool m_draggingDivider = false;
    int m_panSide = -1;
    QPointF m_panFrom;
    QPointF m_touchAt;
    double m_touchDistance = 0;
    int m_touchPoints = 0;
    bool m_touchOnDivider = false;

    QLabel *m_caption = nullptr;
    QWidget *m_view = nullptr;
    QLabel *m_note = nullptr;
    QPushButton *m_fadeButton = nullptr;
    QSlider *m_slider = nullptr;
};

} // namespace kraeved
