/*
 * Fills the gather table with a few fixed lines per section and adds them up across sections. Run
 * takes the sections in order, collects a section's items either as daywork bills or as
 * ground-compensation groups, and hands them one by one to Merge. Merge finds or appends the line,
 * then writes the rounded amount into that section's column and adds it to the running Gather
 * column. Row ids are handed out by a counter that continues through the sections.
 */
#include "gather/bills/fixed_items.h"

#include "gather/bills/item_codes.h"

#include "foundation/numbers/rounding.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/sqlite.h"

namespace kovalt {
namespace {

struct DayworkRow
{
    QStringView num, code, name;
    int billId;           // in a bills project
    QStringView billCode; // in an estimate or budget
};

// A bills project holds its dayworks as fixed bills: 4 the total with 5, 6 and 7 under it.
constexpr DayworkRow kDayworks[] = {
    {u"1", u"1", u"劳务", 5, u"1-10-1-1-1"},
    {u"2", u"2", u"材料", 6, u"1-10-1-1-2"},
    {u"3", u"3", u"施工机械", 7, u"1-10-1-1-3"},
    {u"", u"4", u"总计日工合同价", 4, u"1-10-1-1"},
};
constexpr int kGroundItemType = 1;
constexpr QStringView kGroundTotalCode = u"39";

} // namespace

FixedItemsGather::FixedItemsGather(TKvProjGatherDM& module)
    : m_module(module)
    , m_table(module.ProjGather())
{
}

void FixedItemsGather::Run()
{
    const bool dayworks = m_module.Kind() == GatherKind::Dayworks;
    TlmDataSet& table = m_table.Table();
    table.BeginUpdate();
    m_module.ReadEachSection([&](int position, TProjChapterSum&, TKvProject& section) {
        for (const Item& item : dayworks ? Dayworks(section) : GroundCompensation(section.GetConnection()))
            Merge(position, item);
    });
    table.EndUpdate();
}

std::vector<FixedItemsGather::Item> FixedItemsGather::Dayworks(TKvProject& section) const
{
    std::vector<Item> items;
    const bool bills = section.IsBillsProject();
    SqlStatement byId = section.GetConnection().Prepare(u"SELECT TotalPrice FROM Bills WHERE ID = ?");
    // ORDER BY ID makes the pick definite when several bills share a code: the single Step below
    // takes the one with the lowest ID.
    SqlStatement byCode = section.GetConnection().Prepare(u"SELECT TotalPrice FROM Bills WHERE Code = ? ORDER BY ID");
    for (const DayworkRow& row : kDayworks) {
        SqlStatement& query = bills ? byId : byCode;
        query.Reset();
        if (bills)
            query.BindInteger(0, row.billId);
        else
            query.BindText(0, row.billCode);
        // A section without the bill gives no item, so Merge writes nothing for that line.
        if (query.Step())
            items.push_back({row.num.toString(), row.code.toString(), row.name.toString(), u"项"_s, query.DoubleAt(0)});
    }
    std::ranges::sort(items, {}, &Item::code);
    return items;
}

std::vector<FixedItemsGather::Item> FixedItemsGather::GroundCompensation(SqlDatabase& database) const
{
    std::vector<Item> items;
    double sum = 0;
    SqlStatement rows = database.Prepare(
        u"SELECT Code, Name, Units, SUM(TotalPrice) FROM GroundCompensate WHERE Type = ? AND ParentID = -1 "
        "GROUP BY Code, Name, Units ORDER BY Code, Name, Units",
        {kGroundItemType});
    while (rows.Step()) {
        items.push_back({rows.TextAt(0), rows.TextAt(0), rows.TextAt(1), rows.TextAt(2), rows.DoubleAt(3)});
        sum += rows.DoubleAt(3);
    }
    // Summed before rounding, so the total may differ from the lines shown: 0.4 and 0.4 appear as
    // 0 and 0, their total as 1. It is appended even when no rows were read, with 0.
    items.push_back({{}, kGroundTotalCode.toString(), u"土地征用及拆迁补偿合同总计"_s, u"元"_s, sum});
    return items;
}

void FixedItemsGather::Merge(int section, const Item& item)
{
    TlmDataRecord* row = nullptr;
    // The first section, position 0, appends without a search; later ones look for a line with the
    // same Num and B_Code and append when there is none.
    if (section > 0) {
        for (int position = 0; position < m_table.RowCount() && !row; ++position) {
            TlmDataRecord& candidate = m_table.Row(position);
            if (SameIgnoringCase(m_table.Text(candidate, u"Num"_s), item.num) &&
                SameIgnoringCase(m_table.Text(candidate, u"B_Code"_s), item.code))
                row = &candidate;
        }
    }
    if (!row) {
        row = &m_table.Append();
        m_table.Set(*row, u"ID"_s, m_nextId++);
        m_table.Set(*row, u"ParentID"_s, -1);
        m_table.Set(*row, u"Next"_s, -1);
        m_table.Set(*row, u"Num"_s, item.num);
        m_table.Set(*row, u"B_Code"_s, item.code);
        m_table.Set(*row, u"Name"_s, TrimmedName(item.name));
        m_table.Set(*row, u"Unit"_s, item.unit);
        m_table.Set(*row, u"Gather"_s, 0.0);
    }
    const double amount = RoundToDigits(item.total, 0);
    m_table.Set(*row, TKvProjGatherDM::FieldOf(u"ProjPrice", section), amount);
    // Adds the rounded amount, not the raw total: 100.4 and 200.4 give 100 + 200 = 300, where
    // rounding the sum 300.8 would give 301.
    m_table.Set(*row, u"Gather"_s, m_table.Number(*row, u"Gather"_s) + amount);
}

} // namespace kovalt
