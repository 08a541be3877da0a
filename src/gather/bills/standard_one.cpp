#include "foundation/numbers/rounding.h"
#include "gather/bills/item_codes.h"
#include "gather/gather_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"

#include <QScopeGuard>

#include <algorithm>
#include <optional>
#include <tuple>

namespace kovalt {
namespace {

constexpr int kChapters = 9;
constexpr int kFeeCount = 4; // the total of the nine chapters, special interim, dayworks and the provisional sum
constexpr int kValuesPerVariant = kChapters + kFeeCount;
constexpr int kValueCount = 4 * kValuesPerVariant;
constexpr QStringView kFees[kFeeCount] = {u"FirSec", u"SpecialInterim", u"Dataller", u"Provisional"};

/// Which of the four runs of thirteen values: budget or tender, recomputed from rounded unit prices or summed.
struct Variant13
{
    bool sum;
    bool tender;
};
constexpr Variant13 kVariants[] = {{false, false}, {false, true}, {true, false}, {true, true}};

struct ValueNames
{
    QString perSection; // followed by the section's position
    QString gathered;
};

const std::vector<ValueNames>& StandardOneValues()
{
    static const std::vector<ValueNames> names = [] {
        std::vector<ValueNames> list;
        for (const Variant13& variant : kVariants) {
            const QString sum = variant.sum ? u"Sum"_s : QString();
            const QString tender = variant.tender ? u"Tender"_s : QString();
            for (int chapter = 1; chapter <= kChapters; ++chapter) {
                const QString n = QString::number(chapter);
                list.push_back({sum + n + tender + u"ProjPrice"_s, sum + n + tender + u"GatherPrice"_s});
            }
            for (QStringView feeName : kFees) {
                const QString fee = feeName.toString();
                list.push_back({sum + tender + fee + u"Fee"_s, sum + tender + fee + u"Gather"_s});
            }
        }
        return list;
    }();
    return names;
}

/// A leaf of the chapters' bill with the number that the sheet groups it by. A bills project keeps the item number
/// in Code, a sub-item's relative to its item; a file imported from elsewhere may fill B_Code, which then wins.
struct SheetItem
{
    QString code;
    const TKvBillsRecord* record;
};

QString ItemCodeOf(const TKvBillsItem& bill, bool bills)
{
    if (!bills || !bill.GetB_Code().isEmpty())
        return bill.GetB_Code();
    return PairingCode(bill);
}

std::vector<const TKvBillsItem*> ChildrenByID(const TKvBillsItem& parent)
{
    std::vector<const TKvBillsItem*> children;
    for (const TKvBillsItem* child = parent.FirstChild(); child; child = child->NextSibling())
        children.push_back(child);
    std::ranges::sort(children, {}, &TKvBillsItem::ID);
    return children;
}

// The leaves under `top`, level by level and each bill's children in ID order: the order in which the sheet has
// always added up the bills of one item, which the last fen of a sum can depend on.
std::vector<SheetItem> ItemsUnder(const TKvBillsItem& top, bool bills)
{
    std::vector<SheetItem> items;
    std::vector<const TKvBillsItem*> pending = ChildrenByID(top);
    for (std::size_t next = 0; next < pending.size(); ++next) {
        const TKvBillsItem& bill = *pending[next];
        if (bill.IsLeaf()) {
            items.push_back({ItemCodeOf(bill, bills), &bill.Record()});
            continue;
        }
        const std::vector<const TKvBillsItem*> children = ChildrenByID(bill);
        pending.insert(pending.end(), children.begin(), children.end());
    }
    return items;
}

/// Text as the working database compares it without a collation: by its UTF-8 bytes.
QByteArray ExactKey(const QString& text)
{
    return text.toUtf8();
}

/// Text as the working database's text columns compare it: Latin letters in either case are the same.
QByteArray CaselessKey(const QString& text)
{
    QByteArray bytes = text.toUtf8();
    for (char& c : bytes) {
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return bytes;
}

struct GroupKey
{
    QByteArray code, name, units;
    bool operator==(const GroupKey&) const = default;
    bool operator<(const GroupKey& other) const
    {
        return std::tie(code, name, units) < std::tie(other.code, other.name, other.units);
    }
};

/// One item group: the summed quantity, total and tender total of its bills.
struct ItemGroup
{
    int chapter; // from 0
    double quantity = 0;
    double total = 0;
    double tenderTotal = 0;
};

/// The chapter of an item number that starts with its digit 1 to 9, from 0; -1 for any other number.
int ChapterOf(const QString& code)
{
    const QChar first = code.isEmpty() ? QChar() : code.front();
    return first >= u'1' && first <= u'9' ? first.unicode() - u'1' : -1;
}

// Groups in the order of their key, the bills of a group in the order of `items`.
std::vector<ItemGroup> GroupItems(const std::vector<SheetItem>& items, bool byName)
{
    std::vector<std::pair<GroupKey, const SheetItem*>> keyed;
    for (const SheetItem& item : items) {
        if (ChapterOf(item.code) < 0)
            continue;
        GroupKey key{.code = ExactKey(item.code)};
        if (byName) {
            key.name = CaselessKey(item.record->Name());
            key.units = CaselessKey(item.record->Units());
        }
        keyed.emplace_back(std::move(key), &item);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    std::vector<ItemGroup> groups;
    const GroupKey* current = nullptr;
    for (const auto& [key, item] : keyed) {
        if (!current || key != *current)
            groups.push_back({.chapter = ChapterOf(item->code)});
        current = &key;
        ItemGroup& group = groups.back();
        group.quantity += item->record->Quantity();
        group.total += item->record->TotalPrice().ToDouble();
        group.tenderTotal += item->record->TenderTotalPrice().ToDouble();
    }
    return groups;
}

/// The items without a number, counted in chapter 1 with their design quantity; nothing when there are none.
std::optional<ItemGroup> UncodedItems(const std::vector<SheetItem>& items)
{
    std::optional<ItemGroup> uncoded;
    for (const SheetItem& item : items) {
        if (!item.code.isEmpty())
            continue;
        if (!uncoded)
            uncoded.emplace(ItemGroup{.chapter = 0});
        uncoded->quantity += item.record->DesignQuantity();
        uncoded->total += item.record->TotalPrice().ToDouble();
        uncoded->tenderTotal += item.record->TenderTotalPrice().ToDouble();
    }
    return uncoded;
}

// A group's total recomputed from its unit price: the price is rounded to the fen, a half upwards, and the total to
// the yuan, a half to even.
double RecomputedTotal(double total, double quantity)
{
    constexpr double kHalfUp = 0.0000001;
    const double q = quantity == 0 ? 1 : quantity;
    return RoundHalfEven(RoundHalfEven(total / q + kHalfUp, 2) * q, 0);
}

/// The 52 values of one section, in the order of StandardOneValues.
std::array<double, kValueCount> ReadStandardOne(TKvProject& section, bool withUncoded, GatherRule rule)
{
    std::array<double, kValueCount> values{};
    SqlDatabase& database = section.GetConnection();
    const bool bills = section.IsBillsProject();
    const auto at = [](bool sum, bool tender, int index) {
        return (sum ? 2 : 0) * kValuesPerVariant + (tender ? kValuesPerVariant : 0) + index;
    };

    const TKvBillsItem* top = section.BillsTree().FindItem(bills ? FixedBill::Chapters : FixedBill::BuildingWorks);
    const std::vector<SheetItem> items = top ? ItemsUnder(*top, bills) : std::vector<SheetItem>();
    std::vector<ItemGroup> groups = GroupItems(items, rule == GatherRule::ByCodeAndName);
    if (const std::optional<ItemGroup> uncoded = withUncoded ? UncodedItems(items) : std::nullopt) {
        // The items without a number follow the last group of chapter 1.
        const auto after = std::ranges::find_if(groups, [](const ItemGroup& group) { return group.chapter > 0; });
        groups.insert(after, *uncoded);
    }
    for (const ItemGroup& group : groups) {
        values[at(true, false, group.chapter)] += group.total;
        values[at(true, true, group.chapter)] += group.tenderTotal;
        values[at(false, false, group.chapter)] += RecomputedTotal(group.total, group.quantity);
        values[at(false, true, group.chapter)] += RecomputedTotal(group.tenderTotal, group.quantity);
    }
    for (const Variant13& variant : kVariants) {
        for (int chapter = 0; chapter < kChapters; ++chapter)
            values[at(variant.sum, variant.tender, kChapters)] += values[at(variant.sum, variant.tender, chapter)];
    }

    const auto fill = [&](int fee, SqlStatement query) {
        if (!query.Step())
            return;
        for (const bool sum : {false, true}) {
            values[at(sum, false, kChapters + fee)] = query.DoubleAt(0);
            values[at(sum, true, kChapters + fee)] = query.DoubleAt(1);
        }
    };
    fill(1, database.Prepare(u"SELECT COALESCE(SUM(TotalPrice), 0), COALESCE(SUM(TenderTotalPrice), 0) FROM Bills b "
                             "WHERE IsSpecialInterim <> 0 AND NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = "
                             "b.ID)"));
    const QString byId = u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE ID = ?"_s;
    const QString byCode = u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE Code = ? ORDER BY ID"_s;
    constexpr int kOldProvisionalSum = 19;
    fill(2, bills ? database.Prepare(byId, {FixedBill::DayWork}) : database.Prepare(byCode, {u"1-10-1-1"_s}));
    fill(3, database.Prepare(byId, {bills ? FixedBill::ProvisionalSum : kOldProvisionalSum}));
    return values;
}

} // namespace

bool TKvProjGatherDM::GatherStandardOne(int buildProjectId, const SectionList& sections, bool withUncoded,
                                        GatherRule rule)
{
    m_standardOne.Table().DisableControls();
    const auto release = qScopeGuard([&] { m_standardOne.Table().EnableControls(); });
    if (!Prepare(buildProjectId, sections, GatherRun{.kind = m_run.kind}, Families::Both))
        return false;

    const std::vector<ValueNames>& names = StandardOneValues();
    std::vector<GatherTable::Column> columns{{u"ID"_s, FieldType::Integer}, {u"SerialNo"_s, FieldType::Integer}};
    for (int k = 0; k < SectionCount(); ++k) {
        for (const ValueNames& value : names)
            columns.push_back({FieldOf(value.perSection, k)});
    }
    for (const ValueNames& value : names)
        columns.push_back({value.gathered});
    m_standardOne.Rebuild(columns, u"idxSortByID"_s, u"ID"_s);

    TlmDataRecord* row = nullptr;
    std::vector<std::array<double, kValueCount>> stored(SectionCount());
    ReadEachSection([&](int k, TProjChapterSum&, TKvProject& section) {
        const auto values = ReadStandardOne(section, withUncoded, rule);
        if (!row) {
            row = &m_standardOne.Append();
            m_standardOne.Set(*row, u"ID"_s, 1);
        }
        for (int v = 0; v < kValueCount; ++v) {
            stored[k][v] = RoundToDigits(values[v], 0);
            m_standardOne.Set(*row, FieldOf(names[v].perSection, k), stored[k][v]);
        }
    });
    if (row) {
        for (int v = 0; v < kValueCount; ++v) {
            double gathered = 0;
            for (const auto& section : stored)
                gathered += section[v];
            m_standardOne.Set(*row, names[v].gathered, gathered);
        }
    }

    std::vector<GatherTable::Column> report{{u"ID"_s, FieldType::Integer}, {u"SerialNo"_s, FieldType::Integer}};
    for (const int half : {0, 1}) {
        for (int v = half * 2 * kValuesPerVariant; v < (half + 1) * 2 * kValuesPerVariant; ++v)
            report.push_back({names[v].perSection});
        for (int v = half * 2 * kValuesPerVariant; v < (half + 1) * 2 * kValuesPerVariant; ++v)
            report.push_back({names[v].gathered});
    }
    report.insert(report.end(), {{u"ProjectID"_s, FieldType::Integer}, {u"ProjectName"_s, FieldType::String, 255}});
    m_standardOneForReport.Rebuild(report, u"idxSortBySN"_s, u"SerialNo"_s);
    if (row) {
        for (int k = 0; k < SectionCount(); ++k) {
            TlmDataRecord& line = m_standardOneForReport.Append();
            m_standardOneForReport.Set(line, u"ID"_s, 1);
            m_standardOneForReport.Set(line, u"SerialNo"_s, 0);
            for (int v = 0; v < kValueCount; ++v) {
                m_standardOneForReport.Set(line, names[v].perSection, stored[k][v]);
                m_standardOneForReport.Set(line, names[v].gathered, m_standardOne.Get(*row, names[v].gathered));
            }
            m_standardOneForReport.Set(line, u"ProjectID"_s, k);
            m_standardOneForReport.Set(line, u"ProjectName"_s, m_sections[k].name);
        }
    }
    WriteHeaderRow();
    return true;
}

} // namespace kovalt
