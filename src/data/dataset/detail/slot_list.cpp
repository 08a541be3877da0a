#include "data/dataset/detail/slot_list.h"

#include <bit>
#include <span>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace kovalt {

namespace {

constexpr std::size_t kRunCapacity = 512;
// Emptied runs are dropped together once they outnumber eight plus a sixteenth of all runs. Dropping them is one pass
// over the runs, so it comes once in thousands of removals, however long the list.
constexpr std::size_t kEmptyRunsKept = 8;
constexpr std::size_t kEmptyRunShare = 16;

std::size_t LowestBit(std::size_t number)
{
    return number & (~number + 1);
}

/// Where a slot lies in its run, or the run's length. Runs hold hundreds of slots, and removing a record looks for
/// its slot in a run of each list that holds it, so sixteen slots at a time are compared where the processor can.
std::size_t OffsetOf(std::span<const RecordSlot> items, RecordSlot slot)
{
    std::size_t offset = 0;
#if defined(__SSE2__)
    static_assert(sizeof(RecordSlot) == 4);
    constexpr std::size_t kLanes = sizeof(__m128i) / sizeof(RecordSlot);
    constexpr std::size_t kBlock = 4 * kLanes;
    const __m128i wanted = _mm_set1_epi32(static_cast<int>(slot));
    const auto equal = [&](std::size_t from) {
        const __m128i lanes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(items.data() + from));
        return _mm_cmpeq_epi32(lanes, wanted);
    };
    for (; offset + kBlock <= items.size(); offset += kBlock) {
        const __m128i first = _mm_or_si128(equal(offset), equal(offset + kLanes));
        const __m128i second = _mm_or_si128(equal(offset + 2 * kLanes), equal(offset + 3 * kLanes));
        if (_mm_movemask_epi8(_mm_or_si128(first, second)) != 0)
            break;
    }
#endif
    return std::find(items.begin() + offset, items.end(), slot) - items.begin();
}

} // namespace

RecordSlot SlotList::At(int position) const
{
    const auto [run, offset] = Find(position);
    return m_runs[run].items[offset];
}

int SlotList::IndexOf(RecordSlot slot) const
{
    if (!Contains(slot))
        return -1;
    const std::size_t run = m_numberOf[m_runOf[slot]];
    return StartOf(run) + static_cast<int>(OffsetOf(m_runs[run].items, slot));
}

void SlotList::Insert(int position, RecordSlot slot)
{
    Q_ASSERT(!Contains(slot) && position >= 0 && position <= m_count);
    ++m_revision;
    const bool atEnd = position == m_count;
    ++m_count;
    if (atEnd && (m_runs.empty() || m_runs.back().items.size() >= kRunCapacity)) {
        AddRun(m_runs.size(), std::span(&slot, 1));
        RenumberFrom(m_runs.size() - 1);
        return;
    }

    const auto [run, offset] = atEnd ? Place{m_runs.size() - 1, m_runs.back().items.size()} : Find(position);
    auto& items = m_runs[run].items;
    if (items.empty())
        --m_emptyRuns;
    items.insert(items.begin() + offset, slot);
    SetRunOf(slot, m_runs[run].id);
    if (items.size() < kRunCapacity || atEnd) {
        AddToLength(run, 1);
        return;
    }
    AddRun(run + 1, std::span(items).subspan(kRunCapacity / 2));
    m_runs[run].items.resize(kRunCapacity / 2);
    RenumberFrom(run);
}

bool SlotList::Remove(RecordSlot slot)
{
    if (!Contains(slot))
        return false;
    ++m_revision;
    const RunId id = std::exchange(m_runOf[slot], kNoRun);
    const std::size_t run = m_numberOf[id];
    auto& items = m_runs[run].items;
    items.erase(items.begin() + OffsetOf(items, slot));
    --m_count;
    AddToLength(run, -1);
    if (items.empty() && ++m_emptyRuns > kEmptyRunsKept + m_runs.size() / kEmptyRunShare)
        DropEmptyRuns();
    return true;
}

void SlotList::DropEmptyRuns()
{
    const auto isEmpty = [](const Run& run) { return run.items.empty(); };
    const auto first = std::ranges::find_if(m_runs, isEmpty);
    for (auto run = first; run != m_runs.end(); ++run) {
        if (isEmpty(*run))
            m_freeIds.push_back(run->id);
    }
    const std::size_t renumbered = first - m_runs.begin();
    m_runs.erase(std::remove_if(first, m_runs.end(), isEmpty), m_runs.end());
    m_emptyRuns = 0;
    RenumberFrom(renumbered);
}

void SlotList::Assign(std::span<const RecordSlot> content)
{
    Clear();
    // Sized once: growing it slot by slot would leave up to half of it unused, in every index of every table.
    if (const auto last = std::ranges::max_element(content); last != content.end() && *last >= m_runOf.size())
        m_runOf.resize(*last + 1, kNoRun);
    // Runs start with room to spare, or the first insertion into each would split it.
    constexpr std::size_t kLength = kRunCapacity * 3 / 4;
    for (std::size_t start = 0; start < content.size(); start += kLength)
        AddRun(m_runs.size(), content.subspan(start, std::min(kLength, content.size() - start)));
    m_count = static_cast<int>(content.size());
    RenumberFrom(0);
}

void SlotList::Clear()
{
    ++m_revision;
    for (const Run& run : m_runs) {
        for (const RecordSlot slot : run.items)
            m_runOf[slot] = kNoRun;
    }
    m_runs.clear();
    m_lengthTree.clear();
    m_numberOf.clear();
    m_freeIds.clear();
    m_count = 0;
    m_emptyRuns = 0;
}

std::vector<RecordSlot> SlotList::ToVector() const
{
    std::vector<RecordSlot> content;
    content.reserve(m_count);
    for (const Run& run : m_runs)
        content.insert(content.end(), run.items.begin(), run.items.end());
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

int SlotList::StartOf(std::size_t run) const
{
    int start = 0;
    for (std::size_t node = run; node > 0; node -= LowestBit(node))
        start += m_lengthTree[node];
    return start;
}

void SlotList::AddToLength(std::size_t run, int change)
{
    for (std::size_t node = run + 1; node < m_lengthTree.size(); node += LowestBit(node))
        m_lengthTree[node] += change;
}

void SlotList::AddRun(std::size_t number, std::span<const RecordSlot> items)
{
    Run run{{items.begin(), items.end()}, static_cast<RunId>(m_numberOf.size())};
    if (m_freeIds.empty()) {
        m_numberOf.emplace_back();
    } else {
        run.id = m_freeIds.back();
        m_freeIds.pop_back();
    }
    for (const RecordSlot slot : items)
        SetRunOf(slot, run.id);
    m_runs.insert(m_runs.begin() + number, std::move(run));
}

void SlotList::SetRunOf(RecordSlot slot, RunId id)
{
    if (slot >= m_runOf.size())
        m_runOf.resize(slot + kRunCapacity, kNoRun);
    m_runOf[slot] = id;
}

// Needed only when a run comes or goes, which is once in hundreds of changes.
void SlotList::RenumberFrom(std::size_t first)
{
    m_lengthTree.resize(m_runs.size() + 1);
    m_renumberedRuns += m_runs.size() - first;
    for (std::size_t run = first; run < m_runs.size(); ++run) {
        m_numberOf[m_runs[run].id] = static_cast<std::uint32_t>(run);
        const std::size_t node = run + 1;
        int length = static_cast<int>(m_runs[run].items.size());
        for (std::size_t step = 1; step < LowestBit(node); step *= 2)
            length += m_lengthTree[node - step];
        m_lengthTree[node] = length;
    }
}

} // namespace kovalt
