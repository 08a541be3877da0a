#pragma once

#include "data/dataset/detail/record_store.h"

#include <algorithm>
#include <span>
#include <vector>

namespace kovalt {

/// A list of distinct records in which inserting, removing and going between record and position all take
/// logarithmic time: short runs of slots, with a Fenwick tree over their lengths. A run that empties stays in place
/// until enough others have, so that taking records off one end does not renumber every run each time one goes.
class SlotList
{
public:
    /// Where a position lies. It stays good until the list next changes, which Revision tells.
    struct Place
    {
        std::size_t run = 0;
        std::size_t offset = 0;
    };

    int Count() const { return m_count; }
    /// Counts every change of the content.
    std::uint64_t Revision() const { return m_revision; }
    /// Counts the runs whose number was worked out again after runs came or went: the cost of reshaping the list.
    std::uint64_t RenumberedRuns() const { return m_renumberedRuns; }
    bool Contains(RecordSlot slot) const { return slot < m_runOf.size() && m_runOf[slot] != kNoRun; }
    RecordSlot At(int position) const;
    /// -1 when absent.
    int IndexOf(RecordSlot slot) const;

    /// For a position before the end.
    Place PlaceOf(int position) const { return Find(position); }
    RecordSlot At(Place place) const { return m_runs[place.run].items[place.offset]; }
    /// The slot before the place, which is not the first.
    RecordSlot Before(Place place) const
    {
        if (place.offset > 0)
            return m_runs[place.run].items[place.offset - 1];
        return m_runs[LastFilledBefore(place.run)].items.back();
    }
    /// So many places further on, which must not pass the last.
    Place Advance(Place place, int count) const
    {
        place.offset += count;
        while (place.offset >= m_runs[place.run].items.size()) {
            place.offset -= m_runs[place.run].items.size();
            ++place.run;
        }
        return place;
    }

    void Insert(int position, RecordSlot slot);
    void Append(RecordSlot slot) { Insert(m_count, slot); }
    bool Remove(RecordSlot slot);
    void Assign(std::span<const RecordSlot> content);
    void Clear();

    /// The first position whose slot does not satisfy a test that holds for a leading part of the list.
    template <typename Test>
    int PartitionPoint(Test isBefore) const
    {
        // An empty run answers as the last filled one before it, so that the first run found is a filled one.
        const auto number = [&](const Run& run) { return static_cast<std::size_t>(&run - m_runs.data()); };
        const auto run = std::partition_point(m_runs.begin(), m_runs.end(), [&](const Run& candidate) {
            if (!candidate.items.empty())
                return isBefore(candidate.items.back());
            const std::size_t filled = LastFilledBefore(number(candidate));
            return filled == kNoFilledRun || isBefore(m_runs[filled].items.back());
        });
        if (run == m_runs.end())
            return m_count;
        const auto& items = run->items;
        return StartOf(number(*run)) +
               static_cast<int>(std::partition_point(items.begin(), items.end(), isBefore) - items.begin());
    }

    /// Visits the slots from a position on, for as long as the visitor returns true. It must not change the list.
    template <typename Visitor>
    void VisitFrom(int position, Visitor visit) const
    {
        if (position < m_count)
            VisitFrom(Find(position), visit);
    }
    template <typename Visitor>
    void VisitFrom(Place place, Visitor visit) const
    {
        for (auto [run, offset] = place; run < m_runs.size(); ++run, offset = 0) {
            for (const RecordSlot slot : std::span(m_runs[run].items).subspan(offset)) {
                if (!visit(slot))
                    return;
            }
        }
    }

    std::vector<RecordSlot> ToVector() const;

private:
    /// Stays with a run while others come and go before it.
    using RunId = std::uint32_t;
    static constexpr RunId kNoRun = ~RunId(0);
    static constexpr std::size_t kNoFilledRun = ~std::size_t(0);

    struct Run
    {
        std::vector<RecordSlot> items; // empty only until the emptied runs are dropped
        RunId id = kNoRun;
    };
    /// The filled run nearest before this one, or kNoFilledRun.
    std::size_t LastFilledBefore(std::size_t run) const
    {
        while (run-- > 0) {
            if (!m_runs[run].items.empty())
                return run;
        }
        return kNoFilledRun;
    }
    Place Find(int position) const;
    int StartOf(std::size_t run) const;
    void AddToLength(std::size_t run, int change);
    void AddRun(std::size_t number, std::span<const RecordSlot> items);
    void SetRunOf(RecordSlot slot, RunId id);
    void RenumberFrom(std::size_t first);
    void DropEmptyRuns();

    std::vector<Run> m_runs;
    std::vector<int> m_lengthTree;
    std::vector<RunId> m_runOf;            // by slot
    std::vector<std::uint32_t> m_numberOf; // by run ID
    std::vector<RunId> m_freeIds;
    int m_count = 0;
    std::size_t m_emptyRuns = 0;
    std::uint64_t m_revision = 0;
    std::uint64_t m_renumberedRuns = 0;
};

} // namespace kovalt
