/*
 * Builds the TEMP tables that report queries join to a project's own: the bill codes split by
 * level, and copies of the indicator sheets. The code table is filled either from the bills tree
 * in memory or from the Bills table, both through DivideCodeWriter, which recreates the table and
 * then inserts row by row. The indicator tables share CopyIndicators, which derives the query, the
 * table and the insert from one list of columns. Each build drops and refills its table in one
 * transaction on the project's connection.
 */
#include "gather/report_temp_tables.h"

#include "foundation/messages/progress.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

constexpr int kXiMuLevel = 4; // 项 is 1, 目 2 and 节 3
const QString kDivideCodeTitle = u"正在生成分解编号数据，请稍候>>>"_s;

// A default Variant stands for no value, so the column stays empty.
Variant If(bool condition, const Variant& value)
{
    return condition ? value : Variant();
}

/// Starts the table afresh and takes its rows.
class DivideCodeWriter
{
public:
    explicit DivideCodeWriter(SqlDatabase& database)
        : m_insert(Prepare(database))
    {
    }

    // A bill of level 2 has its code in Code and MuCode, and one of level 6 in Code and XiMuCode,
    // which takes level 4 and deeper. ID is the primary key, so the same bill cannot be added
    // twice. B_Code and BCodeAlpha are not filled here.
    void Add(int serialNo, int id, const QString& code, const QString& officialCode, int level)
    {
        m_insert.Run({serialNo, id, code, If(level == 1, code), If(level == 2, code), If(level == 3, code),
                      If(level >= kXiMuLevel, code), officialCode, level});
    }

private:
    static SqlStatement Prepare(SqlDatabase& database)
    {
        // The table must exist before the insert is prepared, because SQLite resolves table and
        // column names at that point.
        RecreateTempTable(
            database, TReportTempTables::kDivideCode,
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
    // Counts the links from the bill up to a parent that is no bill itself. With bill 1 under -1
    // and bill 2 under 1, bill 1 gives 1 and bill 2 gives 2.
    int level = 0;
    for (auto link = parents.find(id); link != parents.end() && level < parents.size(); link = parents.find(*link))
        ++level;
    return level;
}

} // namespace

void RecreateTempTable(SqlDatabase& database, QStringView table, QString columns)
{
    // Replaces every capital TEXT in the string, so a column name must not contain it.
    columns.replace(u"TEXT"_s, SqlTypeDeclaration(SqlType::Text));
    // The temp. prefix keeps the DROP from reaching a table of the same name in the project's
    // database.
    database.ExecuteScript(u"DROP TABLE IF EXISTS temp.%1; CREATE TEMP TABLE %1 (%2)"_s.arg(table, columns));
}

TReportTempTables::TReportTempTables(TKvProject& project)
    : m_project(project)
    , m_database(project.GetConnection())
{
}

void TReportTempTables::BuildDivideCodeFromTree()
{
    const TKvBillsTree& tree = m_project.BillsTree();
    const ProgressScope progress(tree.Count(), kDivideCodeTitle);
    // Opened before the writer, so that recreating the table and filling it are committed
    // together.
    SqlTransaction transaction(m_database);
    DivideCodeWriter rows(m_database);
    int done = 0;
    for (const TKvBillsItem* bill : tree.Nodes()) {
        rows.Add(bill->Record().SerialNo(), bill->ID(), bill->GetCode(), bill->GetOfficialCode(), bill->Level());
        ++done;
        SetProgress(done, u"分解编号已完成%1"_s.arg(done));
    }
    transaction.Commit();
}

void TReportTempTables::BuildDivideCodeFromTable()
{
    // The links are read in full first, since a parent may have a higher ID than its child and so
    // come later in the loop below.
    QHash<int, int> parents;
    for (SqlStatement links = m_database.Prepare(u"SELECT ID, ParentID FROM Bills"); links.Step();)
        parents.insert(links.IntAt(0), links.IntAt(1));

    const ProgressScope progress(static_cast<int>(parents.size()), kDivideCodeTitle);
    SqlTransaction transaction(m_database);
    DivideCodeWriter rows(m_database);
    // Stepped only after the writer has recreated its table: SQLite refuses DROP TABLE while a
    // SELECT is still running on the connection.
    SqlStatement bills = m_database.Prepare(u"SELECT SerialNo, ID, Code, OfficialCode, Name FROM Bills ORDER BY ID");
    for (int done = 1; bills.Step(); ++done) {
        const int id = bills.IntAt(1);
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
    // The trailing comma serves both uses. For ZB04 the list is "Specs, Name, Unit, UnionValue, ";
    // the query adds SerialNo, and the table definition turns each comma into " TEXT," and adds
    // "SerialNo INTEGER".
    const QString texts = keyColumns + u", Name, Unit, UnionValue, "_s;
    SqlDatabase shipped(GetAppPath() + u"Data/ZhiBiao.dat"_s, SqlDatabase::Mode::ReadOnly);
    SqlStatement source = shipped.Prepare(u"SELECT %1 SerialNo FROM %2 ORDER BY SerialNo"_s.arg(texts, table));

    SqlTransaction transaction(m_database);
    RecreateTempTable(m_database, table, QString(texts).replace(u","_s, u" TEXT,"_s) + u"SerialNo INTEGER"_s);
    // One placeholder for each source column, five for ZB04. Values go in by position, so the
    // query and the table must keep the same column order.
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
