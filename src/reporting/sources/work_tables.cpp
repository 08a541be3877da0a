/*
 * Makes temporary tables for report templates on the project's own database connection. A builder
 * opens a transaction, has Recreate drop and make the table, prepares its inserts and commits
 * after the last row; the order matters because SQLite can only prepare an insert for a table that
 * exists. The data come from the bill tree and rations in memory, from the project's Bills table,
 * or from an indicator database under the program's folder. The two builders of divided codes
 * share one writer and differ in where they get the bills and how they find a level.
 */
#include "reporting/sources/work_tables.h"

#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kWorksBillID = 1;
constexpr int kXiMuLevel = 4; // 项 is 1, 目 2 and 节 3
constexpr int kQuantityDigits = 3;
const QString kDivideCodeTitle = u"正在生成分解编号数据，请稍候>>>"_s;

/// In `columns`, TEXT stands for a text that ignores case, as in the project's own tables.
void Recreate(SqlDatabase& database, QStringView table, QString columns)
{
    // The replacement works on the whole string, so no column name may contain TEXT in capitals.
    columns.replace(u"TEXT"_s, SqlTypeDeclaration(SqlType::Text));
    // Dropping from temp leaves a project table of the same name alone. SQLite looks in temp
    // first, so inserts that name the table without a schema reach the new one.
    database.ExecuteScript(u"DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 (%2)"_s.arg(table, columns));
}

Variant If(bool condition, const Variant& value)
{
    return condition ? value : Variant();
}

// Level 4 gives the bill's own code alone; each level deeper puts one more parent's code and a dot
// in front.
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
    const QString adjustment = ration.IsItem()
                                   ? FloatToStr(quantity) + u'×' +
                                         FloatToStr(RoundToDigits(ration.UnitDirectFee().ToDouble(), kQuantityDigits))
                                   : ration.AdjustState();
    // Name2 and Unit2 end up in the EnglishName and EnglishUnits columns. BillsID is not filled,
    // and RationID is what marks the row as a ration.
    insert.Run({ration.GetFeeKind(), ration.ID(), ration.Code(), ration.CodeForReport(), ration.CodeForReport2(),
                ration.Name(), ration.Unit(), quantity, adjustment, ration.Name2(), ration.Unit2()});
}

/// Starts the table afresh and takes its rows.
class DivideCodeWriter
{
public:
    // Making a writer already drops the old table, so it belongs after the start of the
    // transaction.
    explicit DivideCodeWriter(SqlDatabase& database)
        : m_insert(Prepare(database))
    {
    }

    void Add(int serialNo, int id, const QString& code, const QString& officialCode, int level)
    {
        // Code is filled whatever the level, and from level 1 on one of the next four columns
        // repeats it: a level 2 bill fills MuCode, a level 5 bill XiMuCode, here without its
        // parents' codes.
        m_insert.Run({serialNo, id, code, If(level == 1, code), If(level == 2, code), If(level == 3, code),
                      If(level >= kXiMuLevel, code), officialCode, level});
    }

private:
    static SqlStatement Prepare(SqlDatabase& database)
    {
        Recreate(database, TReportTempTables::kDivideCode,
                 u"SerialNo INTEGER, ID INTEGER PRIMARY KEY, Code TEXT, XiangCode TEXT, MuCode TEXT, JieCode TEXT, "
                 "XiMuCode TEXT, B_Code TEXT, OfficialCode TEXT, BCodeAlpha TEXT, NodeLevel INTEGER"_s);
        return database.Prepare(u"INSERT INTO ReportTempTabDivideCode (SerialNo, ID, Code, XiangCode, MuCode, JieCode, "
                                "XiMuCode, OfficialCode, NodeLevel) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
    }

    SqlStatement m_insert;
};

// A damaged file may have a cycle of parents; no chain is longer than the table.
int CountLevel(const QHash<int, int>& parents, int id)
{
    int level = 0;
    // The bill's own link counts as 1. If 9 has parent 5, 5 has parent 1 and 1 has parent -1, bill
    // 9 is at level 3, as -1 has no link of its own. An ID that is not in the table gives 0.
    for (auto link = parents.find(id); link != parents.end() && level < parents.size(); link = parents.find(*link))
        ++level;
    return level;
}

} // namespace

TReportTempTables::TReportTempTables(TKvProject& project)
    : m_project(project)
    , m_database(project.GetConnection())
{
}

void TReportTempTables::BuildReportTable08()
{
    const ProgressScope progress(100, u"正在生成08临时表数据，请稍候>>>"_s);
    StepProgress(20, u"08临时表数据..."_s);
    SqlTransaction transaction(m_database);
    Recreate(m_database, kTable08,
             u"ID INTEGER PRIMARY KEY, BillsID INTEGER, B_Code TEXT, XiangCode TEXT, XiangCount INTEGER, MuCode TEXT, "
             "MuCount INTEGER, JieCode TEXT, JieCount INTEGER, XiMuCode TEXT, FeeCode INTEGER, RationCount INTEGER, "
             "RationID INTEGER, RationCode TEXT, RationCode1 TEXT, RationCode2 TEXT, Name TEXT, Unit TEXT, "
             "Quantity1 DOUBLE, DesignQuantity DOUBLE, DesignQuantity2 DOUBLE, Adjustment TEXT, EnglishName TEXT, "
             "EnglishUnits TEXT"_s);
    SqlStatement addBill = m_database.Prepare(
        u"INSERT INTO ReportTempNew08 (BillsID, B_Code, XiangCode, XiangCount, MuCode, MuCount, JieCode, JieCount, "
        "XiMuCode, RationCount, Name, Unit, Quantity1, DesignQuantity, DesignQuantity2, EnglishName, EnglishUnits) "
        "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    SqlStatement addRation = m_database.Prepare(
        u"INSERT INTO ReportTempNew08 (FeeCode, RationID, RationCode, RationCode1, RationCode2, Name, Unit, Quantity1, "
        "Adjustment, EnglishName, EnglishUnits) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");

    if (const TKvBillsItem* works = m_project.BillsTree().FindItem(kWorksBillID)) {
        for (const TKvBillsItem* bill : works->Descendants()) {
            const auto rations = m_project.RationData().ListBillRations(bill->ID());
            // Levels are taken relative to bill 1. The number of rations is written for a bill
            // with children too, though only a leaf's rations get rows.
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

void TReportTempTables::BuildDivideCodeFromTree()
{
    const TKvBillsTree& tree = m_project.BillsTree();
    const ProgressScope progress(tree.Count(), kDivideCodeTitle);
    SqlTransaction transaction(m_database);
    DivideCodeWriter rows(m_database);
    int done = 0;
    for (const TKvBillsItem* bill : tree.Nodes()) {
        // The level is the bill's own in the tree, not counted from bill 1 as in the 08 table.
        rows.Add(bill->Record().SerialNo(), bill->ID(), bill->GetCode(), bill->GetOfficialCode(), bill->Level());
        ++done;
        SetProgress(done, u"分解编号已完成%1"_s.arg(done));
    }
    transaction.Commit();
}

void TReportTempTables::BuildDivideCodeFromTable()
{
    QHash<int, int> parents;
    // The links are read in full first, because the rows below come by ID and a parent may have a
    // higher ID than its child.
    for (SqlStatement links = m_database.Prepare(u"SELECT ID, ParentID FROM Bills"); links.Step();)
        parents.insert(links.IntAt(0), links.IntAt(1));

    const ProgressScope progress(static_cast<int>(parents.size()), kDivideCodeTitle);
    SqlTransaction transaction(m_database);
    DivideCodeWriter rows(m_database);
    SqlStatement bills = m_database.Prepare(u"SELECT SerialNo, ID, Code, OfficialCode, Name FROM Bills ORDER BY ID");
    for (int done = 1; bills.Step(); ++done) {
        const int id = bills.IntAt(1);
        // The texts are passed in one call to arg, so a %1 inside a bill's name is not taken for a
        // placeholder.
        SetProgress(done, u"分解编号: [%1/%2] %3 %4"_s.arg(QString::number(parents.size()), QString::number(done),
                                                           bills.TextAt(2), bills.TextAt(4)));
        rows.Add(bills.IntAt(0), id, bills.TextAt(2), bills.TextAt(3), CountLevel(parents, id));
    }
    transaction.Commit();
}

void TReportTempTables::BuildZB00()
{
    CopyIndicators(u"ZB00"_s, u"Code"_s);
}

void TReportTempTables::BuildZB03()
{
    CopyIndicators(u"ZB03"_s, u"Code, Kind1, Kind2, Kind3"_s);
}

void TReportTempTables::BuildZB04()
{
    CopyIndicators(u"ZB04"_s, u"Specs"_s);
}

void TReportTempTables::CopyIndicators(const QString& table, const QString& keyColumns)
{
    const ProgressScope progress(100, u"正在生成指标模板%1，请稍候>>>"_s.arg(table));
    const QString texts = keyColumns + u", Name, Unit, UnionValue, "_s;
    // This is a connection of its own, outside the transaction below, and rows are carried across
    // as bound values.
    SqlDatabase shipped(GetAppPath() + u"Data/ZhiBiao.dat"_s, SqlDatabase::Mode::ReadOnly);
    SqlStatement source = shipped.Prepare(u"SELECT %1 SerialNo FROM %2 ORDER BY SerialNo"_s.arg(texts, table));

    SqlTransaction transaction(m_database);
    // Putting TEXT before each comma types the columns: Specs leads to Specs TEXT, Name TEXT, Unit
    // TEXT, UnionValue TEXT, SerialNo INTEGER. The list must therefore end with a comma.
    Recreate(m_database, table, QString(texts).replace(u","_s, u" TEXT,"_s) + u"SerialNo INTEGER"_s);
    // One mark for each source column, so five columns give one and four more. The select and the
    // table are built from the same list, which lets values be copied by position.
    SqlStatement insert = m_database.Prepare(
        u"INSERT INTO temp.%1 VALUES (?%2)"_s.arg(table, u", ?"_s.repeated(source.ColumnCount() - 1)));
    while (source.Step()) {
        for (int column = 0; column < source.ColumnCount(); ++column)
            insert.Bind(column, source.ValueAt(column));
        insert.Run();
    }
    transaction.Commit();
}

} // namespace kovalt
