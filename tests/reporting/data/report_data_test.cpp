/*
 * Fills a small report from SQL, host datasets or host views and checks what reaches its fields,
 * what is refused and what remains after a failure. The fixture owns a database, a template and
 * the hooks through which the engine gets its connection, cancellation and limits. A test adds
 * fields first and then opens queries, whose result columns go to the fields in the order they
 * were added. Formula queries and the row plan are checked on the same template.
 */
#include "reporting/engine/data/report_data.h"

#include "data/dataset/data_view.h"
#include "data/provider/custom_provider.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/sqlite.h"
#include "reporting/engine/data/row_plan.h"
#include "reporting/engine/formula/formula.h"
#include "support/memory_growth.h"
#include "support/printers.h"

#include <QFile>
#include <QTemporaryDir>

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::AllOf;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::ThrowsMessage;
using enum ReportDataType;

// The connection hook hands out a pointer to database. That member is declared first, so it is
// destroyed after the report and the hooks.
class ReportData : public testing::Test
{
protected:
    ReportData()
    {
        // The second row holds NULLs, so that a test can see what a missing value becomes in a
        // text field and in a number field.
        database.ExecuteScript(u"CREATE TABLE Bills (ID INTEGER, Name TEXT, Price REAL);"
                               u"INSERT INTO Bills VALUES (1, '路基', 12.5), (2, NULL, NULL)");
        report.Database.Driver = ReportDriver::Sql;
        hooks.OnGetDataConnection = [this] { return &database; };
    }

    // Appends a field with the next ID, counted from 1, and lists it among the flow fields. The
    // flow data keeps a pointer to the field and callers keep the reference across further calls,
    // so report.Fields must be a container that leaves its elements in place when it grows.
    TFieldRec& AddField(ReportDataType type, std::vector<Variant> values = {})
    {
        const int id = static_cast<int>(report.Fields.size()) + 1;
        report.Fields.push_back({.Name = u"F%1"_s.arg(id), .ID = id, .DataType = type, .Values = std::move(values)});
        return *report.FlowData.Fields.emplace_back(&report.Fields.back());
    }

    // Replaces the queries of the previous call. In each pair, 0 marks a statement whose rows go
    // to the fields and 1 one that is run for its effect, such as creating a temporary table.
    void Open(std::vector<TSQLRec> queries)
    {
        report.FlowData.Queries = std::move(queries);
        OpenReportData(report, hooks);
    }

    SqlDatabase database;
    ReportTemplate report;
    ReportDataHooks hooks;
};

TEST_F(ReportData, StatementsFillTheFieldsOneAfterAnother)
{
    const TFieldRec& id = AddField(Int);
    const TFieldRec& name = AddField(String);
    const TFieldRec& doubled = AddField(Double);
    // The first statement takes the fields F1 and F2, the second takes none, and the third goes on
    // at F3. Its column 'spare' and the whole last statement find no field left and are dropped
    // without an error. NULL becomes an empty text in F2 and 0 in F3.
    Open({{0, "SELECT ID, Name FROM Bills ORDER BY ID"},
          {1, "CREATE TEMP TABLE Work AS SELECT ID, Price * 2 AS Price FROM Bills"},
          {0, "SELECT Price, 'spare' FROM Work ORDER BY ID"},
          {0, "SELECT 'beyond the fields'"}});
    EXPECT_THAT(id.Values, ElementsAre(1, 2));
    EXPECT_THAT(name.Values, ElementsAre("路基", ""));
    EXPECT_THAT(doubled.Values, ElementsAre(25, 0));
}

TEST_F(ReportData, TemplateSqlCannotChangeTheProject)
{
    const QTemporaryDir folder;
    const QString attach = u"ATTACH '%1' AS other"_s.arg(folder.filePath("other.db"));
    // Both kinds of statement must be refused, including a second statement hidden behind a
    // harmless SELECT.
    for (const QString& sql :
         {u"DELETE FROM Bills"_s, u"SELECT 1; DROP TABLE Bills"_s, u"PRAGMA user_version = 3"_s, attach}) {
        EXPECT_THROW(Open({{0, sql}}), Error);
        EXPECT_THROW(Open({{1, sql}}), Error);
    }
    EXPECT_EQ(database.QueryValue(u"SELECT COUNT(*) FROM Bills"), Variant(2));
    EXPECT_FALSE(QFile::exists(folder.filePath("other.db")));
    // The ban must end with the opening of the report: the same connection may delete its two rows
    // again afterwards.
    EXPECT_EQ(database.Execute(u"DELETE FROM Bills"), 2);
}

TEST_F(ReportData, EndlessQueryCanBeCancelled)
{
    const TFieldRec& field = AddField(Int);
    int polls = 0;
    // Cancels at the fourth poll. The query for i returns rows without end, whereas COUNT(*) never
    // returns its first one, so cancellation has to be polled inside a running step as well as
    // between rows.
    hooks.IsCancelled = [&polls] { return ++polls > 3; };
    for (const QString column : {"i", "COUNT(*)"}) {
        polls = 0;
        EXPECT_THROW(
            Open({{0,
                   u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) SELECT %1 FROM n"_s.arg(column)}}),
            Abort);
        EXPECT_THAT(field.Values, IsEmpty());
    }
}

TEST_F(ReportData, AnEndlessQueryEndsAtItsBoundAndNamesTheReport)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const QString endless = u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "_s;
    const TFieldRec& field = AddField(Int);
    report.Name = u"无尽表"_s;
    // Each case sets one bound and expects the message that belongs to it. The group_concat query
    // would return a single row, so its growing text has to be stopped by the memory bound while
    // the step is still running.
    const struct
    {
        ReportQueryLimits limits;
        TSQLRec query;
        const char* says;
    } cases[] = {
        {{.maxRows = 1000}, {0, endless + u"SELECT i FROM n"_s}, "超过1,000行"},
        {{.maxMemoryBytes = 8 * kMegabyte},
         {1, u"CREATE TEMP TABLE Endless AS "_s + endless + u"SELECT i FROM n"_s},
         "超过8 MB"},
        {{.maxMemoryBytes = 8 * kMegabyte}, {0, endless + u"SELECT length(group_concat(i)) FROM n"_s}, "超过8 MB"},
        // Few rows and little memory: the row bound ends them by the work they do.
        {{.maxRows = 1000}, {0, endless + u"SELECT COUNT(*) FROM n"_s}, "远超1,000行"},
        {{.maxRows = 1000}, {0, endless + u"SELECT i FROM n ORDER BY i DESC LIMIT 1"_s}, "远超1,000行"},
    };
    for (const auto& c : cases) {
        hooks.Limits = c.limits;
        EXPECT_THAT([&] { Open({c.query}); },
                    ThrowsMessage<ReportQueryLimitError>(AllOf(HasSubstr("报表“无尽表”"), HasSubstr(c.says))));
        // Rows read before the stop must not stay in the field, and the interrupted CREATE must
        // leave no table.
        EXPECT_THAT(field.Values, IsEmpty());
        EXPECT_FALSE(database.TableExists(u"Endless"));
    }

    // The connection is as good as before.
    Open({{0, "SELECT ID FROM Bills ORDER BY ID"}});
    EXPECT_THAT(field.Values, ElementsAre(1, 2));

    // A formula's query is bound alike.
    hooks.Limits = {.maxRows = 10};
    // The formula takes its statement from p(1) and binds 0 to the question mark. Every i is above
    // 0, so the query runs on until it passes ten rows.
    report.Params.push_back({.ID = 1, .Value = endless + u"SELECT i FROM n WHERE i > ?"_s});
    report.Formulas = {{.Expression = "sql(4,0,0,0,p(1),1,0,1,f(1))"}};
    EXPECT_THAT([this] { EvaluateFormulas(report, hooks); },
                ThrowsMessage<ReportQueryLimitError>(HasSubstr("报表“无尽表”的查询结果超过10行")));
}

// Resident memory of this process, read from the VmRSS line, which gives kilobytes: "VmRSS: 2048
// kB" yields 2097152. Where the file cannot be opened the result is 0, so a difference of two
// readings is 0 as well and a check for small growth passes.
std::int64_t ResidentBytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').front().toLongLong() * 1024;
    }
    return 0;
}

// At about four kilobytes a row, 32 MB are reached after some 8,000 rows, long before the row
// bound of 100,000. The stop must therefore come from counting the values already held in the
// fields, and these must be freed before the error reaches the caller.
TEST_F(ReportData, TheRowsHeldCountTowardsTheMemoryBoundAndAreGivenBackAtTheStop)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const TFieldRec& first = AddField(String);
    const TFieldRec& second = AddField(String);
    report.Name = u"无尽表"_s;
    // Far beyond the memory bound: two texts of a thousand characters take some four kilobytes a row.
    hooks.Limits = {.maxRows = 100'000, .maxMemoryBytes = 32 * kMegabyte};
    // Under the address sanitizer the comparison that reads this value is compiled out, hence the
    // attribute.
    [[maybe_unused]] const std::int64_t before = ResidentBytes();
    EXPECT_THAT(
        [&] {
            Open({{0, u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n) "
                      "SELECT hex(randomblob(500)), hex(randomblob(500)) FROM n"_s}});
        },
        ThrowsMessage<ReportQueryLimitError>(HasSubstr("报表“无尽表”的查询占用内存超过32 MB")));
    EXPECT_THAT(first.Values, IsEmpty());
    EXPECT_THAT(second.Values, IsEmpty());
#ifndef __SANITIZE_ADDRESS__
    // The address sanitizer keeps freed blocks in quarantine, so only a plain build can see them given back.
    EXPECT_LT(ResidentBytes() - before, 8 * kMegabyte);
#endif
}

TEST_F(ReportData, OneStepOrOneRowCannotTakeMoreThanTheMemoryBound)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    const TFieldRec& text = AddField(String);
    AddField(Int);
    report.Name = u"长文本"_s;
    hooks.Limits = {.maxRows = 1000, .maxMemoryBytes = 256 * kMegabyte};
    // These queries return at most one row, so the row bound cannot help. The first builds nearly
    // 1 GB in one value. The second has two texts of 150 MB, either of which fits into 256 MB
    // alone but not both together.
    const QString beyond[] = {
        u"SELECT zeroblob(999999000) || x'00', 1, 1, 1, 1, 1, 1"_s,
        u"SELECT printf('%.*c', 150000000, 'x'), printf('%.*c', 150000000, 'y')"_s,
        // SQLite holds 100 MB, but the text would take 200 MB more in the report's field.
        u"SELECT printf('%.*c', 100000000, 'x'), 1"_s,
        u"SELECT zeroblob(200000000), 1"_s,
    };
    for (const QString& sql : beyond) {
        // Measures one query at a time. The peak may exceed the bound of 256 MB slightly but must
        // stay under 300, which shows that the refusal comes before the large allocation and not
        // after it.
        const PeakMemoryGrowth memory;
        EXPECT_THAT(
            [&] {
                Open({{0, sql}});
            },
            ThrowsMessage<ReportQueryLimitError>(HasSubstr("报表“长文本”的查询占用内存超过256 MB")))
            << sql.toStdString();
        EXPECT_TRUE(text.Values.empty()); // a failure would print the whole text
        if constexpr (PeakMemoryGrowth::kTellsTheProgramsNeed) {
            EXPECT_LT(memory.Megabytes(), 300) << sql.toStdString();
        }
    }
    // A large text within the bound still arrives whole: 20 MB in SQLite and 40 MB as two-byte
    // characters in the field.
    Open({{0, "SELECT printf('%.*c', 20000000, 'x'), 1"}});
    EXPECT_EQ(text.At(0).ToString().size(), 20'000'000);
}

TEST_F(ReportData, WhatAReportWritesIntoTemporaryTablesIsBounded)
{
    constexpr std::int64_t kMegabyte = 1024 * 1024;
    AddField(Int);
    report.Name = u"填满"_s;
    const QString fill = u"CREATE TEMP TABLE Fill AS WITH RECURSIVE r(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM r "
                         "WHERE x < 40) SELECT zeroblob(%1) AS b FROM r"_s;
    // Limits temporary data to 8 MB for as long as it lives, so it has to span both openings. A
    // single row of 500 MB breaks the limit, while forty rows of 150 kB take 6 MB and fit. The
    // second fill also shows that the failed one has not used up the allowance.
    const SqlTempScope scope(database, 8 * kMegabyte);
    EXPECT_THAT(
        [&] {
            Open({{1, fill.arg(500'000'000)}});
        },
        ThrowsMessage<ReportQueryLimitError>(HasSubstr("报表“填满”的查询写入的临时数据超过8 MB")));
    EXPECT_FALSE(database.TableExists(u"Fill"));
    // Forty rows of 150 kB.
    Open({{1, fill.arg(150'000)}, {0, "SELECT count(*) FROM Fill"}});
    EXPECT_EQ(report.Fields.front().At(0), Variant(40));
}

TEST_F(ReportData, FailuresSayWhatIsWrong)
{
    AddField(Double);
    // The lambda reads hooks and report when it is called, so the same query fails for a new
    // reason after each change below: first a name that is no number, then no connection, then an
    // unusable driver. The hooks are still empty in the last case, so the driver must be reported
    // ahead of the connection.
    const auto open = [this] { Open({{0, "SELECT Name FROM Bills ORDER BY ID"}}); };
    EXPECT_THAT(open, ThrowsMessage<Error>(HasSubstr("指标“F1”第1行")));
    hooks = {};
    EXPECT_THAT(open, ThrowsMessage<Error>(HasSubstr("数据库连接")));
    report.Database.Driver = ReportDriver::LastAlias;
    EXPECT_THAT(open, ThrowsMessage<Error>(HasSubstr("驱动")));
}

TEST_F(ReportData, InconsistentDataIsAnError)
{
    TFieldRec& master = AddField(Int, {1, 2});
    TFieldRec& detail = AddField(String, {"1"});
    // Each step mends the fault just reported so that the next check is reached: unequal row
    // counts, then one master ID field against no detail ID field, then an Int matched with a
    // String.
    const auto check = [this] { CheckData(report); };
    EXPECT_THAT(check, ThrowsMessage<Error>(HasSubstr("“F2”有1行")));
    detail.Values.emplace_back("2");
    EXPECT_NO_THROW(check());
    report.MasterIDFields = {&master};
    EXPECT_THAT(check, ThrowsMessage<Error>(HasSubstr("个数")));
    report.DetailIDFields = {&detail};
    EXPECT_THAT(check, ThrowsMessage<Error>(HasSubstr("数据类型")));
}

TEST_F(ReportData, PicturesLiveInThePrivateFolderAsLongAsTheReport)
{
    const TFieldRec& first = AddField(Blob);
    const TFieldRec& second = AddField(Blob);
    // The host names the kind of stream, and the file extension follows from it; the bytes here
    // are no picture. The field itself holds the path of the file, not its content.
    hooks.OnSetStreamTypeEvent = [](const QString&) { return StreamKind::Jpg; };
    Open({{0, "SELECT x'41', x'42'"}});
    const QString path = first.At(0).ToString();
    EXPECT_TRUE(path.startsWith(WorkingFolder()) && path.endsWith(u"/帐单式流数据0_0.jpg"));
    EXPECT_EQ(ReadFile(path), "A");
    EXPECT_EQ(ReadFile(second.At(0).ToString()), "B");
    // Replacing the report ends the life of the picture files. The references first and second die
    // with the old fields, which is why path was copied before.
    report = ReportTemplate();
    EXPECT_FALSE(QFile::exists(path));
}

TEST_F(ReportData, HostDatasetsAndViewsAreReadByRequest)
{
    TlmDataSet bills;
    bills.Fields().Add({{u"ID", FieldType::Integer}, {u"Price", FieldType::Currency}});
    bills.SetProvider(std::make_unique<TlmMemoryProvider>());
    bills.Open();
    for (const int id : {1, 2}) {
        const TlmDataRecord* record = bills.AddRecord();
        record->GetValue(0).SetAsInteger(id);
        record->GetValue(1).SetAsFloat(id * 1.25);
    }
    TlmDataView view(&bills);
    view.AddColumn("Price");
    view.AddColumn("ID");
    view.Open();
    view.SetFilter("ID = 2");
    view.SetFiltered(true);
    // Request 6 gets a null pointer and is passed over without an error; request 7 is served. The
    // datasets stay with the test, the hooks only lend them.
    hooks.OnGetDatasetEvent = [&](const TDatasetInfoRec& request) { return request.ID == 7 ? &bills : nullptr; };
    hooks.OnGetDataViewEvent = [&](const TDatasetInfoRec& request) { return request.ID == 7 ? &view : nullptr; };
    const TFieldRec& first = AddField(Double);
    const TFieldRec& second = AddField(String);
    report.FlowData.Datasets = {{.ID = 6}, {.ID = 7}};

    report.Database.Driver = ReportDriver::HostDatasets;
    // The dataset delivers ID before Price, so the text field receives the prices 1.25 and 2.5.
    OpenReportData(report, hooks);
    EXPECT_THAT(second.Values, ElementsAre("1.25", "2.5"));
    EXPECT_EQ(bills.RecordCount(), 2);

    report.Database.Driver = ReportDriver::HostDataViews;
    // The view delivers its own column order, Price before ID, and only the row its filter lets
    // through. Opening the report again replaces the earlier values instead of adding to them.
    OpenReportData(report, hooks);
    EXPECT_THAT(first.Values, ElementsAre(2.5));
    EXPECT_THAT(second.Values, ElementsAre("2"));
}

// The values of a large report stay with its pages while they are written: a field holds its rows and no room for
// more, whether its source told the rows beforehand or not.
TEST_F(ReportData, FieldsHoldNoRoomBeyondTheirRows)
{
    const TFieldRec& counted = AddField(Int);
    // A recursive query does not tell its row count beforehand, so the field grows step by step
    // and must give back the spare room at the end.
    Open({{0, "WITH RECURSIVE Counting(N) AS (SELECT 1 UNION ALL SELECT N + 1 FROM Counting WHERE N < 1000) "
              "SELECT N FROM Counting ORDER BY N"}});
    EXPECT_EQ(counted.Count(), 1000);
    EXPECT_EQ(counted.Values.capacity(), 1000u);

    TlmDataSet rows;
    rows.Fields().Add({{u"ID", FieldType::Integer}});
    rows.SetProvider(std::make_unique<TlmMemoryProvider>());
    rows.Open();
    for (int id = 1; id <= 300; ++id)
        rows.AddRecord()->GetValue(0).SetAsInteger(id);
    TlmDataView view(&rows);
    view.AddColumn("ID");
    view.Open();
    hooks.OnGetDatasetEvent = [&](const TDatasetInfoRec&) { return &rows; };
    hooks.OnGetDataViewEvent = [&](const TDatasetInfoRec&) { return &view; };
    report.FlowData.Datasets = {{.ID = 1}};
    for (const ReportDriver driver : {ReportDriver::HostDatasets, ReportDriver::HostDataViews}) {
        report.Database.Driver = driver;
        // The field still holds the 1,000 rows of the query in the first round, so a capacity of
        // 300 shows that the old room is released too.
        OpenReportData(report, hooks);
        EXPECT_EQ(counted.Count(), 300);
        EXPECT_EQ(counted.Values.capacity(), 300u);
    }
}

TEST_F(ReportData, FormulaRunsAQueryInTheSameSandbox)
{
    const TFieldRec& name = AddField(String);
    TParamRec& statement =
        report.Params.emplace_back(TParamRec{.ID = 1, .Value = "SELECT Name FROM Bills WHERE ID = ?"});
    // The argument 3-2 is worked out to 1 and bound to the question mark, so the row with ID 1 is
    // found and its name goes to f(1). Changing the statement to a DELETE must fail just as in a
    // template's own query.
    report.Formulas = {{.Expression = "sql(4,0,0,0,p(1),1,3-2,1,f(1))"}};
    EvaluateFormulas(report, hooks);
    EXPECT_THAT(name.Values, ElementsAre("路基"));
    statement.Value = "DELETE FROM Bills WHERE ID = ?";
    EXPECT_THROW(EvaluateFormulas(report, hooks), Error);
}

// Data rows as their index, blank rows as "-", group totals as "item:sum".
QString Describe(const RowPlan& plan)
{
    QStringList words;
    for (const PlanRow& row : plan.Rows) {
        // In a total row GroupIndex picks the group and DataIndex one of that group's totals, not
        // a data row.
        if (row.Kind == PlanRowKind::GroupTotal)
            words.append(u"%1:%2"_s.arg(row.GroupIndex).arg(plan.GroupTotals[row.GroupIndex][row.DataIndex]));
        else
            words.append(row.Kind == PlanRowKind::Blank ? u"-"_s : QString::number(row.DataIndex));
    }
    return words.join(u' ');
}

TEST_F(ReportData, RowPlanMarksBlankRowsAndClosesInnerGroupsFirst)
{
    TFieldRec& amount = AddField(Double, {1, 2, Variant(), 8});
    TFieldRec& outer = AddField(String, {"A", "A", "A", "B"});
    TFieldRec& inner = AddField(String, {"x", "x", "y", "z"});
    EXPECT_EQ(Describe(BuildRowPlan(report, {})), u"0 1 - 3"_s);
    EXPECT_EQ(Describe(BuildRowPlan(report, std::array{1, 3})), u"0 1 2 3"_s);

    report.Groups.push_back({.JudgeField = &outer, .SumField = &amount});
    report.Groups.push_back({.JudgeField = &inner, .SumField = &amount});
    // Both judge fields change after row 2, so the inner total (y: 0) comes before the outer one
    // (A: 1 + 2 = 3). The null amount counts as 0 in the sums, and with groups present row 2 is no
    // longer marked blank.
    EXPECT_EQ(Describe(BuildRowPlan(report, {})), u"0 1 1:3 2 1:0 0:3 3 1:8 0:8"_s);
    // One emptied field is enough to leave the plan without rows, although the two text fields
    // still have four values.
    amount.Values.clear();
    EXPECT_THAT(BuildRowPlan(report, {}).Rows, IsEmpty());
}

} // namespace
} // namespace kovalt
