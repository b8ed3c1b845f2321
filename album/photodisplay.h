#pragma once

#include "album/albumcursor.h"
#include "catalogue/photoname.h"

#include <QFont>
#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

class QEvent;
class QWidget;

namespace kraeved {

class DiscPaths;
class Effects;
class SoundService;
class PictureGate;
struct SharedControls;
struct AlbumPage;
class UserOptions;

// Where a photograph goes in its panel: the rectangle inside the panel, and whether the picture
// is stretched into it (shrunk) or shown at its natural size.
struct PhotoPlacement {
    QRect rect;
    bool scaled = false;
};

// Shows a photograph of the current section on the album page: the picture fitted into its
// panel, the file data, the description and its dating line, the variant and navigation
// buttons and the position indicator. The album cursor calls it for every move; while
// `pictures` is closed (the album search walking) the pictures are not decoded.
class PhotoDisplay : public QObject, public PhotoPresenter {
    Q_OBJECT
public:
    PhotoDisplay(QWidget &window, const SharedControls &shared, const AlbumPage &albumPage,
                 const UserOptions &options, const PictureGate &pictures, const DiscPaths &disc,
                 const AlbumCursor &cursor, SoundService &sound, Effects &effects);

    // Photograph files longer than this are not decoded on the album page: the placeholder
    // picture is shown instead.
    static constexpr qint64 MaxAlbumFileBytes = 1'000'000;

    // ShowPhoto, in two steps for the cursor: the photograph of the cursor's slot in the given
    // variant (its name; nothing when the file is missing), then what follows it (the click
    // sound on the album page, the description's flash).
    std::optional<QString> presentPhoto(PhotoKind kind) override;
    void photoPresented() override;
    // Places the picture held by photo in photoFrame and fills the status bar for the file name.
    void fitPhotoInPanel(const QString &name);
    void showPhotoFileInfo(int width, int height, const QString &name);
    // 1 when the description file exists, 0 otherwise.
    int loadDescription(const QString &name);
    void updateVariantButtons(const QString &name);
    void updatePositionIndicator();
    // Tells a screen reader which photograph is on display: the photograph is named by its
    // title, and the controls that move through the album (the focus is on one of them after a
    // move) are described by the photograph's title, dating and place, which a reader says when
    // the description of the focused control changes. `described`: the description was read.
    void announcePhoto(bool described);

    // The fitting rule of the photograph panel: a picture of natural size `picture` in a panel
    // of size `panel`. Pictures are shrunk to fit, never enlarged.
    static PhotoPlacement fitInPanel(QSize panel, QSize picture);

    // Reads a picture file of the disc (once) and puts it into photo, decoded with DCT scaling
    // to the smallest size that still covers the size fitPhotoInPanel will show it at. Throws
    // Error when the file is missing or cannot be read or decoded; photo then keeps its
    // picture.
    void loadPicture(const QString &discPath);
    // The picture of the photograph on display, whatever its size: after a walk that passed the
    // photographs without their pictures (the album place's catch-up).
    void loadPictureInFull();
    // The disc path of the picture on display (the photograph or the placeholder); empty when
    // there is none.
    const QString &pictureShown() const { return m_pictureShown; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_picturePartial = false; // the picture on display ends early (shown in part)
    bool m_redecodeQueued = false; // a decode for photoFrame's new size is on its way
    // photo came to a screen of another density: its picture is decoded again for it.
    void pictureDensityChanged();
    // Puts photo where the fitting rule places its picture in photoFrame as it is now.
    void placePhoto();
    // photoFrame changed its size (the window was resized or maximised): the picture moves to
    // its new place at once, and is decoded again when the new size needs more pixels.
    void photoFrameResized();
    void redecodeForFrame();
    // Puts the variant button of `kind` (a PhotoKind letter) down, the others up.
    void markVariantDown(QChar kind);
    // Puts a date into datingPane, in a smaller type when the design's does not hold it whole.
    void showDating(const QString &text);

    QWidget &m_window;
    const SharedControls &m_shared;
    const AlbumPage &m_albumPage;
    const UserOptions &m_options;
    const PictureGate &m_pictures;
    const DiscPaths &m_disc;
    const AlbumCursor &m_cursor;
    SoundService &m_sound;
    Effects &m_effects;
    // The disc path of the picture photo holds (the photograph or the placeholder).
    QString m_pictureShown;
    // datingPane's type as designed, for a date that fits.
    QFont m_datingFont;
};

} // namespace kraeved
