#include "views/manager/package_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/settings/config_info.h"
#include "platform/strings.h"
#include "projects/management/node_operations.h"
#include "projects/packages/build_project_packages.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"

namespace kovalt {
namespace {

CatalogueNode* SelectedNode(const MainFrame& main)
{
    return main.GetWorkspace().Catalogue().Tree().GetSelectedNode();
}

bool IsBuildProjectSelected(const MainFrame& main)
{
    const CatalogueNode* node = SelectedNode(main);
    return main.IsManagerVisible() && node && node->Type() == CatalogueNodeType::BuildProject;
}

void ExportSelectedBuildProject(MainFrame& main, PackageExport kind)
{
    const auto choose = [](const QString& suggested) {
        return ExecuteSaveDialog(suggested, GetFileDialogFilter(FileDialogKind::BuildProjectPackage),
                                 kBuildProjectPackageExt);
    };
    ExportBuildProjectPackage(main.GetWorkspace(), SelectedNode(main)->ID(), choose, kind);
}

void ImportBuildProjects(MainFrame& main)
{
    const QStringList files = ChooseFilesToOpen({.folder = GetConfigInfo().GetOutputPath(),
                                                 .filter = GetFileDialogFilter(FileDialogKind::BuildProjectPackage),
                                                 .defaultExt = kBuildProjectPackageExt});
    for (const QString& file : files)
        ImportBuildProjectPackage(main.GetWorkspace().Catalogue(), file);
}

} // namespace

void AddPackageCommands(MainFrame& main)
{
    main.Commands().Add({
        {.id = u"actnExport",
         .caption = u"导出"_s,
         .icon = u"document-export"_s,
         .hint = u"将建设项目导出为建设项目文件"_s,
         .enabled = [&main] { return IsBuildProjectSelected(main); },
         .run = [&main] { ExportSelectedBuildProject(main, PackageExport::Chosen); }},
        {.id = u"actnExportBP",
         .caption = u"导出建设项目"_s,
         .icon = u"document-export"_s,
         .hint = u"将建设项目导出到输出文件夹"_s,
         .enabled = [&main] { return IsBuildProjectSelected(main); },
         .run = [&main] { ExportSelectedBuildProject(main, PackageExport::ToOutputFolder); }},
        {.id = u"actnImportBP",
         .caption = u"导入建设项目"_s,
         .icon = u"document-import"_s,
         .enabled = [&main] { return main.IsManagerVisible(); },
         .run = [&main] { ImportBuildProjects(main); }},
    });
}

} // namespace kovalt
