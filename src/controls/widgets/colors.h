#pragma once

#include <QColor>

#include <algorithm>

namespace kovalt {

/// The colour mixed with white; at 100 percent nothing of it is left.
inline QColor LightenColor(const QColor& color, int percent)
{
    const auto mix = [share = std::min(percent, 100) / 100.0](int channel) {
        return channel + qRound((255 - channel) * share);
    };
    return {mix(color.red()), mix(color.green()), mix(color.blue())};
}

} // namespace kovalt
