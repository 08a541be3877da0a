/*
 * Builds four indicator sheets by running a query file on the sections of a build project and
 * gathering the rows it returns. The gathers follow one path: prepare the run, rebuild the sheet's
 * columns, then per section build the temporary tables, write the header if it is the first, and
 * pass the query rows to a callback that appends or merges. The queries go through one runner,
 * which confines them and turns a stop at a limit into a message. Shares and joined texts are
 * worked out after the last section, since they need complete sums.
 */
#include "foundation/messages/progress.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "gather/gather_data.h"
#include "gather/report_temp_tables.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/number_format.h"
#include "platform/paths.h"
#include "platform/sqlite.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using Column = GatherTable::Column;
constexpr FieldType kText = FieldType::String;
constexpr FieldType kDecimal = FieldType::BCD;
constexpr FieldType kInteger = FieldType::Integer;

constexpr int kTextMergeLimit = 1000;      // rows up to it describe; the others count
constexpr int kSharedOfBudgetLimit = 9000; // rows up to it are shares of the grand total, the rest of the works
constexpr int kStages = 3;

// Blank text counts as 0, so a sum may start from an unfilled field; other text that is no number
// throws from StrToFloat.
double ToNumber(const QString& text)
{
    return text.trimmed().isEmpty() ? 0 : static_cast<double>(StrToFloat(text.trimmed()));
}

bool IsNumber(const QString& text)
{
    return TryStrToFloat(text.trimmed()).has_value();
}

// Compares the added text with the whole kept text: "A" and "A" stay "A", while "A" and "B" become
// "A、B".
QString JoinDistinct(const QString& kept, const QString& added)
{
    return kept == added ? kept : kept + u'、' + added;
}

/// Bounds an indicator query as a report's own queries are bounded: it ends at the user's 取消 or Esc, and stops,
/// saying why, beyond the rows that the option ReportQueryMaxRows allows (and as many steps of work for each, which
/// also bounds a query that never returns a row) or the memory of ReportQueryMaxMemoryMB, which holds for each of
/// SQLite's requests and for each row before it is read.
class IndicatorQueryBounds
{
public:
    explicit IndicatorQueryBounds(const QString& file)
        : m_file(file)
        , m_maxRows(GetConfigInfo().GetReportQueryMaxRows())
        , m_maxBytes(std::int64_t{GetConfigInfo().GetReportQueryMaxMemoryMB()} * kBytesPerMegabyte)
        , m_memoryAtStart(SqlMemoryInUse())
    {
        // A limit of 0 sets no bound. Otherwise the bound counts from the memory already in use:
        // with 300 MB taken and 200 MB allowed, SQLite may reach 500 MB.
        if (m_maxBytes > 0)
            m_sqliteBound.emplace(m_memoryAtStart + m_maxBytes);
    }

    // Asked by SQLite while the query runs.
    bool ShouldStop()
    {
        // A question stands for a fixed number of steps, so the count grows in jumps of that size.
        // The reason for a stop is kept in the flags, for ExplainStop to read after the query has
        // been aborted.
        m_steps += SqlCancelGuard::kStepsPerQuestion;
        // With 1000 rows allowed the query may take 1000 * 200 = 200000 steps, however few rows it
        // returns.
        m_isOverSteps = m_maxRows > 0 && m_steps > m_maxRows * kStepsPerRow;
        m_isOverMemory = IsOverMemory(0) || (m_sqliteBound && m_sqliteBound->IsReached());
        // A cancel alone leaves both flags false, which is how ExplainStop tells it from a bound.
        return m_isOverSteps || m_isOverMemory || IsProgressCancelled();
    }

    // A text's UTF-16 takes at most twice its UTF-8.
    void CountRow(const SqlStatement& row)
    {
        if (m_maxRows > 0 && ++m_rows > m_maxRows)
            throw Error(u"指标查询%1的结果超过%2行，已停止读取。请检查该查询，或在Kovalt.ini的[Options]中调整"
                        "ReportQueryMaxRows。"_s.arg(m_file, QString::number(m_maxRows)));
        std::int64_t incoming = 0;
        for (int column = 0; column < row.ColumnCount(); ++column)
            incoming += 2 * row.SizeAt(column);
        // Checked before the callback reads the row, so a row too big for the limit is refused
        // before its texts are converted; 1000 bytes of text weigh in as 2000.
        if (IsOverMemory(incoming)) {
            m_isOverMemory = true;
            ExplainStop();
        }
    }

    // SQLite was refused memory: with a bound, that was the bound.
    void ExplainRefusal()
    {
        // Without a memory limit to blame, ExplainStop can return, and the caller then passes on
        // SQLite's own error.
        m_isOverMemory = true;
        ExplainStop();
    }

    // A stop at a bound is no cancel: the user is told why.
    void ExplainStop() const
    {
        if (m_isOverSteps) {
            throw Error(u"指标查询%1处理的数据远超%2行，已停止读取。请检查该查询，或在Kovalt.ini的[Options]中调整"
                        "ReportQueryMaxRows。"_s.arg(m_file, QString::number(m_maxRows)));
        }
        if (m_isOverMemory && m_maxBytes > 0) {
            throw Error(u"指标查询%1占用内存超过%2 MB，已停止读取。请检查该查询，或在Kovalt.ini的[Options]中调整"
                        "ReportQueryMaxMemoryMB。"_s.arg(m_file, QString::number(m_maxBytes / kBytesPerMegabyte)));
        }
    }

    // The query may write only TEMP tables, so a full database is their bound, or the disk.
    void ExplainFull(const SqlDatabase& database) const
    {
        if (database.MostTempBytes() <= 0)
            return;
        throw Error(u"指标查询%1写入的临时数据超过%2 MB或磁盘已满，已停止读取。请检查该查询和磁盘空间，"
                    "或在Kovalt.ini的[Options]中调整ReportQueryMaxDiskMB。"_s.arg(
                        m_file, QString::number(database.MostTempBytes() / kBytesPerMegabyte)));
    }

private:
    static constexpr std::int64_t kBytesPerMegabyte = 1024 * 1024;
    static constexpr std::int64_t kStepsPerRow = 200;

    bool IsOverMemory(std::int64_t incoming) const
    {
        // Only growth since construction counts, plus what the next row would add.
        return m_maxBytes > 0 && SqlMemoryInUse() - m_memoryAtStart + incoming > m_maxBytes;
    }

    // A reference, so the file name must outlive this object, as the runner's parameter does.
    const QString& m_file;
    const std::int64_t m_maxRows;
    const std::int64_t m_maxBytes;
    const std::int64_t m_memoryAtStart;
    std::optional<SqlMemoryBound> m_sqliteBound;
    std::int64_t m_rows = 0;
    std::int64_t m_steps = 0;
    bool m_isOverSteps = false;
    bool m_isOverMemory = false;
};

/// Runs the query of one indicator file on a section, where it may read anything and write nothing but its own
/// temporary tables, within the bounds of a report's queries. What it makes is gone when it ends.
void RunIndicatorQuery(TKvProject& section, const QString& file, const std::function<void(SqlStatement&)>& eachRow)
{
    constexpr std::int64_t kBytesPerMegabyte = 1024 * 1024;
    const QString path = GetAppPath() + u"Data/"_s + file;
    const QString sql = ReadTextFile(path);
    SqlDatabase& database = section.GetConnection();
    // The order of these objects matters: they are destroyed in reverse, so the query guard and
    // the sandbox are gone before the temporary scope ends.
    const SqlTempScope ownTables(database, GetConfigInfo().GetReportQueryMaxDiskMB() * kBytesPerMegabyte);
    const SqlSandbox sandbox(database);
    // Must exist before the guard, whose callback refers to it. Its memory baseline is taken here,
    // after the section's temporary tables were built, so those do not count against the query.
    IndicatorQueryBounds bounds(file);
    const SqlCancelGuard guard(database, [&bounds] { return bounds.ShouldStop(); });
    try {
        SqlStatement rows = database.Prepare(sql);
        while (rows.Step()) {
            bounds.CountRow(rows);
            eachRow(rows);
        }
    } catch (const Abort&) {
        // Throws the explanation when a bound caused the stop; after a cancel by the user it
        // returns, and the Abort goes on.
        bounds.ExplainStop();
        throw;
    } catch (const SqlMemoryError&) {
        bounds.ExplainRefusal();
        throw;
    } catch (const SqlFullError&) {
        bounds.ExplainFull(database);
        throw;
    }
}

// A query that lacks the column fails with the column's name in the message, instead of filling
// the sheet with blanks.
QString TextOf(const SqlStatement& row, QStringView column)
{
    const int index = row.ColumnIndex(column);
    if (index < 0)
        throw Error(u"指标查询没有返回字段%1。"_s.arg(column));
    return row.TextAt(index);
}

double NumberOf(const SqlStatement& row, QStringView column)
{
    const int index = row.ColumnIndex(column);
    if (index < 0)
        throw Error(u"指标查询没有返回字段%1。"_s.arg(column));
    return row.DoubleAt(index);
}

// Walks the rows in order and returns the first exact match, or null, which the caller must test
// for.
TlmDataRecord* FindRow(GatherTable& sheet, const QString& column, const QString& value)
{
    for (int position = 0; position < sheet.RowCount(); ++position) {
        if (sheet.Text(sheet.Row(position), column) == value)
            return &sheet.Row(position);
    }
    return nullptr;
}

double BillTotal(TKvProject& section, int id)
{
    SqlStatement total = section.GetConnection().Prepare(u"SELECT TotalPrice FROM Bills WHERE ID = ?", {id});
    return total.Step() ? total.DoubleAt(0) : 0;
}

} // namespace

// Clearing first keeps the header to one row. The gathers call this for the first section alone,
// so the names and the edit range are that section's, not a blend of all.
void TKvProjGatherDM::WriteIndicatorHeader(TKvProject& section, const TProjChapterSum& entry)
{
    m_projData.Clear();
    TlmDataRecord& row = m_projData.Append();
    m_projData.Set(row, u"BuildProjName"_s, entry.buildProjectName);
    m_projData.Set(row, u"Author"_s, entry.author);
    m_projData.Set(row, u"Auditor"_s, entry.auditor);
    m_projData.Set(row, u"EditRange"_s, section.Property().GetEditRange());
}

// Starts a fresh run that carries over the current kind and leaves the other settings at their
// defaults. On false the gathers return before they rebuild their sheet.
bool TKvProjGatherDM::PrepareIndicators(int buildProjectId, const SectionList& sections)
{
    return Prepare(buildProjectId, sections, GatherRun{.kind = m_run.kind}, Families::Both);
}

// Merges by code while the sections are read, then makes three passes whose order matters: the
// bridge ratio, the shares of the totals, and the joining of the two quantities into one text.
bool TKvProjGatherDM::GatherIndicators00(int buildProjectId, const SectionList& sections)
{
    if (!PrepareIndicators(buildProjectId, sections))
        return false;
    const Column columns[] = {{u"Code"_s, kText, 255},     {u"Name"_s, kText, 255},      {u"Unit"_s, kText, 255},
                              {u"InfoQty"_s, kText, 255},  {u"ProjEcoLine"_s, kDecimal}, {u"ProjPrice"_s, kDecimal},
                              {u"Proportion"_s, kDecimal}, {u"MemoStr"_s, kText, 255},   {u"UnionValue"_s, kText, 255},
                              {u"SerialNo"_s, kInteger},   {u"InfoQty2"_s, kText, 255}};
    m_zb.Rebuild(columns, u"idxSerialNo"_s, u"SerialNo"_s);
    // Each query row of a later section looks up the row of its code: by the index, not by a walk of the sheet.
    m_zb.Table().AddIndex(u"idxCode", u"Code");
    GatherTable& sheet = m_zb;
    double budgetTotal = 0, worksTotal = 0;
    ReadEachSection([&](int k, TProjChapterSum& entry, TKvProject& section) {
        TReportTempTables(section).BuildZB00();
        if (k == 0)
            WriteIndicatorHeader(section, entry);
        RunIndicatorQuery(section, u"ZhiBiao00.dat"_s, [&](SqlStatement& query) {
            const QString code = TextOf(query, u"Code");
            const QString infoQty = TextOf(query, u"InfoQty");
            const QString infoQty2 = TextOf(query, u"InfoQty2");
            const int serialNo = static_cast<int>(NumberOf(query, u"SerialNo"));
            // The first section appends without a lookup, so rows sharing a code stay apart there;
            // a later section merges into the row Locate finds and appends codes it does not find.
            TlmDataRecord* row = k == 0 ? nullptr : sheet.Table().Locate(u"Code", code);
            if (!row) {
                row = &sheet.Append();
                for (QStringView name : {u"Code", u"Name", u"Unit", u"InfoQty", u"InfoQty2", u"MemoStr", u"UnionValue"})
                    sheet.Set(*row, name.toString(), TextOf(query, name));
                sheet.Set(*row, u"ProjEcoLine"_s, NumberOf(query, u"ProjEcoLine"));
                sheet.Set(*row, u"SerialNo"_s, serialNo);
            } else {
                // Text that is no number is joined in the describing rows; otherwise quantities
                // are added up, as 12.5 and 7.5 to 20. The joining branch does not touch InfoQty2.
                if (serialNo <= kTextMergeLimit && !IsNumber(infoQty)) {
                    sheet.Set(*row, u"InfoQty"_s, JoinDistinct(sheet.Text(*row, u"InfoQty"_s), infoQty));
                } else {
                    if (!infoQty.isEmpty())
                        sheet.Set(*row, u"InfoQty"_s,
                                  FloatToStr(ToNumber(sheet.Text(*row, u"InfoQty"_s)) + ToNumber(infoQty)));
                    if (!infoQty2.isEmpty())
                        sheet.Set(*row, u"InfoQty2"_s,
                                  FloatToStr(ToNumber(sheet.Text(*row, u"InfoQty2"_s)) + ToNumber(infoQty2)));
                }
                sheet.Set(*row, u"ProjEcoLine"_s,
                          sheet.Number(*row, u"ProjEcoLine"_s) + NumberOf(query, u"ProjEcoLine"));
                sheet.Set(*row, u"MemoStr"_s, JoinDistinct(sheet.Text(*row, u"MemoStr"_s), TextOf(query, u"MemoStr")));
            }
            // The economic amount is in ten thousand yuan.
            if (const double amount = sheet.Number(*row, u"ProjEcoLine"_s); amount != 0) {
                // Worked out again from the merged sums on each query row, so the last result is
                // the price over all sections, not a mean of their prices: 250 over a quantity of
                // 12.5 gives 2500000 / 12.5 = 200000. A blank or zero quantity divides by 1. A row
                // with an amount needs a numeric InfoQty, since other text throws.
                const double quantity = ToNumber(sheet.Text(*row, u"InfoQty"_s));
                sheet.Set(*row, u"ProjPrice"_s, RoundToDigits(amount * 10000 / (quantity == 0 ? 1 : quantity), 2));
            }
        });
        // The grand total is bill 9 of a bills list (its bill 8 is the provisional sum) and bill 8 of a budget.
        budgetTotal +=
            BillTotal(section, section.IsBillsProject() ? FixedBill::GrandTotal : FixedBill::BudgetGrandTotal);
        worksTotal += BillTotal(section, FixedBill::BuildingWorks);
    });
    // Runs once the lengths are summed and before the quantities are joined below, because
    // ToNumber cannot read a text like 12/3.
    CalcBridgeRatio();
    for (TlmDataRecord* row : sheet.Rows()) {
        const int serialNo = sheet.Get(*row, u"SerialNo"_s).ToInt();
        if (serialNo <= kTextMergeLimit)
            continue;
        const double base = serialNo <= kSharedOfBudgetLimit ? budgetTotal : worksTotal;
        // The factor is 10000 to reach yuan times 100 for percent: 250 against a base of 50000000
        // gives 250 * 1000000 / 50000000 = 5. A base of 0 gives 0 rather than a division by zero.
        sheet.Set(*row, u"Proportion"_s,
                  base == 0 ? 0.0 : RoundToDigits(sheet.Number(*row, u"ProjEcoLine"_s) * 1000000 / base, 4));
    }
    for (TlmDataRecord* row : sheet.Rows()) {
        const QString second = sheet.Text(*row, u"InfoQty2"_s);
        if (second.isEmpty())
            continue;
        const QString first = sheet.Text(*row, u"InfoQty"_s);
        // 12 and 3 become 12/3; with a blank first quantity the second stands alone. From here on
        // InfoQty may no longer read as a number.
        sheet.Set(*row, u"InfoQty"_s, first.isEmpty() ? second : first + u'/' + second);
    }
    return true;
}

// The share of bridges and tunnels in the route, in percent. A route of no length has none.
void TKvProjGatherDM::CalcBridgeRatio()
{
    GatherTable& sheet = m_zb;
    TlmDataRecord* route = FindRow(sheet, u"UnionValue"_s, u"1"_s);
    TlmDataRecord* bridges = FindRow(sheet, u"UnionValue"_s, u"BRIDGELENGTH"_s);
    TlmDataRecord* tunnels = FindRow(sheet, u"UnionValue"_s, u"TUNNELLENGTH"_s);
    TlmDataRecord* ratio = FindRow(sheet, u"UnionValue"_s, u"BRIDGERATIO"_s);
    // All four rows are needed; if one is missing, the ratio row, where there is one, keeps what
    // it has.
    if (!route || !bridges || !tunnels || !ratio)
        return;
    const double length = ToNumber(sheet.Text(*route, u"InfoQty"_s));
    const double covered = ToNumber(sheet.Text(*bridges, u"InfoQty"_s)) + ToNumber(sheet.Text(*tunnels, u"InfoQty"_s));
    // A route of 40 with 6 of bridges and 4 of tunnels gives 10 * 100 / 40 = 25. Without a length
    // the field is blanked, not set to 0.
    sheet.Set(*ratio, u"InfoQty"_s, length == 0 ? QString() : FloatToStr(RoundToDigits(covered * 100 / length, 3)));
}

bool TKvProjGatherDM::GatherIndicators03A(int buildProjectId, const SectionList& sections)
{
    if (!PrepareIndicators(buildProjectId, sections))
        return false;
    const Column columns[] = {{u"Code"_s, kText, 50},        {u"Name"_s, kText, 255},   {u"Unit"_s, kText, 50},
                              {u"UnionValue"_s, kText, 255}, {u"SerialNo"_s, kInteger}, {u"InfoQty"_s, kText, 255}};
    m_zb03A.Rebuild(columns, u"idxSerialNo"_s, u"SerialNo"_s);
    m_zb03A.Table().AddIndex(u"idxCode", u"Code");
    GatherTable& sheet = m_zb03A;
    ReadEachSection([&](int k, TProjChapterSum& entry, TKvProject& section) {
        TReportTempTables(section).BuildZB03();
        if (k == 0)
            WriteIndicatorHeader(section, entry);
        RunIndicatorQuery(section, u"ZhiBiao03A.dat"_s, [&](SqlStatement& query) {
            const QString infoQty = TextOf(query, u"InfoQty");
            const int serialNo = static_cast<int>(NumberOf(query, u"SerialNo"));
            TlmDataRecord* row = k == 0 ? nullptr : sheet.Table().Locate(u"Code", TextOf(query, u"Code"));
            if (!row) {
                row = &sheet.Append();
                for (QStringView name : {u"Code", u"Name", u"Unit", u"UnionValue", u"InfoQty"})
                    sheet.Set(*row, name.toString(), TextOf(query, name));
                sheet.Set(*row, u"SerialNo"_s, serialNo);
                return;
            }
            const QString kept = sheet.Text(*row, u"InfoQty"_s);
            // The serial number picks the rule: 10002, 10003, 10005 and 10007 join texts, 10001
            // and those from 10009 on add numbers, and the rest, such as 10004 or 10008, keep the
            // quantity of the section that first brought the code.
            if (serialNo == 10002 || serialNo == 10003 || serialNo == 10005 || serialNo == 10007)
                sheet.Set(*row, u"InfoQty"_s, JoinDistinct(kept, infoQty));
            else if ((serialNo == 10001 || serialNo >= 10009) && !infoQty.isEmpty())
                sheet.Set(*row, u"InfoQty"_s, FloatToStr(ToNumber(kept) + ToNumber(infoQty)));
        });
    });
    return true;
}

// Merges nothing: the rows of the sections are listed one after another, told apart by project
// name and number, so the sheet gets no index by code.
bool TKvProjGatherDM::GatherIndicators03B(int buildProjectId, const SectionList& sections)
{
    if (!PrepareIndicators(buildProjectId, sections))
        return false;
    const Column columns[] = {
        {u"Code"_s, kText, 50},         {u"Kind1"_s, kText, 50},    {u"Kind2"_s, kText, 50},
        {u"Kind3"_s, kText, 50},        {u"Name"_s, kText, 255},    {u"Unit"_s, kText, 50},
        {u"UnionValue"_s, kText, 255},  {u"SerialNo"_s, kInteger},  {u"DesignQty"_s, kText, 255},
        {u"ProjectName"_s, kText, 255}, {u"ProjectID"_s, kInteger}, {u"DesignQty2"_s, kText, 255}};
    m_zb03B.Rebuild(columns, u"idxSerialNo"_s, u"SerialNo"_s);
    GatherTable& sheet = m_zb03B;
    ReadEachSection([&](int k, TProjChapterSum& entry, TKvProject& section) {
        TReportTempTables(section).BuildZB03();
        if (k == 0)
            WriteIndicatorHeader(section, entry);
        const QString title = section.BaseData().GetProjectName();
        RunIndicatorQuery(section, u"ZhiBiao03B.dat"_s, [&](SqlStatement& query) {
            TlmDataRecord& row = sheet.Append();
            for (QStringView name :
                 {u"Code", u"Kind1", u"Kind2", u"Kind3", u"Name", u"Unit", u"UnionValue", u"DesignQty", u"DesignQty2"})
                sheet.Set(row, name.toString(), TextOf(query, name));
            sheet.Set(row, u"SerialNo"_s, static_cast<int>(NumberOf(query, u"SerialNo")));
            sheet.Set(row, u"ProjectName"_s, title);
            // The section's place in this run counted from 1, not a stored id.
            sheet.Set(row, u"ProjectID"_s, k + 1);
        });
    });
    return true;
}

// Matches rows by SerialNo and adds a section into the columns of its stage, so sections of the
// same stage share a column.
bool TKvProjGatherDM::GatherIndicators04(int buildProjectId, const SectionList& sections)
{
    if (!PrepareIndicators(buildProjectId, sections))
        return false;
    std::vector<Column> columns{{u"Specs"_s, kText, 100}, {u"Name"_s, kText, 255}, {u"Unit"_s, kText, 255}};
    for (int stage = 1; stage <= kStages; ++stage)
        columns.push_back({FieldOf(u"Quantity", stage), kDecimal});
    columns.insert(columns.end(), {{u"UnionValue"_s, kText, 255}, {u"SerialNo"_s, kInteger}});
    for (int stage = 1; stage <= kStages; ++stage)
        columns.push_back({FieldOf(u"QtyDisplay", stage), kText, 255});
    m_zb04.Rebuild(columns, u"idxSerialNo"_s, u"SerialNo"_s);
    GatherTable& sheet = m_zb04;
    ReadEachSection([&](int k, TProjChapterSum& entry, TKvProject& section) {
        // A kind out of range goes to the nearest stage, 0 to 1 and 5 to 3, so that FieldOf names
        // a column created above.
        const int stage = std::clamp(entry.columnKind, 1, kStages);
        TReportTempTables(section).BuildZB04();
        if (k == 0)
            WriteIndicatorHeader(section, entry);
        RunIndicatorQuery(section, u"ZhiBiao04.dat"_s, [&](SqlStatement& query) {
            const int serialNo = static_cast<int>(NumberOf(query, u"SerialNo"));
            TlmDataRecord* row = k == 0 ? nullptr : sheet.Table().Locate(u"SerialNo", serialNo);
            if (!row) {
                row = &sheet.Append();
                for (QStringView name : {u"Specs", u"Name", u"Unit", u"UnionValue"})
                    sheet.Set(*row, name.toString(), TextOf(query, name));
                sheet.Set(*row, u"SerialNo"_s, serialNo);
            }
            const QString quantity = FieldOf(u"Quantity", stage), display = FieldOf(u"QtyDisplay", stage);
            sheet.Set(*row, quantity, sheet.Number(*row, quantity) + NumberOf(query, u"Quantity"));
            // Until the final loop this column holds a plain running sum of DesignQty2, which
            // ToNumber must be able to read when the next row is added.
            sheet.Set(*row, display,
                      FloatToStr(ToNumber(sheet.Text(*row, display)) + ToNumber(TextOf(query, u"DesignQty2"))));
        });
    });
    // Runs after the last section, since a joined text could not be added to. Quantities 5 and 3
    // with second quantities 1.5 and 0.5 end as 8/2; when the second sum is 0, only 8 is shown.
    for (TlmDataRecord* row : sheet.Rows()) {
        for (int stage = 1; stage <= kStages; ++stage) {
            const QString quantity = FloatToStr(sheet.Number(*row, FieldOf(u"Quantity", stage)));
            const QString display = FieldOf(u"QtyDisplay", stage);
            const QString second = sheet.Text(*row, display);
            sheet.Set(*row, display, ToNumber(second) != 0 ? quantity + u'/' + second : quantity);
        }
    }
    return true;
}

} // namespace kovalt
