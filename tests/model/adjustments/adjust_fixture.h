#pragma once

#include "model/adjustments/adjust_data.h"
#include "model/ration_fixture.h"

namespace kovalt {

/// Edits the current ration as the adjustment pane does.
class AdjustProject : public RationProject
{
protected:
    TKvRAdjustData& Adjust() const { return Project().AdjustData(); }
    /// Attaches one of the shipped libraries as the active one, and gives its ID.
    int UseLibrary(const QString& title);
    QString KeyOf(const QString& code) const;

    void TypeLine(TKvGLJRecord& line, QStringView field, const QString& text);
    void TypeParameter(int paramIndex, const QString& text);
    void TypeProportion(const QString& code, const QString& text);
    void Tick(int coeId, bool ticked = true);
    void TypeFactor(FactorPart part, const QString& text);
    void ChooseVariant(int row);

    double QuantityOf(const TKvRationRecord& ration, const QString& code) const;
    bool HasLine(const TKvRationRecord& ration, const QString& code) const;
    /// Every value of the ration, its lines and its adjustments.
    QString Picture(int rationId) const;
};

/// With 示例预算定额 as the active library.
class SampleLibrary : public AdjustProject
{
protected:
    void SetUp() override;

    int m_libId = -1;
};

} // namespace kovalt
