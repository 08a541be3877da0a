/*
 * Carries a resource's price to the lines, ration items, materials, machines and electricity that
 * use it. The carrying runs inside RunWave: the outermost call opens a wave and nested calls join
 * it. Collect gathers the rations touched, and at the end electricity is settled and each ration
 * and bill is recalculated once. Two flags, set by NoteComingChange before a price is stored,
 * remember that machines or electricity have yet to follow. Changes from the shared file wait in
 * m_queued until Flush carries them.
 */
#include "model/resources/price_propagation.h"

#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/machines/machine_data.h"
#include "model/materials/material_data.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/electricity_calc.h"
#include "platform/number_format.h"
#include "platform/text_encoding.h"

#include <QScopedValueRollback>

namespace kovalt {
namespace {

constexpr int kRecalcProgressMaximum = 200;

// Keeps the first of equal IDs and their order: an ID that does not make the set grow was there
// before. {3, 5, 3} becomes {3, 5}.
std::vector<int> WithoutRepetitions(std::vector<int> ids)
{
    QSet<int> seen;
    seen.reserve(std::ssize(ids));
    std::erase_if(ids, [&](int id) {
        const auto before = seen.size();
        seen.insert(id);
        return seen.size() == before;
    });
    return ids;
}

/// An equipment item keeps its base price in UnitPrice, which for other items is a result.
MoneyColumn BasePriceColumn(const TKvRationRecord& item)
{
    return item.IsEquipment() ? TKvRationRecord::Col::UnitPrice : TKvRationRecord::Col::RationUnitDirectFee;
}

} // namespace

PricePropagation::PricePropagation(TProjectGLJ& resources)
    : m_resources(resources)
    , m_project(resources.Project())
{
}

// Only sets flags and never clears them, so they stay until a later wave has dealt with them. A
// code that is no integer, such as "1001001-2", is looked up as 0.
void PricePropagation::NoteComingChange(const TKvProjectGLJRecord& resource)
{
    if (m_resources.MachineData().IsMachineCostResource(resource.Key()))
        m_machinesDirty = true;
    if (TElectricityCalcDM::GeneratorKW(StrToIntDef(resource.Code(), 0)) != 0)
        m_electricityDirty = true;
}

void PricePropagation::RunWave(PriceChange change, const std::function<void()>& work)
{
    // A nested call only does its work. Whether rations are collected and electricity is settled
    // is decided by the outermost change, whatever the nested one says.
    if (m_wave) {
        work();
        return;
    }
    Wave wave{.collecting = change.realTime && m_project.IsRealTimeCalc()};
    {
        // The rollback clears m_wave even when the work throws. Electricity is settled while the
        // wave is still open, so the lines it reprices are collected with the others.
        const QScopedValueRollback running(m_wave, &wave);
        work();
        if (!change.queued)
            SettleElectricity(change);
    }
    // Reached only when the work has succeeded, and with the wave closed already. The list is
    // empty unless both the change and the project are in real time.
    Recalculate(wave.rationIds);
}

void PricePropagation::Collect(int rationId)
{
    // Must be called inside a wave, since m_wave is null otherwise.
    if (m_wave->collecting)
        m_wave->rationIds.push_back(rationId);
}

void PricePropagation::CarryBudgetPrice(const TKvProjectGLJRecord& resource, PriceChange change)
{
    // A fuel price that was received or put off earlier is no reason to keep an unrelated price from the materials.
    std::optional<QScopedValueRollback<bool>> unrelated;
    // The flag is hidden only for the outermost call and comes back at the end, so the machines
    // still count as waiting for the fuel price.
    if (!m_wave && m_machinesDirty && !m_resources.MachineData().IsMachineCostResource(resource.Key()))
        unrelated.emplace(m_machinesDirty, false);

    RunWave(change, [&] {
        PriceLines(resource, change);
        PriceItems(resource);
        if (change.queued)
            return;
        const Currency price = resource.BudgetPrice();
        const auto owners = change.updateDependants ? TMaterialData::Owners::Recalculate : TMaterialData::Owners::Leave;
        m_resources.MaterialData().PropagateResourcePrice(resource.ID(), owners, price);
        const auto machines =
            change.updateDependants ? TMachineData::Machines::Recalculate : TMachineData::Machines::Leave;
        // The flag falls only when the machine data reports success. Otherwise the machines go on
        // waiting.
        if (m_resources.MachineData().ResourcePriceChanged(resource.Key(), machines, price))
            m_machinesDirty = false;
    });
}

void PricePropagation::CarryBudgetPrices(std::span<TKvProjectGLJRecord* const> resources, PriceChange change)
{
    // Opening the wave here makes the calls below join it: three resources used by one ration lead
    // to one calculation of that ration. The pointers must not be null.
    RunWave(change, [&] {
        for (const TKvProjectGLJRecord* resource : resources)
            CarryBudgetPrice(*resource, change);
    });
}

void PricePropagation::PriceLines(const TKvProjectGLJRecord& resource, PriceChange change)
{
    const Currency price = resource.BudgetPrice();
    for (TKvGLJRecord& line : m_project.GLJData().GetLinesOfGLJ(resource.ID())) {
        // A line that has the price already is passed over, so its ration is not recalculated for
        // nothing.
        if (line.BudgetPrice() == price)
            continue;
        line.SetBudgetPrice(price);
        if (change.queued) {
            line.SetRationPrice(resource.BasePrice());
            line.SetCalculateType(resource.CalculateType());
        }
        Collect(line.RationID());
    }
}

void PricePropagation::PriceItems(const TKvProjectGLJRecord& resource)
{
    const Currency price = resource.BudgetPrice();
    for (TKvRationRecord& item : m_project.RationData().ListRowsByGLJ(resource.ID())) {
        if (!item.IsItem() || item.UnitDirectFee() == price)
            continue;
        const RecordEdit edit(item);
        item.SetUnitDirectFee(price);
        // The first price of a new equipment item also becomes its base price. After 500 and then
        // 520, UnitPrice is still 500, while UnitDirectFee is 520.
        if (item.IsEquipment() && item.UnitPrice().IsZero() && resource.New())
            item.SetUnitPrice(price);
        Collect(item.ID());
    }
    BindItems(resource, [&](TKvRationRecord& item) { item.SetUnitDirectFee(price); });
}

// Items that have nothing but the resource's code and name become its own with its first new price.
void PricePropagation::BindItems(const TKvProjectGLJRecord& resource,
                                 const std::function<void(TKvRationRecord&)>& price)
{
    for (TKvRationRecord& item : m_project.RationData().ListRowsByGLJ(kNoPriceBackResource)) {
        if (!item.IsItem() || !item.Specs().isEmpty() || !item.Unit().isEmpty() ||
            !SameText(item.Code(), resource.Code()) || !SameText(item.Name(), resource.Name()))
            continue;
        const RecordEdit edit(item);
        price(item);
        // From now on the item is found by the resource's ID, so the next price reaches it through
        // the ordinary loops and not through here.
        item.SetGLJID(resource.ID());
        Collect(item.ID());
    }
}

void PricePropagation::CarryBasePrice(const TKvProjectGLJRecord& resource, PriceChange change)
{
    const Currency price = resource.BasePrice();
    // Materials, machines and electricity do not depend on it.
    change.queued = true;
    // The queued mark also keeps RunWave from settling electricity, so a waiting electricity flag
    // outlives this wave.
    RunWave(change, [&] {
        for (TKvGLJRecord& line : m_project.GLJData().GetLinesOfGLJ(resource.ID())) {
            if (line.RationPrice() != price) {
                line.SetRationPrice(price);
                Collect(line.RationID());
            }
        }
        for (TKvRationRecord& item : m_project.RationData().ListRowsByGLJ(resource.ID())) {
            if (item.IsItem() && item.Get(BasePriceColumn(item)) != price) {
                item.Set(BasePriceColumn(item), price);
                Collect(item.ID());
            }
        }
        BindItems(resource, [&](TKvRationRecord& item) { item.Set(BasePriceColumn(item), price); });
    });
}

// Once only, even if the generator sets should themselves run on electricity.
void PricePropagation::SettleElectricity(PriceChange change)
{
    TElectricityCalcDM& electricity = m_resources.ElectricityCalc();
    if (m_electricityDirty && change.updateDependants && electricity.HasSources()) {
        electricity.CalcSavedPrice();
        m_resources.SetElectricityPrice(m_resources.IDByCode(kElectricityCode));
    }
    // Cleared last, so that a note made while the electricity price is being carried does not ask
    // for another round. It is also cleared when nothing was settled.
    m_electricityDirty = false;
}

void PricePropagation::Recalculate(const std::vector<int>& rationIds)
{
    if (rationIds.empty())
        return;
    TKvRationData& rations = m_project.RationData();
    std::vector<TKvRationRecord*> rows;
    std::vector<int> billIds;
    // IDs of rations that are no longer found are skipped. Two rations of one bill add its ID
    // twice, hence the second removal of repetitions below.
    for (const int id : WithoutRepetitions(rationIds)) {
        if (TKvRationRecord* row = rations.FindRation(id)) {
            rows.push_back(row);
            billIds.push_back(row->BillsItemID());
        }
    }
    rations.CalculateRations(rows);
    m_project.BillsData().RecalcBills(WithoutRepetitions(std::move(billIds)));
}

void PricePropagation::RecalcAllPrices()
{
    const auto announce = [this](const QString& text) {
        if (!m_project.IsBackgroundOpen())
            StepProgress(1, text);
    };
    SetMainStatusProgress(0, u"重新计算工料机..."_s, kRecalcProgressMaximum);
    // Prices waiting from the shared file must reach the lines before everything is priced anew.
    Flush();
    // Every machine is about to be priced, whatever has been put off.
    m_machinesDirty = false;
    // The default change is not in real time, so this wave collects no rations. It does update
    // dependants, which lets electricity be settled after the work.
    RunWave({}, [&] {
        announce(u"正在计算全部材料..."_s);
        m_resources.MaterialData().RecalcAll();
        announce(u"正在计算全部机械..."_s);
        m_resources.MachineData().CalcAllPrices();
        announce(u"正在计算综合电价..."_s);
        m_electricityDirty = true;
    });
    SetMainStatusProgress(100, u"就绪"_s);
}

void PricePropagation::Flush()
{
    // The queue is emptied before the loop, so whatever is added meanwhile waits for the next
    // Flush.
    auto queued = std::exchange(m_queued, {});
    // Sorted by kind, with the order of arrival kept within each: base 5, budget 9, budget 5
    // becomes budget 9, budget 5, base 5.
    std::ranges::stable_sort(queued, {}, &std::pair<Queue, int>::first);
    // The resources took these prices outside the history, and their lines must not be undone without them.
    const HistoryPause pause(m_project.OpManager());
    for (const auto& [queue, id] : queued) {
        // The queue holds only IDs. A resource removed since then is skipped, and the others carry
        // the price they have now, not the one at queueing.
        const TKvProjectGLJRecord* resource = m_resources.FindByID(id);
        if (!resource)
            continue;
        if (queue == Queue::BudgetPrice)
            CarryBudgetPrice(*resource, {.updateDependants = false, .queued = true});
        else if (queue == Queue::BasePrice)
            CarryBasePrice(*resource, {});
        else
            m_resources.PropagateCalculateType(resource);
    }
}

} // namespace kovalt
