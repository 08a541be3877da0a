#pragma once

#include "gather/compare/project_compare.h"

#include <cstdint>

namespace kovalt {

/// Which comparison a report reads, as the reports window hands it to the picker that runs it. The numbers are those
/// that the comparison report groups are known by.
enum class CompareReportKind : std::uint8_t {
    Bills = 0,
    Materials = 1,
    Rations = 2,
    BillsQuantity = 3,
    Properties = 4,
    BillsWeights = 5,
    BillsPercentages = 6,
    BuildProjectBills = 7,
    BuildProjectBillsQuantity = 8,
    BuildProjectMaterials = 9,
    BuildProjectWeights = 10,
    BuildProjectPercentages = 11,
    Resources = 12,
    ResourcePrices = 13,
    ResourceQuantities = 14,
    ResourceTotals = 15,
    BillsWithDetails = 16,
    Changes = 17,
    Stages = 18,
    Totals = 19,
};

/// The kinds that compare two construction projects, gathered, rather than two files.
bool ComparesBuildProjects(CompareReportKind kind);

/// Runs on two files the comparison that a report of this kind reads. False when a file cannot be opened, the types
/// differ or the comparison fails; the module's sheets are then empty.
bool RunFileComparison(TKvProjectCompareDM& compare, CompareReportKind kind, const QString& auditedFile,
                       const QString& submittedFile, ComparePrices prices);

} // namespace kovalt
