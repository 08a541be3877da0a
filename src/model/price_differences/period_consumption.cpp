/*
 * Works out what one period uses of each resource and adds it to that period's quantity column in
 * the project's resource records. Ration lines are scaled by the share of their bill built in the
 * period; machine lines among them are held back as shifts, which the second step turns into fuel
 * and power. The third step breaks stored quantities of made materials down into their components.
 * Nothing here clears the column, so it has to be emptied before the first step.
 */
#include "model/price_differences/period_consumption.h"

#include "foundation/numbers/rounding.h"
#include "foundation/resources/resource_key.h"
#include "model/bills/bills_module.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "model/resources/project_glj.h"

#include <unordered_map>

namespace kovalt {
namespace {

using Resource = TKvProjectGLJRecord;
using MachineCol = TMachineData::Machine::Col;

constexpr int kQuantityDigits = 3;
constexpr QStringView kDieselKey = u"3003003;柴油;0号，-10号，-20号;kg";
constexpr QStringView kElectricityKey = u"3005002;电;;kW·h";

// What a shift consumes, in the order of FuelPowerGLJKeys. The gases take no part.
constexpr int kShiftInputs[] = {MachineCol::RG,  MachineCol::ZY,   MachineCol::QY,   MachineCol::CY,
                                MachineCol::Mei, MachineCol::Dian, MachineCol::Shui, MachineCol::MC};

bool IsLabourOrMaterial(int type)
{
    return type == static_cast<int>(ResourceType::Labour) || type == static_cast<int>(ResourceType::Material);
}

} // namespace

PeriodConsumption::PeriodConsumption(TKvProject& project, int period)
    : m_project(project)
    , m_period(period)
{
}

void PeriodConsumption::Add(int resourceId, Extended quantity)
{
    // Rounds the amount being added, not the sum, so two separate additions of 0.0004 leave the
    // column unchanged. An ID without a resource adds nothing.
    const FloatColumn column = Resource::PeriodQuantityColumn(m_period);
    if (Resource* resource = m_project.ProjectGLJ().FindByID(resourceId))
        resource->Set(column, resource->Get(column) + RoundToDigits(static_cast<double>(quantity), kQuantityDigits));
}

void PeriodConsumption::GatherRationLines()
{
    // Summed at full precision so that a resource is rounded once in this step: three lines of
    // 0.0004 make 0.0012 and store 0.001, where three calls of Add would store 0.
    std::unordered_map<int, Extended> consumed;
    for (const TKvRationRecord& ration : m_project.RationData().lmsRations().Records()) {
        // Apportionment bills have IDs of their own, and no periods.
        const TKvBillsRecord* bill =
            ration.IsApportioned() ? nullptr : m_project.BillsModule().FindRecordByID(ration.BillsItemID());
        // Stays 0 when no bill was found, so the test below stops at its first half and never
        // reads a null bill.
        const double built = bill ? bill->Get(TKvBillsRecord::PeriodQtyColumn(m_period)) : 0;
        if (built == 0 || bill->Quantity() == 0)
            continue;

        // With 200 of the ration on a bill of 1000, of which 250 is built in the period, this is
        // 200 × 250 / 1000 = 50; a line of 0.3 per unit then consumes 15.
        const Extended quantity = Extended(ration.Quantity()) * built / bill->Quantity();
        for (const TKvGLJRecord& line : m_project.GLJData().GetLinesOfRation(ration.ID())) {
            if (IsLabourOrMaterial(line.Type()))
                consumed[line.GLJID()] += quantity * line.Quantity();
            else if (line.Type() == static_cast<int>(ResourceType::Machine))
                m_shifts[line.GLJID()] += quantity * line.Quantity();
        }
    }
    for (const auto& [resourceId, quantity] : consumed)
        Add(resourceId, quantity);
}

void PeriodConsumption::AddMachineFuel()
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    for (std::size_t input = 0; input < std::size(kShiftInputs); ++input) {
        Extended total = 0;
        for (const auto& [machineId, shifts] : m_shifts) {
            if (const auto* machine = resources.MachineData().FindMachine(machineId))
                total += shifts * machine->GetValue(kShiftInputs[input]).GetAsExtended();
        }
        Add(resources.IDByKey(FuelPowerGLJKeys[input]), total);
    }

    const Resource* electricity = resources.FindByKey(kElectricityKey);
    // Read after the loop, so that electricity the loop has just added counts towards the diesel
    // as well.
    if (const double used = electricity ? electricity->Get(Resource::PeriodQuantityColumn(m_period)) : 0; used != 0)
        Add(resources.IDByKey(kDieselKey), resources.ElectricityCalc().DieselForElectricity(used));
}

void PeriodConsumption::AddSelfMadeMaterials()
{
    TProjectGLJ& resources = m_project.ProjectGLJ();
    for (const auto& line : resources.MaterialData().lmsMtGLJList().Records()) {
        const Resource* made = IsLabourOrMaterial(line.Type()) ? resources.FindByID(line.OwnerID()) : nullptr;
        if (!made)
            continue;
        // Both factors are per unit: 0.01 × 5 = 0.05, so 200 of the made material add 10 of this
        // component. The quantity of the made material itself is not reduced.
        const Extended perUnit = Extended(line.RationItemQuantity()) * line.Quantity();
        Add(line.GLJID(), made->Get(Resource::PeriodQuantityColumn(m_period)) * perUnit);
    }
}

} // namespace kovalt
