#pragma once

#include "data/dataset/detail/slot_list.h"
#include "data/dataset/record_range.h"

#include <array>
#include <memory>
#include <vector>

namespace kovalt {

class TlmIndexList;

/// Keeps the records of a dataset sorted by one or more fields. Null and the empty text come last. Records with equal
/// keys are in dataset order after a rebuild; one whose key changes goes after those that already have it.
///
/// A changed key takes effect when the record's edit and the dataset's bulk update have ended, and a new record enters
/// with its first value. A deleted record leaves at once. A key may give only the leading fields.
class TlmIndex
{
public:
    enum class RangeCode { BeforeAll, Found, Between, AfterAll, Empty };
    enum class Bound { Low, High };
    struct RangeBound
    {
        RangeCode code;
        int position;
    };

    explicit TlmIndex(TlmIndexList& list);
    Q_DISABLE_COPY_MOVE(TlmIndex)

    TlmDataSet& GetDataSet() const;
    const QString& Name() const { return m_name; }
    void SetName(const QString& name);
    const QString& FieldNames() const { return m_fieldNames; }
    void SetFieldNames(const QString& names);
    bool Descend() const { return m_descend; }
    /// The order changes at the next rebuild.
    void SetDescend(bool descend) { m_descend = descend; }

    int FieldCount() const { return static_cast<int>(m_levels.size()); }
    TlmField* GetField(int level) const;
    bool ContainsField(QStringView name) const;
    /// Whether the names are the leading key fields, in order.
    bool MatchesFields(QStringView names) const;

    int RecordCount() const { return m_records.Count(); }
    TlmDataRecord* GetRecord(int position) const;
    int IndexOfRecord(const TlmDataRecord* record) const;
    RecordList GetRecordList() const;
    RecordRange<> Records() const;

    /// The records with the key, in index order; every record for a null key.
    RecordRange<> Range(const KeyValues& key) const;
    RecordList GetRecords(const KeyValues& key) const { return Range(key).ToVector(); }
    TlmDataRecord* FindRecord(const KeyValues& key) const { return GetRecord(FindFirst(key)); }
    /// Positions, or -1.
    int FindFirst(const KeyValues& key) const;
    int FindLast(const KeyValues& key) const;
    /// 0 for a null key.
    int CountKey(const KeyValues& key) const;
    /// The first position not before the key, or the last one not after it. When a later part of the key lies before
    /// all records that match the earlier parts, those records count as found.
    RangeBound FindRange(const KeyValues& key, Bound bound) const;

    int CompareValues(const Variant& a, const Variant& b) const;
    /// By their present key values, then by their order in the dataset.
    int CompareRecords(const TlmDataRecord& a, const TlmDataRecord& b) const;

    /// Swaps the key values of two records and gives the first one's new position.
    int ExchangeKeys(TlmDataRecord& a, TlmDataRecord& b);
    void Rebuild();

private:
    friend class TlmIndexList;
    friend class TlmDataView;

    /// A key value as a number that sorts like it; for a text, its cell.
    using Rank = std::int64_t;
    struct Level
    {
        int field;
        FieldType type;
    };
    /// One value of a key that is searched for.
    struct Probe
    {
        Rank rank = 0;
        bool justAbove = false; // a fraction, searched among whole numbers
        QString text;
    };
    using Probes = QVarLengthArray<Probe, 4>;
    /// Where a look-up found its first record, or where it ended.
    struct Hint
    {
        int position = 0;
        SlotList::Place place;
        std::uint64_t revision = ~std::uint64_t{0};
    };

    void ResolveFields();
    // A rebuild in two steps: the first settles the fields; the second reads the records and writes this index, and
    // of the records only the pending marks of the indexes given, so that the indexes of one dataset may take it
    // side by side with one of them settling the marks of all.
    void PrepareRebuild();
    void SortRecords(std::uint64_t settledIndexes);
    static Rank RankOf(FieldType type, CellContent content);
    static Probe MakeProbe(FieldType type, const Variant& value);
    Probes MakeProbes(const KeyValues& key) const;
    const Rank* KeyOf(RecordSlot slot) const { return m_keys.data() + slot * m_levels.size(); }
    int CompareRanks(FieldType type, Rank a, Rank b) const;
    int CompareKeys(const Rank* a, const Rank* b) const;
    int CompareWithProbes(RecordSlot slot, std::span<const Probe> probes) const;
    bool IsPlainNumberSearch(std::span<const Probe> probes) const;
    bool Matches(RecordSlot slot, std::span<const Probe> probes) const;
    int LowerBound(std::span<const Probe> probes) const;
    /// LowerBound, tried first where the last look-up ended or began.
    Hint LowerBoundFromHint(std::span<const Probe> probes) const;
    bool StartsKey(const Hint& hint, Rank sought) const;
    void RememberFound(const Hint& first, int count) const;
    int UpperBound(std::span<const Probe> probes) const;
    std::pair<int, int> Span(const KeyValues& low, const KeyValues& high) const;

    bool IsWithin(const TlmDataRecord& record, const KeyValues& low, const KeyValues& high) const;

    void CopyKey(const TlmDataRecord& record);
    bool HasStaleKey(const TlmDataRecord& record) const;
    void PlaceAfterEqualKeys(const TlmDataRecord& record);
    void CatchUp(const RecordList& pending);

    TlmIndexList& m_list;
    QString m_name;
    QString m_fieldNames;
    std::uint64_t m_bit = 0;
    bool m_descend = false;
    int m_direction = 1;           // of the present order
    bool m_tiesOutOfOrder = false; // some equal keys are not in dataset order
    std::vector<Level> m_levels;
    SlotList m_records;
    std::vector<Rank> m_keys; // by slot: the key under which the record is listed
    // Where the last look-up ended and began. Only guesses: they are confirmed before they are used.
    mutable std::array<Hint, 2> m_hints;
};

/// The indexes of a dataset. Names match ignoring case.
class TlmIndexList
{
public:
    explicit TlmIndexList(TlmDataSet& dataSet);
    Q_DISABLE_COPY_MOVE(TlmIndexList)

    TlmIndex& Add();
    int Count() const { return static_cast<int>(m_indexes.size()); }
    TlmIndex* GetIndex(int position) const;
    TlmIndex* FindIndex(QStringView name) const;
    TlmIndex* FindIndexForFields(QStringView names) const;
    void Clear();
    void RebuildAll();

private:
    friend class TlmIndex;
    friend class TlmDataSet;
    friend class TlmDataRecord;

    static constexpr int kMaxIndexes = 64; // each is a bit of a mask
    static constexpr std::uint64_t kAllIndexes = ~std::uint64_t(0);

    void RemoveLast();
    void MarkFields();
    std::uint64_t PlacePending(TlmDataRecord& record);
    std::uint64_t StaleIndexes(const TlmDataRecord& record) const;
    void RemoveRecordFromAll(TlmDataRecord& record);
    void CatchUp();
    void ClearAllNodes();

    TlmDataSet& m_dataSet;
    std::vector<std::unique_ptr<TlmIndex>> m_indexes;
    SlotList m_pending; // records whose keys wait for the end of the bulk update
};

} // namespace kovalt
