#include "data/dataset/data_view.h"
#include "data/dataset/detail/element_at.h"
#include "data/dataset/index.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <exception>
#include <functional>
#include <system_error>
#include <thread>

namespace kovalt {

namespace {

// Below this many records a thread of its own costs an index more than it saves.
constexpr int kRecordsWorthAThread = 20'000;

// Runs the work for each index, the calling thread taking the last one. What the work threw is thrown here, once
// every thread has ended.
void SideBySide(std::span<const std::unique_ptr<TlmIndex>> indexes, const std::function<void(TlmIndex&)>& work)
{
    std::vector<std::exception_ptr> failures(indexes.size());
    const auto guarded = [&](std::size_t at) {
        try {
            work(*indexes[at]);
        } catch (...) {
            failures[at] = std::current_exception();
        }
    };
    std::size_t at = 0;
    {
        std::vector<std::jthread> helpers;
        try {
            for (; at + 1 < indexes.size(); ++at)
                helpers.emplace_back(guarded, at);
        } catch (const std::system_error&) {
            // The system gives no further thread: the rest is done here.
        }
        for (; at < indexes.size(); ++at)
            guarded(at);
    }
    for (const std::exception_ptr& failure : failures) {
        if (failure)
            std::rethrow_exception(failure);
    }
}

} // namespace

TlmIndexList::TlmIndexList(TlmDataSet& dataSet)
    : m_dataSet(dataSet)
{
}

TlmIndex& TlmIndexList::Add()
{
    if (Count() == kMaxIndexes)
        throw ElmIndex(u"Too many indexes"_s);
    TlmIndex& index = *m_indexes.emplace_back(std::make_unique<TlmIndex>(*this));
    index.m_bit = std::uint64_t(1) << (Count() - 1);
    return index;
}

void TlmIndexList::RemoveLast()
{
    m_indexes.pop_back();
    MarkFields();
}

void TlmIndexList::Clear()
{
    for (TlmDataView* view : m_dataSet.m_views)
        view->DropIndex();
    m_indexes.clear();
    MarkFields();
}

TlmIndex* TlmIndexList::GetIndex(int position) const
{
    return ElementAt(m_indexes, position);
}

TlmIndex* TlmIndexList::FindIndex(QStringView name) const
{
    const auto found =
        std::ranges::find_if(m_indexes, [&](const auto& index) { return SameText(index->Name(), name); });
    return found != m_indexes.end() && !name.isEmpty() ? found->get() : nullptr;
}

TlmIndex* TlmIndexList::FindIndexForFields(QStringView names) const
{
    const auto found = std::ranges::find_if(m_indexes, [&](const auto& index) { return index->MatchesFields(names); });
    return found != m_indexes.end() ? found->get() : nullptr;
}

void TlmIndexList::MarkFields()
{
    for (int position = 0; position < m_dataSet.FieldCount(); ++position)
        m_dataSet.Fields().GetField(position)->m_indexes = 0;
    for (const auto& index : m_indexes) {
        for (int level = 0; level < index->FieldCount(); ++level) {
            if (TlmField* field = index->GetField(level))
                field->m_indexes |= index->m_bit;
        }
    }
}

// Returns the indexes in which the record was placed.
std::uint64_t TlmIndexList::PlacePending(TlmDataRecord& record)
{
    if (record.m_pendingIndexes == 0)
        return 0;
    if (m_dataSet.IsUpdating()) {
        if (!m_pending.Contains(record.m_slot))
            m_pending.Append(record.m_slot);
        return 0;
    }
    for (const auto& index : m_indexes) {
        if (record.m_pendingIndexes & index->m_bit)
            index->PlaceAfterEqualKeys(record);
    }
    return std::exchange(record.m_pendingIndexes, 0);
}

std::uint64_t TlmIndexList::StaleIndexes(const TlmDataRecord& record) const
{
    std::uint64_t stale = 0;
    for (const auto& index : m_indexes)
        stale |= index->HasStaleKey(record) ? index->m_bit : 0;
    return stale;
}

void TlmIndexList::RemoveRecordFromAll(TlmDataRecord& record)
{
    m_pending.Remove(record.m_slot);
    for (const auto& index : m_indexes)
        index->m_records.Remove(record.m_slot);
}

void TlmIndexList::CatchUp()
{
    const RecordList pending = m_dataSet.ListOf(m_pending);
    m_pending.Clear();
    for (const auto& index : m_indexes)
        index->CatchUp(pending);
    for (TlmDataRecord* record : pending)
        record->m_pendingIndexes = 0;
}

void TlmIndexList::RebuildAll()
{
    m_pending.Clear();
    if (m_indexes.size() < 2 || m_dataSet.RecordCount() < kRecordsWorthAThread) {
        for (const auto& index : m_indexes)
            index->Rebuild();
        return;
    }
    // A large table: its indexes sort side by side, each reading the records and writing only itself,
    // but for the last, which clears the pending marks of all of them in the same pass, as their rebuilds one
    // after the other would.
    std::uint64_t rebuilt = 0;
    for (const auto& index : m_indexes) {
        index->PrepareRebuild();
        rebuilt |= index->m_bit;
    }
    const TlmIndex* last = m_indexes.back().get();
    SideBySide(m_indexes, [last, rebuilt](TlmIndex& index) { index.SortRecords(&index == last ? rebuilt : 0); });
}

void TlmIndexList::ClearAllNodes()
{
    m_pending.Clear();
    for (const auto& index : m_indexes)
        index->m_records.Clear();
}

} // namespace kovalt
