/*
 * Works out the budget price of one machine shift and hands a changed price on to the project's
 * resources. CalcPrice handles one machine, taking its fuel part from FuelCosts, and CalcAllPrices
 * repeats that for the whole table. ResourcePriceChanged is the way in when a resource's price
 * moves: it asks IsMachineCostResource whether machines can depend on it and, unless told to leave
 * them, reprices them all.
 */
#include "foundation/messages/progress.h"
#include "model/machines/machine_costs.h"
#include "model/machines/machine_data.h"
#include "model/materials/exact_amounts.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"
#include "platform/text_encoding.h"

#include <algorithm>

namespace kovalt {

namespace {

// Rounds once, on the finished product; the two factors go in unrounded.
Currency Cost(Currency quantity, Currency price, int digits)
{
    return RoundMoney(static_cast<double>(RawProduct(quantity, price) / Currency::kScale), digits);
}

} // namespace

Currency TMachineData::FuelCosts(const Machine& machine) const
{
    const int digits = m_project.Digits().GetBudgetPriceDigit();
    // A fuel that is also listed in the machine's composition is charged by the second loop below,
    // so the first must pass over it or it would count twice.
    const auto isInComposition = [&](MoneyColumn column) {
        return std::ranges::any_of(kMachineGases, [&](const MachineGas& gas) {
            return gas.column == column && FindDetail(machine.ID(), gas.name.toString());
        });
    };

    Currency costs;
    for (std::size_t fuel = 0; fuel < Machine::kFuels.size(); ++fuel) {
        const MoneyColumn column = Machine::kFuels[fuel];
        // The first key stands for labour, as ResourcePriceChanged shows, so fuel 0 takes key 1.
        // Both arrays must keep the same order.
        if (const Currency quantity = machine.Get(column); !quantity.IsZero() && !isInComposition(column))
            costs += Cost(quantity, m_resources.GetBudgetPriceByKey(FuelPowerGLJKeys[fuel + 1]), digits);
    }
    // These terms alone round a half to the even digit.
    for (const Detail& detail : CompositionOf(machine.ID())) {
        const double cost = detail.Quantity() * m_resources.GetBudgetPrice(detail.ID()).ToDouble();
        costs += Currency::FromFloat(RoundHalfEven(cost, digits));
    }
    return costs;
}

void TMachineData::CalcPrice(Machine& machine)
{
    const int digits = m_project.Digits().GetBudgetPriceDigit();
    Currency fixed;
    for (const MoneyColumn column : kFixedCostColumns)
        fixed += RoundMoney(machine.Get(column), digits);
    const Currency fuel = FuelCosts(machine);
    const Currency variable =
        Cost(machine.RG(), GetLabourPrice(machine.RGType()), digits) + fuel + RoundMoney(machine.YLCC(), digits);
    // The fee rate applies to the fixed part alone, and BBFee is stored without it: fixed 100,
    // rate 1.2 and variable 50 give a price of 170 with a BBFee of 100.
    const Extended shift = fixed.ToExtended() * m_project.Property().GetMachineBBFeeRate() + variable.ToExtended();
    const Currency price = RoundMoney(static_cast<double>(shift), digits);

    if (price != machine.Price() || fuel != machine.DLRL() || fixed != machine.BBFee() || variable != machine.KBFee()) {
        const RecordEdit edit(machine);
        machine.SetPrice(price);
        machine.SetDLRL(fuel);
        machine.SetBBFee(fixed);
        machine.SetKBFee(variable);
    }
    // Compared apart from the test above, so a resource that is out of step is updated even when
    // the machine's record did not change. A zero price is not passed on.
    if (!price.IsZero() && m_resources.GetBudgetPrice(machine.ID()) != price)
        m_resources.MachinePriceChanged(machine.ID(), price);
}

void TMachineData::CalcAllPrices()
{
    const auto machines = m_machines.Records();
    std::optional<ProgressScope> progress;
    if (!m_project.IsBackgroundOpen() && !machines.empty())
        progress.emplace(machines.size(), u"正在处理，请稍候>>>"_s);
    int done = 0;
    for (Machine& machine : machines) {
        if (progress)
            StepProgress(1, u"正在计算机械台班预算价：当前机械“%1 ...”"_s.arg(machine.Code()));
        CalcPrice(machine);
        SetMainStatusProgress(done++ * 100 / machines.size());
    }
}

bool TMachineData::IsMachineCostResource(QStringView key) const
{
    if (IsFuelPowerGLJKey(key))
        return true;
    if (m_allFuels.empty())
        return false;
    const QString name = GetGLJKeyName(key);
    return std::ranges::any_of(m_allFuels, [&](const FuelColumn& fuel) { return SameText(fuel.name, name); });
}

bool TMachineData::ResourcePriceChanged(QStringView key, Machines machines, Currency price)
{
    if (!m_resources.MachinesDirty() || !IsMachineCostResource(key))
        return false;
    // Stored before the exit for Leave, so a caller that puts off the recalculation still has the
    // new labour prices in place.
    if (key == FuelPowerGLJKeys.front())
        SetLabourPrices(price);
    if (machines == Machines::Leave)
        return false;
    CalcAllPrices();
    return true;
}

} // namespace kovalt
