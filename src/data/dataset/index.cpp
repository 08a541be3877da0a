/*
 * Keeps the records of a dataset sorted by one or more fields and finds them by key. RankOf turns
 * a cell into a 64-bit rank, CopyKey stores the ranks by record slot, and m_records lists the
 * slots in the order of those ranks. Look-ups turn key values into probes and search for the
 * bounds of the matching run, leaving hints for the next look-up even though they are const.
 * PlaceAfterEqualKeys moves one record, CatchUp the pending ones, and Rebuild sorts afresh.
 */
#include "data/dataset/index.h"

#include "data/dataset/dataset.h"
#include "data/dataset/guards.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <cmath>
#include <limits>
#include <optional>

namespace kovalt {

namespace {

// Null ranks above everything, and real values are capped one below it so that none passes for
// null.
constexpr std::int64_t kNullRank = std::numeric_limits<std::int64_t>::max();
constexpr std::int64_t kHighestRank = kNullRank - 1;
// Sorting afresh beats placing the records one by one once more than this share of them has moved.
constexpr int kRebuildShare = 8;

int Sign(int order)
{
    return (order > 0) - (order < 0);
}

// An empty text counts as null in a key, whatever the type of the field.
bool IsNullOrEmpty(const Variant& value)
{
    const QString* text = value.GetIf<QString>();
    return value.IsNull() || (text && text->isEmpty());
}

// Nothing for a text that is no value of the type.
std::optional<Extended> NumberOf(FieldType type, const Variant& value)
{
    if (const DateTime* moment = value.GetIf<DateTime>())
        return moment->Days();
    const QString* text = value.GetIf<QString>();
    if (!text)
        return value.ToExtended();
    if (type == FieldType::Boolean && (SameText(*text, u"True") || SameText(*text, u"False")))
        return SameText(*text, u"True");
    if (type != FieldType::DateTime)
        return TryStrToFloat(*text);
    const auto moment = DateTime::TryParse(*text);
    return moment ? std::optional<Extended>(moment->Days()) : std::nullopt;
}

} // namespace

TlmIndex::TlmIndex(TlmIndexList& list)
    : m_list(list)
{
}

TlmDataSet& TlmIndex::GetDataSet() const
{
    return m_list.m_dataSet;
}

void TlmIndex::SetName(const QString& name)
{
    if (m_list.FindIndex(name))
        throw ElmIndex(u"Index \"%1\" exists"_s.arg(name));
    m_name = name;
}

void TlmIndex::SetFieldNames(const QString& names)
{
    m_fieldNames = names;
    // The old order means nothing for the new fields. If ResolveFields throws, the index stays
    // empty.
    m_records.Clear();
    ResolveFields();
    if (GetDataSet().Active())
        Rebuild();
}

void TlmIndex::ResolveFields()
{
    m_levels.clear();
    for (const QStringView name : SplitFieldNames(m_fieldNames)) {
        const TlmField* field = GetDataSet().FindField(name);
        if (!field) {
            // Leaves no levels rather than the first few, which would pass for a shorter key.
            m_levels.clear();
            throw ElmIndex(u"Can not find field '%1'"_s.arg(name));
        }
        m_levels.push_back({field->GetIndex(), field->DataType()});
    }
    m_list.MarkFields();
}

TlmField* TlmIndex::GetField(int level) const
{
    return level >= 0 && level < FieldCount() ? GetDataSet().Fields().GetField(m_levels[level].field) : nullptr;
}

bool TlmIndex::ContainsField(QStringView name) const
{
    return std::ranges::any_of(SplitFieldNames(m_fieldNames), [&](QStringView own) { return SameText(own, name); });
}

// True if the names are the leading fields of the index in the same order: an index on Kind and
// Qty matches Kind alone, but not Qty alone.
bool TlmIndex::MatchesFields(QStringView names) const
{
    int level = 0;
    for (const QStringView name : SplitFieldNames(names)) {
        const TlmField* field = GetField(level++);
        if (!field || !SameText(field->FieldName(), name))
            return false;
    }
    return level > 0;
}

TlmDataRecord* TlmIndex::GetRecord(int position) const
{
    return GetDataSet().RecordIn(m_records, position);
}

int TlmIndex::IndexOfRecord(const TlmDataRecord* record) const
{
    return GetDataSet().Holds(record) ? m_records.IndexOf(record->m_slot) : -1;
}

RecordList TlmIndex::GetRecordList() const
{
    return GetDataSet().ListOf(m_records);
}

RecordRange<> TlmIndex::Records() const
{
    return GetDataSet().RangeOf(m_records);
}

// Gives a number that sorts as the value does, except for texts, which CompareRanks leaves to
// CompareCells. For a negative double all bits but the sign are flipped: the raw bits of -1.0 are
// below those of -2.0, and flipping reverses that.
TlmIndex::Rank TlmIndex::RankOf(FieldType type, CellContent content)
{
    if (content.isNull)
        return kNullRank;
    // The bits of a negative double grow as it falls.
    if (IsFloatType(type) && content.bits < 0)
        return content.bits ^ std::numeric_limits<Rank>::max();
    return std::min(content.bits, kHighestRank);
}

// Places a key value among the ranks of a field. With justAbove it lies between two ranks and
// equals none: 2.5 in an integer field becomes rank 2 and justAbove, so above every 2 and below
// every 3.
TlmIndex::Probe TlmIndex::MakeProbe(FieldType type, const Variant& value)
{
    if (const std::int64_t* whole = value.GetIf<std::int64_t>(); whole && IsIntegerType(type))
        return {.rank = std::min(*whole, kHighestRank)};
    if (IsNullOrEmpty(value))
        return {.rank = kNullRank};
    if (IsTextType(type))
        return {.text = value.ToString()};

    const auto number = NumberOf(type, value);
    // A text that is no value of the type gets a place above all values that is not null either,
    // so it finds nothing.
    if (!number)
        return {.rank = kHighestRank, .justAbove = true};
    if (IsMoneyType(type))
        return {.rank = RankOf(type,
                               {(value.IsNumber() ? value.ToCurrency() : Currency::FromFloat(*number)).Raw(), false})};
    if (IsFloatType(type)) {
        const double exact = type == FieldType::FMTBcd ? ToDecimal(*number) : RequireFinite(*number);
        return {.rank = RankOf(type, {BitsOfFloat(exact), false})};
    }
    constexpr Extended kBeyondIntegers = 1e12;
    // The clamp keeps the cast in range. A number outside it differs from its clamped value and so
    // gets justAbove, which matches nothing.
    const Extended whole = std::floor(std::clamp(*number, -kBeyondIntegers, kBeyondIntegers));
    return {.rank = static_cast<Rank>(whole), .justAbove = whole != *number};
}

// One probe per key value, leading fields first. Values beyond the number of fields are ignored,
// and an empty key gives a single null probe.
TlmIndex::Probes TlmIndex::MakeProbes(const KeyValues& key) const
{
    Probes probes;
    for (int level = 0; level < FieldCount() && level < std::max<qsizetype>(key.size(), 1); ++level)
        probes.append(MakeProbe(m_levels[level].type, key.isEmpty() ? Variant() : key[level]));
    return probes;
}

int TlmIndex::CompareRanks(FieldType type, Rank a, Rank b) const
{
    if (a == b)
        return 0;
    // Null comes last in both directions, so m_direction is left out. The test must precede
    // CompareCells, as the null rank refers to no text.
    if (a == kNullRank || b == kNullRank)
        return a == kNullRank ? 1 : -1;
    if (IsTextType(type))
        return m_direction * Sign(CompareCells(type, a, b));
    return a < b ? -m_direction : m_direction;
}

int TlmIndex::CompareKeys(const Rank* a, const Rank* b) const
{
    for (const Level& level : m_levels) {
        if (const int order = CompareRanks(level.type, *a++, *b++))
            return order;
    }
    return 0;
}

// Compares only as many fields as there are probes, so all records sharing that leading part of
// the key count as equal.
int TlmIndex::CompareWithProbes(RecordSlot slot, std::span<const Probe> probes) const
{
    const Rank* key = KeyOf(slot);
    for (std::size_t level = 0; level < probes.size(); ++level) {
        const Probe& probe = probes[level];
        // The rank of a text is its address, so the probes must stay alive and in place while they
        // are compared.
        const Rank sought = probe.text.isEmpty() ? probe.rank : std::bit_cast<Rank>(&probe.text);
        if (const int order = CompareRanks(m_levels[level].type, key[level], sought))
            return order;
        // The record lies just below the sought value: before it in an ascending index, after it
        // in a descending one.
        if (probe.justAbove)
            return -m_direction;
    }
    return 0;
}

// Most look-ups give one number, such as an ID, in an ascending index. Nulls rank highest, so plain comparisons of
// ranks put them last as CompareRanks does.
bool TlmIndex::IsPlainNumberSearch(std::span<const Probe> probes) const
{
    return probes.size() == 1 && m_direction == 1 && !IsTextType(m_levels.front().type);
}

bool TlmIndex::Matches(RecordSlot slot, std::span<const Probe> probes) const
{
    if (IsPlainNumberSearch(probes))
        return *KeyOf(slot) == probes.front().rank && !probes.front().justAbove;
    return CompareWithProbes(slot, probes) == 0;
}

// Position of the first record not before the key, or RecordCount() if there is none. In an
// ascending index with keys 1, 2, 2, 3 the key 2 gives 1 and 2.5 gives 3.
int TlmIndex::LowerBound(std::span<const Probe> probes) const
{
    if (IsPlainNumberSearch(probes)) {
        const Rank sought = probes.front().rank;
        const bool justAbove = probes.front().justAbove;
        return m_records.PartitionPoint([&](RecordSlot slot) {
            const Rank key = *KeyOf(slot);
            return key < sought || (key == sought && justAbove);
        });
    }
    return m_records.PartitionPoint([&](RecordSlot slot) { return CompareWithProbes(slot, probes) < 0; });
}

// Position just past the last record not after the key: 3 for the key 2 among 1, 2, 2, 3.
int TlmIndex::UpperBound(std::span<const Probe> probes) const
{
    if (IsPlainNumberSearch(probes)) {
        // justAbove needs no test here, since a record of equal rank lies below such a probe as
        // well.
        const Rank sought = probes.front().rank;
        return m_records.PartitionPoint([&](RecordSlot slot) { return *KeyOf(slot) <= sought; });
    }
    return m_records.PartitionPoint([&](RecordSlot slot) { return CompareWithProbes(slot, probes) <= 0; });
}

bool TlmIndex::StartsKey(const Hint& hint, Rank sought) const
{
    // The revision is tested first, since a place is good only for the list it was taken from. The
    // record before must have a smaller key, or the hint would lead into the middle of a run.
    return hint.revision == m_records.Revision() && hint.position < RecordCount() &&
           *KeyOf(m_records.At(hint.place)) == sought &&
           (hint.position == 0 || *KeyOf(m_records.Before(hint.place)) < sought);
}

// A calculation asks for the lines of one ration after the other, mostly in the order of the index, and for the same
// ration twice: where the last look-up ended or began is often where the next one begins, which two comparisons
// confirm.
TlmIndex::Hint TlmIndex::LowerBoundFromHint(std::span<const Probe> probes) const
{
    if (IsPlainNumberSearch(probes) && !probes.front().justAbove) {
        for (const Hint& hint : m_hints) {
            if (StartsKey(hint, probes.front().rank))
                return hint;
        }
    }
    const int position = LowerBound(probes);
    // Past the end there is no place, so callers check the position before using it.
    return {.position = position,
            .place = position < RecordCount() ? m_records.PlaceOf(position) : SlotList::Place{},
            .revision = m_records.Revision()};
}

void TlmIndex::RememberFound(const Hint& first, int count) const
{
    // A run of 4 from position 10 leaves hints at 14 and 10, the end being tried first.
    Hint end = first;
    end.position += count;
    if (end.position < RecordCount())
        end.place = m_records.Advance(first.place, count);
    m_hints = {end, first};
}

// The positions from the first key up to just past the second. An empty key is no bound.
std::pair<int, int> TlmIndex::Span(const KeyValues& low, const KeyValues& high) const
{
    const int first = low.isEmpty() ? 0 : LowerBound(MakeProbes(low));
    // If the low key lies beyond the high one, the span is empty instead of negative.
    return {first, std::max(first, high.isEmpty() ? RecordCount() : UpperBound(MakeProbes(high)))};
}

bool TlmIndex::IsWithin(const TlmDataRecord& record, const KeyValues& low, const KeyValues& high) const
{
    return m_records.Contains(record.m_slot) &&
           (low.isEmpty() || CompareWithProbes(record.m_slot, MakeProbes(low)) >= 0) &&
           (high.isEmpty() || CompareWithProbes(record.m_slot, MakeProbes(high)) <= 0);
}

RecordRange<> TlmIndex::Range(const KeyValues& key) const
{
    if (key.IsNull())
        return Records();
    const Probes probes = MakeProbes(key);
    const TlmDataSet& dataSet = GetDataSet();
    RecordRange<> range;
    // A calculation asks for one key after the other, and would wait for memory at each: so the records after the
    // range are fetched as well.
    constexpr int kMostAhead = 8;
    std::optional<int> ahead;
    int distance = 0;
    const Hint first = LowerBoundFromHint(probes);
    if (first.position >= RecordCount())
        return range;
    m_records.VisitFrom(first.place, [&](RecordSlot slot) {
        if (!ahead) {
            if (Matches(slot, probes)) {
                range.push_back(&dataSet.RecordAt(slot));
                range.back().Prefetch();
                return true;
            }
            // Set at the first record that does not match. After a range of 3, Prefetch is called
            // for 3 records and only the objects of the 3 after them are fetched; after an empty
            // range the visit stops at once.
            ahead = std::min(range.size(), kMostAhead);
        }
        if (distance < *ahead)
            dataSet.RecordAt(slot).Prefetch();
        else
            __builtin_prefetch(&dataSet.RecordAt(slot));
        return ++distance < 2 * *ahead;
    });
    RememberFound(first, range.size());
    return range;
}

int TlmIndex::FindFirst(const KeyValues& key) const
{
    const Probes probes = MakeProbes(key);
    const Hint first = LowerBoundFromHint(probes);
    // The bound only tells where the key would stand, so the record there still has to match.
    if (first.position >= RecordCount() || !Matches(m_records.At(first.place), probes))
        return -1;
    RememberFound(first, 1);
    return first.position;
}

int TlmIndex::FindLast(const KeyValues& key) const
{
    const Probes probes = MakeProbes(key);
    const int last = UpperBound(probes) - 1;
    return last >= 0 && CompareWithProbes(m_records.At(last), probes) == 0 ? last : -1;
}

int TlmIndex::CountKey(const KeyValues& key) const
{
    // Unlike Range, which takes a null key for all records.
    if (key.IsNull())
        return 0;
    const auto [first, end] = Span(key, key);
    return end - first;
}

// Narrows the run one key value at a time. With ascending keys 10, 20, 30, the key 25 is Between,
// at 2 for Bound::Low and 1 for the other bound; 35 is AfterAll, at 3 or 2; 5 is BeforeAll, at 0
// or -1. The position may therefore lie outside the list.
TlmIndex::RangeBound TlmIndex::FindRange(const KeyValues& key, Bound bound) const
{
    if (RecordCount() == 0)
        return {RangeCode::Empty, -1};
    const auto result = [bound](RangeCode code, int first, int end) {
        return RangeBound{code, bound == Bound::Low ? first : end - 1};
    };
    const Probes probes = MakeProbes(key);
    int matchedFirst = 0;
    int matchedEnd = RecordCount();
    for (qsizetype parts = 1; parts <= probes.size(); ++parts) {
        const std::span<const Probe> prefix(probes.data(), parts);
        const int first = LowerBound(prefix);
        const int end = UpperBound(prefix);
        // No record has this value, and at least one that matched the earlier parts lies before
        // it. AfterAll means after all of those, not necessarily at the end of the index.
        if (first == end && first > matchedFirst)
            return result(first == matchedEnd ? RangeCode::AfterAll : RangeCode::Between, first, end);
        if (first == end && parts == 1)
            return result(RangeCode::BeforeAll, 0, 0);
        // A later value that lies before all records matched so far still gives Found, with those
        // records.
        if (first == end)
            break;
        matchedFirst = first;
        matchedEnd = end;
    }
    return result(RangeCode::Found, matchedFirst, matchedEnd);
}

int TlmIndex::CompareValues(const Variant& a, const Variant& b) const
{
    // Null and empty values come last whatever m_descend says, as in CompareRanks.
    if (IsNullOrEmpty(a) || IsNullOrEmpty(b))
        return IsNullOrEmpty(a) - IsNullOrEmpty(b);
    const int order = a.IsText() != b.IsText() ? CompareOrdinal(a.ToString(), b.ToString()) : CompareVariants(a, b);
    return m_descend ? -Sign(order) : Sign(order);
}

int TlmIndex::CompareRecords(const TlmDataRecord& a, const TlmDataRecord& b) const
{
    // Reads the cells as they are now, not m_keys, so it also serves for records whose stored key
    // is out of date.
    for (const auto [field, type] : m_levels) {
        if (const int order = CompareRanks(type, RankOf(type, a.Content(field)), RankOf(type, b.Content(field))))
            return order;
    }
    return (a.m_order > b.m_order) - (a.m_order < b.m_order);
}

int TlmIndex::ExchangeKeys(TlmDataRecord& a, TlmDataRecord& b)
{
    const auto writeKey = [this](TlmDataRecord& record, const KeyValues& key) {
        const RecordEdit edit(record);
        for (int level = 0; level < FieldCount(); ++level)
            record.GetValue(m_levels[level].field).SetAsVariant(key[level]);
    };
    // Saved first, because the next line overwrites the key of a.
    const KeyValues formerKey = a.GetValues(m_fieldNames);
    writeKey(a, b.GetValues(m_fieldNames));
    writeKey(b, formerKey);
    return IndexOfRecord(&a);
}

void TlmIndex::CopyKey(const TlmDataRecord& record)
{
    // The ranks of a slot lie side by side: with two fields, slot 3 has m_keys[6] and m_keys[7].
    // Growing may move the array, so pointers into it are to be fetched after this call.
    std::size_t at = record.m_slot * m_levels.size();
    if (m_keys.size() < at + m_levels.size())
        m_keys.resize(at + m_levels.size());
    for (const auto [field, type] : m_levels)
        m_keys[at++] = RankOf(type, record.Content(field));
}

bool TlmIndex::HasStaleKey(const TlmDataRecord& record) const
{
    if (!m_records.Contains(record.m_slot))
        return true;
    const Rank* key = KeyOf(record.m_slot);
    return std::ranges::any_of(m_levels,
                               [&](Level level) { return *key++ != RankOf(level.type, record.Content(level.field)); });
}

void TlmIndex::Rebuild()
{
    PrepareRebuild();
    SortRecords(m_bit);
}

void TlmIndex::PrepareRebuild()
{
    m_records.Clear();
    ResolveFields();
    // The direction in which m_records is actually sorted, while m_descend is the wanted one.
    // CatchUp rebuilds when they differ.
    m_direction = m_descend ? -1 : 1;
    m_tiesOutOfOrder = false;
}

// Needs PrepareRebuild to have run. Strikes the given bits from the pending marks of every record;
// with 0 the marks are left alone.
void TlmIndex::SortRecords(std::uint64_t settledIndexes)
{
    const TlmDataSet& dataSet = GetDataSet();
    std::vector<RecordSlot> sorted = dataSet.m_records.ToVector();
    m_keys.reserve(sorted.size() * m_levels.size());
    constexpr std::size_t kLookAhead = 8;
    for (std::size_t position = 0; position < sorted.size(); ++position) {
        if (position + 2 * kLookAhead < sorted.size()) {
            // The object is fetched 16 records ahead, so that it has likely arrived when Prefetch
            // is called on it at 8 ahead.
            __builtin_prefetch(&dataSet.RecordAt(sorted[position + 2 * kLookAhead]));
            dataSet.RecordAt(sorted[position + kLookAhead]).Prefetch();
        }
        TlmDataRecord& record = dataSet.RecordAt(sorted[position]);
        CopyKey(record);
        if (settledIndexes != 0)
            record.m_pendingIndexes &= ~settledIndexes;
    }
    const auto isBefore = [this](RecordSlot a, RecordSlot b) { return CompareKeys(KeyOf(a), KeyOf(b)) < 0; };
    // A list already in order is only read through once. The sort has to be stable so that equal
    // keys keep the dataset's own order.
    if (!std::ranges::is_sorted(sorted, isBefore))
        std::ranges::stable_sort(sorted, isBefore);
    m_records.Assign(sorted);
}

void TlmIndex::PlaceAfterEqualKeys(const TlmDataRecord& record)
{
    // Taken out before its key changes, since the search relies on a list sorted by the stored
    // keys.
    m_records.Remove(record.m_slot);
    CopyKey(record);
    const Rank* key = KeyOf(record.m_slot);
    const int position = m_records.PartitionPoint([&](RecordSlot slot) { return CompareKeys(KeyOf(slot), key) <= 0; });
    const bool isNewest = record.m_order + 1 == GetDataSet().m_nextOrder;
    // Equal keys should follow m_order. If the last of them has 7 and this record 6, it now stands
    // behind a later one, and the flag makes the next CatchUp rebuild. The newest record belongs
    // last anyway.
    if (position > 0 && !m_tiesOutOfOrder && !isNewest) {
        const RecordSlot before = m_records.At(position - 1);
        m_tiesOutOfOrder =
            CompareKeys(KeyOf(before), key) == 0 && GetDataSet().RecordAt(before).m_order > record.m_order;
    }
    m_records.Insert(position, record.m_slot);
}

// Gives the order that a rebuild would, without one when a bulk update has moved only a few keys or none.
void TlmIndex::CatchUp(const RecordList& pending)
{
    const TlmDataSet& dataSet = GetDataSet();
    RecordList moved;
    std::ranges::copy_if(pending, std::back_inserter(moved),
                         [this](const TlmDataRecord* record) { return record->m_pendingIndexes & m_bit; });
    // Of 1000 records, 125 moved ones are placed singly, while 126 lead to a rebuild.
    if (m_tiesOutOfOrder || m_descend != (m_direction < 0) || std::ssize(moved) * kRebuildShare > RecordCount()) {
        Rebuild();
        return;
    }

    for (TlmDataRecord* record : moved) {
        // One record at a time: those still waiting keep their former stored keys, so the list
        // stays sorted by m_keys and the search remains valid.
        m_records.Remove(record->m_slot);
        CopyKey(*record);
        const int position = m_records.PartitionPoint([&](RecordSlot slot) {
            // Among equal keys the record goes where m_order puts it, not behind them all as in
            // PlaceAfterEqualKeys.
            const int order = CompareKeys(KeyOf(slot), KeyOf(record->m_slot));
            return order != 0 ? order < 0 : dataSet.RecordAt(slot).m_order < record->m_order;
        });
        m_records.Insert(position, record->m_slot);
        record->m_pendingIndexes &= ~m_bit;
    }
    // Records that never got a value are in no index until now.
    if (RecordCount() != dataSet.RecordCount())
        Rebuild();
}

} // namespace kovalt
