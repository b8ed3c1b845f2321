#include "album/effects.h"

#include "app/mainstage.h"

namespace kraeved {

Effects::Effects(MainStage &stage) : m_stage(stage) {}

void Effects::BlinkVariantButtons() {}
void Effects::FlashDescription(int) {}

} // namespace kraeved
