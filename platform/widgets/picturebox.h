#pragma once

#include <QImage>
#include <QWidget>

namespace kraeved {

// A picture control: paints a decoded image into its rectangle, either stretched to the
// rectangle or at the picture's own size from the top-left corner. The "natural size" is the
// picture's own size as the file states it; the image held may be smaller when it was decoded
// with DCT scaling for a reduced view, and is then drawn scaled to the natural size.
class PictureBox : public QWidget {
    Q_OBJECT
public:
    explicit PictureBox(QWidget *parent = nullptr);

    void setImage(const QImage &image, QSize naturalSize = {});
    // Decodes a JPEG file (a file-system path) and shows it. With a valid minSize the picture is
    // decoded with DCT scaling to the smallest size still at least minSize. Throws Error when
    // the file cannot be read or decoded; the picture shown before then stays.
    void loadFile(const QString &path, QSize minSize = {});
    void clear();
    const QImage &image() const { return m_image; }
    QSize naturalSize() const { return m_natural; }
    bool hasPicture() const { return !m_image.isNull(); }

    // Stretched: the image fills the widget. Otherwise it is drawn at its natural size.
    void setStretch(bool on);
    bool stretch() const { return m_stretch; }

    // Auto-size: the widget takes the picture's natural size whenever a picture is set.
    void setAutoSize(bool on);
    bool autoSize() const { return m_autoSize; }

Q_SIGNALS:
    void mousePressed(Qt::MouseButton button, QPoint pos);
    void mouseReleased(Qt::MouseButton button, QPoint pos);
    void mouseMoved(Qt::MouseButtons buttons, QPoint pos);
    // A left press and release inside the widget.
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    QImage m_image;
    QSize m_natural;
    bool m_stretch = false;
    bool m_autoSize = false;
    bool m_leftDown = false;
};

} // namespace kraeved
