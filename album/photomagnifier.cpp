/*
 * Turns middle-button events on the album photograph into a lens that appears, follows and hides.
 * Press and move both lead to showAt, which decodes the full picture if its name differs from the
 * cached one, converts the pointer to picture coordinates and gives the lens an image and a
 * rectangle of it. Release drops the cached picture.
 */
#include "album/photomagnifier.h"

#include "album/photodisplay.h"
#include "platform/jpeg/jpegdecoder.h"
#include "platform/jpeg/picturefile.h"
#include "platform/widgets/magnifierlens.h"
#include "platform/widgets/messages.h"
#include "platform/widgets/picturebox.h"
#include "ui/formwidgets.h"

namespace kraeved {

PhotoMagnifier::PhotoMagnifier(QWidget &window, const AlbumPage &albumPage, const DiscPaths &disc,
                               const PhotoDisplay &display)
    : m_window(window), m_albumPage(albumPage), m_disc(disc), m_display(display)
{
    PictureBox *photo = m_albumPage.photo;
    connect(photo, &PictureBox::mousePressed, this,
            guard(&m_window, [this](Qt::MouseButton b, QPoint p) { onPhotoPressed(b, p); }));
    connect(photo, &PictureBox::mouseMoved, this,
            guard(&m_window, [this](Qt::MouseButtons b, QPoint p) { onPhotoMoved(b, p); }));
    connect(photo, &PictureBox::mouseReleased, this,
            guard(&m_window, [this](Qt::MouseButton b, QPoint) { onPhotoReleased(b); }));
}

bool PhotoMagnifier::lensShown() const
{
    return m_albumPage.photoMagnifier->isVisible();
}

void PhotoMagnifier::showAt(QPoint photoPoint)
{
    PictureBox *photo = m_albumPage.photo;
    const QString &name = m_display.pictureShown();
    const QSize natural = photo->naturalSize();
    if (name.isEmpty() || !photo->hasPicture() || natural.isEmpty() || photo->width() <= 0)
        return;
    // The name is set only after reading and decoding succeed, so a throw leaves the earlier
    // picture paired with its own name.
    if (m_fullName != name) {
        HourglassScope hourglass;
        const QByteArray bytes = readPictureFile(m_disc, name);
        m_full = JpegDecoder::forThisThread().decode(bytes, name).image;
        m_fullName = name;
    }
    // Where the page shows that point, and how large.
    const double shownScale = photo->stretch() ? double(photo->width()) / natural.width() : 1.0;
    // A picture 800 wide shown 400 wide has scale 0.5, so photo point (100, 50) is picture point
    // (200, 100).
    m_centre = QPointF(photoPoint) / shownScale;
    MagnifierLens *lens = m_albumPage.photoMagnifier;
    // At scale 0.5 a lens 150 wide covers 150 / (3 * 0.5) = 100 natural pixels.
    const double across = lens->width() / (Magnification * shownScale);
    // The decoded image may differ from the natural size: at twice the width, those 100 pixels are
    // 200 in m_full. Near an edge the rectangle reaches outside the image.
    const double sx = double(m_full.width()) / natural.width();
    const double sy = double(m_full.height()) / natural.height();
    const QRectF part((m_centre.x() - across / 2) * sx, (m_centre.y() - across / 2) * sy,
                      across * sx, across * sy);
    lens->setView(m_full, part);
    const QPoint at = photo->mapTo(lens->parentWidget(), photoPoint);
    lens->move(at - QPoint(lens->width() / 2, lens->height() / 2));
    if (!lens->isVisible()) {
        lens->show();
        lens->raise();
    }
}

void PhotoMagnifier::hideLens()
{
    m_albumPage.photoMagnifier->hide();
    // The full picture is not kept beyond the look: a large photograph costs much memory.
    m_full = QImage();
    // A name left behind would make showAt skip decoding and pass on a null picture.
    m_fullName.clear();
}

void PhotoMagnifier::onPhotoPressed(Qt::MouseButton button, QPoint pos)
{
    if (button == Qt::MiddleButton)
        showAt(pos);
}

void PhotoMagnifier::onPhotoMoved(Qt::MouseButtons buttons, QPoint pos)
{
    // A press that showed nothing leaves the lens hidden, so dragging neither opens it nor repeats
    // a failed read.
    if ((buttons & Qt::MiddleButton) && lensShown())
        showAt(pos);
}

void PhotoMagnifier::onPhotoReleased(Qt::MouseButton button)
{
    if (button == Qt::MiddleButton)
        hideLens();
}

} // namespace kraeved
