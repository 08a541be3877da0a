#include "reporting/engine/data/report_data.h"

#include "data/dataset/data_view.h"
#include "platform/heap.h"
#include "platform/number_format.h"
#include "platform/sqlite.h"
#include "reporting/engine/data/field_filler.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

using FieldSpan = std::span<TFieldRec* const>;

constexpr std::int64_t kBytesPerMegabyte = 1024 * 1024;
// The row bound also bounds the work of a statement that returns few rows, such as a count over an endless recursion
// or a sort of one: it may take this many steps of SQLite's machine for each row allowed (a large project's item
// budgets take about 160 a row).
constexpr std::int64_t kStepsPerRow = 200;

/// Watches one statement of template SQL for the user's cancel and for the limits on its rows and memory. An endless
/// recursive query would otherwise take all memory, and nobody could stop it.
class QueryWatch
{
public:
    QueryWatch(const QString& reportName, const ReportDataHooks& hooks)
        : m_reportName(reportName)
        , m_hooks(hooks)
        , m_memoryAtStart(SqlMemoryInUse())
    {
        // A single step, such as making one long text, may ask for more than the bound: SQLite refuses it there.
        if (MostBytes() > 0)
            m_sqliteBound.emplace(m_memoryAtStart + MostBytes());
    }

    bool IsWatching() const { return m_hooks.IsCancelled || m_hooks.Limits.maxRows > 0 || MostBytes() > 0; }

    // Asked by SQLite while the statement runs.
    bool ShouldStop()
    {
        m_isOverMemory = IsOverMemory() || (m_sqliteBound && m_sqliteBound->IsReached());
        const std::int64_t mostRows = m_hooks.Limits.maxRows;
        m_steps += SqlCancelGuard::kStepsPerQuestion;
        m_isOverSteps = mostRows > 0 && m_steps > mostRows * kStepsPerRow;
        return m_isOverMemory || m_isOverSteps || (m_hooks.IsCancelled && m_hooks.IsCancelled());
    }

    // The rows that the report holds count towards its memory, as does what SQLite holds for the statement. A row is
    // counted before it is converted, with the texts that it brings, so that a row of one huge text never is.
    void CountRow(std::int64_t heldBytes, std::int64_t incomingBytes)
    {
        m_heldBytes = heldBytes + incomingBytes;
        if (m_sqliteBound) {
            m_sqliteBound->SetMostBytes(m_memoryAtStart + MostBytes() - m_heldBytes);
            if (IsOverMemory()) {
                m_isOverMemory = true;
                ExplainStop();
            }
        }
        const std::int64_t most = m_hooks.Limits.maxRows;
        if (most > 0 && ++m_rows > most) {
            throw ReportQueryLimitError(
                u"报表“%1”的查询结果超过%2行，已停止读取。请检查报表模板的查询语句，"
                "或在Kovalt.ini的[Options]中调整ReportQueryMaxRows。"_s.arg(m_reportName, FormatRowCount(most)));
        }
    }

    // A stop at a bound is no cancel: the user is told why.
    void ExplainStop() const
    {
        if (m_isOverSteps) {
            throw ReportQueryLimitError(u"报表“%1”的查询处理的数据远超%2行，已停止读取。请检查报表模板的查询语句，"
                                        "或在Kovalt.ini的[Options]中调整ReportQueryMaxRows。"_s.arg(
                                            m_reportName, FormatRowCount(m_hooks.Limits.maxRows)));
        }
        if (m_isOverMemory)
            ExplainMemoryStop();
    }

    // SQLite was refused memory: with a bound, that was the bound.
    void ExplainMemoryStop() const
    {
        if (MostBytes() <= 0)
            return;
        throw ReportQueryLimitError(u"报表“%1”的查询占用内存超过%2 MB，已停止读取。请检查报表模板的查询语句，"
                                    "或在Kovalt.ini的[Options]中调整ReportQueryMaxMemoryMB。"_s.arg(
                                        m_reportName, FormatMegabytes(MostBytes())));
    }

    // The statement may write only TEMP tables, so a full database is their bound, or the disk.
    void ExplainFullStop(const SqlDatabase& database) const
    {
        if (database.MostTempBytes() <= 0)
            return;
        throw ReportQueryLimitError(
            u"报表“%1”的查询写入的临时数据超过%2 MB或磁盘已满，已停止读取。请检查报表模板的查询语句和磁盘空间，"
            "或在Kovalt.ini的[Options]中调整ReportQueryMaxDiskMB。"_s.arg(m_reportName,
                                                                          FormatMegabytes(database.MostTempBytes())));
    }

private:
    std::int64_t MostBytes() const { return m_hooks.Limits.maxMemoryBytes; }

    bool IsOverMemory() const
    {
        return MostBytes() > 0 && SqlMemoryInUse() - m_memoryAtStart + m_heldBytes > MostBytes();
    }

    static QString FormatRowCount(std::int64_t rows) { return FormatFloat(u"#,##0", static_cast<Extended>(rows)); }
    static QString FormatMegabytes(std::int64_t bytes) { return QString::number(bytes / kBytesPerMegabyte); }

    const QString& m_reportName;
    const ReportDataHooks& m_hooks;
    std::int64_t m_memoryAtStart;
    std::optional<SqlMemoryBound> m_sqliteBound;
    std::int64_t m_rows = 0;
    std::int64_t m_heldBytes = 0;
    std::int64_t m_steps = 0;
    bool m_isOverMemory = false;
    bool m_isOverSteps = false;
};

// What the cells of a row that the fields keep take once converted: a text's UTF-16 takes at most twice its UTF-8.
std::int64_t IncomingBytes(const SqlStatement& statement, FieldSpan fields)
{
    constexpr std::int64_t kConvertedPerStoredByte = 2;
    const int columns = std::min<int>(statement.ColumnCount(), static_cast<int>(fields.size()));
    std::int64_t bytes = 0;
    for (int column = 0; column < columns; ++column) {
        if (!fields[column]->Unread)
            bytes += statement.SizeAt(column) * kConvertedPerStoredByte;
    }
    return bytes;
}

// A stopped statement's rows are of no use, and may have taken most of the memory that the report was allowed.
void GiveBack(FieldSpan fields)
{
    for (TFieldRec* field : fields)
        field->ClearValues();
    ReturnFreedMemory();
}

int FetchQueryRows(const QString& reportName, const TSQLRec& query, int index, std::span<const Variant> parameters,
                   FieldSpan fields, const ReportDataHooks& hooks)
{
    SqlDatabase* database = hooks.OnGetDataConnection ? hooks.OnGetDataConnection() : nullptr;
    if (!database)
        throw Error(u"报表没有可用的数据库连接。"_s);
    const SqlSandbox sandbox(*database);
    QueryWatch watch(reportName, hooks);
    std::optional<SqlCancelGuard> cancelGuard;
    if (watch.IsWatching())
        cancelGuard.emplace(*database, [&watch] { return watch.ShouldStop(); });

    try {
        SqlStatement statement = database->Prepare(query.SQL);
        statement.BindAll(parameters.first(std::min<size_t>(parameters.size(), statement.ParameterCount())));
        if (query.OpenMode != 0) {
            statement.Run();
            return 0;
        }
        QStringList names;
        for (int column = 0; column < statement.ColumnCount(); ++column)
            names.append(statement.ColumnName(column));
        FieldFiller filler(fields, names, ReportDriver::Sql, index, hooks);
        while (statement.Step()) {
            watch.CountRow(filler.HeldBytes(), IncomingBytes(statement, fields));
            filler.AddRow([&statement](int column) { return statement.ValueAt(column); });
        }
        filler.FitToRows();
        return statement.ColumnCount();
    } catch (const Abort&) {
        GiveBack(fields);
        watch.ExplainStop();
        throw;
    } catch (const ReportQueryLimitError&) {
        GiveBack(fields);
        throw;
    } catch (const SqlMemoryError&) {
        GiveBack(fields);
        watch.ExplainMemoryStop();
        throw;
    } catch (const SqlFullError&) {
        GiveBack(fields);
        watch.ExplainFullStop(*database);
        throw;
    }
}

int FetchDatasetRows(const TDatasetInfoRec& request, int index, FieldSpan fields, const ReportDataHooks& hooks)
{
    TlmDataSet* dataSet = hooks.OnGetDatasetEvent ? hooks.OnGetDatasetEvent(request) : nullptr;
    if (!dataSet)
        return 0;
    // Closing a dataset that the host has open would drop its unsaved changes.
    const auto restore = qScopeGuard([dataSet, wasActive = dataSet->Active()] { dataSet->SetActive(wasActive); });
    dataSet->Open();
    QStringList names;
    for (int column = 0; column < dataSet->FieldCount(); ++column)
        names.append(dataSet->Fields().GetField(column)->FieldName());
    FieldFiller filler(fields, names, ReportDriver::HostDatasets, index, hooks);
    filler.ReserveRows(dataSet->RecordCount());
    for (const TlmDataRecord& record : dataSet->Records())
        filler.AddRow([&record](int column) { return record.GetValue(column).GetAsVariant(); });
    return dataSet->FieldCount();
}

int FetchDataViewRows(const TDatasetInfoRec& request, int index, FieldSpan fields, const ReportDataHooks& hooks)
{
    const TlmDataView* view = hooks.OnGetDataViewEvent ? hooks.OnGetDataViewEvent(request) : nullptr;
    if (!view)
        return 0;
    QStringList names;
    std::vector<const TlmField*> sources; // null for a lookup column
    for (int column = 0; column < view->ColumnCount(); ++column) {
        names.append(view->GetColumn(column)->FieldName());
        sources.push_back(view->GetColumn(column)->Field());
    }
    FieldFiller filler(fields, names, ReportDriver::HostDataViews, index, hooks);
    filler.ReserveRows(view->RecordCount());
    for (int row = 0; row < view->RecordCount(); ++row) {
        const TlmDataRecord* record = view->GetRecord(row);
        filler.AddRow([&](int column) {
            const TlmValue value =
                sources[column] ? record->GetValue(sources[column]->GetIndex()) : view->GetCellValue(row, column);
            return value ? value.GetAsVariant() : Variant();
        });
    }
    return view->ColumnCount();
}

// Each statement or request fills the fields after those of the one before.
void OpenStream(const QString& reportName, const ReportStream& stream, ReportDriver driver,
                const ReportDataHooks& hooks)
{
    FieldSpan fields = stream.Fields;
    const auto advance = [&fields](size_t columns) { fields = fields.subspan(std::min(columns, fields.size())); };
    if (driver == ReportDriver::Sql) {
        for (int index = 0; index < std::ssize(stream.Queries); ++index)
            advance(FetchQueryRows(reportName, stream.Queries[index], index, {}, fields, hooks));
    } else if (driver == ReportDriver::HostDatasets || driver == ReportDriver::HostDataViews) {
        const auto fetch = driver == ReportDriver::HostDatasets ? FetchDatasetRows : FetchDataViewRows;
        for (int index = 0; index < std::ssize(stream.Datasets); ++index)
            advance(fetch(stream.Datasets[index], index, fields, hooks));
    } else if (driver >= ReportDriver::FirstAlias && driver <= ReportDriver::LastAlias && !stream.Queries.empty()) {
        throw Error(u"报表模板使用了不支持的数据库驱动（%1），请改用驱动4、5或6。"_s.arg(static_cast<int>(driver)));
    }
}

void EmptyFields(ReportTemplate& report)
{
    for (TFieldRec& field : report.Fields) {
        field.ClearValues();
        field.Files.reset();
    }
}

void CheckEqualCounts(FieldSpan fields)
{
    for (const TFieldRec* field : fields) {
        const TFieldRec& first = *fields.front();
        if (!field->Unread && field->Count() != first.Count()) {
            throw Error(u"报表数据不一致：指标“%1”有%2行，指标“%3”有%4行。"_s.arg(
                first.Name, QString::number(first.Count()), field->Name, QString::number(field->Count())));
        }
    }
}

} // namespace

void OpenReportData(ReportTemplate& report, const ReportDataHooks& hooks)
{
    EmptyFields(report);
    // Half the rows must never be printed as if they were all.
    auto discard = qScopeGuard([&report] { EmptyFields(report); });
    OpenStream(report.Name, report.BillData, report.Database.Driver, hooks);
    OpenStream(report.Name, report.FlowData, report.Database.Driver, hooks);
    discard.dismiss();
}

void CheckData(const ReportTemplate& report)
{
    CheckEqualCounts(report.FlowData.Fields);
    CheckEqualCounts(report.BillData.Fields);
    if (report.MasterIDFields.empty())
        return;
    if (report.MasterIDFields.size() != report.DetailIDFields.size())
        throw Error(u"报表数据不一致：主表与明细的ID字段个数不同。"_s);
    for (size_t i = 0; i < report.MasterIDFields.size(); ++i) {
        const TFieldRec& master = *report.MasterIDFields[i];
        const TFieldRec& detail = *report.DetailIDFields[i];
        if (master.DataType != detail.DataType)
            throw Error(u"报表数据不一致：ID字段“%1”与“%2”的数据类型不同。"_s.arg(master.Name, detail.Name));
    }
}

int RunReportQuery(const QString& reportName, const TSQLRec& query, std::span<const Variant> parameters,
                   FieldSpan fields, const ReportDataHooks& hooks)
{
    return FetchQueryRows(reportName, query, 0, parameters, fields, hooks);
}

} // namespace kovalt
