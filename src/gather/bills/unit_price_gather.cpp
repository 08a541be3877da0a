#include "foundation/numbers/rounding.h"
#include "gather/bills/item_codes.h"
#include "gather/gather_data.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"

#include <QScopeGuard>
#include <QStringList>

namespace kovalt {
namespace {

constexpr int kItemOrder = 9;
constexpr int kUnapportionedOrder = 0;
constexpr int kUncodedOrder = 1;
constexpr int kLandDetail = 1;
constexpr int kDemolitionDetail = 4;

double R(double x, int digits)
{
    return RoundToDigits(x, digits);
}

QString IdList(std::initializer_list<int> ids)
{
    QStringList texts;
    for (const int id : ids)
        texts << QString::number(id);
    return texts.join(u", "_s);
}

// The branches whose bills the unit prices take or leave as a whole: the chapters (bill ?1), and for a bills project
// the dayworks and the provisional sum, for a budget its preliminary work.
QString BranchHeads(bool bills)
{
    return bills ? IdList({FixedBill::DayWork, FixedBill::ProvisionalSum}) : IdList({FixedBill::PreliminaryWork});
}

// The bills of a section with what the unit prices need of each; `Items` are those under the chapters.
QString SectionBills(bool bills)
{
    return uR"SQL(
        WITH RECURSIVE Below(Head, ID) AS (
            SELECT ParentID, ID FROM Bills WHERE ParentID = ?1 OR ParentID IN (%2)
            UNION SELECT u.Head, b.ID FROM Bills b JOIN Below u ON b.ParentID = u.ID),
        Bill AS (
            SELECT b.ID, b.Code, b.Name, b.Units, b.Quantity, b.DesignQuantity, b.TotalPrice, b.TenderTotalPrice,
                   b.SerialNo, COALESCE(b.FullCode, '') AS FullCode, %1 AS ItemCode,
                   NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID) AS IsLeaf
            FROM Bills b),
        Items AS (SELECT * FROM Bill WHERE ID IN (SELECT ID FROM Below WHERE Head = ?1)),
        Halves AS (
            SELECT CASE WHEN substr(ItemCode, -1) >= 'A' THEN substr(ItemCode, 1, length(ItemCode) - 1)
                        ELSE ItemCode END AS ItemCode,
                   Name, Units, TotalPrice, TenderTotalPrice, SerialNo,
                   COALESCE(Quantity, 0) / CASE WHEN substr(ItemCode, -1) >= 'A' THEN 2.0 ELSE 1 END AS Quantity
            FROM Items WHERE IsLeaf AND substr(ItemCode, 1, 1) IN ('8', '9')))SQL"_s.arg(ItemCodeExpression(bills),
                                                                                         BranchHeads(bills));
}

// What was priced without an item number: the uncoded leaves of the whole tree that carry an amount. Summary bills
// are no costs of their own, and the dayworks and the provisional sum have sheets of their own: in a bills project
// the branches of bills 4 and 8, in a budget its summary bills 4, 5 and 8.
QString UnapportionedBills(bool bills)
{
    const QString notCosts = bills ? u"ID IN (%1, %2) OR ID IN (SELECT ID FROM Below WHERE Head IN (%2))"_s.arg(
                                         IdList({FixedBill::Chapters, FixedBill::SpecialInterim,
                                                 FixedBill::ChaptersLessInterim, FixedBill::GrandTotal}),
                                         BranchHeads(true))
                                   : u"ID IN (%1) OR FullCode LIKE '1-10-1-1%'"_s.arg(IdList(
                                         {FixedBill::Reserve, FixedBill::FourParts, FixedBill::BudgetGrandTotal}));
    return uR"SQL(,
        Unapportioned AS (
            SELECT * FROM Bill
            WHERE IsLeaf AND ItemCode = '' AND COALESCE(TotalPrice, 0) <> 0 AND NOT (%1)))SQL"_s.arg(notCosts);
}

// Items numbered from 8 or 9 are counted in halves when their number ends in a letter ("801-1A" is half of 801-1).
// Bills with children and a number give rows of their own without figures.
QString ItemRows(bool byName)
{
    const QString grouping = byName ? u"ItemCode, Name, Units"_s : u"ItemCode"_s;
    return uR"SQL(
        SELECT ItemCode, MAX(Name), MAX(Units), SUM(COALESCE(Quantity, 0)), SUM(COALESCE(TotalPrice, 0)),
               SUM(COALESCE(TenderTotalPrice, 0)), substr(ItemCode, 1, 1), %2, ItemCode, MIN(SerialNo)
        FROM Items WHERE IsLeaf AND ItemCode <> '' AND substr(ItemCode, 1, 1) NOT IN ('8', '9') GROUP BY %1
        UNION ALL
        SELECT ItemCode, MAX(Name), MAX(Units), SUM(Quantity), SUM(COALESCE(TotalPrice, 0)),
               SUM(COALESCE(TenderTotalPrice, 0)), substr(ItemCode, 1, 1), %2, ItemCode, MIN(SerialNo)
        FROM Halves GROUP BY %1
        UNION ALL
        SELECT ItemCode, MAX(Name), MAX(Units), 0, 0, 0, substr(ItemCode, 1, 1), %2, ItemCode, MIN(SerialNo)
        FROM Items WHERE NOT IsLeaf AND ItemCode <> '' GROUP BY %1)SQL"_s.arg(grouping)
        .arg(kItemOrder);
}

// The un-apportioned items under one heading, then each by itself. A budget lists its preliminary work apart, and its
// loan interest and site construction fee with its fees.
QString UnapportionedRows(bool bills)
{
    const QString listedApart =
        bills ? u"0"_s
              : u"ID IN (%1) OR (FullCode <> '' AND (ID = %2 OR ID IN (SELECT ID FROM Below WHERE Head = %2)))"_s
                    .arg(IdList({FixedBill::LoanInterest, FixedBill::SiteConstruction}))
                    .arg(FixedBill::PreliminaryWork);
    return uR"SQL(
        UNION ALL
        SELECT '', '未计分摊项', '', 0, 0, 0, '1', %1, '', MIN(SerialNo) FROM Unapportioned HAVING COUNT(*) > 0
        UNION ALL
        SELECT Code, Name, Units, DesignQuantity, TotalPrice, TenderTotalPrice, '1', %2, Code, SerialNo
        FROM Unapportioned WHERE NOT (%3))SQL"_s.arg(kUnapportionedOrder)
        .arg(kUncodedOrder)
        .arg(listedApart);
}

// A budget lists its loan interest (bill 6, with its parts that have parts) and its site construction fee (bill 16,
// when it is a leaf) where they carry an amount.
QString BudgetFeeRows()
{
    return uR"SQL(
        UNION ALL
        SELECT b.Code, b.Name, b.Units, b.DesignQuantity, b.TotalPrice, b.TenderTotalPrice, '1', %1, b.Code, b.SerialNo
        FROM Bills b
        WHERE COALESCE(b.TotalPrice, 0) <> 0
          AND (b.ID = %2
               OR (b.ParentID = %2 AND EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID))
               OR (b.ID = %3 AND NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID))))SQL"_s.arg(kUncodedOrder)
        .arg(FixedBill::LoanInterest)
        .arg(FixedBill::SiteConstruction);
}

// The land taken and the buildings pulled down, from the detail rows of the bills that hold them, placed at those
// bills' parent.
QString GroundRows()
{
    return uR"SQL(
        UNION ALL
        SELECT g.Code, g.Name, g.Units, SUM(COALESCE(g.Quantity, 0)), SUM(COALESCE(g.TotalPrice, 0)), 0, '1', %1,
               g.Code, MIN(COALESCE(p.SerialNo, b.SerialNo))
        FROM GroundCompensate g JOIN Bills b ON b.ID = g.BillID LEFT JOIN Bills p ON p.ID = b.ParentID
        WHERE g.ParentID = -1 AND g.Type IN (%2)
        GROUP BY g.Code, g.Name, g.Units)SQL"_s.arg(kUncodedOrder)
        .arg(IdList({kLandDetail, kDemolitionDetail}));
}

QString UnitPriceStatement(bool bills, bool byName, bool withUnapportioned)
{
    QString statement = SectionBills(bills);
    if (withUnapportioned)
        statement += UnapportionedBills(bills);
    statement += ItemRows(byName);
    if (withUnapportioned)
        statement += UnapportionedRows(bills);
    if (!bills)
        statement += BudgetFeeRows();
    return statement + GroundRows() + u"\n        ORDER BY 7, 8, 9, 10"_s;
}

double GrandTotalOf(TKvProject& section, Side side)
{
    SqlStatement total = section.GetConnection().Prepare(
        side == Side::Budget ? u"SELECT TotalPrice FROM Bills WHERE ID = ?"
                             : u"SELECT TenderTotalPrice FROM Bills WHERE ID = ?",
        {section.IsBillsProject() ? FixedBill::GrandTotal : FixedBill::BudgetGrandTotal});
    return total.Step() ? total.DoubleAt(0) : 0;
}

} // namespace

void TKvProjGatherDM::GatherUnitPrices()
{
    GatherTable& sheet = m_projGather;
    const bool byName = m_run.billsRule == GatherRule::ByCodeAndName;
    const bool withUnapportioned = m_run.kind == GatherKind::UnitPrices;
    TlmDataSet& table = sheet.Table();
    table.BeginUpdate();
    const auto end = qScopeGuard([&] { table.EndUpdate(); });
    int nextId = 0;
    double grandTotal = 0, tenderGrandTotal = 0;
    QHash<QString, TlmDataRecord*> byKey;
    ReadEachSection([&](int i, TProjChapterSum&, TKvProject& section) {
        grandTotal += GrandTotalOf(section, Side::Budget);
        tenderGrandTotal += GrandTotalOf(section, Side::Tender);
        SqlStatement rows = section.GetConnection().Prepare(
            UnitPriceStatement(section.IsBillsProject(), byName, withUnapportioned),
            {section.IsBillsProject() ? FixedBill::Chapters : FixedBill::BuildingWorks});
        while (rows.Step()) {
            const QString code = rows.TextAt(0), name = TrimmedName(rows.TextAt(1)), unit = rows.TextAt(2);
            const QString key = code.isEmpty() ? u'\x1e' + name
                                : byName       ? code.toLower() + u'\x1f' + name + u'\x1f' + unit
                                               : code.toLower();
            TlmDataRecord* row = i == 0 ? nullptr : byKey.value(key);
            if (!row) {
                row = &sheet.Append();
                if (!byKey.contains(key))
                    byKey.insert(key, row);
                const std::pair<QStringView, Variant> values[] = {{u"ID", nextId++},
                                                                  {u"ParentID", -1},
                                                                  {u"Next", -1},
                                                                  {u"Num", code},
                                                                  {u"B_Code", code},
                                                                  {u"Name", name},
                                                                  {u"Unit", unit},
                                                                  {u"PartID", rows.TextAt(6)},
                                                                  {u"OrderNum", rows.IntAt(7)},
                                                                  {u"SortCodeAlpha", rows.TextAt(8)},
                                                                  {u"Amount", 0.0},
                                                                  {u"Gather", 0.0},
                                                                  {u"SumGather", 0.0},
                                                                  {u"TenderGather", 0.0},
                                                                  {u"SumTenderGather", 0.0}};
                for (const auto& [field, value] : values)
                    sheet.Set(*row, field.toString(), value);
            }
            const double quantity = rows.DoubleAt(3), total = rows.DoubleAt(4), tenderTotal = rows.DoubleAt(5);
            const double unitPrice = quantity == 0 ? total : total / quantity;
            const double tenderUnitPrice = quantity == 0 ? tenderTotal : tenderTotal / quantity;
            // The item's total is its rounded unit price times its quantity, as the bills show it. The unit price
            // rounds as the database does, a tie to the even cent, once nudged up from a half.
            const double price = RoundHalfEven(unitPrice + 0.0000001, 2);
            const double tenderPrice = RoundHalfEven(tenderUnitPrice + 0.0000001, 2);
            const double roundedTotal = quantity == 0 ? price : quantity * price;
            const double roundedTender = quantity == 0 ? tenderPrice : quantity * tenderPrice;
            const auto add = [&](const QString& field, double value) {
                sheet.Set(*row, field, sheet.Number(*row, field) + value);
            };
            const double amountOne = R(quantity, 3);
            sheet.Set(*row, FieldOf(u"ProjAmountOne", i), amountOne);
            sheet.Set(*row, FieldOf(u"ProjAmountTwo", i), 0.0);
            sheet.Set(*row, FieldOf(u"ProjPrice", i), R(roundedTotal, 0));
            sheet.Set(*row, FieldOf(u"SumProjPrice", i), R(total, 0));
            sheet.Set(*row, FieldOf(u"TenderProjPrice", i), R(roundedTender, 0));
            sheet.Set(*row, FieldOf(u"SumTenderProjPrice", i), R(tenderTotal, 0));
            sheet.Set(*row, FieldOf(u"ProjEcoLine", i), price == 0 ? Variant() : Variant(R(price, 2)));
            add(u"Amount"_s, amountOne);
            add(u"Gather"_s, R(roundedTotal, 0));
            add(u"SumGather"_s, R(total, 0));
            add(u"TenderGather"_s, R(roundedTender, 0));
            add(u"SumTenderGather"_s, R(tenderTotal, 0));
            if (const double amount = sheet.Number(*row, u"Amount"_s); amount != 0) {
                sheet.Set(*row, u"BaseEcoLine"_s, FormatFixed(R(sheet.Number(*row, u"SumGather"_s) / amount, 2), 2));
                sheet.Set(*row, u"TenderBaseEcoLine"_s, R(sheet.Number(*row, u"SumTenderGather"_s) / amount, 2));
            }
        }
    });
    // The view follows the rows only once the bulk update has ended.
    for (int position = 0; position < sheet.RowCount(); ++position) {
        TlmDataRecord* row = &sheet.Row(position);
        sheet.Set(*row, u"Proportion"_s,
                  grandTotal > 0 ? R(sheet.Number(*row, u"Gather"_s) * 100 / grandTotal, 2) : 0.0);
        sheet.Set(*row, u"TenderProportion"_s,
                  tenderGrandTotal > 0 ? R(sheet.Number(*row, u"TenderGather"_s) * 100 / tenderGrandTotal, 2) : 0.0);
    }
}

} // namespace kovalt
