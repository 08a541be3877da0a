#pragma once

#include "foundation/resources/resource_key.h"
#include "model/adjustments/adjust_data.h"

#include <deque>

namespace kovalt {

class TKvRationLib;
class TrlCoelistRecord;

/// One working-out of a ration's quantities from its library quantities and adjustments.
///
/// The steps work on copies of the figures, and only what differs in the end is stored. Adjusting a ration that has
/// not changed therefore writes nothing, and the lines that a mix has brought in stay the records they are.
class AdjustRun
{
public:
    AdjustRun(TKvRAdjustData& adjust, TKvRationRecord& ration);

    /// Gives the adjust text.
    QString ApplyAll(const TKvProjectRationLib& lib);
    /// All that can be done without the library.
    void ApplyCustomCoefOnly();
    /// The quantities that the user's entry leads to must be ones a resource can have: else the user is told, and
    /// Abort ends the run before anything is stored. `entry` says what was done, as in 将辅助定额“运距m”改为-1000.
    void RefuseUnsoundFor(const QString& entry) { m_entry = entry; }

private:
    struct Line
    {
        TKvGLJRecord* record;
        double rQuantity;
        double quantity;
        std::optional<double> custom;
        std::optional<int> flag;

        const TKvGLJRecord* operator->() const { return record; }
        double Wanted() const { return custom.value_or(rQuantity); }
    };
    /// A mix that was replaced, or given another quantity.
    struct TKvConcreteAdjustInfo
    {
        const TKvGLJRecord* line;
        double oldQuantity;
        double newQuantity;
    };

    static Line CopyOf(TKvGLJRecord& record);
    static Line FreshCopyOf(TKvGLJRecord& record);
    double Rounded(double quantity) const;
    QString QuantityText(const QString& code, double quantity) const;
    template <typename Test>
    Line* FindLine(Test matches)
    {
        const auto found = std::ranges::find_if(m_lines, matches);
        return found != m_lines.end() ? &*found : nullptr;
    }
    Line* FindLineByRKey(const ResourceKey& key);

    void ResetRationLines();
    void ApplyRationCoef(RationCoef coef);
    void ApplyFZAdjust(const TKvProjectRationLib& lib);
    void DescribeLineEdits();
    void ApplyPBAdjust();
    void RefuseUnsoundQuantities() const;
    void UpdateBasePriceLine();
    void Store();

    // Mixes.
    void ReplaceMixes();
    std::vector<TKvConcreteAdjustInfo> GetConcreteReplacements() const;
    void TakeOffOldMix(const TKvConcreteAdjustInfo& mix, std::vector<Line*>& reduced);
    void PutOnNewMix(const TKvConcreteAdjustInfo& mix);
    void DescribeMix(const TKvConcreteAdjustInfo& mix);
    Line* ProvideComponentLine(const ResourceKey& key);

    // The library's coefficients.
    void ApplyXSAdjust(const TKvRationLib& library);
    bool ApplyFactors(const TrlCoelistRecord& coefficient);
    bool ApplyResourceRules(const TrlCoelistRecord& coefficient, const TKvRationLib& library);
    bool ApplyExpressions(const TrlCoelistRecord& coefficient);
    Line* LineOfVariable(const QString& subject);
    double GetExprVariable(const QString& name);
    void SetExprVariable(const QString& name, double value);

    TKvRAdjustData& m_adjust;
    TKvRationRecord& m_ration;
    int m_digits;
    std::deque<Line> m_lines;
    /// Brought in by a mix in an earlier run, and not needed in this one so far.
    std::vector<TKvGLJRecord*> m_spareLines;
    QStringList m_texts;
    std::optional<QString> m_entry;
};

/// Whether the line's library resource is that one.
bool IsPrescribed(const TKvGLJRecord& line, const ResourceKey& key);

} // namespace kovalt
