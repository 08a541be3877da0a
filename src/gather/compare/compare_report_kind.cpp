/*
 * Sorts report kinds into those that compare construction projects and those that compare two
 * files, and runs the file comparisons on the module passed in. Several kinds share one call and
 * differ in a flag or mode at most. The outcome goes through a single flag, so success and failure
 * leave by the same path.
 */
#include "gather/compare/compare_report_kind.h"

namespace kovalt {

// The kinds named here are just those that `RunFileComparison` has no case for. A kind added to
// the enum belongs in one of the two switches: here it would otherwise count as a file comparison,
// and there it would fail.
bool ComparesBuildProjects(CompareReportKind kind)
{
    switch (kind) {
    case CompareReportKind::BuildProjectBills:
    case CompareReportKind::BuildProjectBillsQuantity:
    case CompareReportKind::BuildProjectMaterials:
    case CompareReportKind::BuildProjectWeights:
    case CompareReportKind::BuildProjectPercentages:
    case CompareReportKind::Stages:
        return true;
    default:
        return false;
    }
}

bool RunFileComparison(TKvProjectCompareDM& compare, CompareReportKind kind, const QString& auditedFile,
                       const QString& submittedFile, ComparePrices prices)
{
    constexpr bool kNotFromGather = false;
    bool done = false;
    switch (kind) {
    // The weights and percentages are further layouts of the bills comparison.
    case CompareReportKind::Bills:
    case CompareReportKind::BillsWeights:
    case CompareReportKind::BillsPercentages:
        // `prices` reaches only the two `CompareProjects` calls; for the other kinds it has no
        // effect.
        done = compare.CompareProjects(auditedFile, submittedFile, false, kNotFromGather, prices);
        break;
    case CompareReportKind::BillsWithDetails:
        done = compare.CompareProjects(auditedFile, submittedFile, true, kNotFromGather, prices);
        break;
    case CompareReportKind::Materials:
        done = compare.CompareMaterials(auditedFile, submittedFile, kNotFromGather);
        break;
    case CompareReportKind::Rations:
        done = compare.CompareRations(auditedFile, submittedFile);
        break;
    case CompareReportKind::BillsQuantity:
        done = compare.CompareBillsQuantity(auditedFile, submittedFile, kNotFromGather);
        break;
    case CompareReportKind::Properties:
        done = compare.CompareProperties(auditedFile, submittedFile);
        break;
    case CompareReportKind::Resources:
        done = compare.CompareResources(auditedFile, submittedFile, GLJCompareMode::All);
        break;
    case CompareReportKind::ResourcePrices:
        done = compare.CompareResources(auditedFile, submittedFile, GLJCompareMode::PriceChanged);
        break;
    case CompareReportKind::ResourceQuantities:
        done = compare.CompareResources(auditedFile, submittedFile, GLJCompareMode::QuantityChanged);
        break;
    case CompareReportKind::ResourceTotals:
        done = compare.CompareResources(auditedFile, submittedFile, GLJCompareMode::WithTypeTotals);
        break;
    case CompareReportKind::Changes:
        done = compare.AuditProjects(auditedFile, submittedFile);
        break;
    case CompareReportKind::Totals:
        done = compare.CompareTotals(auditedFile, submittedFile);
        break;
    // A construction project kind, `Stages` for example, ends here with `done` still false, so it
    // clears the sheets and reports failure without touching either file.
    default:
        break;
    }
    // Clearing on failure keeps a report from showing rows that an earlier or half-finished
    // comparison left behind.
    if (!done)
        compare.ClearSheets();
    return done;
}

} // namespace kovalt
