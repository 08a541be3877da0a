/*
 * Exports construction projects and sections as packages or plain files, and imports them again.
 * The commands look at the selected node, choose file types to suit it, and hand the work to the
 * package functions together with callbacks that open the dialogs when a file name or a choice is
 * needed. For exports of a single item, the save callback also notes the final path in a local
 * string, which is shown to the user once the export reports success. Imports start from the
 * configured output folder.
 */
#include "views/manager/package_commands.h"

#include "data/archive/file_probes.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "interchange/xml/xml_port.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/management/node_operations.h"
#include "projects/packages/section_packages.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/main_frame.h"
#include "views/manager/catalogue_selection.h"
#include "views/manager/dialogs/package_dialogs.h"

#include <QFileInfo>

#include <algorithm>

namespace kovalt {
namespace {

// Every kind that 导入 takes, in the order its filter lists them.
constexpr QStringView kImportExtensions[] = {u".zbp", u".zvpx", u".zvp", u".zvbx", u".zvb", u".bak"};

// Both tests here also need the manager to be visible, and check for a missing node before they
// read its type.
bool IsSelected(const MainFrame& main, CatalogueNodeType type)
{
    const CatalogueNode* node = SelectedNode(main);
    return main.IsManagerVisible() && node && node->Type() == type;
}

bool IsNodeOtherThanFolderSelected(const MainFrame& main)
{
    const CatalogueNode* node = SelectedNode(main);
    return main.IsManagerVisible() && node && !node->IsFolder();
}

PackageSaveChooser SaveChooser(FileDialogKind kind, QStringView extension)
{
    // The callback keeps the extension as a view, not a copy, so the text behind it must live as
    // long as the callback. The string literals passed in this file do.
    return [kind, extension](const QString& suggested) {
        return ExecuteSaveDialog(suggested, GetFileDialogFilter(kind), extension.toString());
    };
}

// The same, noting the file as it will be written, to be told once the package is.
PackageSaveChooser NotingSaveChooser(FileDialogKind kind, QStringView extension, QString& target)
{
    // `target` is held by reference and must outlive the callback; the callers keep it as a local
    // for the length of the export call. The choice is returned just as the dialog gave it, and
    // only the note is normalized and given the extension: for “out/a” and .zvbx it is meant to
    // read “out/a.zvbx”. On cancel the note stays untouched.
    return [choose = SaveChooser(kind, extension), extension, &target](const QString& suggested) {
        const std::optional<QString> chosen = choose(suggested);
        if (chosen) {
            target = NormalizePath(*chosen);
            EnsureFileExt(target, extension);
        }
        return chosen;
    };
}

PackageFilesChooser FilesChooser(MainFrame& main)
{
    // The file list is passed on by reference, so what the dialog does to it reaches the code that
    // asked.
    return [&main](std::vector<PackageFile>& files) { return SelectPackageFiles(files, &main.Widget()); };
}

bool IsTenderSection(const CatalogueNode& node)
{
    const QString fileName = node.GetRecord()->FileName();
    return IsTenderProjectFile(fileName) || IsFixedBillsFile(fileName);
}

void ExportSelectedBuildProject(MainFrame& main, PackageExport kind)
{
    // Filled in by the callback while the export runs, so it is read only after the export has
    // returned true. The selected node is used without a test: ExportSelection checks it
    // beforehand, and actnExportBP is enabled only on a construction project.
    QString package;
    if (ExportBuildProjectPackage(
            main.GetWorkspace(), SelectedNode(main)->ID(),
            NotingSaveChooser(FileDialogKind::BuildProjectPackage, kBuildProjectPackageExt, package), kind))
        ShowFilesWritten(main.Widget(), {package});
}

void ExportSelection(MainFrame& main)
{
    // A construction project goes out as its own kind of package, a section as a section package.
    // Anything else, including no selection, gets a warning.
    const CatalogueNode* node = SelectedNode(main);
    if (node && node->IsBuildProject())
        return ExportSelectedBuildProject(main, PackageExport::Chosen);
    if (!node || !node->IsProjectFile()) {
        ShowWarningMessage(u"当前选中节点，非建设项目或标段，不支持导出。"_s);
        return;
    }
    const bool tender = IsTenderSection(*node);
    QString package;
    if (ExportSectionPackage(main.GetWorkspace(), node->ID(),
                             NotingSaveChooser(tender ? FileDialogKind::TenderPackage : FileDialogKind::BudgetPackage,
                                               tender ? u".zvpx" : u".zvbx", package)))
        ShowFilesWritten(main.Widget(), {package});
}

void ExportSelectedSectionFile(MainFrame& main)
{
    const CatalogueNode* node = SelectedNode(main);
    if (!node || !node->IsProjectFile())
        return;
    const bool tender = IsTenderSection(*node);
    QString copy;
    if (ExportSectionCopy(main.GetWorkspace(), node->ID(),
                          NotingSaveChooser(tender ? FileDialogKind::TenderProject : FileDialogKind::BudgetProject,
                                            tender ? u".zvp" : u".zvb", copy)))
        ShowFilesWritten(main.Widget(), {copy});
}

void ExportSeveralBuildProjects(MainFrame& main)
{
    // The two callbacks ask which projects to export and into which folder. The selection in the
    // tree plays no part, so the command needs no condition.
    ExportBuildProjects(
        main.GetWorkspace(),
        [&main](const QStringList& fullNames) { return ChooseBuildProjectsToExport(fullNames, &main.Widget()); },
        [](const QString& folder) { return BrowseForFolderDialog(folder, u"请选择路径"_s); });
}

QString ImportFilter()
{
    QStringList patterns;
    for (QStringView extension : kImportExtensions)
        patterns += u'*' + extension.toString();
    // The joined patterns go in twice, since arg replaces each %1: once in the brackets that the
    // user reads and once after the bar as the filter itself. The result begins
    // “Kovalt文件(*.zbp;*.zvpx;” and ends “*.zvb;*.bak”.
    const QString joined = patterns.join(u';');
    return u"Kovalt文件(%1)|%1"_s.arg(joined);
}

/// None of the kinds that 导入 takes is a zip archive: a national or e-bid file chosen here is named for what it is,
/// with what the command reads, instead of being unpacked as a damaged package.
bool RefuseArchive(const QString& file)
{
    const std::optional<QString> kind = ArchiveKindOf(file);
    if (!kind)
        return false;
    QStringList extensions;
    for (QStringView extension : kImportExtensions)
        extensions += extension.toString();
    // The three texts go in through a single arg call, which fills the places in one pass. With
    // chained calls, a file name that contains “%2” would itself be taken for a place to fill.
    ShowWarningMessage(u"“%1”是%2，不是建设项目包或分段文件，没有导入。\n“导入”读的是 %3 文件；"
                       "全国造价数据标准文件请用“导入造价数据标准(全国)...”读入。"_s.arg(
                           QFileInfo(file).fileName(), *kind, extensions.join(u"、"_s)));
    return true;
}

void ImportAnything(MainFrame& main)
{
    if (!SelectedNode(main))
        return;
    const QStringList files =
        ChooseFilesToOpen({.title = u"导入"_s, .folder = GetConfigInfo().GetOutputPath(), .filter = ImportFilter()});
    // Tested before anything is imported, so one archive stops the whole choice: of three files
    // with an archive in second place, none is read. any_of stops at the first hit, so the user
    // sees one message and not one per archive.
    if (std::ranges::any_of(files, RefuseArchive))
        return;
    Workspace& workspace = main.GetWorkspace();
    ImportChosenFiles(workspace.Catalogue(), workspace.Projects(), files, FilesChooser(main));
}

void ImportBuildProjects(MainFrame& main)
{
    const QStringList files = ChooseFilesToOpen({.folder = GetConfigInfo().GetOutputPath(),
                                                 .filter = GetFileDialogFilter(FileDialogKind::BuildProjectPackage),
                                                 .defaultExt = kBuildProjectPackageExt});
    // Packages are imported one after another in the order chosen, into the catalogue as a whole;
    // the selected node is not consulted.
    for (const QString& file : files)
        ImportBuildProjectPackage(main.GetWorkspace().Catalogue(), file);
}

void ImportOneSection(MainFrame& main)
{
    const CatalogueNode* node = SelectedNode(main);
    if (!node || node->IsFolder())
        return;
    const std::optional<FileChoice> file = ChooseFileToOpen(
        {.folder = GetConfigInfo().GetOutputPath(), .filter = GetFileDialogFilter(FileDialogKind::AllSectionFiles)});
    if (!file)
        return;
    // A section stands for the construction project that holds it: with section 12 under project 5
    // selected, or project 5 itself, the target is 5. Folders were turned away above, so the ID is
    // not that of a folder.
    const int target = node->IsProjectFile() ? node->ParentID() : node->ID();
    Workspace& workspace = main.GetWorkspace();
    ImportSectionFile(workspace.Catalogue(), workspace.Projects(), target, file->paths.first(), FilesChooser(main));
    // Comes after the import, so the catalogue is saved with the new section in it.
    workspace.Catalogue().Save();
}

} // namespace

void AddPackageCommands(MainFrame& main)
{
    // The conditions follow what the actions need. actnImport wants some node, of whatever kind;
    // actnImportBP only a visible manager; actnImportProject a node that is not a folder, since it
    // has to find a construction project to import into.
    main.Commands().Add({
        {.id = u"actnExport",
         .caption = u"导出"_s,
         .icon = u"document-export"_s,
         .hint = u"将建设项目导出为建设项目文件，或将分段文件导出为分段文件包"_s,
         .enabled = [&main] { return IsNodeOtherThanFolderSelected(main); },
         .run = [&main] { ExportSelection(main); }},
        {.id = u"actnExportBP",
         .caption = u"导出建设项目"_s,
         .icon = u"document-export"_s,
         .hint = u"将建设项目导出到输出文件夹"_s,
         .enabled = [&main] { return IsSelected(main, CatalogueNodeType::BuildProject); },
         .run = [&main] { ExportSelectedBuildProject(main, PackageExport::ToOutputFolder); }},
        {.id = u"actnBatchExportBP",
         .caption = u"成批导出建设项目..."_s,
         .icon = u"document-export"_s,
         .run = [&main] { ExportSeveralBuildProjects(main); }},
        {.id = u"actnExportSingleProject",
         .caption = u"只导出分段文件"_s,
         .icon = u"document-export"_s,
         .enabled = [&main] { return IsSelected(main, CatalogueNodeType::Section); },
         .run = [&main] { ExportSelectedSectionFile(main); }},
        {.id = u"actnImport",
         .caption = u"导入"_s,
         .icon = u"document-import"_s,
         .hint = u"导入建设项目文件、分段文件包或分段文件"_s,
         .enabled = [&main] { return main.IsManagerVisible() && SelectedNode(main); },
         .run = [&main] { ImportAnything(main); }},
        {.id = u"actnImportBP",
         .caption = u"导入建设项目"_s,
         .icon = u"document-import"_s,
         .enabled = [&main] { return main.IsManagerVisible(); },
         .run = [&main] { ImportBuildProjects(main); }},
        {.id = u"actnImportProject",
         .caption = u"导入分段文件"_s,
         .icon = u"document-import"_s,
         .enabled = [&main] { return IsNodeOtherThanFolderSelected(main); },
         .run = [&main] { ImportOneSection(main); }},
    });
}

} // namespace kovalt
