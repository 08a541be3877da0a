#pragma once

#include "model/adjustments/adjust_data.h"
#include "model/adjustments/line_rules.h"

namespace kovalt {

/// The adjustments of the current ration as the grids show them, and what follows from typing into them.
class AdjustViews
{
public:
    AdjustViews(TKvRAdjustData& adjust, TKvRationData& rations);
    Q_DISABLE_COPY_MOVE(AdjustViews)

    void SetActive(bool active);
    void ApplyDisplayFormats();

    RecordView<TKvGLJRecord> lines;
    RecordView<TKvFZAdjustRecord> parameters;
    RecordView<TKvXSAdjustRecord> coefficients;
    RecordView<TKvPBAdjustRecord> proportions;
    RecordView<TKvMultiMinorRationRecord> variants;
    RecordView<TKvMultiMinorGLJRecord> variantLines;
    RecordView<TKvYSRateRecord> rates;

private:
    std::array<TlmDataView*, 7> All();
    void SetUpParameters();
    void SetUpVariants();
    void SetUpCoefficients();
    void SetUpProportions();
    void SetUpRates();
    /// Refuses edits under a parent bill, and announces the others as that kind.
    template <typename Record>
    void Guard(RecordView<Record>& view, AdjustKind kind);
    void SortLikeLines(RecordList& rows) const;
    void FollowRate(const TKvYSRateRecord& rate);
    void ReportRateRows();
    // What the user did, for a refusal to name.
    QString CoefficientEntry(const TKvXSAdjustRecord& row) const;
    QString ProportionEntry(const TKvPBAdjustRecord& row) const;
    bool AcceptsProportion(const TKvPBAdjustRecord& row, const Variant& share) const;
    void Adjust(int rationId, const QString& entry);

    TKvRAdjustData& m_adjust;
    TKvRationData& m_rations;
    LineRules m_lineRules;
};

} // namespace kovalt
