#include "foundation/codes/code_parts.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "gather/bills/item_codes.h"
#include "gather/compare/item_prices.h"
#include "gather/compare/project_compare.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using Column = GatherTable::Column;

double R(double x, int digits)
{
    return RoundToDigits(x, digits);
}

// Bills of a budget that have a meaning of their own in the quantity sheet.
constexpr int kLoanInterest = FixedBill::LoanInterest, kSiteConstruction = FixedBill::SiteConstruction;
constexpr int kOldProvisionalSum = 19;
constexpr int kChapter21 = 21;

/// One line of the quantity query: a bill item of one file, or a group of them.
struct QuantityRow
{
    QString code, name, units, partId;
    int orderNum = 0;
    double quantity = 0, totalPrice = 0;
};

// The bill items of a file by item number, in the groups that the quantity sheet lists:
//  1. leaves numbered from "1", summed per number;
//  2. leaves numbered from anything but "1", "8" or "9", summed per number;
//  3. leaves numbered from "8" or "9" before bill 2 and between bills 2 and 3, per number without its trailing letter;
//     the quantity is that of the items before bill 2 (a "B" item adds none), else that of those between;
//  4. numbered bills with parts, before bill 2 or after bill 3, without figures;
//  5. one row "未计分摊项" when an uncoded item carries an amount, and 6. each such item by its code;
//  7. a budget's loan interest with its parts that have parts, and 8. its site construction fee;
//  9. the land compensation items of the bills under 3-1.
// The day work lists of a bills project number their labour, materials and machines apart from the chapters' items
// (101 is a labourer there), and are no items of the quantity sheet.
// The uncoded items are those under the first bill: a bills project keeps its summary bills, which are uncoded
// leaves with amounts, beside it.
QString QuantityStatement(bool bills)
{
    const QString budgetRows = bills ? QString()
                                     : uR"SQL(
        UNION ALL
        SELECT b.Code, b.Name, b.Units, b.DesignQuantity, 0, '1', 2
        FROM Bills b
        WHERE b.ID = %1 OR (b.ParentID = %1 AND EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID))
        UNION ALL
        SELECT b.Code, b.Name, b.Units, COALESCE(b.DesignQuantity, 0), b.TotalPrice, '1', 2
        FROM Bills b
        WHERE b.ID = %2 AND COALESCE(b.TotalPrice, 0) <> 0
          AND NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID))SQL"_s.arg(kLoanInterest)
                                           .arg(kSiteConstruction);
    return uR"SQL(
        WITH RECURSIVE
        Marks AS (
            SELECT COALESCE((SELECT SerialNo FROM Bills WHERE ID = 2), 2147483646) AS S2,
                   COALESCE((SELECT SerialNo FROM Bills WHERE ID = 3), 2147483647) AS S3),
        UnderWorks(ID) AS (
            SELECT ID FROM Bills WHERE ParentID = 1
            UNION SELECT b.ID FROM Bills b JOIN UnderWorks u ON b.ParentID = u.ID),
        DayWorks(ID) AS (
            SELECT ID FROM Bills WHERE ID = %6
            UNION SELECT b.ID FROM Bills b JOIN DayWorks d ON b.ParentID = d.ID),
        UnderOld(ID) AS (
            SELECT ID FROM Bills WHERE ID = %3
            UNION SELECT b.ID FROM Bills b JOIN UnderOld u ON b.ParentID = u.ID),
        All_ AS (
            SELECT b.ID, b.Code, b.Name, b.Units, COALESCE(b.Quantity, 0) AS Quantity, b.DesignQuantity,
                   COALESCE(b.TotalPrice, 0) AS TotalPrice, b.FullCode, b.ChapterID, %1 AS ItemCode,
                   NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID) AS IsLeaf,
                   COALESCE(b.FullCode, '') LIKE '1-10-1-1%' AS Excluded,
                   CASE WHEN b.SerialNo < m.S2 THEN 0 WHEN b.SerialNo = m.S2 THEN 1 WHEN b.SerialNo < m.S3 THEN 2
                        WHEN b.SerialNo = m.S3 THEN 3 ELSE 4 END AS Pos
            FROM Bills b, Marks m),
        Coded AS (
            SELECT *, CASE WHEN substr(ItemCode, -1) >= 'A' THEN substr(ItemCode, 1, length(ItemCode) - 1)
                           ELSE ItemCode END AS Stripped
            FROM All_ WHERE ItemCode <> '' AND ID NOT IN (SELECT ID FROM DayWorks)),
        Names AS (SELECT Stripped AS Code, MAX(Name) AS Name, MAX(Units) AS Units FROM Coded GROUP BY Stripped),
        Groups AS (
            SELECT ItemCode AS Code, MAX(Name) AS OwnName, MAX(Units) AS OwnUnits, SUM(Quantity) AS Quantity,
                   SUM(TotalPrice) AS TotalPrice, substr(ItemCode, 1, 1) AS PartID,
                   CASE WHEN substr(ItemCode, 1, 1) = '1' THEN 0 ELSE 4 END AS OrderNum
            FROM Coded
            WHERE IsLeaf AND NOT Excluded AND Pos <> 3 AND substr(ItemCode, 1, 1) NOT IN ('8', '9')
            GROUP BY ItemCode
            UNION ALL
            SELECT Stripped, MAX(Name), MAX(Units),
                   CASE WHEN SUM(CASE WHEN Pos = 0 AND upper(substr(ItemCode, -1)) <> 'B' THEN Quantity ELSE 0 END) = 0
                        THEN SUM(CASE WHEN Pos = 2 AND upper(substr(ItemCode, -1)) <> 'B' THEN Quantity ELSE 0 END)
                        ELSE SUM(CASE WHEN Pos = 0 AND upper(substr(ItemCode, -1)) <> 'B' THEN Quantity ELSE 0 END)
                   END,
                   SUM(TotalPrice), substr(Stripped, 1, 1), 4
            FROM Coded
            WHERE IsLeaf AND substr(ItemCode, 1, 1) IN ('8', '9') AND ((Pos = 0 AND NOT Excluded) OR Pos = 2)
            GROUP BY Stripped
            UNION ALL
            SELECT ItemCode, MAX(Name), MAX(Units), 0, 0, substr(ItemCode, 1, 1),
                   CASE WHEN substr(ItemCode, 1, 1) = '1' THEN 0 ELSE 4 END
            FROM Coded
            WHERE NOT IsLeaf AND ((Pos = 0 AND NOT Excluded) OR Pos = 4)
            GROUP BY ItemCode),
        Uncoded AS (
            SELECT a.* FROM All_ a JOIN UnderWorks u ON u.ID = a.ID
            WHERE a.IsLeaf AND a.ItemCode = '' AND a.TotalPrice <> 0 AND NOT a.Excluded
              AND a.ID NOT IN (4, 5, 8, %3))
        SELECT g.Code, COALESCE(n.Name, g.OwnName), COALESCE(n.Units, g.OwnUnits), g.Quantity, g.TotalPrice, g.PartID,
               g.OrderNum
        FROM Groups g LEFT JOIN Names n ON n.Code = g.Code
        UNION ALL
        SELECT '', '未计分摊项', '', 0, 0, '1', 1 WHERE EXISTS (SELECT 1 FROM Uncoded)
        UNION ALL
        SELECT COALESCE(Code, ''), Name, Units,
               CASE WHEN COALESCE(DesignQuantity, 0) = 0 THEN Quantity ELSE DesignQuantity END, TotalPrice, '1', 2
        FROM Uncoded
        WHERE ID <> %4 AND (COALESCE(ChapterID, 0) <> %5 OR FullCode IS NULL)
          AND (NOT EXISTS (SELECT 1 FROM UnderOld) OR ID NOT IN (SELECT ID FROM UnderOld))
        %2
        UNION ALL
        SELECT g.Code, g.Name, (SELECT p.Units FROM Bills p WHERE p.ID = b.ParentID), SUM(COALESCE(g.Quantity, 0)),
               SUM(COALESCE(g.TotalPrice, 0)), '1', 2
        FROM GroundCompensate g JOIN Bills b ON b.ID = g.BillID
        WHERE g.Type IN (1, 4) AND g.ParentID = -1 AND b.FullCode LIKE '3-1%'
        GROUP BY g.Code, g.Name, 3
        ORDER BY 6, 7, 1)SQL"_s.arg(ItemCodeExpression(bills), budgetRows)
        .arg(kOldProvisionalSum)
        .arg(kSiteConstruction)
        .arg(kChapter21)
        .arg(bills ? FixedBill::DayWork : -1);
}

std::vector<QuantityRow> ReadQuantities(TKvProject& project)
{
    std::vector<QuantityRow> rows;
    SqlStatement query = project.GetConnection().Prepare(QuantityStatement(project.IsBillsProject()));
    while (query.Step()) {
        const double quantity = query.DoubleAt(3);
        rows.push_back({.code = query.TextAt(0),
                        .name = query.TextAt(1),
                        .units = query.TextAt(2),
                        .partId = query.TextAt(5),
                        .orderNum = query.IntAt(6),
                        .quantity = quantity,
                        .totalPrice = PricedRow(quantity, query.DoubleAt(4)).second});
    }
    return rows;
}

/// The code that a gathered bill is paired by: a bills list's sub-item carries its code in full in FullCode (see
/// PairingCode), every other bill its own in Code.
QString GatheredCode(const GatherTable& sheet, const TlmDataRecord& row)
{
    const QString fullCode = sheet.Text(row, u"FullCode"_s);
    return fullCode.isEmpty() ? sheet.Text(row, u"Code"_s) : fullCode;
}

std::vector<QuantityRow> ReadGatheredQuantities(GatherTable& sheet)
{
    std::vector<QuantityRow> rows;
    for (const TlmDataRecord* row : sheet.Rows()) {
        rows.push_back({.code = GatheredCode(sheet, *row),
                        .name = sheet.Text(*row, u"Name"_s),
                        .units = sheet.Text(*row, u"Units"_s),
                        .partId = sheet.Text(*row, u"PartID"_s),
                        .orderNum = sheet.Get(*row, u"OrderNum"_s).ToInt(),
                        .quantity = sheet.Number(*row, u"Quantity"_s),
                        .totalPrice = sheet.Number(*row, u"TotalPrice"_s)});
    }
    return rows;
}

/// How the submitted items find the audited ones: an uncoded item by its name, a coded one by its number, or by
/// number and name as the gather option says.
QString PairingKey(const QuantityRow& row, bool byName)
{
    if (row.code.isEmpty())
        return u'\x1e' + row.name.toLower();
    return byName ? row.code.toLower() + u'\x1f' + row.name.toLower() : row.code.toLower();
}

} // namespace

void TKvProjectCompareDM::PrepareBillsQuantitySheet()
{
    using enum FieldType;
    std::vector<Column> columns{{u"B_Code"_s, String, 50}, {u"Name"_s, String, 255}, {u"Units"_s, String, 12}};
    for (QStringView side : {u"Source", u"Compare", u"Different"}) {
        for (QStringView value : {u"Quantity", u"Price", u"TotalPrice"})
            columns.push_back({side.toString() + value.toString()});
    }
    columns.insert(columns.end(), {{u"OrderCode"_s, String, 20}, {u"OrderID"_s, Integer}, {u"PartID"_s, String, 10}});
    m_billsQuantity.Rebuild(columns, u"idxBCode"_s, u"PartID;OrderID;B_Code"_s);
}

bool TKvProjectCompareDM::CompareBillsQuantity(const QString& auditedFile, const QString& submittedFile,
                                               bool fromGather)
{
    TlmDataSet& table = m_billsQuantity.Table();
    table.DisableControls();
    const auto release = qScopeGuard([&] { table.EnableControls(); });
    PrepareBillsQuantitySheet();
    return FillBillsQuantity(auditedFile, submittedFile, fromGather);
}

bool TKvProjectCompareDM::FillBillsQuantity(const QString& auditedFile, const QString& submittedFile, bool fromGather)
{
    SetAutoID(true);
    std::vector<QuantityRow> audited, submitted;
    int totalDigits = 0;
    if (fromGather) {
        audited = ReadGatheredQuantities(m_gatherCompare);
        submitted = ReadGatheredQuantities(m_gatherSource);
        totalDigits = 2;
        WriteProjNames(m_gatherCompareName, m_gatherSourceName);
    } else {
        std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
        if (!files)
            return false;
        audited = ReadQuantities(files->audited.Project());
        submitted = ReadQuantities(files->submitted.Project());
        WriteProjData(files->audited.File());
    }
    const int quantityDigits = fromGather ? 2 : 3;

    GatherTable& sheet = m_billsQuantity;
    const bool byName = GetConfigInfo().GetGatherBillsRules() == 1;
    QHash<QString, TlmDataRecord*> byKey;
    const auto add = [&](TlmDataRecord& row, const QuantityRow& item, QStringView side) {
        const QString quantity = side.toString() + u"Quantity"_s, total = side.toString() + u"TotalPrice"_s;
        sheet.Set(row, quantity, sheet.Number(row, quantity) + R(item.quantity, quantityDigits));
        sheet.Set(row, total, sheet.Number(row, total) + R(item.totalPrice, totalDigits));
    };
    const auto append = [&](const QuantityRow& item) -> TlmDataRecord& {
        TlmDataRecord& row = sheet.Append();
        const std::pair<QStringView, Variant> values[] = {
            {u"B_Code", item.code},      {u"OrderCode", item.code},  {u"OrderID", item.orderNum},
            {u"PartID", item.partId},    {u"Name", item.name},       {u"Units", item.units},
            {u"SourceQuantity", 0.0},    {u"SourceTotalPrice", 0.0}, {u"CompareQuantity", 0.0},
            {u"CompareTotalPrice", 0.0}, {u"SourcePrice", 0.0},      {u"ComparePrice", 0.0},
        };
        for (const auto& [field, value] : values)
            sheet.Set(row, field.toString(), value);
        return row;
    };

    TlmDataSet& table = sheet.Table();
    table.BeginUpdate();
    {
        const auto end = qScopeGuard([&] { table.EndUpdate(); });
        for (const QuantityRow& item : audited) {
            TlmDataRecord& row = append(item);
            // The submitted item goes to the first audited one of its key.
            if (const QString key = PairingKey(item, byName); !byKey.contains(key))
                byKey.insert(key, &row);
            add(row, item, u"Compare");
        }
        for (const QuantityRow& item : submitted) {
            const QString key = PairingKey(item, byName);
            TlmDataRecord* row = byKey.value(key);
            if (!row) {
                row = &append(item);
                byKey.insert(key, row);
            }
            add(*row, item, u"Source");
        }
        for (int position = 0; position < sheet.RowCount(); ++position) {
            TlmDataRecord& row = sheet.Row(position);
            const auto number = [&](QStringView field) { return sheet.Number(row, field.toString()); };
            for (QStringView side : {u"Compare", u"Source"}) {
                const double quantity = number(side.toString() + u"Quantity"_s);
                if (quantity != 0)
                    sheet.Set(row, side.toString() + u"Price"_s,
                              R(number(side.toString() + u"TotalPrice"_s) / quantity, 2));
            }
            sheet.Set(row, u"DifferentQuantity"_s,
                      R(number(u"CompareQuantity") - number(u"SourceQuantity"), quantityDigits));
            sheet.Set(row, u"DifferentPrice"_s, R(number(u"ComparePrice") - number(u"SourcePrice"), 2));
            sheet.Set(row, u"DifferentTotalPrice"_s,
                      R(number(u"CompareTotalPrice") - number(u"SourceTotalPrice"), totalDigits));
        }
    }
    // Item numbers sort by their padded parts; a row without a proper number goes last.
    for (TlmDataRecord* row : sheet.Table().SortRecords(u"B_Code")) {
        QString padded = PadCodeParts(sheet.Text(*row, u"B_Code"_s));
        if (!padded.contains(u'-') && padded.size() < 3)
            padded.clear();
        if (padded.isEmpty())
            sheet.Set(*row, u"OrderCode"_s, u"199"_s);
        else if (padded != sheet.Text(*row, u"OrderCode"_s))
            sheet.Set(*row, u"OrderCode"_s, padded);
    }
    sheet.View().SetIndexName(u"idxBCode"_s);
    return true;
}

} // namespace kovalt
