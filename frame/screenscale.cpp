#include "frame/screenscale.h"

#include <algorithm>
#include <cmath>

namespace kraeved {

namespace {

bool leaves(QSize device, double scale, QSize minimum)
{
    // Qt rounds a logical size to whole pixels; a hair under the minimum counts as leaving it.
    constexpr double Slack = 1e-6;
    return device.width() / scale + Slack >= minimum.width() &&
           device.height() / scale + Slack >= minimum.height();
}

} // namespace

double fittingScale(QSize devicePixels, double desktopScale, QSize minimum)
{
    if (!(desktopScale > 0) || devicePixels.isEmpty() || minimum.isEmpty() ||
        leaves(devicePixels, desktopScale, minimum))
        return desktopScale;
    if (desktopScale <= 1)
        return desktopScale; // the screen itself is too small: nothing a scale can mend
    const double largest = std::min(double(devicePixels.width()) / minimum.width(),
                                    double(devicePixels.height()) / minimum.height());
    double scale = std::floor(largest * 100 + 1e-9) / 100;
    while (scale > 1 && !leaves(devicePixels, scale, minimum))
        scale -= 0.01;
    return std::clamp(scale, 1.0, desktopScale);
}

std::optional<QByteArray> scaleFactorSetting(double currentRatio, const QByteArray &currentFactor,
                                             double wantedScale)
{
    if (!(currentRatio > 0) || !(wantedScale > 0) || std::abs(currentRatio - wantedScale) < 1e-9)
        return std::nullopt;
    bool ok = false;
    double factor = currentFactor.trimmed().toDouble(&ok);
    if (!ok || !(factor > 0))
        factor = 1;
    return QByteArray::number(factor * wantedScale / currentRatio, 'g', 6);
}

QSize fittingWindowSize(QSize logicalScreen, double ratio)
{
    if (ratio <= 0)
        return logicalScreen;
    constexpr double Slack = 1e-6;
    const auto fit = [ratio](int logical) {
        // The screen's device pixels as far as the rounded logical size tells them, then the
        // logical pixels that cover no more of them.
        const double device = std::floor(logical * ratio + Slack);
        int fitted = int(std::floor(device / ratio + Slack));
        while (fitted > 0 && std::ceil(fitted * ratio - Slack) > device)
            --fitted;
        return fitted;
    };
    return {fit(logicalScreen.width()), fit(logicalScreen.height())};
}

} // namespace kraeved
