/*
 * Compares the price summary of two project files: ten chapters, four sums and the bid total. Each
 * file is reduced to the same list of rows, keyed by Num and SerialNo. The submitted file's rows
 * create the sheet, the audited file's figures are put into the rows with the same key, and the
 * bid is added up from the sheet itself. The differences come last, because they need both sides
 * and the bid row. As both lists are read by SQL, the files must have been flushed first, which
 * OpenPairForSql does.
 */
#include "foundation/codes/code_parts.h"
#include "foundation/numbers/rounding.h"
#include "gather/bills/item_codes.h"
#include "gather/compare/item_prices.h"
#include "gather/compare/project_compare.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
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

// The total-price sheet: the chapters, then the four sums, then the bid total.
struct TotalRow
{
    // The pair of num and serialNo identifies a row in both files: num is a TotalNum, and serialNo
    // is 1 to 10 for the chapters and 0 for the sums.
    QString code, name;
    double total = 0, tenderTotal = 0;
    int num = 0, serialNo = 0;
};

struct Chapter
{
    QStringView code, name;
};
// The position matters: ChapterOf returns the index plus one, so the entry at index i must be
// chapter (i + 1) × 100.
constexpr Chapter kChapters[] = {{u"100", u"总则"},
                                 {u"200", u"路基工程"},
                                 {u"300", u"路面工程"},
                                 {u"400", u"桥梁、涵洞工程"},
                                 {u"500", u"隧道工程"},
                                 {u"600", u"交通安全设施"},
                                 {u"700", u"绿化及环境保护工程"},
                                 {u"800", u"管理、养护设施"},
                                 {u"900", u"管理、养护及服务房屋"},
                                 {u"1000", u"其他工程"}};

// These values are stored in Num, the first part of the sheet's index, so they also fix the order
// of the rows.
enum TotalNum { Chapters = 0, ChaptersTotal = 1, DayWork = 2, Interim = 3, Provisional = 4, BidTotal = 5 };

/// The chapter of an item number: 101-1 is in chapter 100, 1001-2 in chapter 1000; 0 for no chapter.
int ChapterOf(const QString& code)
{
    // Only the leading digits of the part before the dash count: 204a-1 gives 204 and chapter 2.
    // 99 gives 0 and 1101 gives 11, neither of them in the table, so both return 0.
    const QString head = TextBeforeFirstDash(code);
    qsizetype digits = 0;
    while (digits < head.size() && head[digits] >= u'0' && head[digits] <= u'9')
        ++digits;
    // The limit on length keeps the number within the range of int.
    if (digits == 0 || digits > 6)
        return 0;
    const int chapter = head.left(digits).toInt() / 100;
    return chapter >= 1 && chapter <= static_cast<int>(std::size(kChapters)) ? chapter : 0;
}

// The chapters, each from its items at their rounded unit prices, in whole yuan.
std::vector<TotalRow> ChapterTotals(SqlDatabase& database, bool bills)
{
    std::array<double, std::size(kChapters)> totals{}, tenderTotals{};
    // Under gathers every bill below the chapters' fixed bill; UNION drops an ID already met, so
    // the recursion ends even if the parents form a loop. Only bills without children are summed,
    // since a parent's price would count its children twice. Rows without an item code are left
    // out.
    SqlStatement items = database.Prepare(uR"SQL(
        WITH RECURSIVE Under(ID) AS (
            SELECT ID FROM Bills WHERE ParentID = ?1
            UNION SELECT b.ID FROM Bills b JOIN Under u ON b.ParentID = u.ID)
        SELECT %1 AS ItemCode, SUM(COALESCE(b.Quantity, 0)), SUM(COALESCE(b.TotalPrice, 0)),
               SUM(COALESCE(b.TenderTotalPrice, 0))
        FROM Bills b JOIN Under u ON u.ID = b.ID
        WHERE NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID)
        GROUP BY ItemCode HAVING ItemCode <> '' ORDER BY ItemCode)SQL"_s.arg(ItemCodeExpression(bills)),
                                          {FixedBill::Chapters});
    while (items.Step()) {
        const int chapter = ChapterOf(items.TextAt(0));
        if (chapter == 0)
            continue;
        const double quantity = items.DoubleAt(1);
        // PricedRow gets the quantity and the money of a whole item code, summed over its bills,
        // and not one bill at a time.
        totals[chapter - 1] += PricedRow(quantity, items.DoubleAt(2)).second;
        tenderTotals[chapter - 1] += PricedRow(quantity, items.DoubleAt(3)).second;
    }
    std::vector<TotalRow> rows;
    for (int i = 0; i < static_cast<int>(std::size(kChapters)); ++i) {
        // All ten chapters are listed, also those at 0, so that a chapter priced in one file only
        // still finds its row.
        rows.push_back({kChapters[i].code.toString(), kChapters[i].name.toString(), R(totals[i], 0),
                        R(tenderTotals[i], 0), Chapters, i + 1});
    }
    return rows;
}

// A fixed bill that the project lacks gives a row of zeros, not a missing row.
TotalRow BillTotal(SqlDatabase& database, int billId, TotalNum num, const QString& code, const QString& name)
{
    TotalRow row{code, name, 0, 0, num, 0};
    SqlStatement bill = database.Prepare(u"SELECT TotalPrice, TenderTotalPrice FROM Bills WHERE ID = ?", {billId});
    if (bill.Step()) {
        row.total = bill.DoubleAt(0);
        row.tenderTotal = bill.DoubleAt(1);
    }
    return row;
}

TotalRow InterimTotal(SqlDatabase& database)
{
    SqlStatement sum =
        database.Prepare(u"SELECT COALESCE(SUM(TotalPrice), 0), COALESCE(SUM(TenderTotalPrice), 0) FROM Bills b "
                         "WHERE IsSpecialInterim = 1 AND NOT EXISTS (SELECT 1 FROM Bills c WHERE c.ParentID = b.ID)");
    // An aggregate without GROUP BY yields exactly one row, so the result of Step needs no test;
    // COALESCE turns the sum over no bills into 0.
    sum.Step();
    return {u"003"_s,        u"已包含在各章合计中的材料、工程设备、专业工程暂估价合计"_s,
            sum.DoubleAt(0), sum.DoubleAt(1),
            Interim,         0};
}

// Dayworks and the provisional sum are the fixed bills of a bills project, so that 001 + 002 + 004 is its bid.
std::vector<TotalRow> ReadTotals(TKvProject& project)
{
    SqlDatabase& database = project.GetConnection();
    std::vector<TotalRow> rows = ChapterTotals(database, project.IsBillsProject());
    rows.push_back(BillTotal(database, FixedBill::Chapters, ChaptersTotal, u"001"_s, u"各章合计"_s));
    rows.push_back(BillTotal(database, FixedBill::DayWork, DayWork, u"002"_s, u"计日工合计"_s));
    rows.push_back(InterimTotal(database));
    rows.push_back(BillTotal(database, FixedBill::ProvisionalSum, Provisional, u"004"_s, u"暂列金额"_s));
    return rows;
}

} // namespace

void TKvProjectCompareDM::PrepareTotalsSheet()
{
    using enum FieldType;
    std::vector<Column> columns{{u"B_Code"_s, String, 255}, {u"Name"_s, String, 255}};
    for (QStringView value : {u"SourceTotalPrice", u"TenderSourceTotalPrice", u"CompareTotalPrice",
                              u"TenderCompareTotalPrice", u"DifferentTotalPrice", u"TenderDifferentTotalPrice"})
        columns.push_back({value.toString()});
    columns.insert(columns.end(), {{u"Num"_s, Integer}, {u"SerialNo"_s, Integer}});
    // Chapters sort as 0/1 to 0/10, then the sums from 1/0 to 4/0 and the bid at 5/0.
    m_billsQuantity.Rebuild(columns, u"idxNum"_s, u"Num;SerialNo"_s);
}

bool TKvProjectCompareDM::CompareTotals(const QString& auditedFile, const QString& submittedFile)
{
    PrepareTotalsSheet();
    std::optional<OpenPair> files = OpenPairForSql(auditedFile, submittedFile);
    if (!files)
        return false;

    GatherTable& sheet = m_billsQuantity;
    // Points into the sheet's own records, so it relies on their staying in place while further
    // rows are appended.
    QHash<std::pair<int, int>, TlmDataRecord*> byNum;
    TlmDataSet& table = sheet.Table();
    table.BeginUpdate();
    {
        // Also ends the update if reading the second file throws.
        const auto end = qScopeGuard([&] { table.EndUpdate(); });
        for (const TotalRow& item : ReadTotals(files->submitted.Project())) {
            TlmDataRecord& row = sheet.Append();
            // The audited prices start as 0, so the sums and differences below have a number to
            // read even where no audited row matches.
            const std::pair<QStringView, Variant> values[] = {
                {u"B_Code", item.code},
                {u"Name", item.name},
                {u"SourceTotalPrice", item.total},
                {u"TenderSourceTotalPrice", item.tenderTotal},
                {u"CompareTotalPrice", 0.0},
                {u"TenderCompareTotalPrice", 0.0},
                {u"Num", item.num},
                {u"SerialNo", item.serialNo},
            };
            for (const auto& [field, value] : values)
                sheet.Set(row, field.toString(), value);
            byNum.insert({item.num, item.serialNo}, &row);
        }
        for (const TotalRow& item : ReadTotals(files->audited.Project())) {
            if (TlmDataRecord* row = byNum.value({item.num, item.serialNo})) {
                sheet.Set(*row, u"CompareTotalPrice"_s, item.total);
                sheet.Set(*row, u"TenderCompareTotalPrice"_s, item.tenderTotal);
            }
        }
        // The bid: the chapters, the dayworks and the provisional sum; the interim sums are within the chapters.
        double bid[4] = {};
        const QString prices[] = {u"SourceTotalPrice"_s, u"TenderSourceTotalPrice"_s, u"CompareTotalPrice"_s,
                                  u"TenderCompareTotalPrice"_s};
        // With chapters at 1000, dayworks at 50, interim sums at 200 and a provisional sum at 100,
        // the bid is 1150.
        for (const TotalNum num : {ChaptersTotal, DayWork, Provisional}) {
            if (const TlmDataRecord* row = byNum.value({num, 0})) {
                for (int i = 0; i < 4; ++i)
                    bid[i] += sheet.Number(*row, prices[i]);
            }
        }
        // Appended after the sums are read, so the bid does not enter itself.
        TlmDataRecord& total = sheet.Append();
        sheet.Set(total, u"B_Code"_s, u"005"_s);
        sheet.Set(total, u"Name"_s, u"总价(001+002+004)"_s);
        sheet.Set(total, u"Num"_s, static_cast<int>(BidTotal));
        sheet.Set(total, u"SerialNo"_s, 0);
        for (int i = 0; i < 4; ++i)
            sheet.Set(total, prices[i], bid[i]);
        // Runs over the bid row too, whose difference is taken from its own two totals like that
        // of any other row.
        for (int position = 0; position < sheet.RowCount(); ++position) {
            TlmDataRecord& row = sheet.Row(position);
            sheet.Set(row, u"DifferentTotalPrice"_s,
                      sheet.Number(row, u"CompareTotalPrice"_s) - sheet.Number(row, u"SourceTotalPrice"_s));
            sheet.Set(row, u"TenderDifferentTotalPrice"_s,
                      sheet.Number(row, u"TenderCompareTotalPrice"_s) - sheet.Number(row, u"TenderSourceTotalPrice"_s));
        }
    }
    WriteProjData(files->audited.File());
    return true;
}

} // namespace kovalt
