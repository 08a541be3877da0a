#pragma once

#include "data/dataset/record.h"

#include <QVarLengthArray>

#include <iterator>

namespace kovalt {

/// Records as they were listed when the range was made, for a loop that may edit, add and delete as it goes.
/// Iterating skips those that have left the dataset since.
template <typename Record = TlmDataRecord>
class RecordRange
{
public:
    /// Room for the lines of one ration without an allocation.
    using Items = QVarLengthArray<RecordPtr, 16>;

    class Iterator
    {
    public:
        using iterator_category = std::forward_iterator_tag;
        using difference_type = std::ptrdiff_t;
        using value_type = Record;
        using pointer = Record*;
        using reference = Record&;

        Iterator() = default;
        Iterator(const RecordPtr* item, const RecordPtr* end)
            : m_item(item)
            , m_end(end)
        {
            SkipRemoved();
        }

        Record& operator*() const { return static_cast<Record&>(**m_item); }
        Record* operator->() const { return &**this; }
        Iterator& operator++()
        {
            // A long loop would otherwise spend most of its time waiting for memory.
            constexpr int kLookAhead = 6;
            if (m_end - m_item > 2 * kLookAhead) {
                __builtin_prefetch(m_item[2 * kLookAhead].get());
                m_item[kLookAhead]->Prefetch();
            }
            ++m_item;
            SkipRemoved();
            return *this;
        }
        Iterator operator++(int)
        {
            const Iterator before = *this;
            ++*this;
            return before;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        void SkipRemoved()
        {
            while (m_item != m_end && !(*m_item)->IsInDataSet())
                ++m_item;
        }

        const RecordPtr* m_item = nullptr;
        const RecordPtr* m_end = nullptr;
    };

    RecordRange() = default;
    explicit RecordRange(const RecordList& records)
    {
        m_items.reserve(std::ssize(records));
        for (TlmDataRecord* record : records)
            m_items.emplace_back(record);
    }
    /// The same records, known to be of another class.
    template <typename Other>
    explicit RecordRange(RecordRange<Other>&& other)
        : m_items(std::move(other.m_items))
    {
    }

    Iterator begin() const { return {m_items.begin(), m_items.end()}; }
    Iterator end() const { return {m_items.end(), m_items.end()}; }

    // These count and reach every record that was listed, also one that has left since.
    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.isEmpty(); }
    Record& operator[](int position) const { return static_cast<Record&>(*m_items[position]); }
    Record& front() const { return (*this)[0]; }
    Record& back() const { return (*this)[size() - 1]; }

    void reserve(int count) { m_items.reserve(count); }
    void push_back(Record* record) { m_items.emplace_back(record); }

    /// Pointers to sort or to keep.
    std::vector<Record*> ToVector() const
    {
        std::vector<Record*> records;
        records.reserve(m_items.size());
        for (Record& record : *this)
            records.push_back(&record);
        return records;
    }

private:
    template <typename>
    friend class RecordRange;

    Items m_items;
};

} // namespace kovalt
