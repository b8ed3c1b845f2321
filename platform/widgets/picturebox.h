#pragma once

#include <QImage>
#include <QRectF>
#include <QWidget>

namespace kraeved {

class DiscPaths;

// A picture control: paints a decoded image into its rectangle, either stretched to the
// rectangle or at the picture's own size from the top-left corner. The "natural size" is the
// picture's own size as the file states it, in logical pixels; the image held may be smaller
// when it was decoded with DCT scaling for a reduced view, and is then drawn scaled to the
// natural size. Geometry is logical; the image's pixels are device pixels: on a screen at 200 %
// an image of twice the shown size is drawn pixel for pixel.
//
// Whoever gives the box its picture produces it for the box's deviceRatio(). When the box comes
// to a screen of another density (the window moved, the screen's scaling changed), a picture it
// loaded itself (loadFile) is decoded again; one set from outside is announced by
// densityChanged(), whose receiver gives the box the picture for the new density.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    // `ratio` is the device pixel ratio the image was produced for (0: the box's own now).
    void setImage(const QImage &image, QSize naturalSize = {}, qreal ratio = 0);
    // Decodes a JPEG file (a file-system path) and shows it. With a valid minSize (logical) the
    // picture is decoded with DCT scaling to the smallest size still at least minSize in the
    // box's device pixels. Throws Error when the file cannot be read or decoded; the picture
    // shown before then stays.
    void loadFile(const QString &path, QSize minSize = {});
    // The same for a picture of the disc, named by its disc path.
    void loadFile(const DiscPaths &disc, const QString &discPath, QSize minSize = {});
    void clear();
    // The device pixel ratio of the screen the box is on, and the one its picture was made for.
    qreal deviceRatio() const;
    qreal pictureRatio() const { return m_ratio; }
    const QImage &image() const { return m_image; }
    QSize naturalSize() const { return m_natural; }
    bool hasPicture() const { return !m_image.isNull(); }

    // Stretched: the image fills the widget. Otherwise it is drawn at its natural size.
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }

    // Reachable by keyboard: the box is a Tab stop, shows its focus with a frame in the
    // highlight colour, and Enter or Space emit activated(), the Menu key or Shift+F10
    // menuRequested().
    void setKeyboardReachable(bool on);

    // Auto-size: the widget takes the picture's natural size whenever a picture is set.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

    // A part of the picture (natural coordinates) drawn into `target` (the widget's
    // coordinates), for a zoomed view: only that part is scaled, straight from the image held.
    // An invalid part draws the picture stretched or at its natural size again.
    void setVisiblePart(const QRectF &part, const QRectF &target);
    QRectF visiblePart() const { return m_part; }
    QRectF visibleTarget() const { return m_partTarget; }
    // Smooth filtering when the picture is scaled (on by default); off, an enlarged picture
    // shows its pixels as sharp squares.
    void setSmoothScaling(bool on);
    bool smoothScaling() const { return m_smooth; }

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, QPoint pos);
    void mouseReleased(Qt::MouseButton button, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, QPoint pos);
    // A left press and release inside the widget.
    void clicked();
    // Enter or Space on the focused box: what a left click does.
    void activated();
    // The Menu key or Shift+F10 on the focused box: its context menu, at `pos` (the box's
    // centre, in its own coordinates).
    void menuRequested(QPoint pos);
    // The box came to a screen of another density while holding a picture set by setImage.
    void densityChanged();

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void paintPicture();
    // Compares the density of the screen with the picture's and has the picture made again.
    void checkDensity();

    QImage m_image;
    QSize m_natural;
    qreal m_ratio = 1.0;
    void showBytes(const QByteArray &bytes, const QString &name, QSize minSize);

    // The bytes, name and logical minimum size of the last loadFile, for a decode at a new
    // density.
    QByteArray m_sourceBytes;
    QString m_sourcePath;
    QSize m_sourceMinSize;
    bool m_densityCheckQueued = false;
    bool m_stretch = false;
    bool m_autoSize = false;
    bool m_leftDown = false;
    bool m_smooth = true;
    QRectF m_part;
    QRectF m_partTarget;
};

} // namespace kraeved
