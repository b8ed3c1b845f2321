#pragma once

#include "catalogue/photoname.h"

#include <QObject>
#include <QRect>
#include <QSize>
#include <QString>

namespace kraeved {

class MainStage;

// Where a photograph goes in its panel: the rectangle inside the panel, and whether the picture
// is stretched into it (shrunk) or shown at its natural size.
struct PhotoPlacement {
    QRect rect;
    bool scaled = false;
};

// Shows a photograph of the current section on the album page: the picture fitted into its
// panel, the file data, the description and its dating line, the variant and navigation
// buttons and the position indicator.
class PhotoDisplay : public QObject {
    Q_OBJECT
public:
    explicit PhotoDisplay(MainStage &stage);

    // Photograph files longer than this are not decoded on the album page: the placeholder
    // picture is shown instead.
    static constexpr qint64 MaxAlbumFileBytes = 1'000'000;

    // Shows slot CurrentPhotoIndex in the given variant; 1 when shown, -1 when the file is
    // missing.
    int ShowPhoto(PhotoKind kind);
    // Places the picture held by Image1 in Panel1 and fills the status bar for the file name.
    void FitPhotoInPanel(const QString &name);
    void ShowPhotoFileInfo(int width, int height, const QString &name);
    // 1 when the description file exists, 0 otherwise.
    int LoadDescription(const QString &name);
    void UpdateVariantButtons(const QString &name);
    void UpdatePositionIndicator();

    // The fitting rule of the photograph panel: a picture of natural size `picture` in a panel
    // of size `panel`. Pictures are shrunk to fit, never enlarged.
    static PhotoPlacement fitInPanel(QSize panel, QSize picture);

    // Reads a picture file of the disc (once) and puts it into Image1, decoded with DCT scaling
    // to the smallest size that still covers the size FitPhotoInPanel will show it at. Throws
    // Error when the file is missing or cannot be read or decoded; Image1 then keeps its
    // picture. The album search loads its final photograph through this too.
    void loadPicture(const QString &discPath);

Q_SIGNALS:
    // A photograph was shown while the event-sound option is on and the album page is in front:
    // the click sound has been asked for.
    void clickSoundRequested();

private:
    MainStage &m_stage;
};

} // namespace kraeved
