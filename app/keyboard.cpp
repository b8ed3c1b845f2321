#include "app/keyboard.h"

#include "app/mainstage.h"

namespace kraeved {

KeyboardDispatch::KeyboardDispatch(MainStage &stage) : m_stage(stage) {}

} // namespace kraeved
