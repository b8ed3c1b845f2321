#pragma once

#include <QSize>

#include <cmath>

namespace kraeved {

// Pictures are laid out in logical pixels and produced in the device pixels of the screen they
// are shown on: a screen at 200 % scaling has two device pixels per logical pixel each way, and
// a picture decoded at its logical size would be doubled by Qt and look blurred.

// A logical size in device pixels at `ratio` (the screen's device pixel ratio), rounded up, so
// that a picture of that size covers every device pixel of the logical area.
inline QSize deviceSize(QSize logical, double ratio)
{
    if (!logical.isValid() || ratio == 1.0)
        return logical;
    return QSize(int(std::ceil(logical.width() * ratio - 1e-9)),
                 int(std::ceil(logical.height() * ratio - 1e-9)));
}

} // namespace kraeved
