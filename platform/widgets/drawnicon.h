#pragma once

#include <QIcon>
#include <QSize>

#include <functional>

class QPainter;
class QPixmap;

namespace kraeved {

// An icon drawn by a function rather than taken from a file: `draw` paints it in a square of
// `design` logical pixels (16 for the buttons' glyphs), and the icon draws it afresh at every
// size and device pixel ratio asked for, so a glyph on a screen at 200 % has twice the pixels
// instead of a doubled 16x16 picture. `disabled`, when given, makes the disabled form from the
// normal one at the size asked for; `ratio` is the number of device pixels per design pixel.
using IconPainter = std::function<void(QPainter &)>;
using DisabledForm = std::function<QPixmap(const QPixmap &normal, qreal ratio)>;
QIcon drawnIcon(IconPainter draw, int design = 16, DisabledForm disabled = {});

} // namespace kraeved
