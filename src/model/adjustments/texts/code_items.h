#pragma once

#include "model/adjustments/adjust_data.h"

#include <functional>

namespace kovalt {

class TKvRationLib;
class TProjectGLJ;
class TrlCoelistRecord;

/// Applies the adjustments that an import gives as text straight to a ration's lines, so that its figures are the
/// other program's. Each item gives its piece of the adjust text; one that finds nothing to act on gives none.
class CodeItemApplier
{
public:
    CodeItemApplier(TKvRAdjustData& adjust, TKvRationRecord& ration, const CodeItemOptions& options);

    QString Apply(const TResiveInfo& item);
    void UpdateBasePriceLine();
    /// Then the ration is to be adjusted afresh.
    bool SelectedCoefficient() const { return m_coefficientSelected; }

private:
    struct MinorSteps
    {
        QString code; // the last part
        double exact = 0;
        double count = 0;
    };

    QString ApplyCodeQuantity(const TResiveInfo& item);
    QString ApplyCodeAddGLJ(const TResiveInfo& item);
    QString ApplyCodeFactor(const TResiveInfo& item);
    QString ApplyCodeProportions(const TResiveInfo& item);
    QString ApplyCodeProportionsSorted(const TResiveInfo& item);
    QString ApplyCodePrice(const TResiveInfo& item);
    QString ApplyCodeCoef(const TResiveInfo& item);
    /// Applies and ticks the first of the ration's library coefficients that matches; gives its text, or none.
    QString SelectCoefficient(const std::function<bool(const TrlCoelistRecord&)>& matches);
    QString ApplyCodeRate(const TResiveInfo& item);
    void ApplyCoefficient(const TrlCoelistRecord& coefficient, const TKvRationLib& library);
    void SetProportion(TKvPBAdjustRecord& share, double proportion);
    void ReportUnresolved(const QString& name, const QString& note);

    // Replacements and mixes.
    QString ApplyCodeReplace(const TResiveInfo& item);
    QString ApplyCodeReplaceByCode(const TResiveInfo& item);
    QString BuyInsteadOfMixing(TKvGLJRecord& mix, const TKvProjectGLJRecord& product);
    TKvProjectGLJRecord* ProvideByName(const QString& name);
    void TakeOffComponents(const TKvGLJRecord& mix, double smallest);
    void PutOnComponents(const TKvGLJRecord& mix);
    void RepriceBaseLine();
    void ApplyMixChange(const QString& mixCode, double change, double smallest);
    TKvGLJRecord& ProvideComponentLine(const TKvProjectGLJRecord& resource, int libId);

    // Auxiliary rations.
    QString ApplyCodeMinorRation(const TResiveInfo& item);
    std::optional<MinorSteps> StepsOf(const TResiveInfo& item) const;
    void TakeVariantByCode(const QString& fullCode);
    void AddMinorQuantities(const TResiveInfo& item, double steps, bool cross);
    void NameByParameters();

    TKvGLJData::Lines Lines() const;
    double Rounded(double quantity) const;

    TKvRAdjustData& m_adjust;
    TKvGLJData& m_lines;
    TProjectGLJ& m_resources;
    TKvRationRecord& m_ration;
    const CodeItemOptions& m_options;
    int m_digits;
    std::optional<double> m_firstSteps; // of the auxiliary item before
    bool m_crossApplied = false;
    bool m_coefficientSelected = false;
};

} // namespace kovalt
