/*
 * Writes and reads sparse integer lists, and tables of them, as little-endian pages, so that long
 * empty stretches take no room. Saving emits only pages that hold an item; loading passes every
 * slot to Put, where a zero leaves the position empty. All input goes through Read, which turns a
 * short stream into an error.
 */
#include "foundation/containers/sparse_list.h"

#include "platform/errors.h"
#include "platform/strings.h"

#include <QDataStream>

#include <algorithm>
#include <set>

namespace kovalt {
namespace {

// The stream starts with the index of its page size.
constexpr int kPageSizes[] = {16, 256};

void RequireIntact(bool isIntact)
{
    if (!isIntact)
        throw FileError(u"列表数据已损坏。"_s);
}

template <typename Number = qint32>
Number Read(QDataStream& stream)
{
    Number number = 0;
    stream.setByteOrder(QDataStream::LittleEndian);
    stream >> number;
    RequireIntact(stream.status() == QDataStream::Ok);
    return number;
}

} // namespace

void SaveToStream(const TIntegerSList& list, QDataStream& stream)
{
    constexpr int kPageSize = kPageSizes[0];
    std::set<int> pages;
    for (const auto& [index, item] : list)
        pages.insert(index / kPageSize);

    stream.setByteOrder(QDataStream::LittleEndian);
    // Items at 3 and 40 lie on pages 0 and 2, so the header is page kind 0, length 41 and page
    // count 2. Each page follows as its number and 16 values.
    stream << quint8{0} << list.LastIndex() + 1 << static_cast<qint32>(pages.size());
    for (const int page : pages) {
        stream << page;
        for (int slot = 0; slot < kPageSize; ++slot)
            stream << list.Get(page * kPageSize + slot);
    }
}

void LoadFromStream(TIntegerSList& list, QDataStream& stream)
{
    list.Clear();
    const auto pageKind = Read<quint8>(stream);
    RequireIntact(pageKind < std::size(kPageSizes));
    const int pageSize = kPageSizes[pageKind];
    Read(stream); // the length, which follows from the items
    for (int pagesLeft = Read(stream); pagesLeft > 0; --pagesLeft) {
        const int page = Read(stream);
        // Keeps page * pageSize + slot within int: with 16 slots the highest page let through is
        // 134217726, whose last position is 2147483631.
        RequireIntact(page >= 0 && page < std::numeric_limits<int>::max() / pageSize);
        for (int slot = 0; slot < pageSize; ++slot)
            list.Put(page * pageSize + slot, Read(stream));
    }
}

void SaveToStream(const TListSList<TIntegerSList>& table, QDataStream& stream)
{
    stream.setByteOrder(QDataStream::LittleEndian);
    stream << static_cast<qint32>(std::ranges::count_if(table, [](const auto& row) { return !row.second->IsEmpty(); }));
    for (const auto& [index, row] : table) {
        // Must be the same test as in the count above, or the loader would expect a wrong number
        // of rows.
        if (!row->IsEmpty())
            SaveToStream(*row, stream << index);
    }
}

void LoadFromStream(TListSList<TIntegerSList>& table, QDataStream& stream)
{
    for (int rowsLeft = Read(stream); rowsLeft > 0; --rowsLeft) {
        const int index = Read(stream);
        RequireIntact(index >= 0);
        // A row that already exists at this index is replaced, since the list loader clears it
        // first.
        LoadFromStream(table.GetList(index), stream);
    }
}

} // namespace kovalt
