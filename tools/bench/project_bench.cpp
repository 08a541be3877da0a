/*
 * Times opening, saving, editing and reporting on the reference project, and reads the memory
 * figures of the process. Both suites build the file in a child process, time saving it, close it
 * and only then time opening. Timed edits go through TimeEdits, which throws when an edit has no
 * effect on the grand total, and RequireRightTotal compares the real-time result with a full
 * calculation. The steps in between share one open project, so each edit starts from the values
 * that the step before left.
 */
#include "project_bench.h"

#include "apportionment_bench.h"
#include "bench.h"
#include "bills_page_bench.h"
#include "grading_bench.h"
#include "project_tools_bench.h"
#include "reference_project.h"
#include "tender_bench.h"
#include "tender_file_bench.h"

#include "foundation/settings/settings.h"
#include "model/bills/bills_data.h"
#include "model/fees/fee_rates.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/files.h"
#include "platform/heap.h"
#include "platform/paths.h"
#include "projects/workspace.h"
#include "reporting/output/canvas_output.h"
#include "reporting/sources/project_report.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>
#include <QPainter>
#include <QRegularExpression>

namespace kovalt::bench {
namespace {

using namespace datatool;

// Odd counts leave a middle time, so one stray run out of three, or two out of five, cannot set
// the median by themselves.
constexpr int kRuns = 5;
constexpr int kQuickRuns = 51;
constexpr int kSlowRuns = 3;

// Names of report templates without their ending. TemplateFile adds .zrt and looks in the reports
// folder, so the characters must match the file names exactly.
const QString kBillList = u"【表2】工程量清单计价表(招投标版)"_s;
const QString kPriceAnalysis = u"【表5】单价分析表(招投标版)"_s;
const QString kItemBudgets = u"【08-2】分项工程预算表(清单预算)"_s;

/// Each run is given a number of its own, and must change the grand total.
double TimeEdits(TKvProject& project, int runs, const std::function<void(int run)>& edit)
{
    // Five runs pass 1 to 5. Callers turn the number into a value that differs from the one
    // before; the same value typed twice would leave the total alone and throw.
    int run = 0;
    return MedianMilliseconds(runs, [&] {
        const Currency before = project.BillsData().GetProjectTotal();
        edit(++run);
        if (project.BillsData().GetProjectTotal() == before)
            throw Error(u"an edit left the grand total as it was"_s);
    });
}

/// An edit is only done when the full calculation has nothing to add.
void RequireRightTotal(Workspace& workspace, TKvProject& project)
{
    // The real-time total has to be read first, because Calculate works on the same project and
    // may replace it.
    const Currency total = project.BillsData().GetProjectTotal();
    workspace.Calculate(project);
    if (project.BillsData().GetProjectTotal() != total)
        throw Error(u"the full calculation disagrees with the real-time total"_s);
}

void TypeQuantity(TKvProject& project, int quantity)
{
    // Edits the first row of the ration view, so callers go to a leaf with GoToMiddleLeaf
    // beforehand.
    auto& view = project.RationData().lmvRations();
    TypeCell(project, view, Found(view.GetRecord(0), u"ration"_s), u"Quantity", QString::number(quantity));
}

void GoToMiddleLeaf(TKvProject& project)
{
    // Starts halfway through the node list and takes the first leaf from there on. The list needs
    // a leaf in its second half, since the search result is dereferenced directly.
    const auto bills = project.BillsTree().Nodes();
    (*std::find_if(bills.begin() + bills.size() / 2, bills.end(), std::mem_fn(&TKvBillsItem::IsLeaf)))->MakeCurrent();
}

void MeasureEdits(Workspace& workspace, TKvProject& project)
{
    Report("calculate_all", TimeEdits(project, kRuns, [&](int run) {
               // Sets 10 to 14, a new rate for each run. The full calculation then carries it into
               // the total.
               project.FeeRates().SetOtherRateText(RateType::Tax, QString::number(9 + run));
               workspace.Calculate(project);
           }));

    GoToMiddleLeaf(project);
    // The 51 runs type 100, 200 and so on to 5100. MeasureBillList left 10005, so the first of
    // them is a change too.
    Report("edit_quantity", TimeEdits(project, kQuickRuns, [&](int run) { TypeQuantity(project, 100 * run); }));
    RequireRightTotal(workspace, project);

    TProjectGLJ& resources = project.ProjectGLJ();
    auto& labour = Found(resources.FindByCode(kLabourCode), kLabourCode);
    // On the resource page the totals follow when the user leaves it.
    project.SetActiveView(ProjectPage::Resources);
    Report("edit_labour_price", TimeEdits(project, kRuns, [&](int run) {
               // The prices are 111 to 115 here and 121 to 125 below, so the second series changes
               // the total from its first run on.
               TypeCell(project, resources.lmvProjectGLJ(), labour, u"BudgetPrice", QString::number(110 + run));
               // Has to be inside the timed edit: TimeEdits reads the total right afterwards, and
               // until the view is settled it is still the old one.
               project.SettleActiveView();
           }));
    project.SetActiveView(ProjectPage::Bills);
    RequireRightTotal(workspace, project);

    Report("edit_labour_price_in_bill", TimeEdits(project, kRuns, [&](int run) {
               // The undo step ends when the lambda returns, before TimeEdits reads the new total,
               // so its cost is part of the time.
               const UndoStep step(project.OpManager(), u"修改预算价"_s);
               resources.SetBudgetPrice(labour.ID(), Currency::FromInteger(120 + run));
           }));
    RequireRightTotal(workspace, project);
}

void Save(Workspace& workspace, TKvProject& project)
{
    if (!workspace.Save(project))
        throw Error(u"the project was not saved"_s);
}

void MeasureSaving(Workspace& workspace, TKvProject& project)
{
    GoToMiddleLeaf(project);
    Report("save", TimeEdits(project, kRuns, [&](int run) {
               // A changed quantity gives every save something to write. The reported time
               // therefore holds the edit as well as the saving.
               TypeQuantity(project, 1000 * run);
               Save(workspace, project);
           }));
}

QString TemplateFile(const QString& name)
{
    return QDir(ReportsFolder()).filePath(name + u".zrt"_s);
}

/// Each run has an edit to bring to the working database first.
double TimeFirstPage(TKvProject& project, int runs, const QString& name)
{
    return TimeEdits(project, runs, [&](int run) {
        // With 5 runs this types 2005, 4005 and so on to 10005, with 3 runs 2003, 4003 and 6003.
        // The last value of one series differs from the first of the next, so two reports in a row
        // still begin with a real change.
        TypeQuantity(project, 2000 * run + runs);
        const ProjectReport report(project, TemplateFile(name));
        if (report.PageCount() == 0)
            throw Error(u"%1 has no pages"_s.arg(name));
        // The page is drawn into a bitmap of the paper's own pixel size, so the time covers the
        // edit, making the report and painting its first page, but no saving.
        const OutputPaper& paper = report.Pages().Paper();
        QImage image(paper.PixelWidth(), paper.PixelHeight(), QImage::Format_RGB32);
        image.fill(Qt::white);
        // Declared after the image and so destroyed before it, as QPainter requires of the device
        // it paints on.
        QPainter painter(&image);
        DrawOutputPage(painter, report.Pages(), 1);
    });
}

void MeasureBillList(TKvProject& project)
{
    GoToMiddleLeaf(project);
    Report("report_first_page", TimeFirstPage(project, kRuns, kBillList));
}

void MeasureLongReports(TKvProject& project)
{
    GoToMiddleLeaf(project);
    Report("report_price_analysis", TimeFirstPage(project, kSlowRuns, kPriceAnalysis));
    Report("report_item_budgets", TimeFirstPage(project, kSlowRuns, kItemBudgets));
}

void KeepBillList(TKvProject& project, const QDir& folder)
{
    const ProjectReport report(project, TemplateFile(kBillList));
    report.SavePdf(folder.filePath(u"bills.pdf"_s));
    report.SaveWorkbook(folder.filePath(u"bills.xlsx"_s));
}

TKvProject& Open(Workspace& workspace, const QString& fileName)
{
    return Found(workspace.OpenProject(fileName), fileName);
}

void MeasureOpening(Workspace& workspace, const QString& fileName)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        TKvProject* project = nullptr;
        times.push_back(Milliseconds([&] { project = &Open(workspace, fileName); }));
        // Closed outside the clock, so that the next run opens the file anew. The callers close
        // the project before they come here for the same reason.
        workspace.Close(*project);
    }
    Report("open", Median(times));
}

void MeasureTimes(const Options& options, const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Open(workspace, fileName);
    MeasureSaving(workspace, project);
    // The file is not saved again, so the list has the figures of the file that is kept.
    if (!options.keepFolder.isEmpty())
        KeepBillList(project, options.keepFolder);
    MeasureBillList(project);
    MeasureEdits(workspace, project);
    MeasureProjectTools(workspace, project);
    MeasureBillsPage(workspace, project);
    MeasureLongReports(project);
    MeasureApportionment(project);
    MeasureTender(workspace, project, options.keepFolder);
    MeasureBidExport(project, options.keepFolder);
    MeasureGrading(project);
    workspace.Close(project);
    MeasureOpening(workspace, fileName);
    prompts.RequireSilence();
}

void Run(const Options& options)
{
    // The project's library, fee-rate file and unit-price file are kept with it.
    const ScratchHome home(options, u"reference-home"_s);
    const QString fileName = home.KeptFolder().absoluteFilePath(u"reference.zvp"_s);
    // A hundred thousand entries in a row leave the heap as no user's is, and the peak counts a whole process.
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    MeasureTimes(options, fileName);
    RunInOwnProcess({u"--peak-of"_s, fileName});
}

const Registration kSuite("project", &Run);

/// Only opening and saving, the work that a file costs.
void RunFiles(const Options& options)
{
    const ScratchHome home(options, u"files-home"_s);
    const QString fileName = home.KeptFolder().absoluteFilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Open(workspace, fileName);
    MeasureSaving(workspace, project);
    // Nothing is edited after MeasureSaving, so the opening times below are for the file as its
    // last run wrote it.
    workspace.Close(project);
    MeasureOpening(workspace, fileName);
    prompts.RequireSilence();
}

const Registration kFilesSuite("files", &RunFiles);

} // namespace

double PeakMegabytes()
{
    // Linux gives the largest resident size of the process so far as VmHWM; 524288 kB there give
    // 512. Freeing memory does not lower it, so the figure after one step also covers the steps
    // before it.
    QFile status(u"/proc/self/status"_s);
    status.open(QIODevice::ReadOnly);
    // If the file could not be opened, the text is empty, the pattern does not match and the error
    // below is thrown.
    const auto match = QRegularExpression(uR"(VmHWM:\s*(\d+) kB)"_s).match(QString::fromLatin1(status.readAll()));
    if (!match.hasMatch())
        throw Error(u"the system does not tell the peak of memory"_s);
    return match.captured(1).toDouble() / 1024;
}

double HeapMegabytesInUse()
{
    constexpr double kBytesPerMegabyte = 1024.0 * 1024.0;
    // 3,145,728 bytes give 3. Unlike the peak, this figure can fall again when memory is freed.
    return static_cast<double>(HeapBytesInUse()) / kBytesPerMegabyte;
}

void WriteReferenceProject(const QString& fileName, int scale)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    // BuildReferenceProject has already saved the file, so it can be closed straight away.
    workspace.Close(BuildReferenceProject(workspace, scale, fileName));
    prompts.RequireSilence();
}

void ReportPeakMemory(const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject* project = nullptr;
    Report("open_first", Milliseconds([&] { project = &Open(workspace, fileName); }));
    // Read before calculating and saving, which may raise the peak. The same figure at the end,
    // peak_mb, then covers the whole run.
    Report("open_peak_mb", PeakMegabytes());
    Report("open_heap_mb", HeapMegabytesInUse());
    workspace.Calculate(*project);
    Report("save_first", Milliseconds([&] { Save(workspace, *project); }));
    prompts.RequireSilence();
    Report("peak_mb", PeakMegabytes());
}

} // namespace kovalt::bench
