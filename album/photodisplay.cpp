#include "album/photodisplay.h"

#include "app/mainstage.h"

namespace kraeved {

PhotoDisplay::PhotoDisplay(MainStage &stage) : m_stage(stage) {}

int PhotoDisplay::ShowPhoto(PhotoKind)
{
    return -1;
}

void PhotoDisplay::FitPhotoInPanel(const QString &) {}
void PhotoDisplay::ShowPhotoFileInfo(int, int, const QString &) {}
int PhotoDisplay::LoadDescription(const QString &)
{
    return 0;
}
void PhotoDisplay::UpdateVariantButtons(const QString &) {}
void PhotoDisplay::UpdatePositionIndicator() {}

} // namespace kraeved
