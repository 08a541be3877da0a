#pragma once

#include <QString>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QDataStream;

namespace kovalt {

/// A list in which most positions are empty and cost nothing. An empty position reads as T{}, and storing T{} empties
/// it. Negative positions are always empty.
template <typename T>
class TSList
{
public:
    using MovedHook = std::function<void(int from, int to)>;

    /// Told the range of positions whose items have been renumbered.
    void SetOnItemsMoved(MovedHook hook) { m_onItemsMoved = std::move(hook); }

    bool IsEmpty() const { return m_items.empty(); }
    /// The highest position in use, or -1.
    int LastIndex() const { return IsEmpty() ? -1 : m_items.rbegin()->first; }

    const T& Get(int index) const
    {
        static const T none{};
        const auto found = m_items.find(index);
        return found == m_items.end() ? none : found->second;
    }

    void Put(int index, T item)
    {
        if (item == T{})
            m_items.erase(index);
        else if (index >= 0)
            m_items.insert_or_assign(index, std::move(item));
    }

    void Insert(int index, T item)
    {
        if (index < 0)
            return;
        Renumber(index, 1);
        Put(index, std::move(item));
        ItemsMoved(index + 1, LastIndex());
        ItemsMoved(index, index);
    }

    void Delete(int index) { ShiftItems(index, -1); }

    /// Opens `count` empty positions at `index`, or with a negative count takes so many out.
    void ShiftItems(int index, int count)
    {
        const int oldLast = LastIndex();
        if (index < 0 || index > oldLast || count == 0)
            return;
        if (count < 0)
            m_items.erase(m_items.lower_bound(index), m_items.lower_bound(index - count));
        Renumber(index, count);
        ItemsMoved(index, std::max(oldLast, LastIndex()));
    }

    /// Empties every position from `limit` on.
    void Truncate(int limit) { m_items.erase(m_items.lower_bound(limit), m_items.end()); }
    void Clear() { m_items.clear(); }

    // The positions in use, ascending: for (const auto& [index, item] : list).
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

private:
    void Renumber(int from, int offset)
    {
        std::vector<typename std::map<int, T>::node_type> moved;
        for (auto item = m_items.lower_bound(from); item != m_items.end();)
            moved.push_back(m_items.extract(item++));
        for (auto& item : moved) {
            item.key() += offset;
            m_items.insert(m_items.end(), std::move(item));
        }
    }

    void ItemsMoved(int from, int to) const
    {
        if (m_onItemsMoved)
            m_onItemsMoved(from, to);
    }

    std::map<int, T> m_items;
    MovedHook m_onItemsMoved;
};

using TIntegerSList = TSList<int>;
using TStringSList = TSList<QString>;
template <typename T>
using TObjectSList = TSList<std::unique_ptr<T>>;

/// A sparse table: a list of lists that come into being when asked for.
template <typename List>
class TListSList : public TObjectSList<List>
{
public:
    /// `index` must not be negative.
    List& GetList(int index)
    {
        Q_ASSERT(index >= 0);
        if (!this->Get(index))
            this->Put(index, std::make_unique<List>());
        return *this->Get(index);
    }
};

// Integer lists are streamed in little-endian pages. Loading throws Error when the data is damaged.
void SaveToStream(const TIntegerSList& list, QDataStream& stream);
void LoadFromStream(TIntegerSList& list, QDataStream& stream);
void SaveToStream(const TListSList<TIntegerSList>& table, QDataStream& stream);
/// Rows that the stream does not hold are kept.
void LoadFromStream(TListSList<TIntegerSList>& table, QDataStream& stream);

} // namespace kovalt
