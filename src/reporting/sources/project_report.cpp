#include "reporting/sources/project_report.h"

#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "gather/report_temp_tables.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/sqlite.h"
#include "reporting/catalogue/print_settings.h"
#include "reporting/output/pdf_output.h"
#include "reporting/sources/engine_hooks.h"
#include "reporting/sources/project_digits.h"
#include "reporting/sources/work_table_08.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"

#include <QScopeGuard>

#include <map>

namespace kovalt {
namespace {

constexpr int kBillNameField = 1012;

/// The data views of one opening of a report.
class DataRequests
{
public:
    DataRequests(TKvProject& project, const ReportOptions& options)
        : m_dataSets(project)
        , m_options(options)
    {
    }

    TlmDataView* GetReportDataView(int number)
    {
        const auto [answer, isFirst] = m_answers.try_emplace(number);
        if (isFirst)
            answer->second = Build(number);
        return answer->second;
    }

private:
    enum Request { ProjInfo = 150, BillsDeviceFees = 151, ProjInfoForFees = 166, BillsFees = 167 };

    TlmDataView* Build(int number)
    {
        switch (number) {
        case ProjInfo:
        case ProjInfoForFees:
            return &m_dataSets.BuildProjInfo();
        case BillsDeviceFees:
            return &m_dataSets.BuildBillsDeviceFees();
        case BillsFees:
            return &m_dataSets.BuildBillsFees(AskLevel());
        default:
            return m_options.otherViews ? m_options.otherViews(number) : nullptr;
        }
    }

    BillsLevel AskLevel() const
    {
        const auto level = m_options.selectBillsLevel ? m_options.selectBillsLevel() : BillsLevel::All;
        if (!level)
            throw Abort();
        return *level;
    }

    TReportTempDataSets m_dataSets;
    const ReportOptions& m_options;
    std::map<int, TlmDataView*> m_answers;
};

void PrepareTempTables(TKvProject& project, const QByteArray& xml)
{
    const auto isUsed = [text = xml.toLower()](QStringView table) { return text.contains(table.toLatin1().toLower()); };
    TReportTempTables tables(project);
    if (isUsed(TReportTempTables::kDivideCode))
        tables.BuildDivideCodeFromTree();
    if (isUsed(kReportTable08))
        BuildReportTable08(project);
    if (isUsed(kDigitsTable))
        BuildDigitsTable(project);
}

constexpr std::int64_t kBytesPerMegabyte = 1024 * 1024;
// The rows of a report come from the data that it reads, and grow with it: those of 单价分析表, the largest, hold 1.1
// times the bytes of their section's database (42 MB for the 38 MB of 5,000 bills), and a report of nothing but its
// texts some 2.2 times them, since a stored letter takes two bytes in memory. Four times the database leaves a margin
// of 1.8 even to that, in a section of any size; what the user's settings allow comes on top, for the work of a
// statement beyond its rows and for a query that runs away.
constexpr std::int64_t kHeldPerStoredByte = 4;

// What honest rows of the database may take: it grows with the section, where the settings bound what is left.
std::int64_t HonestBytes(SqlDatabase& connection)
{
    return kHeldPerStoredByte * connection.StoredBytes();
}

ReportQueryLimits QueryLimitsFor(SqlDatabase& connection)
{
    const TKvConfigInfo& config = GetConfigInfo();
    return {.maxRows = config.GetReportQueryMaxRows(),
            .maxMemoryBytes = config.GetReportQueryMaxMemoryMB() * kBytesPerMegabyte + HonestBytes(connection)};
}

std::int64_t MostTempBytesFor(SqlDatabase& connection)
{
    return GetConfigInfo().GetReportQueryMaxDiskMB() * kBytesPerMegabyte + HonestBytes(connection);
}

// Only running rows can go on without a page break.
bool CanBeContinuous(const ReportTemplate& report)
{
    return !report.FlowContents.empty() && report.CrossItems.empty();
}

} // namespace

ProjectReport::ProjectReport(TKvProject& project, const QString& templateFile, const ReportOptions& options)
    : m_entry(templateFile)
    , m_title(options.title.isEmpty() ? m_entry.Name() : options.title)
{
    const TKvWaitCursor wait;
    const PrintSettings settings;
    project.BaseData().FlushData();
    m_engine.SetPrinting(options.forPrinter);
    if (options.forPreview)
        m_engine.SetBackgroundText(project.Property().GetReportBG().trimmed());

    Prepare(project, templateFile, options, settings);
    if (const auto blankForm = !m_engine.HasRows() ? GetEmptyReportFileName(templateFile) : std::nullopt)
        Prepare(project, *blankForm, options, settings);

    if (options.dataRead)
        options.dataRead();
    // What the host lent is gone before the pages are planned: a large plan would otherwise come on top of both.
    m_engine.PlanPages();
    m_billPages = ListBillPages();
    // The pages take the values read for them: the engine would only hold a second copy while they are written.
    m_pages = m_engine.TakeAllPages(settings.GetFrameLineWidths());
    m_pages->SetFrameLines(settings.GetFrameLines());
}

void ProjectReport::Prepare(TKvProject& project, const QString& file, const ReportOptions& options,
                            const PrintSettings& settings)
{
    const QByteArray xml = ReadReportTemplate(file);
    PrepareTempTables(project, xml);

    const bool keepFormat = options.keepFormat || m_entry.KeepsFormat();
    m_engine.LayoutHooks() = MakeLayoutHooks(settings, project.GetProjType(), file);
    m_engine.LoadFromStream(xml);
    m_engine.Model().Numbers = settings.Numbers();
    if (!keepFormat)
        ApplyReportPrinterSettings(m_engine, settings);
    if (options.continuous && CanBeContinuous(m_engine.Model())) {
        m_engine.Model().Display.SetContinuous(true);
        m_engine.Document().WriteDisplaySettings();
    }
    m_engine.Reload();
    m_engine.Model().Name = m_title;
    ApplyProjectDigits(m_engine.Model(), project.Digits());
    if (!keepFormat)
        m_engine.ApplyFontSettings(settings.Ini());

    DataRequests requests(project, options);
    SqlDatabase& connection = options.connection ? *options.connection : project.GetConnection();
    const auto release = qScopeGuard([this] { m_engine.DataHooks() = {}; });
    m_engine.DataHooks() = {
        .OnGetDataConnection = [&connection] { return &connection; },
        .OnGetDataViewEvent = [&](const TDatasetInfoRec& request) { return requests.GetReportDataView(request.ID); },
        .IsCancelled = [] { return IsProgressCancelled(); },
        .Limits = QueryLimitsFor(connection),
        .HostFieldIDs = {kBillNameField, kCrossTabMarkField}};

    const ProgressScope progress(100, u"正在读取报表数据，请稍候>>>"_s);
    SetProgressMessage(m_title);
    AllowProgressCancel();
    // What the template's statements make is theirs alone: the next report, and the program's own statements, find
    // the connection as it was.
    const SqlTempScope templateObjects(connection, MostTempBytesFor(connection));
    m_engine.OpenData();
    m_engine.CalculateData();
}

std::vector<ProjectReport::BillPage> ProjectReport::ListBillPages() const
{
    const TFieldRec* names = m_engine.Model().FindFieldByID(kBillNameField);
    const PagePlan& plan = m_engine.Plan();
    std::vector<BillPage> bills;
    if (!names || plan.Cross.Groups.empty())
        return bills;
    for (int page = 0; page < plan.PageCount(); ++page) {
        const int master = plan.Pages[page].Master;
        if (page == 0 || master != plan.Pages[page - 1].Master)
            bills.push_back({names->At(master).ToString(), page + 1});
    }
    return bills;
}

void ProjectReport::SavePdf(const QString& fileName) const
{
    SaveReportToPdf(Pages(), fileName);
}

void ProjectReport::SaveWorkbook(const QString& fileName, SheetMode mode) const
{
    const WorkbookKind kind = WorkbookKindOf(fileName);
    WorkbookFile file(fileName, kind);
    AddOutputSheets(file.Book(), Pages(), mode, SheetCapacityOf(kind));
    file.Save();
}

} // namespace kovalt
