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

#include <optional>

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

    void Make(const ListedReport& listed, std::optional<ProjectReport>& report)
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
        options.dataRead = [this] { m_gathers.FinishReport(); };
        report.emplace(m_project, listed.entry.FileName(), options);
    }

private:
    TKvProject& m_project;
    SectionList m_sections;
    GatherReportRequests m_gathers;
    CompareReportRequests m_compares;
};

/// What making one report took. The times are in milliseconds.
struct MadeReport
{
    int pages = 0;
    double making = 0; // reading its data and laying out its pages
    double pdf = 0;
    double workbook = 0;
    // The peak of memory once its pages were laid out, once its PDF was written, and at its end
    double madePeakMegabytes = 0;
    double pdfPeakMegabytes = 0;
    double peakMegabytes = 0;

    double Milliseconds() const { return making + pdf + workbook; }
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
        m_table.write(
            "number\tside\tpages\tms\tmaking_ms\tpdf_ms\tworkbook_ms\tmade_peak_mb\tpdf_peak_mb\tpeak_mb\ttitle\n");
    }

    QString FilePath(const QString& name) const
    {
        return m_folder.isEmpty() ? m_scratch.filePath(name) : QDir(m_folder).filePath(name);
    }

    void Add(int number, Side side, const MadeReport& made, const QString& title)
    {
        if (!m_table.isOpen())
            return;
        QTextStream(&m_table) << number << '\t' << (side == Side::Tender ? "tender" : "budget") << '\t' << made.pages
                              << '\t' << qRound(made.Milliseconds()) << '\t' << qRound(made.making) << '\t'
                              << qRound(made.pdf) << '\t' << qRound(made.workbook) << '\t'
                              << qRound(made.madePeakMegabytes) << '\t' << qRound(made.pdfPeakMegabytes) << '\t'
                              << qRound(made.peakMegabytes) << '\t' << title << '\n';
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

/// Nothing for a report that compares with other files, which the user is not asked for here.
std::optional<MadeReport> MakeReport(ReportRequests& requests, const ListedReport& listed, const QString& filePath)
{
    const double peakBefore = PeakMegabytes();
    const bool ownPeak = RestartPeak();
    const auto peak = [&] { return ownPeak ? PeakMegabytes() : std::max(peakBefore, PeakMegabytes()); };
    try {
        MadeReport made;
        std::optional<ProjectReport> report;
        made.making = Milliseconds([&] { requests.Make(listed, report); });
        made.madePeakMegabytes = peak();
        made.pdf = Milliseconds([&] { report->SavePdf(filePath + u".pdf"_s); });
        made.pdfPeakMegabytes = peak();
        made.workbook = Milliseconds([&] { report->SaveWorkbook(filePath + u".xlsx"_s); });
        made.pages = report->PageCount();
        report.reset();
        made.peakMegabytes = peak();
        return made;
    } catch (const Abort&) {
        return std::nullopt;
    } catch (const Error& error) {
        throw Error(u"%1 was not made: %2"_s.arg(listed.title, error.Message()));
    }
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
                const QString number = QString::number(++listed);
                const double peakBefore = PeakMegabytes();
                const std::optional<MadeReport> made = MakeReport(requests, listedReport, out.FilePath(number));
                peak = std::max(peak, peakBefore);
                if (!made) {
                    ++comparisons;
                    continue;
                }
                peak = std::max(peak, made->peakMegabytes);
                pages += made->pages;
                slowest = std::max(slowest, made->Milliseconds());
                out.Add(listed, side, *made, listedReport.title);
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
