#include "preview/thumbstrip.h"

#include "app/mainstage.h"

namespace kraeved {

ThumbStrip::ThumbStrip(MainStage &stage) : m_stage(stage) {}

void ThumbStrip::PreviewFill() {}
void ThumbStrip::PreviewReset() {}
void ThumbStrip::PreviewHide() {}
void ThumbStrip::PreviewPageDown() {}
void ThumbStrip::PreviewPageUp() {}
void ThumbStrip::PreviewApplySetting() {}
void ThumbStrip::PlaceThumbCells() {}

} // namespace kraeved
