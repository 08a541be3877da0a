#pragma once

#include "model/project/project_catalogue.h"

#include <span>

namespace kovalt {

struct SummaryCaption
{
    SummaryColumn column;
    QStringView caption;
};

/// The 25 columns of a section's summary as the manager lists them.
std::span<const SummaryCaption> SectionSummaryCaptions();
/// Those of them the user may edit in the manager: all but the type and the two totals.
std::span<const SummaryCaption> EditableSummaryCaptions();

/// The column in which a section's summary names its fee-rate or its unit-price file.
SummaryColumn TitleColumn(RelatedFileType type);

/// A keyed property of a construction project, and the column that holds it.
struct TKvPropertyFieldNameMap
{
    SummaryColumn column;
    QStringView key;
    QStringView caption;
};

/// All 29, in the order in which packages store them.
std::span<const TKvPropertyFieldNameMap> BuildProjectPropertyMap();
/// Ignores case; null for an unknown key.
const TKvPropertyFieldNameMap* FindBuildProjectProperty(QStringView key);

} // namespace kovalt
