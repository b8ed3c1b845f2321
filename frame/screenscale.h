#pragma once

#include <QByteArray>
#include <QSize>

#include <optional>

namespace kraeved {

// The window is laid out for at least 800x600 logical pixels. A desktop that scales a small
// screen by a large factor (1920x1080 at 200 % leaves 960x540) would leave fewer; then the
// program takes the largest scale that still leaves them, never less than 1 (a screen under
// 800x600 device pixels is refused by the window arrangement with its own message).
inline constexpr QSize MinimumLogicalScreen{800, 600};

// The scale to run at on a screen of `devicePixels` whose desktop asks for `desktopScale`:
// the desktop's own scale when it leaves `minimum` logical pixels, else the largest scale in
// hundredths that does (at least 1, and never above the desktop's).
double fittingScale(QSize devicePixels, double desktopScale, QSize minimum = MinimumLogicalScreen);

// The value of QT_SCALE_FACTOR that brings a program whose screen now has the ratio
// `currentRatio` (the desktop's scale times any QT_SCALE_FACTOR already set, `currentFactor`
// being that variable's value or empty) to `wantedScale`; nothing when the ratio is already
// the wanted one. Qt multiplies the screen's own factor by this variable.
std::optional<QByteArray> scaleFactorSetting(double currentRatio, const QByteArray &currentFactor,
                                             double wantedScale);

// The largest window size, in logical pixels, whose device pixels stay within a screen of
// `logicalScreen` at `ratio`. Qt rounds a fractional screen to whole logical pixels (1920 device
// pixels at 180 % are 1067 logical), and a window of that many logical pixels would be one
// device pixel wider than the screen (1921).
QSize fittingWindowSize(QSize logicalScreen, double ratio);

} // namespace kraeved
