#pragma once

#include "model/materials/material_data.h"
#include "model/ration_fixture.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/project_glj.h"
#include "support/printers.h"

namespace kovalt {

/// The library has one more ration, 1-1-1-7 (10m3): a shift of a mixer (fixed costs 20, 50 kW·h) and a tenth of a
/// shift of a 75 kW generator set (fixed costs 100, 50 kg of diesel). The resource page lists unused resources too.
class ResourceProject : public RationProject
{
protected:
    static inline const QString kConcrete = u"1511001"_s;
    static inline const QString kMixer = u"8005002"_s;
    static inline const QString kGenerator = u"8017005"_s;

    void SetUp() override;
    std::map<QString, QString> LibraryTables() const override;

    TProjectGLJ& Resources() const { return Project().ProjectGLJ(); }
    TMaterialData& Materials() const { return Resources().MaterialData(); }
    TElectricityCalcDM& Electricity() const { return Resources().ElectricityCalc(); }

    void TypeResource(const QString& code, QStringView field, const QString& text);
    void TypePrice(const QString& code, const QString& text) { TypeResource(code, u"BudgetPrice", text); }
    /// Types into the empty row at the end of a grid, and makes the new row current.
    TlmDataRecord& Append(TlmDataView& view, QStringView field, const QString& text);

    /// Makes it a calculated material, and the current one.
    TMaterialData::Material& CalculateMaterial(const QString& code);
    /// Gives it a source at which each unit takes so much of the ration.
    TMaterialData::Ration& ProduceOnSite(const QString& code, const QString& rationCode, const QString& quantity);
    /// The grid at 0.65 with a share of 0.8, and the generator set with 0.2.
    void ComposeElectricity();
    /// A material item of the current bill that is bound to the resource.
    TKvRationRecord& AddItem(const QString& code, double quantity);
};

} // namespace kovalt
