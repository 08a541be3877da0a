/*
 * Adds the command that exports the open section to a cost data file whose extension depends on
 * the project's type, and supplies the folder where interchange exports start. The export settles
 * the file name first, then asks about replacing, and writes last.
 */
#include "views/interchange/national_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "interchange/xml/national_port.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"

namespace kovalt {
namespace {

constexpr QStringView kNationalFilter = u"造价数据文件新全国(*.jygs;*.gkgs;*.sjgs;*.sgys;*.qdys;*.gcjs;*.sjys)|*.jygs;*"
                                        u".gkgs;*.sjgs;*.sgys;*.qdys;*.gcjs;*.sjys";

void ExportNational(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    const ProjectType type = project.GetProjType();
    // The project's name is free text, so it is made fit for a file name before it is proposed.
    const QString proposed = SanitizeFileName(project.Property().GetBudgetProjectName());
    const std::optional<FileChoice> choice = ChooseFileToSave({.title = u"导出文件"_s,
                                                               .folder = InterfaceFolder(),
                                                               .fileName = WithNationalExtension(proposed, type),
                                                               .filter = kNationalFilter.toString(),
                                                               .defaultExt = NationalFileExtension(type)});
    if (!choice)
        return;
    // The user may have changed the name in the dialog, so the extension is applied again. The
    // replace question and the export both use this result; asking about the raw choice could name
    // a different file from the one written.
    const QString fileName = WithNationalExtension(choice->Path(), type);
    if (!ConfirmReplaceFile(fileName))
        return;
    ShowFilesWritten(frame.Widget(), {ExportNationalFile(project, fileName)});
}

} // namespace

QString InterfaceFolder()
{
    // The path has no slash at its end, so callers that want a subfolder must begin theirs with
    // one.
    const QString folder = WithTrailingSlash(GetAppPath()) + u"UserData/接口"_s;
    CreateFolder(folder);
    return folder;
}

void AddNationalExchangeCommands(CommandTable& table)
{
    table.AddForProject({
        {.id = u"actnExpXML_QG_Cur",
         .caption = u"导出造价数据标准新(全国-当前标段)..."_s,
         .icon = u"document-export"_s,
         .hint = u"将当前标段导出为公路工程造价数据标准文件"_s,
         .run = ExportNational},
    });
}

} // namespace kovalt
