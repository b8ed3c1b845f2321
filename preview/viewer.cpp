#include "preview/viewer.h"

#include "app/mainstage.h"

namespace kraeved {

Viewer::Viewer(MainStage &stage) : m_stage(stage) {}

void Viewer::open() {}

} // namespace kraeved
