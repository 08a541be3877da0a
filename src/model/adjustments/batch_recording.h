#pragma once

#include <QHash>
#include <QSet>

#include <map>
#include <optional>

namespace kovalt {

class TlmDataSet;

/// What is remembered while one ration is adjusted as the pattern for others.
struct BatchRecording
{
    /// By a line's RGLJID and GLJID.
    using CustomQuantities = std::map<std::pair<int, int>, std::optional<double>>;

    int rationId = -1;
    // Both as they were when it began.
    QHash<const TlmDataSet*, int> savePoints;
    CustomQuantities customQuantities;
    /// Their RGLJIDs.
    QSet<int> deletedLines;
    /// A material of the mix was replaced.
    bool proportionsRemapped = false;
};

} // namespace kovalt
