/*
 * Builds the PDF of an e-bid package from report templates. Construction fills two in-memory
 * tables, one with a row per section and one with the construction project's name. Each
 * RenderSection call then lays out the templates for one section, lets them fetch those tables by
 * number through GatherView, and appends the pages. Counting and saving work on the pages kept so
 * far, so render every section first, in the order the PDF should have.
 */
#include "interchange/ebid/bid_pdf.h"

#include "data/provider/custom_provider.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "reporting/catalogue/template_file.h"
#include "reporting/sources/package_reports.h"
#include "reporting/sources/report_export.h"

#include <QFile>

// Templates take the columns by position.
// clang-format off
#define KOVALT_BID_GATHER_COLUMNS(COLUMN, TWINS) \
    COLUMN(No, Integer) COLUMN(Name, WideString, .size = 255) COLUMN(TotalPrice, Currency) \
    COLUMN(TenderTotalPrice, Currency)
#define KOVALT_BID_PROJECT_COLUMNS(COLUMN, TWINS) COLUMN(Name, WideString, .size = 255)
// clang-format on

namespace kovalt {
namespace {

/// The titles of the templates, each followed by the kind's word, and for an adjusted bid by "(调价后)".
constexpr QStringView kTenderTitles[] = {
    u"【表1】报价汇总表",        u"【表2】工程量清单编制及计价说明",
    u"【表3】工程量清单汇总表",  u"【表4】工程量清单表",
    u"【表5】计日工劳务表",      u"【表6】计日工材料表",
    u"【表7】计日工施工机械表",  u"【表8】计日工汇总表",
    u"【表9】材料暂估价表",      u"【表10】工程设备暂估价表",
    u"【表11】专业工程暂估价表",
};
// The table number is part of the file name and differs between the lists: `报价汇总表` is 表1 in a
// tender and 表2 here.
constexpr QStringView kBidTitles[] = {
    u"【表2】报价汇总表",        u"【表3】工程量清单计价汇总表",  u"【表4】工程量清单计价表",
    u"【表5】计日工劳务表",      u"【表6】计日工材料表",          u"【表7】计日工施工机械表",
    u"【表8】计日工汇总表",      u"【表9】材料暂估价表",          u"【表10】工程设备暂估价表",
    u"【表11】专业工程暂估价表", u"【表12】工程量清单单价分析表",
};

// The values are the numbers that templates ask for, so they cannot be changed here alone.
enum GatherView { SectionTotals = 170, SectionTotalsAgain = 171, BuildProject = 172 };

class GatherRow : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BID_GATHER_COLUMNS)
};

class ProjectRow : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_BID_PROJECT_COLUMNS)
};

// The view is built from the table, so it must stay declared after it: members are initialised in
// that order.
template <class Row>
struct MemoryTable
{
    RecordTable<Row> table;
    RecordView<Row> view{table};

    MemoryTable()
    {
        table.SetProvider(std::make_unique<TlmMemoryProvider>());
        table.Open();
        view.Open();
    }
};

int GrandTotalBillOf(const TKvProject& section)
{
    return section.IsBillsProject() ? FixedBill::GrandTotal : FixedBill::BudgetGrandTotal;
}

} // namespace

// An adjusted bid gives names such as `【表4】工程量清单计价表(投标)(调价后).zrt`. Folder and title are simply
// joined, so the folder has to end in a separator.
QStringList BidTemplateFiles(ExportKind kind, bool adjusted)
{
    const QString folder = ReportsFolder();
    QStringList files;
    if (kind == ExportKind::Tender) {
        for (QStringView title : kTenderTitles)
            files << folder + title.toString() + u"(招标).zrt"_s;
        return files;
    }
    const QString suffix = adjusted ? u"(投标)(调价后).zrt"_s : u"(投标).zrt"_s;
    for (QStringView title : kBidTitles)
        files << folder + title.toString() + suffix;
    return files;
}

struct TKvExportPDF_ZheJiang::Tables
{
    MemoryTable<GatherRow> gather;
    MemoryTable<ProjectRow> project;

    Tables()
    {
        gather.table.AddIndex(u"idxNo", u"No");
        // Sorts the view by `No`, so templates see the sections as 1, 2, 3.
        gather.view.SetIndexName(u"idxNo"_s);
    }
};

// The adjusted flag is dropped for a tender, so later calls can pass m_adjusted on unchecked.
TKvExportPDF_ZheJiang::TKvExportPDF_ZheJiang(TManageProjects& catalogue, int buildProjectId, ExportKind kind,
                                             bool adjusted)
    : m_kind(kind)
    , m_adjusted(kind == ExportKind::Bid && adjusted)
    , m_tables(std::make_unique<Tables>())
{
    CollectTotals(catalogue, buildProjectId);
}

// Defined here because deleting the `unique_ptr` needs the complete type Tables.
TKvExportPDF_ZheJiang::~TKvExportPDF_ZheJiang() = default;

void TKvExportPDF_ZheJiang::CollectTotals(TManageProjects& catalogue, int buildProjectId)
{
    int number = 0;
    for (const TKvProjManagerRecord* record : catalogue.ListBuildProjectFiles(buildProjectId)) {
        // Opened for this pass of the loop only; `total` points into its tree, so the amounts are
        // copied into the row before the pass ends.
        const BackgroundSection section(record->FileName(), buildProjectId, record->Name());
        const TKvProject& project = section.Project();
        const TKvBillsItem* total = project.BillsTree().FindItem(GrandTotalBillOf(project));
        // A section without a grand total bill still gets its row and number, with the prices
        // unset.
        m_tables->gather.table.AddRecord([&](GatherRow& row) {
            row.SetNo(++number);
            row.SetName(record->Name());
            // A tender states no prices.
            if (m_kind == ExportKind::Bid && total) {
                row.SetTotalPrice(total->Record().TotalPrice());
                row.SetTenderTotalPrice(total->Record().TenderTotalPrice());
            }
        });
    }
    m_tables->project.table.AddRecord([&](ProjectRow& row) { row.SetName(catalogue.GetProjectName(buildProjectId)); });
}

TlmDataView* TKvExportPDF_ZheJiang::GatherView(int number) const
{
    switch (number) {
    case SectionTotals:
    // Both numbers share one view, and so its current position too.
    case SectionTotalsAgain:
        return &m_tables->gather.view;
    case BuildProject:
        return &m_tables->project.view;
    default:
        return nullptr;
    }
}

void TKvExportPDF_ZheJiang::RenderSection(TKvProject& section)
{
    std::vector<TPrintComOutputData> pages = BuildTemplateOutputs(section, BidTemplateFiles(m_kind, m_adjusted),
                                                                  [this](int number) { return GatherView(number); });
    // Appends, so rendering a section twice puts its pages in the PDF twice.
    std::ranges::move(pages, std::back_inserter(m_outputs));
}

int TKvExportPDF_ZheJiang::PageCount() const
{
    int count = 0;
    for (const TPrintComOutputData& output : m_outputs)
        count += output.PageCount();
    return count;
}

QStringList TKvExportPDF_ZheJiang::MissingTemplates() const
{
    QStringList missing;
    for (const QString& file : BidTemplateFiles(m_kind, m_adjusted)) {
        if (!QFile::exists(file))
            missing << TemplateFileTitle(file);
    }
    return missing;
}

void TKvExportPDF_ZheJiang::SavePdf(const QString& path) const
{
    SaveOutputsToPdf(m_outputs, path);
}

} // namespace kovalt
