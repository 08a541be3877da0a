/*
 * Measures exporting the reference project in the national standard and importing the result into
 * a new section. Run hands the steps to child processes, which pass each other nothing but files:
 * the project, the export beside it and a text file of bill totals. The export step checks the
 * counts in the written XML, copies the export out of its temporary folder and writes the totals.
 * The import step reads those totals first, times the import and reports how far the new section's
 * figures are from them.
 */
#include "bench.h"
#include "project_bench.h"

#include "foundation/settings/settings.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/currency.h"
#include "platform/paths.h"
#include "platform/xml.h"
#include "platform/zip.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

// The export of the reference project in the national highway cost data standard, and reading it back into a new
// section, as the project window and the manager do.

namespace kovalt::bench {
namespace {

using namespace datatool;

constexpr int kRuns = 3;
// This and the next figure restate reference_project.cpp, where 1000 groups of 4 leaves with 5
// rations make 20,000, and 1 labour, 4 material and 3 machine lines make 8. A change there has to
// be repeated here, or CheckCounts throws.
constexpr int kRationsAtScaleOne = 20'000;
constexpr int kLinesPerRation = 8;
constexpr double kPercent = 100;

/// Counts the rations and their resource lines of a written document.
class RationCounter : public XmlEventHandler
{
public:
    void StartElement(const QString& name, std::span<const XmlAttribute>) override
    {
        // The comparison adds 1 or 0, so elements of other names are passed over.
        norms += name == u"Norm";
        consumeItems += name == u"ConsumeItem";
    }
    void EndElement() override {}

    int norms = 0;
    int consumeItems = 0;
};

void CheckCounts(const QString& fileName, int scale)
{
    // At scale 2 the file must hold 40,000 rations and 320,000 resource lines. One more or fewer
    // is an error, so an export that drops rows fails the run.
    RationCounter counter;
    ReadXmlEvents(ZipReader::Open(fileName).Read(u"main.xml"), counter);
    if (counter.norms != kRationsAtScaleOne * scale ||
        counter.consumeItems != kRationsAtScaleOne * scale * kLinesPerRation)
        throw Error(
            u"the export holds %1 rations and %2 resource lines"_s.arg(counter.norms).arg(counter.consumeItems));
}

/// The file that the export leaves beside the project, and the bills' totals beside that, which the process that
/// reads the file back compares with.
QString ExportedFile(const QString& projectFile)
{
    // Both the export and Run derive the path here, so the importing process is given the very
    // file that the exporting one left.
    return QFileInfo(projectFile).dir().filePath(u"reference.qdys"_s);
}

QString BillTotalsFile(const QString& exported)
{
    return QFileInfo(exported).dir().filePath(u"reference-bills.txt"_s);
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"national-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    const QString scale = QString::number(options.scale);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, scale});
    QStringList keep;
    if (!options.keepFolder.isEmpty())
        keep = {u"--keep"_s, options.keepFolder};
    RunInOwnProcess(QStringList{u"--national-peak-of"_s, fileName, u"--scale"_s, scale} + keep);
    // In a process of its own, so that its peak of memory is the read-back's alone.
    RunInOwnProcess(QStringList{u"--national-reimport-of"_s, ExportedFile(fileName)} + keep);
}

const Registration kSuite("national", &Run);

} // namespace

TKvProject& ImportNationalSection(Workspace& workspace, const QString& exported, const QString& fileName)
{
    TQGXMLPort port;
    port.SetFileName(exported);
    port.Import();
    // Only the first section is imported, which is enough because the reference project is built
    // as a single one.
    const std::vector<NationalSection> sections = NationalSections(port.Root());
    if (sections.empty())
        throw Error(u"the export holds no section"_s);
    // A file left by an earlier run goes first, so the new section does not meet it under the same
    // name.
    QFile::remove(fileName);
    const int buildProjectId = workspace.Catalogue().FindOrCreateBuildProject(u"reimported"_s).ID();
    TKvProject& section = Found(workspace.NewProject({.title = u"reimported"_s,
                                                      .buildProjectId = buildProjectId,
                                                      .type = ProjTypeOfCprjType(port.Root().Attribute(u"CprjType")),
                                                      .fileName = fileName}),
                                u"new section"_s);
    // The order matters: the bills come in, then the totals are calculated, and saving is last so
    // that the stored file has the calculated figures.
    port.ImportProject(section, sections.front());
    workspace.Calculate(section);
    if (!workspace.Save(section))
        throw Error(u"the reimported section was not saved"_s);
    return section;
}

namespace {

/// The grand total, then every bill's total in tree order, one to a line.
void WriteBillTotals(TKvProject& project, const QString& fileName)
{
    QStringList lines{project.BillsData().GetProjectTotal().ToString()};
    const TKvBillsTree& tree = project.BillsTree();
    // ReportReimportedFigures pairs the bills by position, so both sides must walk the tree in the
    // same row order.
    for (int row = 0; row < tree.Count(); ++row)
        lines += tree.GetItem(row)->GetTotalPriceValue().ToString();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write((lines.join(u'\n') + u'\n').toUtf8()) < 0)
        throw Error(u"cannot write %1"_s.arg(fileName));
}

std::vector<Currency> ReadBillTotals(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Error(u"cannot read %1"_s.arg(fileName));
    std::vector<Currency> totals;
    // Skipping empty parts drops the piece after the final line break, which is no total.
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n', Qt::SkipEmptyParts)) {
        const std::optional<Currency> total = Currency::TryParse(line);
        if (!total)
            throw Error(u"%1 holds '%2', which is no total"_s.arg(fileName, line));
        totals.push_back(*total);
    }
    // The caller takes the first entry as the grand total without looking, so an empty list has to
    // stop here.
    if (totals.empty())
        throw Error(u"%1 holds no total"_s.arg(fileName));
    return totals;
}

/// How far the section read back from the file is from the one written: its grand total in percent, and the bills,
/// in tree order, whose total differs by a fen or more.
void ReportReimportedFigures(const std::vector<Currency>& written, TKvProject& reimported)
{
    const Currency before = written.front();
    const Currency after = reimported.BillsData().GetProjectTotal();
    // A written total of 200 and a read one of 201 give 0.5. A written total of zero gives 0,
    // which avoids the division.
    Report("national_reimport_total_change_pct",
           before.IsZero() ? 0.0 : (after - before).ToDouble() / before.ToDouble() * kPercent);
    const TKvBillsTree& read = reimported.BillsTree();
    // Entry 0 is the grand total, so the bill in row 0 is compared with entry 1.
    const int writtenBills = static_cast<int>(written.size()) - 1;
    // Surplus or missing bills count as changed: with 5000 written, 4998 read and 3 unequal pairs
    // the result is 5. A bill missing in the middle also shifts the later pairs, so the count can
    // rise far beyond one.
    int changed = std::abs(writtenBills - read.Count());
    for (int row = 0; row < std::min(writtenBills, read.Count()); ++row)
        changed += written[row + 1] != read.GetItem(row)->GetTotalPriceValue();
    Report("national_reimport_changed_bills", changed);
}

} // namespace

void ReportNationalExport(const QString& fileName, int scale, const QString& keepFolder)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    TKvProject& project = Found(workspace.OpenProject(fileName), fileName);
    // What the export adds to the open project.
    Report("national_open_peak_mb", PeakMegabytes());
    // The folder and the export in it are deleted when this function ends, hence the copies below.
    const QTemporaryDir out;
    QString exported;
    // Each run assigns the path anew, so the checks below look at the last export.
    Report("national_export",
           MedianMilliseconds(kRuns, [&] { exported = ExportNationalFile(project, out.filePath(u"reference"_s)); }));
    // The peak can only rise, so its growth over national_open_peak_mb is due to the export runs.
    Report("national_export_peak_mb", PeakMegabytes());
    Report("national_export_mb", static_cast<double>(QFileInfo(exported).size()) / (1 << 20));
    CheckCounts(exported, scale);
    const QString left = ExportedFile(fileName);
    // QFile::copy refuses to replace an existing file, so an older copy has to be removed first.
    QFile::remove(left);
    if (!QFile::copy(exported, left))
        throw Error(u"the export was not left for the read-back"_s);
    WriteBillTotals(project, BillTotalsFile(left));
    if (!keepFolder.isEmpty()) {
        const QString kept = QDir(keepFolder).filePath(QFileInfo(exported).fileName());
        QFile::remove(kept);
        if (!QFile::copy(exported, kept))
            throw Error(u"the export was not kept"_s);
    }
    prompts.RequireSilence();
}

void ReportNationalReimport(const QString& exported, const QString& keepFolder)
{
    // Read before the import starts, so a missing or unreadable totals file ends the run at once.
    const std::vector<Currency> written = ReadBillTotals(BillTotalsFile(exported));
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    const QDir folder(keepFolder.isEmpty() ? QFileInfo(exported).absolutePath() : keepFolder);
    // Set inside the timed call, which covers parsing, calculating and saving. The section is
    // still open in the workspace when its figures are compared.
    TKvProject* reimported = nullptr;
    Report("national_reimport", Milliseconds([&] {
               reimported = &ImportNationalSection(workspace, exported, folder.filePath(u"reimported.zvp"_s));
           }));
    Report("national_reimport_peak_mb", PeakMegabytes());
    ReportReimportedFigures(written, *reimported);
    prompts.RequireSilence();
}

} // namespace kovalt::bench
