#pragma once

#include <QImage>
#include <QObject>
#include <QPoint>
#include <QString>

class QWidget;

namespace kraeved {

class DiscPaths;
class PhotoDisplay;
struct AlbumPage;

// The album page's quick look: while the middle button is held over the photograph, the round
// lens photoMagnifier follows the pointer and shows the picture under it three times as large
// as the page shows it, drawn from the picture decoded in full (once per picture), until the
// button is released. The left button keeps its own meaning.
class PhotoMagnifier : public QObject {
    Q_OBJECT
public:
    // The lens shows the picture this many times as large as the page does.
    static constexpr double Magnification = 3.0;

    PhotoMagnifier(QWidget &window, const AlbumPage &albumPage, const DiscPaths &disc,
                   const PhotoDisplay &display);

    // The lens centred on `photoPoint` (the photograph's coordinates). Throws Error when the
    // picture cannot be read or decoded in full.
    void showAt(QPoint photoPoint);
    void hideLens();
    bool lensShown() const;
    // The picture point (its natural pixels) in the middle of the lens.
    QPointF lensCentre() const { return m_centre; }

private:
    void onPhotoPressed(Qt::MouseButton button, QPoint pos);
    void onPhotoMoved(Qt::MouseButtons buttons, QPoint pos);
    void onPhotoReleased(Qt::MouseButton button);

    QWidget &m_window;
    const AlbumPage &m_albumPage;
    const DiscPaths &m_disc;
    const PhotoDisplay &m_display;
    // The picture on the page decoded in full, and its disc path.
    QImage m_full;
    QString m_fullName;
    QPointF m_centre;
};

} // namespace kraeved
