/*
 * Exports save the section first if it is open, then write it as a package or a plain copy.
 * Imports work on a scratch copy of the chosen file and branch on what it holds. A package is
 * unpacked into PackageFile rows, whose kind, title and status decide what starts ticked and where
 * each chosen file lands. Those statuses are worked out before the user chooses and steer the
 * copying afterwards, so the chooser must leave them unchanged. New files are tracked by
 * ImportedFiles until the catalogue has taken them. Among these functions only ImportChosenFiles
 * calls the catalogue's Save.
 */
#include "projects/packages/section_packages.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/files/folders.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "libraries/rations/ration_lib.h"
#include "libraries/resources/user_glj_lib.h"
#include "libraries/unit_prices/unit_price_lib.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "model/project/related_files.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/packages/build_project_saver.h"
#include "projects/packages/imported_files.h"
#include "projects/workspace.h"

#include <QFileInfo>
#include <QTemporaryDir>

namespace kovalt {
namespace {

using Node = TManageProjects::Node;

// Sections have no related-file type, as they are looked up as children of the construction
// project. ExistingFileOf turns the empty result into "nothing registered".
std::optional<RelatedFileType> RelatedTypeOf(PackedKind kind)
{
    switch (kind) {
    case PackedKind::RationLib:
        return RelatedFileType::RationLib;
    case PackedKind::FeeRate:
        return RelatedFileType::FeeRate;
    case PackedKind::UnitPrice:
        return RelatedFileType::UnitPrice;
    default:
        return std::nullopt;
    }
}

// The title is the key by which ExistingFileOf searches the catalogue, and the name first proposed
// for a plain section, so a file without a title of its own falls back on its file name.
QString TitleOf(const QString& fileName)
{
    const QString title = GetTitleFromFile(fileName);
    return title.isEmpty() ? ExtractFileTitle(fileName) : title;
}

// Fixed bills count as a tender section, so they are exported with the tender extensions .zvpx and
// .zvp.
bool IsTenderSection(const QString& fileName)
{
    return IsTenderProjectFile(fileName) || IsFixedBillsFile(fileName);
}

// Takes the registered path, not the unpacked one, because the file that an import would replace
// is the one that may be in use. Sections give false here; StatusOf asks the project list about
// them instead.
bool IsOpenLibrary(PackedKind kind, const QString& fileName)
{
    switch (kind) {
    case PackedKind::RationLib:
        return GetRationLibs().FindByFileName(fileName) != nullptr;
    case PackedKind::FeeRate:
        return GetFeeRateLibs().FindByFileName(fileName) != nullptr;
    case PackedKind::UnitPrice:
        return GetUnitPriceLibs().FindByFileName(fileName) != nullptr;
    default:
        return false;
    }
}

// The registered file that an unpacked one would replace; empty when the construction project has none of its name.
QString ExistingFileOf(const TManageProjects& catalogue, int buildProjectId, const PackageFile& file)
{
    if (IsSectionKind(file.kind))
        return catalogue.GetChildFileName(buildProjectId, file.title);
    const std::optional<RelatedFileType> type = RelatedTypeOf(file.kind);
    return type ? catalogue.FindRelaFileName(buildProjectId, file.title, *type) : QString();
}

// The order of the tests decides the answer. A ration library with the same contents is reported
// as the same even while it is open, since nothing would be written. Then a file without a
// registered namesake is New, and only a registered one can be Open or Exists. The file's title
// must be set before the call.
PackageFileStatus StatusOf(const TManageProjects& catalogue, const TKvProjList& openFiles, int buildProjectId,
                           const PackageFile& file)
{
    const QString existing = ExistingFileOf(catalogue, buildProjectId, file);
    if (file.kind == PackedKind::RationLib) {
        // The catalogue may still name a file that is gone from the disk, so existence is tested
        // before the contents are compared.
        const bool sameAsRegistered =
            !existing.isEmpty() && QFileInfo::exists(existing) && SameFileContents(file.path, existing);
        if (sameAsRegistered || IsInstalledRationLib(file.path))
            return existing.isEmpty() ? PackageFileStatus::SameInstalled : PackageFileStatus::SameInBuildProject;
    }
    if (existing.isEmpty())
        return PackageFileStatus::New;
    if (IsSectionKind(file.kind)) {
        // Being in the project list is not enough: a listed section that is not open may still be
        // replaced.
        const TKvProjBaseData* open = openFiles.FindByFileName(existing);
        if (open && open->IsOpen())
            return PackageFileStatus::Open;
    } else if (IsOpenLibrary(file.kind, existing)) {
        return PackageFileStatus::Open;
    }
    return PackageFileStatus::Exists;
}

bool IsSame(PackageFileStatus status)
{
    return status == PackageFileStatus::SameInBuildProject || status == PackageFileStatus::SameInstalled;
}

// Saves the section when it is open in a project window. False when that fails.
bool SaveIfOpen(Workspace& workspace, const QString& fileName)
{
    const TKvProjBaseData* file = workspace.Projects().FindByFileName(fileName);
    // A section that is not listed or not open has no project to save and counts as success, so
    // false means that a save was tried and failed.
    TKvProject* project = file && file->IsOpen() ? file->Project() : nullptr;
    return !project || workspace.Save(*project);
}

// The reference points at the catalogue's own node, so it is good only while that node exists. A
// section without a parent, or under something other than a construction project, throws instead
// of returning.
const Node& ParentBuildProject(const TManageProjects& catalogue, int sectionId)
{
    const Node* parent = catalogue.GetParentNode(sectionId);
    if (!parent || !parent->IsBuildProject())
        throw EManageProjects(u"导出分段文件：数据错误。"_s);
    return *parent;
}

// Brings in one section file under a name that is free in the construction project. Cancelling the
// name question returns before anything is placed, so there is nothing to undo.
bool ImportPlainSection(TManageProjects& catalogue, int buildProjectId, const QString& copy)
{
    // Must come before TitleOf, which reads the title from this same copy.
    StampLegacyHeaderTitle(copy);
    const std::optional<QString> name = AskFreeSectionName(catalogue, buildProjectId, TitleOf(copy));
    if (!name)
        return false;
    const QString target = GetConfigInfo().GetUniqueProjectFileName();
    ImportedFiles placed({target});
    placed.Copy(copy, target);
    // Only the path is handed to the catalogue below, so the name the user settled on has to be in
    // the file by then.
    SetTitleInFile(target, *name);
    const FileToAdd added{target};
    placed.Keep();
    catalogue.AddFiles(std::span(&added, 1), buildProjectId);
    placed.Commit();
    return true;
}

// Where a chosen file of a section package goes; empty when it needs no copy.
QString PlaceOf(const TManageProjects& catalogue, int buildProjectId, const PackageFile& file,
                const QString& selectedName)
{
    // A ration library goes by its name and contents to a folder for libraries, not to a generated
    // project file name. One that is installed already gives an empty path, and the caller then
    // neither copies nor registers it.
    if (file.kind == PackedKind::RationLib) {
        const RationLibPlace place = PlaceRationLib(file.path, selectedName);
        return place.installed ? QString() : place.path;
    }
    if (file.status == PackageFileStatus::Exists)
        return ExistingFileOf(catalogue, buildProjectId, file);
    return GetConfigInfo().GetUniqueProjectFileName();
}

// Works in two passes: first every chosen file gets its target, then the copying starts.
// ImportedFiles needs the full list of new targets before the first copy. A package that fails the
// version check, cannot be extracted or is cancelled in the chooser leaves before any target is
// worked out.
bool ImportSectionPackage(TManageProjects& catalogue, const TKvProjList& openFiles, int buildProjectId,
                          const QString& copy, const PackageFilesChooser& choose)
{
    TKvBuildProjectSaver saver;
    QString fileRegion, programRegion;
    if (!saver.CheckPackage(copy, fileRegion, programRegion)) {
        WarnOfPackageVersion(fileRegion, programRegion);
        return false;
    }
    saver.Open(copy);
    {
        TKvWaitCursor wait;
        if (!saver.Extract(u"section"_s))
            return false;
    }
    std::vector<PackageFile> files = DescribePackageFiles(catalogue, openFiles, buildProjectId, saver.Files());
    // The chooser shortens the list in place, so everything below sees the ticked files only.
    if (!choose(files))
        return false;

    const Node* selected = catalogue.Tree().GetSelectedNode();
    // The name serves as the subfolder for ration libraries that cannot go under their own name in
    // the main folder.
    const QString selectedName = selected ? selected->Name() : catalogue.GetProjectName(buildProjectId);
    // Holds pointers into files, so that vector must not grow, shrink or be reordered until the
    // copying loop is done.
    std::vector<std::pair<const PackageFile*, QString>> places;
    QStringList newFiles;
    for (const PackageFile& file : files) {
        const QString target = PlaceOf(catalogue, buildProjectId, file, selectedName);
        if (target.isEmpty())
            continue;
        places.emplace_back(&file, target);
        if (file.status != PackageFileStatus::Exists)
            newFiles += target;
    }
    // An existing file is replaced whole or not at all; only new ones must go again when the import stops.
    ImportedFiles placed(newFiles);
    std::vector<FileToAdd> added;
    for (const auto& [file, target] : places) {
        StampLegacyHeaderTitle(file->path);
        if (file->status == PackageFileStatus::Exists)
            CopyFileSafely(file->path, target);
        else
            placed.Copy(file->path, target);
        // A section is handed to the catalogue even when it replaced an existing file, whereas a
        // library that replaced one is not handed over again. For example, an existing section, an
        // existing fee-rate file and a new unit-price file give two entries: the section and the
        // unit-price file.
        if (IsSectionKind(file->kind) || file->status != PackageFileStatus::Exists)
            added.push_back({target});
    }
    placed.Keep();
    // If this throws, Commit is not reached. Linking comes afterwards because it works on the
    // sections that the catalogue knows.
    catalogue.AddFiles(added, buildProjectId);
    placed.Commit();
    LinkSectionLibraries(catalogue, buildProjectId);
    // Choosing no files gives false, though no step above treats that as an error.
    return !files.empty();
}

} // namespace

// The default takes in both section kinds, plain sections and fixed bills, which the dialog shows
// in one group.
PackageFileGroup PackageFile::Group() const
{
    switch (kind) {
    case PackedKind::FeeRate:
        return PackageFileGroup::FeeRates;
    case PackedKind::UnitPrice:
        return PackageFileGroup::UnitPrices;
    case PackedKind::RationLib:
        return PackageFileGroup::RationLibs;
    default:
        return PackageFileGroup::Sections;
    }
}

QString PackageFile::StatusText() const
{
    switch (status) {
    case PackageFileStatus::SameInBuildProject:
    case PackageFileStatus::SameInstalled:
        return u"存在完全相同的文件，不需要导入"_s;
    case PackageFileStatus::Open:
        return u"已经被打开"_s;
    case PackageFileStatus::Exists:
        // The text depends on the tick, so a row has to be shown anew when its tick changes.
        return ticked ? u"已存在，导入时将被覆盖"_s : u"已存在"_s;
    case PackageFileStatus::New:
        break;
    }
    return {};
}

// New and Exists give no reason and may be ticked; the other three statuses may not.
QString PackageFile::RefusalToTick() const
{
    if (status == PackageFileStatus::Open)
        return u"已经打开的文件不能导入。"_s;
    if (IsSame(status))
        return u"已存在完全相同的文件，无需导入。"_s;
    return {};
}

QString PackageFileGroupCaption(PackageFileGroup group)
{
    switch (group) {
    case PackageFileGroup::Sections:
        return u"项目文件"_s;
    case PackageFileGroup::FeeRates:
        return u"费率文件"_s;
    case PackageFileGroup::UnitPrices:
        return u"单价文件"_s;
    case PackageFileGroup::RationLibs:
        break;
    }
    return u"定额库"_s;
}

// Keeps the order of the unpacked files. An empty list, or one with no known kind, gives an empty
// result and not an error.
std::vector<PackageFile> DescribePackageFiles(const TManageProjects& catalogue, const TKvProjList& openFiles,
                                              int buildProjectId, const QStringList& unpacked)
{
    std::vector<PackageFile> files;
    for (const QString& path : unpacked) {
        PackageFile file{.path = path, .kind = PackedKindOf(path)};
        if (file.kind == PackedKind::Other)
            continue;
        // Set before StatusOf, which finds the registered namesake by this title.
        file.title = TitleOf(path);
        file.status = StatusOf(catalogue, openFiles, buildProjectId, file);
        // Replacing an existing file therefore takes a deliberate tick by the user.
        file.ticked = file.status == PackageFileStatus::New;
        files.push_back(file);
    }
    return files;
}

void WriteSectionPackage(TManageProjects& catalogue, int sectionId, const QString& path)
{
    const Node& buildProject = ParentBuildProject(catalogue, sectionId);
    const TKvProjManagerRecord* section = catalogue.FindProjectByID(sectionId);
    TKvBuildProjectSaver saver;
    saver.AddFile(section->FileName(), TKvBuildProjectSaver::kPlainFile);
    const QString extra = SectionFeeTaxFile(catalogue, sectionId);
    if (!extra.isEmpty())
        saver.AddFile(extra, TKvBuildProjectSaver::kExtraDataFile);
    // The catalogue lists library files for the whole construction project, so the rows of its
    // other sections are passed over. With rows for sections 12, 12 and 15, a package of section
    // 12 gets the first two.
    for (const RelaFileRecord& row : catalogue.RelaFilesOf(buildProject.ID()))
        if (row.ProjectID() == sectionId)
            saver.AddFile(row.Path(), TKvBuildProjectSaver::kPlainFile);
    saver.AddFile(GetUserGLJLibFileName(), TKvBuildProjectSaver::kPlainFile);
    saver.SaveToFile(buildProject.ID(), buildProject.Name(), path);
}

// The path length is checked before the section is saved, so a path that is refused leaves an open
// section unsaved. A package that fails its check twice ends in the exception of WriteVerified,
// not in false.
bool ExportSectionPackage(Workspace& workspace, int sectionId, const PackageSaveChooser& choose)
{
    TManageProjects& catalogue = workspace.Catalogue();
    const Node& buildProject = ParentBuildProject(catalogue, sectionId);
    const TKvProjManagerRecord* section = catalogue.FindProjectByID(sectionId);
    const QString extension = IsTenderSection(section->FileName()) ? u".zvpx"_s : u".zvbx"_s;
    const std::optional<QString> chosen =
        choose(DefaultExportFolder(buildProject.Name()) + SanitizeFileName(section->Name()) + extension);
    if (!chosen)
        return false;
    QString path = NormalizePath(*chosen);
    EnsureFileExt(path, extension);
    if (!CheckExportPathLength(path) || !SaveIfOpen(workspace, section->FileName()))
        return false;
    const QString fullName = catalogue.GetNodeFullName(buildProject.ID());
    // Both steps run again on a retry, so the package is rebuilt from the catalogue and not just
    // checked a second time.
    WriteVerified([&] { WriteSectionPackage(catalogue, sectionId, path); },
                  [&] { return VerifyPackage(catalogue, fullName, path); });
    return true;
}

bool ExportSectionCopy(Workspace& workspace, int sectionId, const PackageSaveChooser& choose)
{
    const TKvProjManagerRecord* section = workspace.Catalogue().FindProjectByID(sectionId);
    // Called only for its check: it throws when the section is not directly under a construction
    // project.
    ParentBuildProject(workspace.Catalogue(), sectionId);
    const QString source = section->FileName();
    const QString extension = IsTenderSection(source) ? u".zvp"_s : u".zvb"_s;
    const std::optional<QString> chosen = choose(DefaultExportFolder() + SanitizeFileName(section->Name()) + extension);
    if (!chosen)
        return false;
    // The copy is taken from the file on disk, so edits in an open window must be saved first or
    // they would be missing from it.
    if (!SaveIfOpen(workspace, source))
        return false;
    QString path = NormalizePath(*chosen);
    EnsureFileExt(path, extension);
    try {
        CopyFileSafely(source, path);
    } catch (const Error&) {
        ShowWarningMessage(u"Copy file failed"_s);
        return false;
    }
    // Changes the copy only; the section in the project keeps its title.
    SetTitleInFile(path, ExtractFileTitle(path));
    return true;
}

bool ImportSectionFile(TManageProjects& catalogue, const TKvProjList& openFiles, int buildProjectId,
                       const QString& path, const PackageFilesChooser& choose)
{
    if (IsFixedBillsTransferFile(path)) {
        WarningMessageBox(u"导入失败！.ztb文件为固化清单格式，请使用固化清单按钮接收文件。"_s, u"警告"_s);
        return false;
    }
    // The chosen file stays as it is: the title is stamped and the package read in a private copy.
    const QTemporaryDir scratch(WorkingFolder() + u"import-XXXXXX"_s);
    if (!scratch.isValid())
        throw FileError(u"无法建立临时文件夹：%1"_s.arg(WorkingFolder()));
    // The copy keeps the chosen file's name, because TitleOf falls back on it when the file holds
    // no title.
    const QString copy = WithTrailingSlash(scratch.path()) + SanitizeFileName(ExtractFileName(NormalizePath(path)));
    CopyFileSafely(path, copy);

    return IsProjectFile(copy) || IsFixedBillsFile(copy)
               ? ImportPlainSection(catalogue, buildProjectId, copy)
               : ImportSectionPackage(catalogue, openFiles, buildProjectId, copy, choose);
}

// The first file's extension decides for the whole choice, so package files and section files are
// not sorted apart. The result of each section import is ignored: a file that is refused or
// cancelled does not stop the next. An exception does, and then the Save at the end is skipped.
void ImportChosenFiles(TManageProjects& catalogue, const TKvProjList& openFiles, const QStringList& files,
                       const PackageFilesChooser& choose)
{
    const Node* selected = catalogue.Tree().GetSelectedNode();
    if (!selected || files.isEmpty())
        return;
    if (SameText(ExtractFileExt(files.first()), u".zbp")) {
        // With a section selected, the selection first moves up to its construction project.
        if (selected->IsProjectFile())
            catalogue.SelectNode(selected->ParentID());
        for (const QString& file : files)
            ImportBuildProjectPackage(catalogue, file);
        catalogue.Save();
        return;
    }

    int target = selected->IsProjectFile() ? selected->ParentID() : selected->ID();
    // All the chosen files go into the one new construction project. Choosing A.zvb and B.zvb with
    // a folder selected makes a project named A that receives both. A name already taken stops the
    // import before anything is created.
    if (selected->IsFolder()) {
        const QString name = ExtractFileTitle(files.first());
        if (catalogue.FindBuildProjectInSelection(name)) {
            ShowWarningMessage(u"存在同名建设项目[%1]，无法新建建设项目导入该分段。"_s.arg(name));
            return;
        }
        target = catalogue.NewBuildProject(name).ID();
        catalogue.SelectNode(target);
    }
    for (const QString& file : files)
        ImportSectionFile(catalogue, openFiles, target, file, choose);
    catalogue.Save();
}

} // namespace kovalt
