#pragma once

#include <cstdint>

namespace kovalt {

enum class ProjectType : std::uint8_t {
    Bills = 0,
    Budget = 1,
    BudgetEstimate = 2,
    FeasibilityEstimate = 3,
    ProposalEstimate = 4,
    BillsBudget = 5,
    Final = 6,
    OldFeasibilityEstimate = 7,
    OldProposalEstimate = 8,
};

/// Budgets and estimates measure in design quantities, and call their bills 分项.
constexpr bool IsBudgetType(ProjectType type)
{
    return type >= ProjectType::Budget && type <= ProjectType::ProposalEstimate;
}

/// Bills lists and budgets are two families: their bills trees have nothing in common to gather or compare.
constexpr bool IsBillsFamily(ProjectType type)
{
    return type == ProjectType::Bills;
}

/// The one project area that has defaults of its own.
inline constexpr int kInnerMongoliaArea = 1;

/// The page of the project window that is in front. Some pages put off recalculating until they are left.
enum class ProjectPage : std::uint8_t {
    Bills = 0,
    Apportionment = 1,
    FeeRates = 2,
    Resources = 3,
    Tender = 4,
    Grading = 5,
    PriceDifferences = 6,
};

/// Where a project comes from, which decides the defaults it takes.
enum class OpenMode : std::uint8_t {
    New = 0,
    Existing = 1,
    NewFromFile = 2,
    NewFromTenderFile = 3,
    Imported = 4,
};

} // namespace kovalt
