#pragma once

#include <QString>

namespace kovalt {

class TKvProject;

/// Whether the bills show their reference unit price, and how far a unit price may stray from it.
struct ReferencePriceSettings
{
    bool show = false;
    /// The float range as the user types it, in percent.
    QString rangeText;
};

ReferencePriceSettings ReadReferencePrice(const TKvProject& project);
/// A range that is not a number stores 0.
void ApplyReferencePrice(TKvProject& project, const ReferencePriceSettings& settings);

} // namespace kovalt
