#include "bench.h"
#include "project_bench.h"

#include "foundation/settings/settings.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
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
constexpr int kRationsAtScaleOne = 20'000;
constexpr int kLinesPerRation = 8;
constexpr double kPercent = 100;

/// Counts the rations and their resource lines of a written document.
class RationCounter : public XmlEventHandler
{
public:
    void StartElement(const QString& name, std::span<const XmlAttribute>) override
    {
        norms += name == u"Norm";
        consumeItems += name == u"ConsumeItem";
    }
    void EndElement() override {}

    int norms = 0;
    int consumeItems = 0;
};

void CheckCounts(const QString& fileName, int scale)
{
    RationCounter counter;
    ReadXmlEvents(ZipReader::Open(fileName).Read(u"main.xml"), counter);
    if (counter.norms != kRationsAtScaleOne * scale ||
        counter.consumeItems != kRationsAtScaleOne * scale * kLinesPerRation)
        throw Error(
            u"the export holds %1 rations and %2 resource lines"_s.arg(counter.norms).arg(counter.consumeItems));
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"national-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    const QString scale = QString::number(options.scale);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, scale});
    QStringList measure{u"--national-peak-of"_s, fileName, u"--scale"_s, scale};
    if (!options.keepFolder.isEmpty())
        measure += {u"--keep"_s, options.keepFolder};
    RunInOwnProcess(measure);
}

const Registration kSuite("national", &Run);

} // namespace

TKvProject& ImportNationalSection(Workspace& workspace, const QString& exported, const QString& fileName)
{
    TQGXMLPort port;
    port.SetFileName(exported);
    port.Import();
    const std::vector<NationalSection> sections = NationalSections(port.Root());
    if (sections.empty())
        throw Error(u"the export holds no section"_s);
    QFile::remove(fileName);
    const int buildProjectId = workspace.Catalogue().FindOrCreateBuildProject(u"reimported"_s).ID();
    TKvProject& section = Found(workspace.NewProject({.title = u"reimported"_s,
                                                      .buildProjectId = buildProjectId,
                                                      .type = ProjTypeOfCprjType(port.Root().Attribute(u"CprjType")),
                                                      .fileName = fileName}),
                                u"new section"_s);
    port.ImportProject(section, sections.front());
    workspace.Calculate(section);
    if (!workspace.Save(section))
        throw Error(u"the reimported section was not saved"_s);
    return section;
}

namespace {

/// How far the section read back from the file is from the one written: its grand total in percent, and the bills,
/// in tree order, whose total differs by a fen or more.
void ReportReimportedFigures(TKvProject& reference, TKvProject& reimported)
{
    const Currency before = reference.BillsData().GetProjectTotal();
    const Currency after = reimported.BillsData().GetProjectTotal();
    Report("national_reimport_total_change_pct",
           before.IsZero() ? 0.0 : (after - before).ToDouble() / before.ToDouble() * kPercent);
    const TKvBillsTree& written = reference.BillsTree();
    const TKvBillsTree& read = reimported.BillsTree();
    int changed = std::abs(written.Count() - read.Count());
    for (int row = 0; row < std::min(written.Count(), read.Count()); ++row)
        changed += written.GetItem(row)->GetTotalPriceValue() != read.GetItem(row)->GetTotalPriceValue();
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
    const QTemporaryDir out;
    QString exported;
    Report("national_export",
           MedianMilliseconds(kRuns, [&] { exported = ExportNationalFile(project, out.filePath(u"reference"_s)); }));
    Report("national_export_peak_mb", PeakMegabytes());
    Report("national_export_mb", static_cast<double>(QFileInfo(exported).size()) / (1 << 20));
    CheckCounts(exported, scale);
    if (!keepFolder.isEmpty()) {
        const QDir keep(keepFolder);
        const QString kept = keep.filePath(QFileInfo(exported).fileName());
        QFile::remove(kept);
        if (!QFile::copy(exported, kept))
            throw Error(u"the export was not kept"_s);
        TKvProject* reimported = nullptr;
        Report("national_reimport", Milliseconds([&] {
                   reimported = &ImportNationalSection(workspace, kept, keep.filePath(u"reimported.zvp"_s));
               }));
        ReportReimportedFigures(project, *reimported);
    }
    prompts.RequireSilence();
}

} // namespace kovalt::bench
