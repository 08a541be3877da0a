#include "bench.h"
#include "project_bench.h"

#include "foundation/settings/settings.h"
#include "gather/gather_sections.h"
#include "gather/price_diff_gather.h"
#include "gather/report_requests.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/sqlite.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "reporting/catalogue/report_manager.h"
#include "reporting/sources/compare_requests.h"
#include "reporting/sources/project_report.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

// Every report that the reports window lists for the reference section, on each side it has, made and written as a PDF
// and as a workbook, as the window's export does. A report that fails makes the suite fail. With a kept folder, the
// files stay in its `reports` folder, and `reports.txt` there tells the pages, time and peak of memory of each.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr double kMegabyte = 1 << 20;

void Run(const Options& options)
{
    const ScratchHome home(options, u"reports-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    QStringList keep;
    if (!options.keepFolder.isEmpty())
        keep = {u"--keep"_s, options.keepFolder};
    RunInOwnProcess(QStringList{u"--reports-of"_s, fileName} + keep);
}

const Registration kSuite("reports", &Run);

std::vector<Side> SidesOf(const TKvProject& project)
{
    if (HasTenderReports(project.GetProjType()))
        return {Side::Budget, Side::Tender};
    return {Side::Budget};
}

/// What the reports window asks the user for, answered as one who ticks every section offered. A comparison with other
/// files has no answer: such a report ends as it does when the user cancels its picker.
class ReportRequests
{
public:
    ReportRequests(Workspace& workspace, TKvProject& project)
        : m_project(project)
        , m_sections(KeepEachFileOnce(workspace.Catalogue().ListSectionSums(project.BaseData().BuildProjectID())))
        , m_gathers(workspace.Catalogue(), project,
                    {.sections = [](const SectionList& offered,
                                    SelectionMode) { return std::optional<SectionChoice>({.sections = offered}); },
                     .stages = [](int, bool) { return std::optional<SectionList>(); },
                     .side = [] { return Side::Budget; }})
        , m_compares([](ComparePicker, std::optional<CompareReportKind>) { return std::optional<CompareOutcome>(); })
    {
        for (TProjChapterSum& section : m_sections)
            section.selected = true;
    }

    ProjectReport Make(const ListedReport& listed)
    {
        std::optional<TPriceDiffGatherModel> priceDifferences;
        ReportOptions options{.title = listed.title};
        if (listed.entry.IsPriceDiffGather())
            options.connection = &priceDifferences.emplace(m_project, m_sections).Connection();
        m_gathers.StartReport();
        m_compares.StartReport();
        options.otherViews = [this](int number) {
            TlmDataView* view = m_gathers.Answer(number);
            return view ? view : m_compares.Answer(number);
        };
        return ProjectReport(m_project, listed.entry.FileName(), options);
    }

private:
    TKvProject& m_project;
    SectionList m_sections;
    GatherReportRequests m_gathers;
    CompareReportRequests m_compares;
};

/// Where the made files go, and the line that each report adds to the table of the kept folder.
class MadeReports
{
public:
    explicit MadeReports(const QString& keepFolder)
    {
        if (keepFolder.isEmpty())
            return;
        const QDir kept(keepFolder);
        if (!kept.mkpath(u"reports"_s))
            throw Error(u"cannot make the folder of the reports in %1"_s.arg(keepFolder));
        m_folder = kept.filePath(u"reports"_s);
        m_table.setFileName(QDir(m_folder).filePath(u"reports.txt"_s));
        if (!m_table.open(QIODevice::WriteOnly | QIODevice::Text))
            throw Error(u"cannot write %1"_s.arg(m_table.fileName()));
        m_table.write("number\tside\tpages\tms\tpeak_mb\ttitle\n");
    }

    QString FilePath(const QString& name) const
    {
        return m_folder.isEmpty() ? m_scratch.filePath(name) : QDir(m_folder).filePath(name);
    }

    void Add(int number, Side side, int pages, double milliseconds, double peak, const QString& title)
    {
        if (!m_table.isOpen())
            return;
        QTextStream(&m_table) << number << '\t' << (side == Side::Tender ? "tender" : "budget") << '\t' << pages << '\t'
                              << qRound(milliseconds) << '\t' << qRound(peak) << '\t' << title << '\n';
        m_table.flush();
    }

private:
    QTemporaryDir m_scratch;
    QString m_folder;
    QFile m_table;
};

/// Forgets the peak of memory so far, so that the next one is that of what follows; false where the system cannot.
bool RestartPeak()
{
    QFile references(u"/proc/self/clear_refs"_s);
    return references.open(QIODevice::WriteOnly) && references.write("5") == 1;
}

} // namespace

void ReportEveryListedReport(const QString& fileName, const QString& keepFolder)
{
    using namespace datatool;
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    workspace.Calculate(project);
    Report("reports_section_database_mb", static_cast<double>(project.GetConnection().StoredBytes()) / kMegabyte);
    TKvReportManager catalogue;
    catalogue.Scan(project.GetProjType());
    MadeReports out(keepFolder);
    ReportRequests requests(workspace, project);
    int listed = 0;
    int comparisons = 0;
    int pages = 0;
    double slowest = 0;
    double peak = PeakMegabytes();
    const double all = Milliseconds([&] {
        for (const Side side : SidesOf(project)) {
            for (const ListedReport& listedReport : catalogue.List(project, side)) {
                const QString name = QString::number(++listed);
                const double peakBefore = PeakMegabytes();
                const bool ownPeak = RestartPeak();
                int reportPages = 0;
                const double taken = Milliseconds([&] {
                    try {
                        const ProjectReport report = requests.Make(listedReport);
                        report.SavePdf(out.FilePath(name + u".pdf"_s));
                        report.SaveWorkbook(out.FilePath(name + u".xlsx"_s));
                        reportPages = report.PageCount();
                    } catch (const Abort&) {
                        ++comparisons;
                    } catch (const Error& error) {
                        throw Error(u"%1 was not made: %2"_s.arg(listedReport.title, error.Message()));
                    }
                });
                const double reportPeak = ownPeak ? PeakMegabytes() : std::max(peakBefore, PeakMegabytes());
                peak = std::max({peak, peakBefore, reportPeak});
                pages += reportPages;
                slowest = std::max(slowest, taken);
                out.Add(listed, side, reportPages, taken, reportPeak, listedReport.title);
            }
        }
    });
    Report("reports_listed", listed);
    Report("reports_comparing_other_files", comparisons);
    Report("reports_pages", pages);
    Report("reports_all", all);
    Report("reports_slowest", slowest);
    Report("reports_peak_mb", std::max(peak, PeakMegabytes()));
    prompts.RequireSilence();
}

} // namespace kovalt::bench
