/*
 * Adds up the resource lines of a ration into the cost of one unit of it, split by labour,
 * material and machine, at the side's prices and at the library's. RowCalculator passes the sums
 * to FeeChain, which brings in the ration's own quantity. Digits and wage are read once in the
 * constructor and machines are remembered as they turn up, so a change to them needs a new summer.
 */
#include "model/rations/calculation/resource_summer.h"

#include "foundation/numbers/money.h"
#include "model/machines/machine_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/calculation/fee_chain.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

constexpr int kAmountDigits = 4;

Currency LineAmount(Currency price, int priceDigits, double quantity)
{
    return RoundMoney(RoundToDigits(price, priceDigits) * quantity, kAmountDigits);
}

} // namespace

ResourceSummer::ResourceSummer(TKvProject& project, Side side)
    : m_project(project)
    , m_lines(project.GLJData())
    , m_side(side)
    , m_quantityDigits(project.Digits().GetGLJQuantityDigit())
    , m_priceDigits(project.Digits().GetBudgetPriceDigit())
{
    // Without an operators' resource the wage stays 0, and so does MachineLabour.
    if (const TKvProjectGLJRecord* operators = project.ProjectGLJ().MachineLabourGLJ())
        m_operatorWage = operators->BudgetPrice();
}

double ResourceSummer::QuantityOf(const TKvGLJRecord& line) const
{
    return RoundToDigits(line.Quantity(m_side), m_quantityDigits);
}

ResourceSummer::ShiftInputs ResourceSummer::InputsOf(int machineId)
{
    if (const auto known = m_machines.constFind(machineId); known != m_machines.cend())
        return *known;
    ShiftInputs inputs;
    if (const auto* machine = m_project.ProjectGLJ().MachineData().FindMachine(machineId))
        inputs = {.operatorDays = machine->RG().ToDouble(), .electricity = machine->Dian().ToDouble()};
    // Misses are kept as zeros too, so an id that is no machine is looked up only once.
    m_machines.insert(machineId, inputs);
    return inputs;
}

TKvRationResourceSums ResourceSummer::Sum(int rationId)
{
    TKvRationResourceSums sums;
    for (const TKvGLJRecord& line : m_lines.GetLinesOfRation(rationId)) {
        const double quantity = QuantityOf(line);
        const auto addTo = [&](Currency& priced, Currency& base) {
            const Currency baseAmount = LineAmount(line.RationPrice(), m_priceDigits, quantity);
            priced += LineAmount(line.BudgetPrice(m_side), m_priceDigits, quantity);
            base += baseAmount;
            // Bought ready-made: the amount counts here as well as in its kind's base sum, and
            // FeeChain later subtracts it to get leviedBase.
            if (line.CalculateType() > 0)
                sums.PurchasedBase += baseAmount;
        };
        switch (line.GetResourceType()) {
        case ResourceType::Labour:
            addTo(sums.Labour, sums.LabourBase);
            break;
        case ResourceType::Material:
        case ResourceType::Equipment:
            addTo(sums.Material, sums.MaterialBase);
            break;
        case ResourceType::Machine:
            addTo(sums.Machine, sums.MachineBase);
            // The operators' share is already within the machine price, so it is kept beside the
            // sums and not added to them. Half a shift with 2 operator days at a wage of 100 gives
            // 0.5 * 2 * 100 = 100.
            sums.MachineLabour += Times(m_operatorWage, Extended(quantity) * InputsOf(line.GLJID()).operatorDays);
            break;
        default:
            // A mix is priced through its ingredients, which have lines of their own.
            break;
        }
    }
    return sums;
}

} // namespace kovalt
