#pragma once

#include <QSize>

namespace kraeved {

// The size a picture is shown at in a box, as the strip and the viewer place pictures: first
// shrunk to the box's width, then to its height, keeping its proportions (the quotients in
// floating point, the sides truncated toward zero). A picture that fits keeps its own size:
// pictures are shrunk, never enlarged.
inline QSize fitInside(QSize natural, QSize box)
{
    int w = natural.width();
    int h = natural.height();
    if (w <= 0 || h <= 0)
        return {0, 0};
    if (w > box.width()) {
        h = int(double(h) / (double(w) / box.width()));
        w = box.width();
    }
    if (h > box.height()) {
        w = int(double(w) / (double(h) / box.height()));
        h = box.height();
    }
    return {w, h};
}

} // namespace kraeved
