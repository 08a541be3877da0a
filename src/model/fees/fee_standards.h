#pragma once

#include "model/project/project_type.h"

// The entries of the fee standard library that projects start with.

namespace kovalt {

inline constexpr int kBudgetStandard = 500;
inline constexpr int kEstimateStandard = 501;
inline constexpr int kInnerMongoliaStandard = 359;
inline constexpr int kInnerMongoliaRegion = 4;

constexpr bool UsesEstimateStandard(ProjectType type)
{
    return type == ProjectType::FeasibilityEstimate || type == ProjectType::ProposalEstimate;
}

} // namespace kovalt
