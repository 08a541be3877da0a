/*
 * Fills a temporary SQLite table on the project's own connection with the bills below bill 1 and
 * the rations of their leaves. One walk over the tree writes a bill's row and then, at a leaf, its
 * rations, through two prepared inserts that fill different columns of the same table. ID is left
 * to SQLite, so it numbers the rows in the order of the walk. Everything from replacing the old
 * table to the last row is one transaction.
 */
#include "reporting/sources/work_table_08.h"

#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "gather/report_temp_tables.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kWorksBillID = 1;
constexpr int kXiMuLevel = 4; // 项 is 1, 目 2 and 节 3
constexpr int kQuantityDigits = 3;

// Both arguments are worked out before the call, so XiMuCodeOf also runs for levels 1 to 3 and
// must cope with them.
Variant If(bool condition, const Variant& value)
{
    return condition ? value : Variant();
}

// Joins the codes from level 4 down to the bill: at level 6 two parents are put in front, so codes
// 3, 2 and 1 give 3.2.1. At levels 1 to 3 the loop body does not run.
QString XiMuCodeOf(const TKvBillsItem& bill, int level)
{
    QString code = bill.GetCode();
    for (const TKvBillsItem* above = bill.Parent(); --level >= kXiMuLevel; above = above->Parent())
        code.prepend(above->GetCode() + u'.');
    return code;
}

void AddBillRow(SqlStatement& insert, const TKvBillsItem& bill, int level, int rationCount)
{
    const TKvBillsRecord& record = bill.Record();
    // Only the column pair of the bill's own level gets a code and a child count; from level 4 on,
    // all three pairs stay empty.
    const auto code = [&](int of) { return If(level == of, record.Code()); };
    const auto count = [&](int of) { return If(level == of, bill.ChildCount()); };
    insert.Run({bill.ID(), record.B_Code(), code(1), count(1), code(2), count(2), code(3), count(3),
                If(level >= kXiMuLevel, XiMuCodeOf(bill, level)), rationCount, record.Name(), record.Units(),
                record.Quantity(), record.DesignQuantity(), record.DesignQuantity2(), record.EnglishName(),
                record.EnglishUnits()});
}

void AddRationRow(SqlStatement& insert, const TKvRationRecord& ration)
{
    const double quantity = RoundToDigits(ration.Quantity(), kQuantityDigits);
    // An item shows its quantity and unit fee here, so 2.5 and 120 give 2.5×120; other rations
    // show their adjustment state.
    const QString adjustment = ration.IsItem()
                                   ? FloatToStr(quantity) + u'×' +
                                         FloatToStr(RoundToDigits(ration.UnitDirectFee().ToDouble(), kQuantityDigits))
                                   : ration.AdjustState();
    insert.Run({ration.GetFeeKind(), ration.ID(), ration.Code(), ration.CodeForReport(), ration.CodeForReport2(),
                ration.Name(), ration.Unit(), quantity, adjustment, ration.Name2(), ration.Unit2()});
}

} // namespace

void BuildReportTable08(TKvProject& project)
{
    SqlDatabase& database = project.GetConnection();
    const ProgressScope progress(100, u"正在生成08临时表数据，请稍候>>>"_s);
    StepProgress(20, u"08临时表数据..."_s);
    SqlTransaction transaction(database);
    RecreateTempTable(database, kReportTable08,
                      u"ID INTEGER PRIMARY KEY, BillsID INTEGER, B_Code TEXT, XiangCode TEXT, XiangCount INTEGER, "
                      "MuCode TEXT, MuCount INTEGER, JieCode TEXT, JieCount INTEGER, XiMuCode TEXT, FeeCode INTEGER, "
                      "RationCount INTEGER, RationID INTEGER, RationCode TEXT, RationCode1 TEXT, RationCode2 TEXT, "
                      "Name TEXT, Unit TEXT, Quantity1 DOUBLE, DesignQuantity DOUBLE, DesignQuantity2 DOUBLE, "
                      "Adjustment TEXT, EnglishName TEXT, EnglishUnits TEXT"_s);
    // Prepared after the table is made anew, since SQLite resolves the table and its columns while
    // preparing.
    SqlStatement addBill = database.Prepare(
        u"INSERT INTO ReportTempNew08 (BillsID, B_Code, XiangCode, XiangCount, MuCode, MuCount, JieCode, JieCount, "
        "XiMuCode, RationCount, Name, Unit, Quantity1, DesignQuantity, DesignQuantity2, EnglishName, EnglishUnits) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlStatement addRation = database.Prepare(
        u"INSERT INTO ReportTempNew08 (FeeCode, RationID, RationCode, RationCode1, RationCode2, Name, Unit, Quantity1, "
        "Adjustment, EnglishName, EnglishUnits) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    if (const TKvBillsItem* works = project.BillsTree().FindItem(kWorksBillID)) {
        for (const TKvBillsItem* bill : works->Descendants()) {
            const auto rations = project.RationData().ListBillRations(bill->ID());
            // The level counts from bill 1, so its direct children are level 1 wherever it stands
            // in the tree. The rations are walked here for their number and again below for their
            // rows.
            AddBillRow(addBill, *bill, bill->Level() - works->Level(),
                       static_cast<int>(std::ranges::distance(rations)));
            if (bill->HasChildren())
                continue;
            for (const TKvRationRecord& ration : rations)
                AddRationRow(addRation, ration);
        }
    }
    transaction.Commit();
}

} // namespace kovalt
