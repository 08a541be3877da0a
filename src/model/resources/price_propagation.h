#pragma once

#include "model/resources/project_glj.h"

#include <span>
#include <vector>

namespace kovalt {

class TKvRationRecord;

/// Carries the prices of resources to everything that is priced with them.
///
/// One price may change others: diesel changes machines, a generator set changes electricity. All of that is one wave,
/// at whose end the price of electricity is settled and each ration and bill is calculated once.
class PricePropagation
{
public:
    enum class Queue { BudgetPrice, BasePrice, CalculateType };

    explicit PricePropagation(TProjectGLJ& resources);

    /// The budget price of the resource is about to change.
    void NoteComingChange(const TKvProjectGLJRecord& resource);
    bool MachinesDirty() const { return m_machinesDirty; }

    void CarryBudgetPrice(const TKvProjectGLJRecord& resource, PriceChange change);
    void CarryBudgetPrices(std::span<TKvProjectGLJRecord* const> resources, PriceChange change);
    void CarryBasePrice(const TKvProjectGLJRecord& resource, PriceChange change);
    void RecalcAllPrices();

    /// For a change that came through the unit-price file.
    void Enqueue(Queue queue, int id) { m_queued.emplace_back(queue, id); }
    bool HasQueued() const { return !m_queued.empty(); }
    void Flush();

private:
    struct Wave
    {
        bool collecting = false;
        std::vector<int> rationIds; // with repetitions
    };

    void RunWave(PriceChange change, const std::function<void()>& work);
    void Collect(int rationId);
    void PriceLines(const TKvProjectGLJRecord& resource, PriceChange change);
    void PriceItems(const TKvProjectGLJRecord& resource);
    void BindItems(const TKvProjectGLJRecord& resource, const std::function<void(TKvRationRecord&)>& price);
    void SettleElectricity(PriceChange change);
    void Recalculate(const std::vector<int>& rationIds);

    TProjectGLJ& m_resources;
    TKvProject& m_project;
    Wave* m_wave = nullptr;
    std::vector<std::pair<Queue, int>> m_queued;
    bool m_machinesDirty = false;
    bool m_electricityDirty = false;
};

} // namespace kovalt
