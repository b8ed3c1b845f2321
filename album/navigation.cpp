#include "album/navigation.h"

#include "app/mainstage.h"

namespace kraeved {

Navigation::Navigation(MainStage &stage) : m_stage(stage) {}

} // namespace kraeved
