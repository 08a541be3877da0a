// Choosing among the variants of a ration's auxiliary rations.

#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

// Finds the variant with the smallest MinorParam that is not below the value. A last variant with
// 0 takes whatever exceeds the others. With 10, 20 and 0, a value of 15 gives the variant of 20,
// and 25 the one of 0; without the 0, 25 gives the variant of 20. Returns -1 when no variant has a
// limit.
int TKvRAdjustData::FindMinorIndexByParam(int rationId, int paramIndex, double value) const
{
    using Variant = TKvMultiMinorRationRecord;
    std::vector<Variant*> variants = m_variantsIndex.Range({rationId, paramIndex}).ToVector();
    if (variants.empty())
        return -1;
    // Has to be found before the sort, which would move its 0 away from the end.
    const Variant* unbounded = variants.back()->MinorParam() == 0 ? variants.back() : nullptr;
    if (unbounded)
        variants.pop_back();

    std::ranges::stable_sort(variants, {}, [](const Variant* variant) { return variant->MinorParam(); });
    if (variants.empty() || variants.back()->MinorParam() == 0)
        return -1;
    for (const Variant* variant : variants) {
        if (value <= variant->MinorParam())
            return variant->MinorIndex();
    }
    return (unbounded ? unbounded : variants.back())->MinorIndex();
}

void TKvRAdjustData::SelectMinorRation(int rationId, int minorIndex)
{
    for (TKvFZAdjustRecord& parameter : ParametersOf(rationId)) {
        // Parameters that don't offer this variant keep the one they have.
        const auto* variant = m_variantsIndex.FindRecord({rationId, parameter.ParamIndex(), minorIndex});
        if (!variant || parameter.MinorIndex() == minorIndex)
            continue;
        parameter.TakeVariant(*variant);
        SelectCoefsByIDCode(rationId, variant->IDCode());
    }
    // Runs even if no parameter had to change, which writes the variant's quantities to the lines
    // again.
    TakeVariantQuantities(rationId, minorIndex);
}

// Unlike SelectMinorRation, this leaves the coefficients alone: ApplyCoefMinorRation calls it on
// behalf of a coefficient that is already selected.
void TKvRAdjustData::SelectMinorRationByIDCode(int rationId, int idCode)
{
    std::optional<int> minorIndex;
    for (TKvFZAdjustRecord& parameter : ParametersOf(rationId)) {
        for (const TKvMultiMinorRationRecord& variant : m_variantsIndex.Range({rationId, parameter.ParamIndex()})) {
            if (variant.IDCode() != idCode)
                continue;
            if (parameter.RationCode1() != idCode)
                parameter.TakeVariant(variant);
            minorIndex = variant.MinorIndex();
            break;
        }
    }
    // Still empty if no parameter offers the code, and the quantities then stay as they are.
    if (minorIndex)
        TakeVariantQuantities(rationId, *minorIndex);
}

void TKvRAdjustData::SelectMinorRationByValue(const TKvFZAdjustRecord& parameter)
{
    const int minorIndex = FindMinorIndexByParam(parameter.RationID(), parameter.ParamIndex(), parameter.NewValue());
    if (minorIndex >= 0)
        SelectMinorRation(parameter.RationID(), minorIndex);
}

void TKvRAdjustData::TakeVariantQuantities(int rationId, int minorIndex)
{
    using Line = TKvGLJRecord::Col;
    using Source = TKvMultiMinorGLJRecord::Col;
    constexpr std::pair<FloatColumn, FloatColumn> kQuantities[] = {
        {Line::MinorRQ1, Source::MRQ1}, {Line::MinorRQ2, Source::MRQ2}, {Line::MinorRQ3, Source::MRQ3}};

    // A variant without any lines of its own leaves the quantities of the ration unchanged.
    if (!m_variantLinesIndex.FindRecord({rationId, minorIndex}))
        return;
    for (TKvGLJRecord& line : m_rations.GLJData().GetLinesOfRation(rationId)) {
        // The variants name the library's resources, whatever the user has put in their place.
        const auto* source = m_variantLinesIndex.FindRecord({rationId, minorIndex, line.RGLJID()});
        const RecordEdit edit(line);
        // A null in the variant's line is carried over as null, while a line that the variant
        // doesn't list gets 0.
        for (const auto& [to, from] : kQuantities) {
            if (source && source->IsNull(from))
                line.Clear(to);
            else
                line.Set(to, source ? source->Get(from) : 0);
        }
    }
}

// The first selected row of a group decides, and if its Param isn't positive the variant stays as
// it is. With no such row, variant 0 is taken, but only if some coefficient offers variants.
void TKvRAdjustData::ApplyCoefMinorRation(int rationId)
{
    bool offersVariants = false;
    for (const TKvXSAdjustRecord& row : CoefficientsOf(rationId)) {
        if (row.IsGrouped() && row.Selected()) {
            if (row.Param() > 0)
                SelectMinorRationByIDCode(rationId, row.Param());
            return;
        }
        offersVariants = offersVariants || row.Param() > 0;
    }
    if (offersVariants)
        SelectMinorRation(rationId, 0);
}

bool TKvRAdjustData::IsCurrentMinorIndex(int minorIndex) const
{
    const TKvRationRecord* ration = CurrentRation();
    const TKvFZAdjustRecord* first = ration ? FindParameter(ration->ID(), 1) : nullptr;
    return first && first->MinorIndex() == minorIndex;
}

void TKvRAdjustData::ChooseMinorRation(const TKvMultiMinorRationRecord& variant)
{
    TKvRationRecord* ration = m_rations.FindRation(variant.RationID());
    // Choosing the variant already in use ends here, before an undo step is opened.
    if (!ration || !CanEdit() || IsCurrentMinorIndex(variant.MinorIndex()))
        return;
    const UndoStep step(m_project.OpManager(), u"修改辅助定额"_s);
    SelectMinorRation(ration->ID(), variant.MinorIndex());
    NotifyAdjustEdit(ration->ID(), FindParameter(ration->ID(), 1), AdjustKind::Parameter);
    AdjustEntry(*ration, u"选择辅助定额“%1”"_s.arg(variant.MinorName()));
}

void TKvRAdjustData::SelectCurrentMinorRation()
{
    if (const TKvMultiMinorRationRecord* variant = lmvMultiMinorRation().CurrentRecord())
        ChooseMinorRation(*variant);
}

} // namespace kovalt
