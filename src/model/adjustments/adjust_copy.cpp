// Keeping some kinds of one ration's adjustments, and copying them to other rations.

#include "model/adjustments/adjust_data.h"
#include "model/adjustments/batch_recording.h"
#include "model/adjustments/line_values.h"
#include "model/rations/ration_data.h"

#include <algorithm>

namespace kovalt {
namespace {

using LineCol = TKvGLJRecord::Col;

void SetCustomQuantity(TKvGLJRecord& line, std::optional<double> quantity)
{
    if (quantity)
        line.SetCustomQuantity(*quantity);
    else
        line.Clear(LineCol::CustomQuantity);
}

// The key pairs the library resource with the resource in use, so a quantity is later given back
// only to a line that still uses the same resource. Of lines with the same pair, the last one
// counts.
BatchRecording::CustomQuantities CustomQuantitiesOf(const TKvGLJData::Lines& lines)
{
    BatchRecording::CustomQuantities quantities;
    for (const TKvGLJRecord& line : lines)
        quantities[{line.RGLJID(), line.GLJID()}] = CustomQuantityOf(line);
    return quantities;
}

void RestoreCustomQuantities(const TKvGLJData::Lines& lines, const BatchRecording::CustomQuantities& quantities)
{
    for (TKvGLJRecord& line : lines) {
        if (const auto kept = quantities.find({line.RGLJID(), line.GLJID()}); kept != quantities.end())
            SetCustomQuantity(line, kept->second);
    }
}

// Columns are matched by position, so both records must have the same layout.
void CopyValues(const TlmDataRecord& from, TlmDataRecord& to, std::initializer_list<int> except)
{
    const RecordEdit edit(to);
    for (int column = 0; column < from.ValueCount(); ++column) {
        if (std::ranges::find(except, column) == except.end())
            to.GetValue(column).Assign(from.GetValue(column));
    }
}

// Overwrites the row that the caller found in the target ration and adds one otherwise. Rows that
// only the target has stay as they are.
template <typename Record>
void CopyRow(RecordTable<Record>& table, const Record& from, Record* to, int rationId)
{
    if (to) {
        CopyValues(from, *to, {Record::Col::RationID});
        return;
    }
    table.AddRecord([&](Record& row) {
        row.SetRationID(rationId);
        CopyValues(from, row, {Record::Col::RationID});
    });
}

/// Which line each share of a ration's mix belongs to, so that the two stay together when either is overwritten.
class ShareOwners
{
public:
    // Has to be built while lines and shares still agree: the line is found by the share's
    // resource and remembered by its library resource, which FollowLines looks for afterwards. A
    // share without a line is left out.
    ShareOwners(const TKvRAdjustData& adjust, const TKvGLJData& lines, int rationId)
        : m_lines(lines)
        , m_rationId(rationId)
    {
        for (TKvPBAdjustRecord& share : adjust.ProportionsOf(rationId)) {
            if (const TKvGLJRecord* line = lines.FindLineByGLJ(rationId, share.GLJID()))
                m_shareByLibraryResource[line->RGLJID()] = &share;
        }
    }

    const std::map<int, TKvPBAdjustRecord*>& Shares() const { return m_shareByLibraryResource; }

    /// Points each share at the resource that its line uses now.
    void FollowLines() const
    {
        for (const auto& [rgljId, share] : m_shareByLibraryResource) {
            const TKvGLJRecord* line = m_lines.FindLineByRGLJ(m_rationId, rgljId);
            // An undo or a deletion in between can have removed either the line or the share.
            if (!line || !share->IsInDataSet())
                continue;
            const RecordEdit edit(*share);
            share->SetGLJID(line->GLJID());
            share->SetGLJCode(line->Code());
        }
    }

private:
    const TKvGLJData& m_lines;
    int m_rationId;
    std::map<int, TKvPBAdjustRecord*> m_shareByLibraryResource;
};

void CopyLines(TKvGLJData& lines, const TKvRationRecord& source, const TKvRationRecord& target, AdjustKinds kinds)
{
    const std::initializer_list<int> targetsOwn = {LineCol::BillsItemID, LineCol::RationID, LineCol::RationItemQuantity,
                                                   LineCol::CustomQuantity};
    for (const TKvGLJRecord& from : lines.GetLinesOfRation(source.ID())) {
        if (TKvGLJRecord* to = lines.FindLineByRGLJ(target.ID(), from.RGLJID())) {
            if (kinds.resources)
                CopyValues(from, *to, targetsOwn);
            // A custom quantity is an amount of one particular resource, so it is cleared when the
            // target uses another. If resources are copied too, both lines use the same one by
            // now.
            if (kinds.quantities)
                SetCustomQuantity(*to, to->GLJID() == from.GLJID() ? CustomQuantityOf(from) : std::nullopt);
        } else if (kinds.resources) {
            // A new line takes the source's custom quantity whatever kinds.quantities says, but
            // the bill and the ration quantity are the target's.
            lines.lmsGLJ().AddRecord([&](TKvGLJRecord& line) {
                line.SetRationID(target.ID());
                line.SetBillsItemID(target.BillsItemID());
                line.SetRationItemQuantity(target.Quantity());
                SetCustomQuantity(line, CustomQuantityOf(from));
                CopyValues(from, line, targetsOwn);
            });
        }
    }
}

void CopyProportions(TKvRAdjustData& adjust, const TKvGLJData& lines, int sourceId, int targetId)
{
    const ShareOwners targetShares(adjust, lines, targetId);
    for (const TKvPBAdjustRecord& from : adjust.ProportionsOf(sourceId)) {
        // Only one of the two rations may have replaced the material.
        const TKvGLJRecord* line = lines.FindLineByGLJ(sourceId, from.GLJID());
        // -1 stands for a source share without a line, which is then matched by its resource ID
        // alone.
        const auto partner = targetShares.Shares().find(line ? line->RGLJID() : -1);
        if (partner == targetShares.Shares().end()) {
            CopyRow(adjust.lmsPBAdjust(), from, adjust.FindProportion(targetId, from.GLJID()), targetId);
        } else {
            using Col = TKvPBAdjustRecord::Col;
            // Say both lines have library resource 12, but the source uses 55 and the target 40:
            // the target's share takes the proportion and stays with 40.
            CopyValues(from, *partner->second, {Col::RationID, Col::GLJID, Col::GLJCode});
        }
    }
}

/// The variant is stored with the parameters and its quantities with the lines, which are kept or copied apart.
void MatchLinesToVariant(TKvRAdjustData& adjust, int rationId)
{
    if (const TKvFZAdjustRecord* first = adjust.FindParameter(rationId, 1))
        adjust.TakeVariantQuantities(rationId, first->MinorIndex());
}

} // namespace

void TKvRAdjustData::BeginBatchAdjust()
{
    TKvGLJData& lines = m_rations.GLJData();
    m_recording = std::make_unique<BatchRecording>();
    m_recording->rationId = m_rations.CurrentRationID();
    for (const TlmDataSet* table : DataSets())
        m_recording->savePoints[table] = table->GetSavePoint();
    m_recording->savePoints[&lines.lmsGLJ()] = lines.lmsGLJ().GetSavePoint();
    // A save point covers the whole line table and cannot tell resources from custom quantities,
    // so the latter are noted apart.
    m_recording->customQuantities = CustomQuantitiesOf(lines.GetLinesOfRation(m_recording->rationId));
}

// Works on the ration that was current at the start, even if another is current now. The recording
// is not released here, because CopyAdjustments still reads the deleted lines from it.
void TKvRAdjustData::EndBatchAdjust(AdjustKinds keep)
{
    if (!m_recording)
        return;
    TKvGLJData& lines = m_rations.GLJData();
    const int rationId = m_recording->rationId;
    // The share owners and the quantities must be read before the first undo, which can change the
    // lines they come from.
    const ShareOwners shares(*this, lines, rationId);
    const auto quantities =
        keep.quantities ? CustomQuantitiesOf(lines.GetLinesOfRation(rationId)) : m_recording->customQuantities;

    const auto keepOrTakeBack = [this](TlmDataSet& table, bool kept) {
        if (!kept)
            table.UndoToSavePoint(m_recording->savePoints.value(&table));
    };
    keepOrTakeBack(m_parameters, keep.parameters);
    keepOrTakeBack(m_rates, keep.quantities);
    keepOrTakeBack(lines.lmsGLJ(), keep.resources);
    keepOrTakeBack(m_proportions, keep.proportions);
    keepOrTakeBack(m_coefficients, keep.coefficients);

    RestoreCustomQuantities(lines.GetLinesOfRation(rationId), quantities);
    // Keeping only one of the two kinds would part them: a line put back from resource 55 to 40
    // leaves a kept share at 55, and this sets it to 40.
    shares.FollowLines();
    MatchLinesToVariant(*this, rationId);
}

void TKvRAdjustData::CopyAdjustments(const TKvRationRecord& source, const TKvRationRecord& target, AdjustKinds kinds)
{
    TKvGLJData& lines = m_rations.GLJData();
    const int id = target.ID();
    if (const TKvYSRateRecord* rate = kinds.quantities ? FindYSRate(source.ID()) : nullptr)
        CopyRow(m_rates, *rate, FindYSRate(id), id);

    if (kinds.resources && m_recording) {
        for (TKvGLJRecord& line : lines.GetLinesOfRation(id)) {
            if (m_recording->deletedLines.contains(line.RGLJID()))
                line.Delete();
        }
    }
    const ShareOwners shares(*this, lines, id);
    CopyLines(lines, source, target, kinds);
    // CopyProportions finds the target's lines by the resource of each share, so the shares have
    // to match the changed lines by then.
    shares.FollowLines();

    if (kinds.parameters) {
        for (const TKvFZAdjustRecord& row : ParametersOf(source.ID()))
            CopyRow(m_parameters, row, FindParameter(id, row.ParamIndex()), id);
    }
    if (kinds.proportions)
        CopyProportions(*this, lines, source.ID(), id);
    if (kinds.coefficients) {
        for (const TKvXSAdjustRecord& row : CoefficientsOf(source.ID()))
            CopyRow(m_coefficients, row, FindCoefficient(id, row.CoeID()), id);
    }
    // Comes last because it reads the copied parameter and changes the copied lines.
    MatchLinesToVariant(*this, id);
}

void TKvRAdjustData::FreeBatchLists()
{
    m_recording.reset();
}

} // namespace kovalt
