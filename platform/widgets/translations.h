#pragma once

namespace kraeved {

// Loads Qt's own Russian translations (standard buttons, dialogs, context menus) into the
// application, whatever the user's locale: the interface is Russian throughout. Safe to call
// more than once; the translations are installed once per application. Returns false when
// the translation file is missing (the buttons then keep Qt's English texts).
bool installRussianTranslations();

} // namespace kraeved
