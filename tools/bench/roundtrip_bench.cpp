#include "bench.h"
#include "bill_figures.h"
#include "project_bench.h"
#include "reference_project.h"

#include "foundation/settings/config_info.h"
#include "foundation/settings/settings.h"
#include "interchange/clipboard/bills_paste.h"
#include "interchange/clipboard/block_file.h"
#include "interchange/excel/bills_export.h"
#include "interchange/excel/excel_block.h"
#include "interchange/excel/excel_importer.h"
#include "interchange/takeoff/excel_block_port.h"
#include "interchange/xml/national_port.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/glj_data.h"
#include "model/rations/ration_data.h"
#include "platform/currency.h"
#include "platform/paths.h"
#include "projects/catalogue/manage_projects.h"
#include "projects/packages/build_project_packages.h"
#include "projects/workspace.h"
#include "tools/data/example/unattended_work.h"

#include <QFileInfo>

// The reference project through every format that carries all it exports, and back into a section of its own: the
// national standard, a block file, an Excel block and a construction-project package. Every trip must leave the grand
// total, every bill's total and the counts of bills, rations and resource lines as they were.

namespace kovalt::bench {
namespace {

using namespace datatool;

TKvBillsItem& Chapters(TKvProject& project)
{
    return Found(project.BillsTree().FindItem(FixedBill::Chapters), u"chapters"_s);
}

const TKvBillsItem& LastChapter(TKvProject& project)
{
    const TKvBillsItem& chapters = Chapters(project);
    return Found(chapters.GetChild(chapters.ChildCount() - 1), u"last chapter"_s);
}

/// An empty section of its own construction project, with the fee choices of the reference project, which a block
/// does not carry.
TKvProject& NewSection(Workspace& workspace, const QString& title, const QString& fileName)
{
    QFile::remove(fileName);
    const int owner = workspace.Catalogue().FindOrCreateBuildProject(u"往返"_s).ID();
    TKvProject& section =
        Found(workspace.NewProject({.title = title, .buildProjectId = owner, .fileName = fileName}), title);
    ChargeAllFees(section);
    return section;
}

/// A trip of the whole tree and a trip of the chapters, compared as what each one carries.
class RoundTrips
{
public:
    RoundTrips(Workspace& workspace, TKvProject& reference, const QDir& folder)
        : m_workspace(workspace)
        , m_reference(reference)
        , m_folder(folder)
        , m_whole(FiguresOf(reference))
        , m_chapters(FiguresOf(reference, &Chapters(reference)))
    {
    }

    const ProjectFigures& Whole() const { return m_whole; }

    void National()
    {
        const QString exported = ExportNationalFile(m_reference, m_folder.filePath(u"往返"_s));
        TKvProject& copy = ImportNationalSection(m_workspace, exported, m_folder.filePath(u"national.zvp"_s));
        RequireSameFigures(u"national"_s, m_whole, FiguresOf(copy));
        m_workspace.Close(copy);
    }

    /// The chapters as one block, pasted after the last chapter of a new section, as the bills page does.
    void Block()
    {
        const QString path = m_folder.filePath(u"全部章节.BLK"_s);
        const TKvBillsItem& chapters = Chapters(m_reference);
        const BillsBlockRange range{.firstRow = chapters.FlatIndex(),
                                    .lastRow = chapters.FlatIndex(),
                                    .billItemType = static_cast<int>(chapters.GetSectionKind())};
        if (!SaveBlockFile(m_reference, range, path, BlockForm::Archive))
            throw Error(u"the block was not written"_s);
        TKvProject& copy = NewSection(m_workspace, u"块"_s, m_folder.filePath(u"block.zvp"_s));
        const TKvBillsItem& last = LastChapter(copy);
        const int lastId = last.ID();
        if (!PasteBills(copy, LoadBlockFile(path),
                        {.anchorId = lastId,
                         .sectionKind = static_cast<int>(last.GetSectionKind()),
                         .fileName = QFileInfo(path).fileName(),
                         .caption = u"导入块"_s}))
            throw Error(u"the block was not pasted"_s);
        RequirePastedChapters(u"block"_s, copy, lastId);
    }

    /// The chapters as the Excel block of the current bill, in place of a new bill after the last chapter.
    void ExcelBlock()
    {
        // An .xls sheet holds 65,536 rows, fewer than a project four times the reference needs.
        const QString path = m_folder.filePath(u"全部章节.xlsx"_s);
        Chapters(m_reference).MakeCurrent();
        Found(TExcelFactory::CreateExportor(m_reference, 1).get(), u"Excel block exporter"_s).Export(path);
        TKvProject& copy = NewSection(m_workspace, u"Excel块"_s, m_folder.filePath(u"excel-block.zvp"_s));
        const TKvBillsItem& last = LastChapter(copy);
        const int lastId = last.ID();
        TKvBillsItem& place =
            Found(copy.BillsTree().AddItemWithID(copy.BillsData().NewBillID(), last.ParentID(), last.NextSiblingID()),
                  u"place for the block"_s);
        const int placeId = place.ID();
        place.MakeCurrent();
        std::optional<XmlDocument> block = ReadExcelBlock(path, copy.IsBillsProject());
        if (!block)
            throw Error(u"the Excel block was not read"_s);
        TExcelBlockXMLPort port;
        port.SetProject(copy);
        port.SetBlock(std::move(*block));
        port.Import();
        if (copy.BillsTree().FindItem(placeId))
            throw Error(u"the Excel block was refused"_s);
        RequirePastedChapters(u"Excel block"_s, copy, lastId);
    }

private:
    void RequirePastedChapters(const QString& format, TKvProject& copy, int lastChapterId)
    {
        m_workspace.Calculate(copy);
        const TKvBillsItem& last = Found(copy.BillsTree().FindItem(lastChapterId), u"last chapter"_s);
        const TKvBillsItem& pasted = Found(last.NextSibling(), u"pasted bills"_s);
        RequireSameFigures(format, m_chapters, FiguresOf(copy, &pasted));
        m_workspace.Close(copy);
    }

    Workspace& m_workspace;
    TKvProject& m_reference;
    const QDir& m_folder;
    const ProjectFigures m_whole;
    const ProjectFigures m_chapters;
};

/// Writes the construction project of the reference section as a package, as the manager does.
QString ExportPackage(Workspace& workspace, const QString& sectionFile, const QDir& folder)
{
    TManageProjects& catalogue = workspace.Catalogue();
    const int buildProjectId = catalogue.GetParentID(catalogue.GetProjectID(sectionFile));
    if (buildProjectId < 0)
        throw Error(u"the reference section is in no construction project"_s);
    const QString package = folder.absoluteFilePath(u"往返项目.zbp"_s);
    if (!ExportBuildProjectPackage(workspace, buildProjectId, [&](const QString&) { return package; }))
        throw Error(u"no package was written"_s);
    return package;
}

/// Reads the package into the current, empty user's folder and gives the figures of its one section.
ProjectFigures ImportPackage(const QString& package)
{
    const Settings settings;
    const UnattendedPrompts prompts;
    Workspace workspace;
    const TManageProjects::Node& imported =
        Found(ImportBuildProjectPackage(workspace.Catalogue(), package), u"imported construction project"_s);
    const std::vector<TProjChapterSum> sections = workspace.Catalogue().ListSectionSums(imported.ID());
    if (sections.size() != 1)
        throw Error(u"the package holds %1 sections"_s.arg(sections.size()));
    TKvProject& section = Found(workspace.OpenProject(sections.front().fileName), sections.front().fileName);
    workspace.Calculate(section);
    prompts.RequireSilence();
    return FiguresOf(section);
}

void Run(const Options& options)
{
    const ScratchHome home(options, u"roundtrip-home"_s);
    const QString fileName = home.FilePath(u"reference.zvp"_s);
    RunInOwnProcess({u"--build"_s, fileName, u"--scale"_s, QString::number(options.scale)});
    const QDir folder(home.FilePath(u"trips"_s));
    if (!folder.mkpath(u"."_s))
        throw Error(u"cannot make %1"_s.arg(folder.path()));

    ProjectFigures whole;
    QString package;
    {
        const Settings settings;
        const UnattendedPrompts prompts;
        // The receiving side has the ration library installed, as the one who built the reference project has.
        GetConfigInfo().GetRationLibs() = {WithTrailingSlash(GetConfigInfo().GetRationLibPath()) + u"基准定额.zvr"_s};
        Workspace workspace;
        TKvProject& reference = Found(workspace.OpenProject(fileName), fileName);
        workspace.Calculate(reference);
        RoundTrips trips(workspace, reference, folder);
        whole = trips.Whole();
        Report("roundtrip_national", Milliseconds([&] { trips.National(); }));
        Report("roundtrip_block", Milliseconds([&] { trips.Block(); }));
        Report("roundtrip_excel_block", Milliseconds([&] { trips.ExcelBlock(); }));
        package = ExportPackage(workspace, fileName, folder);
        prompts.RequireSilence();
    }
    const ScratchHome second(options, u"roundtrip-second-home"_s);
    ProjectFigures unpacked;
    Report("roundtrip_package_import", Milliseconds([&] { unpacked = ImportPackage(package); }));
    RequireSameFigures(u"package"_s, whole, unpacked);
}

const Registration kSuite("roundtrip", &Run);

} // namespace
} // namespace kovalt::bench
