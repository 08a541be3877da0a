// The rates and coefficients that hold for a whole project.

#include "model/fees/fee_rates.h"

#include "libraries/fee_rates/fee_defaults.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "model/fees/fee_standards.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/strings.h"

#include <QRegularExpression>

namespace kovalt {
namespace {

constexpr Currency kDefaultProfit = 7.42_yuan;
constexpr Currency kFormerTax = 11_yuan;
constexpr Currency kCurrentTax = 9_yuan;

constexpr int kHighAltitudeMetres = 3000;
constexpr double kHighAltitudeCoef = 1.3;
constexpr Extended kCompositeShareOfBasePrice = 0.6L;

// Does nothing when the project lacks that parameter, so callers can pass on the result of
// FindFeeParam unchecked.
void Choose(FeeParamRecord* row, int param, const QString& caption)
{
    if (!row)
        return;
    const RecordEdit edit(*row);
    row->SetParam(param);
    row->SetCaption(caption);
}

} // namespace

// All three other rates share row 0, which the first edit creates. The edit scope ends with its
// block, so the row is complete before the arrays are loaded, and the arrays are loaded before the
// signal, so listeners that call GetRate get the new figure.
void TKvFeeRates::EditOthers(const std::function<void(FeeOthersRecord&)>& edit)
{
    if (FeeOthersRecord* others = m_others.GetRecord(0)) {
        const RecordEdit scope(*others);
        edit(*others);
    } else {
        m_others.AddRecord(edit);
    }
    LoadAllRateArrays();
    emit OthersChanged();
}

void TKvFeeRates::SetOtherRate(RateType type, Currency percent)
{
    if (type == RateType::EquipmentFee)
        EditOthers([&](FeeOthersRecord& others) { others.SetEquipmentFee(percent); });
    else if (type == RateType::Profit)
        EditOthers([&](FeeOthersRecord& others) { others.SetProfit(percent); });
    else if (type == RateType::Tax)
        EditOthers([&](FeeOthersRecord& others) { others.SetTax(percent); });
}

void TKvFeeRates::SetDefaultProfitAndTax()
{
    // Each call is an edit of its own, so the arrays are loaded and OthersChanged is emitted
    // twice.
    SetOtherRate(RateType::Profit, kDefaultProfit);
    SetOtherRate(RateType::Tax, kFormerTax);
}

void TKvFeeRates::ResetTaxRate()
{
    SetOtherRate(RateType::Tax, kCurrentTax);
}

void TKvFeeRates::SetNewProjectStandard()
{
    const auto chooseStandard = [this](int id, QStringView usualName) {
        Choose(FindFeeParam(FeeItemID::Standard), id, FeeStandardCaption(id, usualName));
    };
    // The area is tested before the project type: an estimate in this area gets
    // kInnerMongoliaStandard, not kEstimateStandard. It is also the one case that sets the region;
    // the others leave it as it is.
    if (m_project.GetProjArea() == kInnerMongoliaArea) {
        Choose(FindFeeParam(FeeItemID::Region), kInnerMongoliaRegion, u"内蒙古"_s);
        chooseStandard(kInnerMongoliaStandard, u"内蒙古费率标准(2011)");
    } else if (UsesEstimateStandard(m_project.GetProjType())) {
        chooseStandard(kEstimateStandard, u"部颁估算费率标准(2018)");
    } else {
        chooseStandard(kBudgetStandard, u"部颁概预算费率标准(2018)");
    }
}

EstimateRates TKvFeeRates::GetEstimateRates() const
{
    const EstimateFeeRateRecord* row = m_estimateRates.GetRecord(0);
    if (!row)
        return {};
    // Filled by position, so the order must match the members of EstimateRates.
    return {row->EquipmentFeeRate(), row->RemoveFeeRate(), row->ResearchFeeRate(), row->PreWorkFeeRate(),
            row->SpecialAssessFeeRate()};
}

void TKvFeeRates::EditEstimateRates(const std::function<void(EstimateFeeRateRecord&)>& edit)
{
    // The row is added with its ID first and edited afterwards, so the callback meets an existing
    // row in both cases.
    if (m_estimateRates.RecordCount() == 0)
        m_estimateRates.AddRecord([](EstimateFeeRateRecord& row) { row.SetID(1); });
    EstimateFeeRateRecord& row = *m_estimateRates.GetRecord(0);
    const RecordEdit scope(row);
    edit(row);
}

void TKvFeeRates::TakeUpRestoredRates()
{
    // The totals follow the rates as closely as they did when the rates were last in force.
    const QScopedValueRollback keepChanged(m_ratesChanged);
    // Loading may set m_ratesChanged. The guard puts the old value back only at the end of the
    // function, after the listeners have run.
    LoadAllRateArrays();
    emit OthersChanged();
}

// The first source that applies wins: the user's own ratio, then the high-altitude coefficient,
// then the composite rate. They are never multiplied together.
double TKvFeeRates::GetRationPriceCoef() const
{
    if (const double ratio = m_project.Property().GetRationPriceRatio(); ratio != 0)
        return ratio;
    if (UseHighAltitudeCoef())
        return kHighAltitudeCoef;
    return static_cast<double>(ColdHighFactor(kCompositeShareOfBasePrice));
}

Extended TKvFeeRates::ColdHighFactor(Extended share) const
{
    const Extended composite = GetColdHighRates() ? GetCompositeRate() : 0;
    // With a composite rate of 1.2 and a share of 0.6 the factor is 0.2 * 0.6 + 1 = 1.12. A rate
    // of 0 means none; put through the formula it would give 0.4 and cut the price.
    return composite == 0 ? 1 : (composite - 1) * share + 1;
}

bool TKvFeeRates::UseHighAltitudeCoef() const
{
    // Cold and high-altitude rates switch this coefficient off, so the altitude is not counted
    // twice.
    return AboveAltitude3000() && m_project.Property().GetCalcHigherThan3K() && !GetColdHighRates();
}

void TKvFeeRates::ChangeCoefficient(const std::function<void()>& change)
{
    // Compares the effective coefficient, not the property. If the user's own ratio is 1.1, a new
    // composite rate leaves the result at 1.1, and nothing is marked or signalled.
    const double before = GetRationPriceCoef();
    change();
    if (GetRationPriceCoef() == before)
        return;
    MarkRatesChanged();
    emit OthersChanged();
}

bool TKvFeeRates::GetColdHighRates() const
{
    return m_project.Property().GetColdHighRates();
}

void TKvFeeRates::SetColdHighRates(bool on)
{
    ChangeCoefficient([&] { m_project.Property().SetColdHighRates(on); });
    // Sent even when the coefficient here stayed the same, because another project's coefficient
    // may still depend on it. During a shared update NotifyChange holds it back.
    NotifyChange({.subject = SharedFeeChange::Subject::ColdHighRates, .value = on});
}

double TKvFeeRates::GetCompositeRate() const
{
    return m_project.Property().GetCompositeRate();
}

void TKvFeeRates::SetCompositeRate(double rate)
{
    ChangeCoefficient([&] { m_project.Property().SetCompositeRate(rate); });
    NotifyChange({.subject = SharedFeeChange::Subject::CompositeRate, .value = rate});
}

void TKvFeeRates::SetRationPriceRatio(double ratio)
{
    ChangeCoefficient([&] { m_project.Property().SetRationPriceRatio(ratio); });
    NotifyChange({.subject = SharedFeeChange::Subject::RationPriceRatio, .value = ratio});
}

void TKvFeeRates::ClearRationPriceRatio()
{
    ChangeCoefficient([&] { m_project.Property().SetValue(u"RationPriceRatio", {}); });
}

bool TKvFeeRates::AboveAltitude3000() const
{
    return m_project.Property().GetCacheHigherThan3K();
}

void TKvFeeRates::SetAboveAltitude3000(bool above)
{
    // Setting the same value again does not touch the property.
    if (above != AboveAltitude3000())
        ChangeCoefficient([&] { m_project.Property().SetCacheHigherThan3K(above); });
}

bool TKvFeeRates::NamesHighAltitude(const QString& text)
{
    static const QRegularExpression number(u"[0-9]+"_s);
    // Strictly above the limit: "3500m" is true, "3000" is false, and "2000-3500m" is false
    // because 2000 comes first. Without a digit the captured text is empty, which converts to 0.
    return number.match(text).captured().toDouble() > kHighAltitudeMetres;
}

} // namespace kovalt
