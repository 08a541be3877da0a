#include "bench.h"
#include "gather_bench.h"
#include "project_bench.h"

#include "foundation/settings/settings.h"
#include "gather/gather_data.h"
#include "gather/report_requests.h"
#include "model/project/project.h"
#include "platform/heap.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "reporting/catalogue/report_manager.h"
#include "reporting/sources/project_report.h"
#include "tools/data/example/unattended_work.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>

// A gather of ten copies of the reference section in one construction project (at --scale 10, ten sections of 50,000
// bills), and every gathered report (【汇…】) that the reports window of its first section lists, each made and written
// as a PDF and a workbook. The gather and each report run in a process of their own, so that each peak of memory is
// theirs; a report's process has the first section open, as the reports window has. The copies name a fee-rate file
// that their construction project does not hold, which each opening tells: as in the suite `gather`, that is no
// failure.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kSections = 10;
const QString kBuildProject = u"十标段汇总基准"_s;
const QString kOutputFolder = u"gathered-reports"_s;
const QRegularExpression kGatheredTitle(uR"(^【汇(\d+)】)"_s);
const GatherRun kLowestWholeGather{.kind = GatherKind::Whole, .level = GatherLevel::Lowest};
// What a report's process answers when the list holds fewer gathered reports than it was asked for.
constexpr int kPastTheList = 3;

/// The first section's file.
QString PlaceTenSections(const QString& reference)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    return PlaceSections(workspace, reference, QFileInfo(reference).dir(),
                         {.buildProject = kBuildProject, .sections = kSections})
        .front()
        .fileName;
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"gathered-home"_s);
    const QString reference = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, reference, u"--scale"_s, QString::number(options.scale)});
    const QString first = PlaceTenSections(reference);
    // Placing the copies opened each of them: what that took goes back before the measured processes run.
    ReturnFreedMemory();
    RunInOwnProcess({u"--gathered-of"_s, first});
    for (int report = 1;; ++report) {
        const QStringList arguments{u"--gathered-of"_s, first, u"--report"_s, QString::number(report)};
        const int exitCode = QProcess::execute(QCoreApplication::applicationFilePath(), arguments);
        if (exitCode == kPastTheList)
            break;
        if (exitCode != 0)
            throw Error(u"%1 failed"_s.arg(arguments.join(u' ')));
    }
}

const Registration kSuite("gathered_reports", &Run);

SectionList TickedSectionsOf(const TManageProjects& catalogue, int owner)
{
    SectionList sections = catalogue.ListSectionSums(owner);
    for (TProjChapterSum& section : sections)
        section.selected = true;
    return sections;
}

std::vector<ListedReport> GatheredReports(const TKvProject& project)
{
    TKvReportManager catalogue;
    catalogue.Scan(project.GetProjType());
    std::vector<ListedReport> gathered = catalogue.List(project, Side::Budget);
    std::erase_if(gathered, [](const ListedReport& listed) { return !kGatheredTitle.match(listed.title).hasMatch(); });
    return gathered;
}

/// `gathered_report8_ms` for 【汇8】.
QByteArray FigureName(const ListedReport& listed, const char* figure)
{
    return "gathered_report" + kGatheredTitle.match(listed.title).captured(1).toLatin1() + '_' + figure;
}

void MakeReport(Workspace& workspace, TKvProject& project, const ListedReport& listed, const QDir& out)
{
    GatherReportRequests requests(workspace.Catalogue(), project,
                                  {.sections = [](const SectionList& offered, SelectionMode) {
                                      return std::optional<SectionChoice>({.sections = offered});
                                  }});
    requests.StartReport();
    const QString name = kGatheredTitle.match(listed.title).captured().mid(1).chopped(1);
    std::optional<ProjectReport> report;
    // The PDF's figures come first, so that a workbook the format cannot hold still leaves them.
    const double toPdf = Milliseconds([&] {
        report.emplace(project, listed.entry.FileName(),
                       ReportOptions{.title = listed.title,
                                     .otherViews = [&](int number) { return requests.Answer(number); },
                                     .dataRead = [&] { requests.FinishReport(); }});
        report->SavePdf(out.filePath(name + u".pdf"_s));
    });
    Report(FigureName(listed, "pages").constData(), report->PageCount());
    Report(FigureName(listed, "pdf_ms").constData(), toPdf);
    Report(FigureName(listed, "pdf_peak_mb").constData(), PeakMegabytes());
    const double toWorkbook = Milliseconds([&] { report->SaveWorkbook(out.filePath(name + u".xlsx"_s)); });
    Report(FigureName(listed, "ms").constData(), toPdf + toWorkbook);
    Report(FigureName(listed, "peak_mb").constData(), PeakMegabytes());
}

} // namespace

void ReportGather(const QString& fileName)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TManageProjects& catalogue = workspace.Catalogue();
    const int owner = Found(catalogue.FindBuildProjectByName(kBuildProject), kBuildProject).ID();
    const SectionList sections = TickedSectionsOf(catalogue, owner);
    TKvProjGatherDM gather(catalogue);
    const double taken = Milliseconds([&] {
        if (!gather.Gather(owner, sections, kLowestWholeGather))
            throw Error(u"the construction project of %1 was not gathered"_s.arg(fileName));
    });
    Report("gathered_sections", gather.SectionCount());
    Report("gathered_rows", gather.ProjGather().RowCount());
    Report("gathered_report_form_rows", gather.ProjGatherForReport().RowCount());
    Report("gathered_whole", taken);
    Report("gathered_whole_peak_mb", PeakMegabytes());
}

int ReportGatheredReport(const QString& fileName, int ordinal)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    const std::vector<ListedReport> gathered = GatheredReports(project);
    if (ordinal < 1 || ordinal > std::ssize(gathered))
        return kPastTheList;
    workspace.Calculate(project);
    if (ordinal == 1)
        Report("gathered_section_open_peak_mb", PeakMegabytes());
    const QDir folder = QFileInfo(fileName).dir();
    folder.mkpath(kOutputFolder);
    MakeReport(workspace, project, gathered[ordinal - 1], QDir(folder.filePath(kOutputFolder)));
    return 0;
}

} // namespace kovalt::bench
