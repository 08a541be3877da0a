/*
 * Works out the extra rates for road in cold and high regions and writes them into the project on
 * request. Road stretches by altitude give a labour factor and highland rates, both averaged by
 * length, while materials give a composite rate from their weighted price rise. Changing a value
 * or deleting a row in either view recalculates the results and emits ResultsChanged, but the
 * project's fee rates and wages change only in Apply. Apply works everything out again and then
 * stores it in an order that later steps depend on.
 */
#include "model/fees/cold_high_rates.h"

#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "foundation/resources/resource_key.h"
#include "foundation/text/text_helpers.h"
#include "model/fees/fee_calc.h"
#include "model/fees/fee_rates.h"
#include "model/machines/machine_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace kovalt {
namespace {

constexpr QStringView kLabourFactorProperty = u"HighAltitudeRGRate";
constexpr int kFactorDigits = 3;
constexpr double kHighestCountedRise = 200; // percent

double Rounded(Extended value, int digits = kFactorDigits)
{
    return RoundToDigits(static_cast<double>(value), digits);
}

constexpr Extended kHighestMetres = std::numeric_limits<int>::max();

// An altitude typed here is refused beyond this; one that a file brings is held to it.
int WholeMetres(const HighAltitudeRecord& stretch)
{
    // Clamped before the cast, because converting a value outside the range of int is undefined
    // behaviour.
    return static_cast<int>(Round(std::clamp<Extended>(stretch.Altitude(), -kHighestMetres, kHighestMetres)));
}

// The rates are read by whole metres, so a typed altitude must be one.
bool IsWholeMetres(const QString& text)
{
    const std::optional<Extended> metres = TryStrToFloat(Trim(text));
    return metres && std::abs(*metres) <= kHighestMetres;
}

} // namespace

TKvColdHighRatesData::TKvColdHighRatesData(TKvProject& project)
    : m_project(project)
    , m_altitudes(u"HighAltitude"_s)
    , m_materials(u"CompositeGLJ"_s)
    , m_altitudesView(m_altitudes, m_altitudes.AddIndex(u"idxID", u"ID")->Name())
    , m_materialsView(m_materials, m_materials.AddIndex(u"idxSort", u"Code")->Name())
    , m_labourFactor(project.Property().GetValue(kLabourFactorProperty).ToDouble())
    , m_compositeRate(project.Property().GetCompositeRate())
{
    OpenTable(m_altitudes, project.GetConnection(), m_altitudes.Name());
    OpenTable(m_materials, project.GetConnection(), m_materials.Name());
    // The materials are filled in and calculated before the rules are installed and the views
    // opened, so this runs without the handlers that answer edits.
    LoadMaterials();
    CalcCompositeRate();
    InstallRules();
    m_altitudesView.Open();
    m_materialsView.Open();
}

void TKvColdHighRatesData::InstallRules()
{
    const auto emptyIsZero = [](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        if (value.GetDataType() == FieldType::Float && Trim(text).isEmpty())
            text = u"0"_s;
        return true;
    };
    m_materialsView.OnSetText = emptyIsZero;
    m_altitudesView.OnSetText = [emptyIsZero](QString& text, TlmDataRecord& record, TlmValue value,
                                              const TlmViewColumn& column) {
        if (!emptyIsZero(text, record, value, column))
            return false;
        if (value.GetFieldIndex() != HighAltitudeRecord::Col::Altitude || IsWholeMetres(text))
            return true;
        ShowWarningMessage(u"海拔高度“%1”无效，请输入以米计的海拔。"_s.arg(text));
        return false;
    };

    // Numbers a new stretch one above the highest ID: 1 and 4 in the table give 5, and the first
    // stretch gets 1.
    m_altitudesView.AfterAddRecord = ForRecord<HighAltitudeRecord>([this](HighAltitudeRecord& added) {
        int highest = 0;
        for (const HighAltitudeRecord& stretch : m_altitudes.Records())
            highest = std::max(highest, stretch.ID());
        added.SetID(highest + 1);
    });
    m_altitudesView.AfterValueChanged = [this](TlmValue) { CalcHighland(); };
    m_altitudesView.AfterDeleteRecord = [this](TlmDataRecord&) { CalcHighland(); };

    // Materials come from the libraries, through AddMaterials.
    m_materialsView.BeforeAddRecord = [](TlmDataRecord&) { return false; };
    m_materialsView.AfterValueChanged = [this](TlmValue) { CalcCompositeRate(); };
    m_materialsView.AfterDeleteRecord = [this](TlmDataRecord&) { CalcCompositeRate(); };
}

// An empty table starts with the library's basket and its weights. Otherwise the stored rows and
// their weights stay, and only the prices are refreshed from the project's resource with the same
// key; a row without such a resource keeps its stored prices.
void TKvColdHighRatesData::LoadMaterials()
{
    if (m_materials.RecordCount() == 0) {
        for (const auto& [key, weight] : m_library.Basket())
            AddMaterial(key, weight);
        return;
    }
    for (CompositeMaterialRecord& row : m_materials.Records()) {
        if (const auto* resource =
                m_project.ProjectGLJ().FindByKey(MakeGLJKey(row.Code(), row.Name(), row.Specs(), row.Unit()))) {
            row.SetBasePrice(resource->BasePrice());
            row.SetBudgetPrice(resource->BudgetPrice());
        }
    }
}

void TKvColdHighRatesData::AddMaterial(const QString& key, double weight)
{
    const auto* resource = m_project.ProjectGLJ().AddGLJ(kActiveLibID, key, ResourceSearch::Everywhere).record;
    // A material already listed is left as it is, so adding it again neither doubles it nor resets
    // its weight.
    if (!resource || m_materials.Locate(u"ID", resource->ID()))
        return;
    m_materials.AddRecord([&](CompositeMaterialRecord& row) {
        row.SetID(resource->ID());
        row.SetCode(resource->Code());
        row.SetName(resource->Name());
        row.SetSpecs(resource->Specs());
        row.SetUnit(resource->Unit());
        row.SetBasePrice(resource->BasePrice());
        row.SetBudgetPrice(resource->BudgetPrice());
        row.SetRatio(weight);
    });
}

// The rate is worked out once, after the whole batch. Rows with weight 0 leave it unchanged until
// a weight is typed.
void TKvColdHighRatesData::AddMaterials(const QStringList& keys)
{
    for (const QString& key : keys)
        AddMaterial(key, 0);
    CalcCompositeRate();
}

// The rate is one plus the average rise, weighted by Ratio. A material going from 100 to 150 with
// weight 0.6 and one from 20 to 26 with weight 0.4 contribute 50 × 0.6 and 30 × 0.4, together 42,
// so the rate is 1 + 42 / 100 = 1.42. When the weights add up to 0, the rate is 0.
void TKvColdHighRatesData::CalcCompositeRate()
{
    Extended weights = 0;
    Extended weightedRise = 0;
    for (CompositeMaterialRecord& row : m_materials.Records()) {
        const Extended basePrice = row.BasePrice().ToExtended();
        row.SetPriceDifference(row.BudgetPrice() - row.BasePrice());
        row.SetIncrease(basePrice == 0 ? 0 : Rounded(row.PriceDifference().ToExtended() * 100 / basePrice));
        weights += row.Ratio();
        // The cap applies only to the sum: a rise of 350 percent stays 350 in the row but counts
        // as 200.
        weightedRise += Extended(row.Ratio()) * std::min(row.Increase(), kHighestCountedRise);
    }
    m_compositeRate = weights == 0 ? 0 : Rounded(1 + weightedRise / (100 * weights));
    emit ResultsChanged();
}

// Weights each stretch by its share of the road. With 3 km at factor 1.1 and 1 km at 1.3, the
// labour factor is 0.825 + 0.325 = 1.15. The first pass must finish before the second, which needs
// the total length and the RGRate of each stretch.
void TKvColdHighRatesData::CalcHighland()
{
    Extended length = 0;
    for (HighAltitudeRecord& stretch : m_altitudes.Records()) {
        stretch.SetRGRate(m_library.LabourFactorAt(WholeMetres(stretch)));
        length += stretch.RoadLength();
    }

    m_highlandRates = {};
    if (length > 0) {
        const int digits = m_project.Digits().GetRateDigit();
        m_labourFactor = 0;
        for (const HighAltitudeRecord& stretch : m_altitudes.Records()) {
            const Extended kilometres = stretch.RoadLength();
            // Each share is rounded before it is added, so the sum can differ slightly from an
            // average rounded once at the end.
            m_labourFactor += Rounded(kilometres * stretch.RGRate() / length);
            const ColdHighLibrary::Rates rates = m_library.RatesAtAltitude(WholeMetres(stretch));
            for (std::size_t kind = 0; kind < rates.size(); ++kind)
                m_highlandRates[kind] += Rounded(kilometres * rates[kind] / length, digits);
        }
    }
    emit ResultsChanged();
}

void TKvColdHighRatesData::Apply()
{
    // The rates cannot be undone, so the wages that go with them must not be either.
    const HistoryPause pause(m_project.OpManager());
    // This may fail, and so comes before any change.
    m_project.ProjectGLJ().EnsureLabourResources();
    CalcHighland();
    CalcCompositeRate();

    TKvFeeRates& rates = m_project.FeeRates();
    TFeeCalc& calculator = m_project.FeeCalc();
    rates.MarkDatabaseChanged();
    m_altitudes.Save();
    m_materials.Save();
    // Calculate can write the rates of the item's option to the fee kinds, so it runs before
    // ApplyHighlandRates puts the averaged rates in.
    if (std::optional<FeeItem> highland = calculator.FindParam(FeeItemID::Highland)) {
        highland->param = 0;
        highland->caption = u"高寒高海拔"_s;
        calculator.Calculate(*highland);
    }
    rates.SetColdHighRates(true);
    m_project.Property().SetValue(kLabourFactorProperty, m_labourFactor);
    rates.SetCompositeRate(m_compositeRate);
    ApplyLabourPrices();
    ApplyHighlandRates();
    // Has to follow ApplyHighlandRates, which sets rates without updating the sums; this call ends
    // by recalculating the sums of all fee kinds.
    calculator.RecalcColdHighItems();
    rates.FillStdCacheFromFees();
    rates.ClearRationPriceRatio();
}

// The properties keep the wages from before the first run, so that a second run does not raise them again.
void TKvColdHighRatesData::ApplyLabourPrices()
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    TKvProjProperty& property = m_project.Property();
    const auto scale = [&](TKvProjectGLJRecord& resource, QStringView key) {
        if (!property.ValueExists(key))
            property.SetValue(key, resource.BudgetPrice());
        if (m_labourFactor <= 0)
            return;
        // The factor applies to the stored wage, not the current one: with 100 stored, a factor of
        // 1.2 gives 120, and a later run with 1.3 gives 130 rather than 156.
        const Currency wage = Currency::FromFloat(property.GetValue(key).ToCurrency().ToExtended() * m_labourFactor);
        resource.SetBudgetPrice(
            Currency::FromFloat(Rounded(wage.ToExtended(), m_project.Digits().GetBudgetPriceDigit())));
    };

    const auto [labour, machineLabour] = resources.EnsureLabourResources();
    scale(*labour, kLabourPriceProperty);
    scale(*machineLabour, kMachineLabourPriceProperty);
    if (m_labourFactor <= 0)
        return;
    // The machine-labour table first, so that the shifts are priced with the new wage. Then the machines and
    // materials priced with these wages follow at once, as after any other change of a price.
    resources.MachineData().SetLabourPrices(machineLabour->BudgetPrice());
    TKvProjectGLJRecord* const wages[] = {labour, machineLabour};
    resources.ApplyPriceChanges(wages);
}

void TKvColdHighRatesData::ApplyHighlandRates()
{
    const std::optional<FloatColumn> column = FeeRecord::ItemColumn(m_library.ItemID());
    for (ProjectFeeRecord& kind : m_project.FeeRates().FeeKinds()) {
        // The rates are indexed from 0 by the kind's code minus one, which is meant for standard
        // kinds alone; other kinds keep what they have.
        if (column && IsStandardFeeKind(kind.Code()))
            kind.Set(*column, m_highlandRates[kind.Code() - 1]);
    }
}

} // namespace kovalt
