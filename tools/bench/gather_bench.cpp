/*
 * Times the gathering of four sections of one construction project and sets the figures against
 * the cost of calculating or opening a section. Run works in a home folder of its own, has another
 * process write the reference project, and hands the sections that PlaceSections makes from it to
 * two measurements in turn. The first keeps all the sections open and must close them again,
 * because the second throws if a project is still open after a gather. With a keep folder, a
 * summary report is written at the end as a PDF.
 */
#include "gather_bench.h"
#include "bench.h"

#include "foundation/settings/settings.h"
#include "gather/gather_data.h"
#include "gather/report_requests.h"
#include "gather/resource_gather.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/fees/fee_rates.h"
#include "model/project/fixed_bill.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "platform/paths.h"
#include "projects/workspace.h"
#include "reporting/catalogue/template_folders.h"
#include "reporting/sources/project_report.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>

// Gathers four copies of the reference project, placed as `PlaceSections` does.
namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kSections = 4;
constexpr int kRuns = 3;
constexpr int kRenamedEvery = 10;
const QString kBuildProject = u"汇总基准"_s;
const QString kSummaryReport = u"【汇1】建设项目汇总表(招投标版).zrt"_s;

/// The groups are the bills two levels under the chapters' bill.
void RenameGroups(Workspace& workspace, const QString& fileName)
{
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    // Counts groups alone: `group++` is reached only once the level and chapter tests have passed.
    // Groups 0, 10, 20 and so on are renamed, so 25 groups give three new codes.
    int group = 0;
    // The records are collected first and typed into afterwards, so that no edit happens while the
    // tree's nodes are being walked.
    std::vector<TKvBillsRecord*> renamed;
    for (const TKvBillsItem* bill : project.BillsTree().Nodes()) {
        if (bill->Level() == 3 && bill->IsUnderBill(FixedBill::Chapters) && group++ % kRenamedEvery == 0)
            renamed.push_back(&bill->Record());
    }
    // The suffix is the same in every copy, so the renamed groups still agree among the later
    // copies and differ only from the first.
    for (TKvBillsRecord* record : renamed)
        TypeCell(project, project.BillsModule().lmvBills(), *record, u"Code", record->Code() + u"新"_s);
    if (!workspace.Save(project))
        throw Error(u"could not save %1"_s.arg(fileName));
    workspace.Close(project);
}

} // namespace

SectionList PlaceSections(Workspace& workspace, const QString& reference, const QDir& folder, const Placing& placing)
{
    TManageProjects& catalogue = workspace.Catalogue();
    const int owner = catalogue.FindOrCreateBuildProject(placing.buildProject).ID();
    for (int copy = 1; copy <= placing.sections; ++copy) {
        const QString fileName = folder.filePath(u"section%1.zvp"_s.arg(copy));
        // QFile::copy refuses to overwrite, so a section file left in a kept folder by an earlier
        // run has to go first.
        QFile::remove(fileName);
        if (!QFile::copy(reference, fileName))
            throw Error(u"could not copy the reference project"_s);
        // Renaming comes before the import, so that the catalogue takes in the file with its final
        // codes. The first copy keeps the codes of the reference.
        if (copy > 1)
            RenameGroups(workspace, fileName);
        Found(catalogue.ImportFile(fileName, owner), fileName).GetRecord()->SetName(u"第%1标段"_s.arg(copy));
    }
    catalogue.Save();
    SectionList sections = catalogue.ListSectionSums(owner);
    for (TProjChapterSum& section : sections)
        section.selected = true;
    return sections;
}

namespace {

// Each run sets another tax rate first, 9, 10 and then 11, so that the calculation has a changed
// input. Setting it stays outside the timed part, and the project is left at the last rate.
double TimeCalculation(Workspace& workspace, TKvProject& project)
{
    std::vector<double> times;
    for (int run = 0; run < kRuns; ++run) {
        project.FeeRates().SetOtherRateText(RateType::Tax, QString::number(9 + run));
        times.push_back(Milliseconds([&] { workspace.Calculate(project); }));
    }
    return Median(times);
}

// All sections are opened before anything is timed, so the gathers find them open. The calculation
// of the first section is the yardstick: a gather of 300 ms against a calculation of 200 ms is
// reported as a ratio of 1.5, which depends less on the machine than the time does.
void MeasureOpenSections(Workspace& workspace, TManageProjects& catalogue, int owner, const SectionList& sections)
{
    std::vector<TKvProject*> open;
    for (const TProjChapterSum& section : sections)
        open.push_back(&Found(workspace.OpenProject(section.fileName), section.fileName));
    const double calculation = TimeCalculation(workspace, *open.front());
    Report("gather_calculate_all", calculation);

    TKvProjGatherDM gather(catalogue);
    const GatherRun lowest{.kind = GatherKind::Whole, .level = GatherLevel::Lowest};
    const double whole = MedianMilliseconds(kRuns, [&] { gather.Gather(owner, sections, lowest); });
    Report("gather_whole_open", whole);
    Report("gather_whole_open_ratio", whole / calculation);

    TKvProjGLJGather resources(catalogue);
    const double columns = MedianMilliseconds(kRuns, [&] { resources.GatherResourceColumns(owner, sections); });
    Report("gather_resources", columns);
    Report("gather_resources_ratio", columns / calculation);
    const double standardOne =
        MedianMilliseconds(kRuns, [&] { gather.GatherStandardOne(owner, sections, true, GatherRule::ByCode); });
    Report("gather_standard_one", standardOne);
    Report("gather_standard_one_ratio", standardOne / calculation);
    // MeasureClosedSections, which Run calls next, needs an empty project list.
    for (TKvProject* project : open)
        workspace.Close(*project);
}

// The machine's load drifts: each run opens the four sections by themselves and then gathers them, so that both
// figures see the same load.
void MeasureClosedSections(Workspace& workspace, TManageProjects& catalogue, int owner, const SectionList& sections)
{
    TKvProjGatherDM gather(catalogue);
    const GatherRun lowest{.kind = GatherKind::Whole, .level = GatherLevel::Lowest};
    std::vector<double> openings, gathers;
    for (int run = 0; run < kRuns; ++run) {
        // Sections are opened and closed one after another, so this loop never holds two of them
        // at once.
        openings.push_back(Milliseconds([&] {
            for (const TProjChapterSum& section : sections)
                workspace.Close(Found(workspace.OpenProject(section.fileName), section.fileName));
        }));
        gathers.push_back(Milliseconds([&] { gather.Gather(owner, sections, lowest); }));
        // A section left open would spare the next run its opening and make the gather look faster
        // than it is.
        if (GetProjList().Count() != 0)
            throw Error(u"a section stayed open after the gather"_s);
    }
    // Each entry of `openings` covers all four sections, so the median is divided to give the cost
    // of one.
    const double opening = Median(openings) / kSections;
    const double all = Median(gathers);
    const SectionList first(sections.begin(), sections.begin() + 1);
    const double one = MedianMilliseconds(kRuns, [&] { gather.Gather(owner, first, lowest); });
    Report("gather_open_section", opening);
    Report("gather_whole_closed", all);
    // Four openings and 200 ms on top: at 150 ms for an opening the limit is 800. It is only
    // printed beside the measured time, not enforced here.
    Report("gather_whole_closed_limit", kSections * opening + 200);
    // A value of 4 means that the time grows in step with the sections; 1000 ms for four against
    // 400 ms for one gives 2.5.
    Report("gather_four_over_one", all / one);
}

void KeepSummary(Workspace& workspace, TManageProjects& catalogue, const SectionList& sections, const QDir& folder)
{
    TKvProject& project = Found(workspace.OpenProject(sections.front().fileName), sections.front().fileName);
    GatherReportRequests requests(catalogue, project, {});
    // The lambda holds a reference to `requests`, which is declared before the report and
    // therefore outlives it.
    const ProjectReport report(project, ReportsFolder() + kSummaryReport,
                               {.otherViews = [&](int number) { return requests.Answer(number); }});
    report.SavePdf(folder.filePath(u"bills.pdf"_s));
    workspace.Close(project);
}

void Run(const Options& options)
{
    // Read before the variable changes, so that the guard can put it back even when a measurement
    // throws. Suites that follow in this process would otherwise run in this suite's home.
    const QString usualHome = GetAppPath();
    const auto restoreHome = qScopeGuard([&] { qputenv("KOVALT_HOME", usualHome.toLocal8Bit()); });
    const QDir base(options.keepFolder.isEmpty() ? usualHome : options.keepFolder);
    QDir home(base.absoluteFilePath(u"gather-home"_s));
    // A kept folder still holds the home of the run before, whose catalogue would already list
    // sections.
    home.removeRecursively();
    qputenv("KOVALT_HOME", home.path().toLocal8Bit());
    SeedUserFolder();
    base.mkpath(u"gather"_s);
    const QDir folder(base.absoluteFilePath(u"gather"_s));
    const QString reference = home.absoluteFilePath(u"reference.zvp"_s);
    // The child reaches the `--build` branch of main and parses its own options, so the scale has
    // to be passed on.
    RunInOwnProcess({u"--build"_s, reference, u"--scale"_s, QString::number(options.scale)});

    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TManageProjects& catalogue = workspace.Catalogue();
    const SectionList sections =
        PlaceSections(workspace, reference, folder, {.buildProject = kBuildProject, .sections = kSections});
    // The result needs no null check, as PlaceSections has just found or created the project under
    // this name.
    const int owner = catalogue.FindBuildProjectByName(kBuildProject)->ID();
    MeasureOpenSections(workspace, catalogue, owner, sections);
    MeasureClosedSections(workspace, catalogue, owner, sections);
    if (!options.keepFolder.isEmpty())
        KeepSummary(workspace, catalogue, sections, folder);
}

const Registration kSuite("gather", &Run);

} // namespace
} // namespace kovalt::bench
