#pragma once

#include "catalogue/photoname.h"

#include <QObject>
#include <QString>

namespace kraeved {

class MainStage;

// Shows a photograph of the current section on the album page: the picture fitted into its
// panel, the file data, the description and its dating line, the variant and navigation
// buttons and the position indicator.
class PhotoDisplay : public QObject {
    Q_OBJECT
public:
    explicit PhotoDisplay(MainStage &stage);

    // Shows slot CurrentPhotoIndex in the given variant; 1 when shown, -1 when the file is
    // missing.
    int ShowPhoto(PhotoKind kind);
    void FitPhotoInPanel(const QString &name);
    void ShowPhotoFileInfo(int width, int height, const QString &name);
    int LoadDescription(const QString &name);
    void UpdateVariantButtons(const QString &name);
    void UpdatePositionIndicator();

private:
    MainStage &m_stage;
};

} // namespace kraeved
