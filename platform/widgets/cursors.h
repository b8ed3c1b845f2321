#pragma once

#include <QCursor>

namespace kraeved {

// The program's own screen cursors, registered once at start under fixed ids.
enum class ScreenCursor {
    MagnifierPlus = 1,   // LUPA+: hot spot at the centre of the lens
    MagnifierMinus = 2,  // LUPA-
    Hand = 3,            // HAND: hot spot at the fingertip
    MagnifierHollow = 4, // LUPA2: outlined plus in the lens
};

// Draws the four 32x32 two-colour cursors and registers them by id. Safe to call twice.
void registerScreenCursors();

// A registered cursor; falls back to the arrow before registration.
QCursor screenCursor(ScreenCursor id);
QCursor screenCursor(int id);

// The id of a registered cursor that a widget shows, or 0 for any other cursor. Lets state
// that the program keeps in a cursor be read back from it.
int screenCursorId(const QCursor &cursor);

} // namespace kraeved
