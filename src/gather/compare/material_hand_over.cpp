/*
 * Passes the main materials and the summed section costs of a resource gather to the comparison
 * module, one side per call. Materials go to a sheet of their own for each side, whereas the costs
 * of both sides share one row of the fee sheet. The audited side creates that row, so it has to be
 * handed over before the other.
 */
#include "gather/compare/material_hand_over.h"

#include "foundation/numbers/rounding.h"
#include "gather/compare/project_compare.h"
#include "gather/resource_gather.h"

namespace kovalt {
namespace {

constexpr int kMaterialType = 4;

/// The costs of the gathered sections together, each section's as the resource columns hold it.
struct SectionCosts
{
    double materials = 0, building = 0, tenderMaterials = 0, tenderBuilding = 0;
};

// A section's costs are taken once, from the first row whose `MateFee` for it is not null, and the
// other three fees come from that same row. If the rows hold null, 120 and 120, the section adds
// 120, not 240. A section without such a row adds nothing.
SectionCosts SumSectionCosts(TKvProjGLJGather& resources)
{
    GatherTable& columns = resources.Columns();
    SectionCosts costs;
    for (int section = 0; section < static_cast<int>(resources.Sections().size()); ++section) {
        const QString materials = TKvProjGatherDM::FieldOf(u"MateFee", section);
        for (const TlmDataRecord* row : columns.Rows()) {
            if (columns.Get(*row, materials).IsNull())
                continue;
            costs.materials += columns.Number(*row, materials);
            costs.building += columns.Number(*row, TKvProjGatherDM::FieldOf(u"BuildFee", section));
            costs.tenderMaterials += columns.Number(*row, TKvProjGatherDM::FieldOf(u"TenderMateFee", section));
            costs.tenderBuilding += columns.Number(*row, TKvProjGatherDM::FieldOf(u"TenderBuildFee", section));
            break;
        }
    }
    return costs;
}

void CopyMainMaterials(GatherTable& columns, GatherTable& side)
{
    static const QString kCopied[] = {u"Main"_s,
                                      u"CodeSN"_s,
                                      u"CodeDis"_s,
                                      u"Name"_s,
                                      u"SumAmount"_s,
                                      u"AvgBudgetPrice"_s,
                                      u"BuildSumPrice"_s,
                                      u"TenderSumAmount"_s,
                                      u"TenderAvgBudgetPrice"_s,
                                      u"TenderBuildSumPrice"_s};
    // The sheet is replaced, not added to, so handing over the same side again does not double its
    // materials.
    side.Clear();
    TlmDataSet& table = side.Table();
    table.BeginUpdate();
    for (const TlmDataRecord* row : columns.Rows()) {
        const bool isMainMaterial =
            columns.Get(*row, u"Main"_s).ToBool() && columns.Number(*row, u"Type"_s) == kMaterialType;
        if (!isMainMaterial)
            continue;
        TlmDataRecord& copy = side.Append();
        for (const QString& column : kCopied)
            side.Set(copy, column, columns.Get(*row, column));
        // Copied apart from the list above because the column is called `Units` in the gather and
        // `Unit` in the comparison sheet.
        side.Set(copy, u"Unit"_s, columns.Get(*row, u"Units"_s));
    }
    table.EndUpdate();
}

} // namespace

void HandOverMainMaterials(TKvProjGLJGather& resources, TKvProjectCompareDM& compare, GatherSide side)
{
    compare.PrepareMaterialGatherSheets();
    const bool audited = side == GatherSide::Audited;
    CopyMainMaterials(resources.Columns(), audited ? compare.MtlGatherCompare() : compare.MtlGatherSource());

    const SectionCosts costs = SumSectionCosts(resources);
    GatherTable& fees = compare.ProjFees();
    // Starting afresh also drops the other side's costs from an earlier run, so that side must be
    // handed over again after this one.
    if (audited)
        fees.Clear();
    if (audited && fees.RowCount() == 0)
        fees.Append();
    // Reached without a row only when the other side comes first: its materials are already copied
    // by then, but its costs are not recorded.
    if (fees.RowCount() == 0)
        return;
    // Gives `CompareMateFee` and `TenderCompareMateFee` for the audited side, `SourceMateFee` and
    // `TenderSourceMateFee` for the other, so neither overwrites the other's figures in the shared
    // row.
    const QString prefix = audited ? u"Compare"_s : u"Source"_s;
    TlmDataRecord& row = fees.Row(0);
    // Rounding comes after the sections are added up: two sections of 0.4 give 0.8 and so 1, where
    // rounding each first would give 0.
    const auto set = [&](const QString& name, double value) { fees.Set(row, name, RoundToDigits(value, 0)); };
    set(prefix + u"MateFee"_s, costs.materials);
    set(prefix + u"BuildFee"_s, costs.building);
    set(u"Tender"_s + prefix + u"MateFee"_s, costs.tenderMaterials);
    set(u"Tender"_s + prefix + u"BuildFee"_s, costs.tenderBuilding);
}

} // namespace kovalt
