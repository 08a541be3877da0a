/*
 * Prices the transport and origin rations of a material and keeps them in step with their
 * parameters and coefficients. A changed parameter or coefficient is written to its table first;
 * ReadjustRation then reads it back, derives each line's quantities from the original library
 * quantity and passes on to RecalcRationAndOwner, which updates the ration, its row and the
 * material's price in that order. The setters that take a side act on the current record of that
 * side's view and do nothing when there is none.
 */
#include "data/dataset/record_copy.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/number_texts.h"
#include "model/adjustments/adjust_texts.h"
#include "model/fees/fee_rates.h"
#include "model/materials/exact_amounts.h"
#include "model/materials/material_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/project_glj.h"
#include "platform/errors.h"

namespace kovalt {

namespace {

using Line = TKvMaterialGLJListRecord;
using Param = TKvMaterialMinorRationRecord;
using Coef = TKvMaterialXSAdjustRecord;

constexpr int kQuantityDigits = 3;
// Applies to what GetRationParams hands out; StepsOf works with the unrounded value.
constexpr int kShownParamDigits = 2;
constexpr int kCoefCalcOrder = 1000;
constexpr int kRationLevelFlag = 1;
// InitRationCoefs stores these unselected, so the 0.8 takes effect only once the main coefficient
// is selected.
constexpr MaterialFactors kDefaultMainFactors{0.8, {0.8, 0.8, 0.8}};

/// What one unit of a ration costs, at the project's prices and at the library's.
struct UnitCosts
{
    Currency labour;
    Currency material;
    Currency machine;
    Currency baseLabour;
    Currency baseMachine;
    // Takes in every line at its RationPrice except semi-finished and base-price ones, so it is
    // not simply baseLabour plus baseMachine.
    Currency base;
};

// Material lines have no base sum of their own: their RationPrice reaches only the total, as does
// that of the further types not left out of it.
UnitCosts SumRationLines(const RecordRange<Line>& lines)
{
    UnitCosts costs;
    for (const Line& line : lines) {
        const auto add = [&](Currency& sum, Currency price) {
            sum = AmountOfRaw(RawOf(sum) + RawOf(price) * line.Quantity());
        };
        const auto type = static_cast<ResourceType>(line.Type());
        if (type == ResourceType::Labour) {
            add(costs.labour, line.BudgetPrice());
            add(costs.baseLabour, line.RationPrice());
        } else if (type == ResourceType::Material) {
            add(costs.material, line.BudgetPrice());
        } else if (type == ResourceType::Machine) {
            add(costs.machine, line.BudgetPrice());
            add(costs.baseMachine, line.RationPrice());
        }
        if (type != ResourceType::SemiFinished && type != ResourceType::RationBasePrice)
            add(costs.base, line.RationPrice());
    }
    return costs;
}

// The unit sum comes in unrounded and only the product is rounded.
Currency Fee(Currency amount, double factor)
{
    return Currency::FromFloat(RoundedExtended(amount.ToExtended() * factor, kRowPriceDigits));
}

// 1.234 at a factor of 0.8 gives 0.9872, kept as 0.987. A factor of 1 still rounds to three
// digits.
double Scaled(double quantity, double factor)
{
    return static_cast<double>(RoundedExtended(static_cast<Extended>(quantity) * factor, kQuantityDigits));
}

/// Not rounded to whole steps. A parameter without a step changes nothing.
Extended StepsOf(const Param* param)
{
    if (!param || param->IncStep() == 0)
        return 0;
    // With a base of 1 and a step of 0.5, a value of 2.25 makes 2.5 steps. A value on the other
    // side of the base gives a negative count, which lowers quantities instead of raising them
    // when the line's increment is positive.
    return (static_cast<Extended>(param->NewValue()) - param->BaseValue()) / param->IncStep();
}

// Has a value only if the row exists, is selected and holds text; otherwise ReadjustRation leaves
// that coefficient out.
std::optional<MaterialFactors> SelectedFactors(const Coef* row)
{
    if (!row || !row->Selected() || row->Data().isEmpty())
        return {};
    return ParseCoefText(row->Data()).factors;
}

// Unlike SelectedFactors, this also returns the factors of a row that is not selected.
MaterialRationCoef Offer(const Coef* row)
{
    if (!row)
        return {};
    return {.offered = true, .selected = row->Selected(), .factors = ParseCoefText(row->Data()).factors};
}

QString FormatRationName(const QString& pattern, const std::vector<MaterialRationParam>& params)
{
    // A ration may have fewer than two parameters; the missing ones go in as 0.
    const auto value = [&](std::size_t index) { return index < params.size() ? params[index].value : 0; };
    return FormatTwoRoundedNumbers(pattern, value(0), value(1));
}

} // namespace

int TMaterialData::RationLibID() const
{
    // While m_rationLibId is -1, the project's active library stands in.
    return m_rationLibId == -1 ? m_project.RationLibs().ActiveLibID() : m_rationLibId;
}

int TMaterialData::NextRationSerialNo(int rowId, MaterialSide side) const
{
    const auto rations = m_tables.RationsOfRow(rowId, side);
    // Relies on the range ending with the highest number. After 1, 2 and 5 comes 6, so gaps are
    // not filled.
    return rations.empty() ? 1 : rations.back().SerialNo() + 1;
}

double TMaterialData::GetGYFeeRate(int feeKind) const
{
    // A zero rate makes the GY fee in CalcRation zero as well.
    if (!m_project.Property().GetIsCalcGYFeeRate())
        return 0;
    return m_project.FeeRates().GetRate(RateType::Highland, feeKind);
}

void TMaterialData::CalcRation(Ration* ration)
{
    if (!ration)
        return;
    const UnitCosts unit = SumRationLines(m_tables.LinesOfRation(ration->ID()));
    const double quantity = ration->Quantity();

    // Later statements read back fees set by earlier ones, so the order of the setters matters.
    const RecordEdit edit(*ration);
    ration->SetLabourFee(Fee(unit.labour, quantity));
    ration->SetMaterialFee(Fee(unit.material, quantity));
    ration->SetMachineFee(Fee(unit.machine, quantity));
    ration->SetRLabourFee(Fee(unit.baseLabour, quantity));
    ration->SetRMaterialFee({});
    ration->SetRMachineFee(Fee(unit.baseMachine, quantity));
    // Adds the fees as already rounded, so the total agrees with the three parts stored beside it.
    ration->SetDirectFee(ration->LabourFee() + ration->MaterialFee() + ration->MachineFee());
    // Here the unit cost is rounded before it is multiplied, the reverse of Fee. If the digits
    // were two, 1.234 for 10 units would give 12.30 here but 12.34 through Fee.
    ration->SetRationDirectFee(AmountOfRaw(RawOf(RoundMoney(unit.base, kRowPriceDigits)) * quantity));

    // Charged on labour and machines at their RationPrice, without materials; both R fees must be
    // set by now.
    const Currency highAltitude =
        AmountOfRaw(RawOf(ration->RLabourFee() + ration->RMachineFee()) * GetGYFeeRate(ration->GYFeeKind()));
    ration->SetGYFee(RoundMoney(highAltitude, kRowPriceDigits));
    ration->SetFZFee(Fee(ration->RLabourFee(), m_project.Property().GetFZFeeRate()));
    ration->SetDirectWorkFee(ration->DirectFee() + ration->GYFee() + ration->FZFee());
}

void TMaterialData::CalcRow(int rowId, MaterialSide side, WithoutSources withoutRations)
{
    if (side == MaterialSide::Transport)
        CalcTransRow(m_tables.FindTransRow(rowId), withoutRations);
    else
        CalcOrgRow(m_tables.FindOrgRow(rowId), withoutRations);
}

// Works outwards from the ration to its row and then to the owning material, so each stage finds
// the one before it already updated.
void TMaterialData::RecalcRationAndOwner(Ration& ration)
{
    CalcRation(&ration);
    CalcRow(ration.BillsID(), ration.PriceSide(), WithoutSources::Keep);
    CalcPriceByID(ration.OwnerID(), {.notifyCurrent = true});
}

void TMaterialData::SyncRationItemQuantity(const Ration& ration)
{
    const double quantity = RoundToDigits(ration.Quantity(), m_project.Digits().GetRationQuantityDigit());
    for (Line& line : m_tables.LinesOfRation(ration.ID())) {
        if (line.RationItemQuantity() != ration.Quantity())
            line.SetRationItemQuantity(quantity);
    }
}

// Puts a line back to the resource and quantity it was named with. GLJID has to be set before the
// price, which is looked up by it.
void TMaterialData::InitRationLine(Line& line) const
{
    line.SetGLJID(line.RGLJID());
    line.SetRQuantity(line.OrgRQuantity());
    line.SetQuantity(line.OrgRQuantity());
    line.SetBudgetPrice(m_resources.GetBudgetPrice(line.GLJID()));
}

// Starts from OrgRQuantity each time, so repeated changes do not pile up. All quantities are
// computed and checked before the first line is written, so an abort leaves the lines as they
// were. With an empty entry the check for negative quantities is skipped.
void TMaterialData::ReadjustRation(int rationId, const QString& entry)
{
    Ration* ration = m_tables.FindRation(rationId);
    if (!ration)
        return;
    const auto main = SelectedFactors(m_tables.FindCoef(rationId, static_cast<int>(MaterialCoef::MainRation)));
    const auto whole = SelectedFactors(m_tables.FindCoef(rationId, static_cast<int>(MaterialCoef::WholeRation)));
    const Param* first = m_tables.FindParam(rationId, 1);
    const Extended steps1 = StepsOf(first);
    // The second parameter counts only when there is a first, as in GetRationParams.
    const Extended steps2 = first ? StepsOf(m_tables.FindParam(rationId, 2)) : 0;

    struct Worked
    {
        Line* line;
        double rQuantity;
        double quantity;
    };
    std::vector<Worked> lines;
    for (Line& line : m_tables.LinesOfRation(rationId)) {
        const auto type = static_cast<ResourceType>(line.Type());
        double standard = RoundToDigits(line.OrgRQuantity(), kQuantityDigits);
        if (main)
            standard = Scaled(standard, main->lines.For(type));
        // MinorRQ3 covers the combined effect of both parameters. A standard of 1.5 with a main
        // factor of 0.8 is 1.2; two steps of the first parameter at 0.1 make it 1.4, and with no
        // steps of the second the other terms vanish.
        const auto rQuantity = static_cast<double>(standard + steps1 * line.MinorRQ1() + steps2 * line.MinorRQ2() +
                                                   steps1 * steps2 * line.MinorRQ3());
        // A custom quantity replaces the computed one as the base for the whole-ration factor,
        // though rQuantity is still stored. At a factor of 1.1, a computed 1.4 becomes 1.54, while
        // a custom 2 becomes 2.2.
        const double base = line.IsNull(Line::Col::CustomQuantity) ? rQuantity : line.CustomQuantity();
        lines.push_back({&line, rQuantity, Scaled(base, whole ? whole->lines.For(type) : 1)});
    }
    // A shorter haul may take a line down to nothing, but no further.
    for (const Worked& worked : lines) {
        // Taking the smaller of the two keeps a positive custom quantity from hiding a computed
        // one below zero.
        if (const double least = std::min(worked.rQuantity, worked.quantity); !entry.isEmpty() && least < 0) {
            ShowWarningMessage(
                NegativeQuantityText(entry, m_resources.GetName(worked.line->GLJID()), least, kQuantityDigits));
            throw Abort();
        }
    }
    for (const Worked& worked : lines) {
        const RecordEdit edit(*worked.line);
        worked.line->SetRQuantity(worked.rQuantity);
        worked.line->SetQuantity(worked.quantity);
    }

    const QStringList adjustments =
        DescribeFactors(main.value_or(MaterialFactors{})) + DescribeFactors(whole.value_or(MaterialFactors{}));
    {
        // The braces end this edit before CalcRation opens its own on the same ration.
        const RecordEdit edit(*ration);
        if (!ration->MaskName().isEmpty())
            ration->SetName(FormatRationName(ration->MaskName(), GetRationParams(rationId)));
        ration->SetAdjustState(adjustments.join(u", "_s));
    }
    RecalcRationAndOwner(*ration);
}

std::vector<MaterialRationParam> TMaterialData::GetRationParams(int rationId) const
{
    std::vector<MaterialRationParam> params;
    for (const int index : {1, 2}) {
        const Param* param = m_tables.FindParam(rationId, index);
        // Stopping at the first gap keeps positions aligned with indexes: element 0 is parameter
        // 1.
        if (!param)
            break;
        params.push_back({param->ParamName(), RoundToDigits(param->NewValue(), kShownParamDigits)});
    }
    return params;
}

void TMaterialData::ShowRationParams(int rationId, MaterialSide side)
{
    if (m_tables.params.Active())
        emit RationParamsChanged(side, GetRationParams(rationId));
}

void TMaterialData::SetRationParam(int paramIndex, MaterialSide side, double value)
{
    const Ration* ration = RationsView(side).CurrentRecord();
    if (Param* param = ration ? m_tables.FindParam(ration->ID(), paramIndex) : nullptr) {
        // Has to come before ReadjustRation, which takes the value from the table.
        param->SetNewValue(value);
        ReadjustRation(ration->ID(), ParameterEntry(param->ParamName(), value));
    }
}

// Empty without a current ration. The main coefficient is offered only if parameter 1 exists, the
// same condition under which InitRationCoefs creates its row.
std::optional<MaterialRationCoefs> TMaterialData::GetRationCoefs(MaterialSide side) const
{
    const Ration* ration = RationsView(side).CurrentRecord();
    if (!ration)
        return {};
    const auto rowOf = [&](MaterialCoef which) { return m_tables.FindCoef(ration->ID(), static_cast<int>(which)); };
    return MaterialRationCoefs{
        .mainRation = Offer(m_tables.FindParam(ration->ID(), 1) ? rowOf(MaterialCoef::MainRation) : nullptr),
        .wholeRation = Offer(rowOf(MaterialCoef::WholeRation))};
}

void TMaterialData::SetRationCoef(MaterialCoef which, bool selected, MaterialSide side, const MaterialFactors& factors)
{
    if (const Ration* ration = RationsView(side).CurrentRecord()) {
        WriteCoefRow(ration->ID(), which, selected, factors);
        // The text appears in the warning if a line would go negative; not being empty, it also
        // turns that check on.
        ReadjustRation(ration->ID(), u"将定额系数改为“%1”"_s.arg(DescribeFactors(factors).join(u", "_s)));
    }
}

void TMaterialData::InitRationCoefs(int rationId)
{
    if (m_tables.FindParam(rationId, 1))
        WriteCoefRow(rationId, MaterialCoef::MainRation, false, kDefaultMainFactors);
    WriteCoefRow(rationId, MaterialCoef::WholeRation, false, {});
}

void TMaterialData::WriteCoefRow(int rationId, MaterialCoef which, bool selected, const MaterialFactors& factors)
{
    const int coeId = static_cast<int>(which);
    // Reuses the row found for this ration and coefficient, so repeated calls do not add
    // duplicates.
    EditOrAdd(m_tables.coefs, m_tables.FindCoef(rationId, coeId), [&](Coef& row) {
        row.SetRationID(rationId);
        row.SetCoeID(coeId);
        row.SetSelected(selected);
        row.SetCalcOrder(kCoefCalcOrder);
        row.SetFlag(kRationLevelFlag);
        row.SetData(FormatCoefText(factors));
    });
}

} // namespace kovalt
