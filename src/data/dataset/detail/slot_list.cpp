#include "data/dataset/detail/slot_list.h"

#include <bit>

namespace kovalt {

namespace {

constexpr std::size_t kRunCapacity = 256;

std::size_t LowestBit(std::size_t number)
{
    return number & (~number + 1);
}

} // namespace

RecordSlot SlotList::At(int position) const
{
    const auto [run, offset] = Find(position);
    return m_runs[run]->items[offset];
}

int SlotList::IndexOf(RecordSlot slot) const
{
    if (!Contains(slot))
        return -1;
    const Run& run = *m_runOf[slot];
    return StartOf(run) + static_cast<int>(std::ranges::find(run.items, slot) - run.items.begin());
}

void SlotList::Insert(int position, RecordSlot slot)
{
    Q_ASSERT(!Contains(slot) && position >= 0 && position <= m_count);
    const bool atEnd = position == m_count;
    ++m_count;
    if (atEnd && (m_runs.empty() || m_runs.back()->items.size() >= kRunCapacity)) {
        AddRun(m_runs.size(), std::span(&slot, 1));
        Renumber();
        return;
    }

    const auto [number, offset] = atEnd ? Place{m_runs.size() - 1, m_runs.back()->items.size()} : Find(position);
    Run& run = *m_runs[number];
    run.items.insert(run.items.begin() + offset, slot);
    SetRunOf(slot, &run);
    if (run.items.size() <= kRunCapacity) {
        AddToLength(run, 1);
        return;
    }
    AddRun(number + 1, std::span(run.items).subspan(kRunCapacity / 2));
    run.items.resize(kRunCapacity / 2);
    Renumber();
}

bool SlotList::Remove(RecordSlot slot)
{
    if (!Contains(slot))
        return false;
    Run& run = *std::exchange(m_runOf[slot], nullptr);
    run.items.erase(std::ranges::find(run.items, slot));
    --m_count;
    if (run.items.empty()) {
        m_runs.erase(m_runs.begin() + run.number);
        Renumber();
    } else {
        AddToLength(run, -1);
    }
    return true;
}

void SlotList::Assign(std::span<const RecordSlot> content)
{
    Clear();
    for (std::size_t start = 0; start < content.size(); start += kRunCapacity)
        AddRun(m_runs.size(), content.subspan(start, std::min(kRunCapacity, content.size() - start)));
    m_count = static_cast<int>(content.size());
    Renumber();
}

void SlotList::Clear()
{
    for (const auto& run : m_runs) {
        for (const RecordSlot slot : run->items)
            m_runOf[slot] = nullptr;
    }
    m_runs.clear();
    m_lengthTree.clear();
    m_count = 0;
}

std::vector<RecordSlot> SlotList::ToVector() const
{
    std::vector<RecordSlot> content;
    content.reserve(m_count);
    for (const auto& run : m_runs)
        content.insert(content.end(), run->items.begin(), run->items.end());
    return content;
}

SlotList::Place SlotList::Find(int position) const
{
    std::size_t run = 0;
    for (std::size_t step = std::bit_floor(m_runs.size()); step > 0; step /= 2) {
        if (run + step <= m_runs.size() && m_lengthTree[run + step] <= position) {
            run += step;
            position -= m_lengthTree[run];
        }
    }
    return {run, static_cast<std::size_t>(position)};
}

int SlotList::StartOf(const Run& run) const
{
    int start = 0;
    for (std::size_t node = run.number; node > 0; node -= LowestBit(node))
        start += m_lengthTree[node];
    return start;
}

void SlotList::AddToLength(const Run& run, int change)
{
    for (std::size_t node = run.number + 1; node < m_lengthTree.size(); node += LowestBit(node))
        m_lengthTree[node] += change;
}

void SlotList::AddRun(std::size_t number, std::span<const RecordSlot> items)
{
    auto run = std::make_unique<Run>();
    run->items.assign(items.begin(), items.end());
    for (const RecordSlot slot : items)
        SetRunOf(slot, run.get());
    m_runs.insert(m_runs.begin() + number, std::move(run));
}

void SlotList::SetRunOf(RecordSlot slot, Run* run)
{
    if (slot >= m_runOf.size())
        m_runOf.resize(slot + kRunCapacity);
    m_runOf[slot] = run;
}

// Needed only when a run comes or goes, which is once in many changes.
void SlotList::Renumber()
{
    m_lengthTree.assign(m_runs.size() + 1, 0);
    for (std::size_t node = 1; node < m_lengthTree.size(); ++node) {
        Run& run = *m_runs[node - 1];
        run.number = node - 1;
        m_lengthTree[node] += static_cast<int>(run.items.size());
        if (const std::size_t parent = node + LowestBit(node); parent < m_lengthTree.size())
            m_lengthTree[parent] += m_lengthTree[node];
    }
}

} // namespace kovalt
