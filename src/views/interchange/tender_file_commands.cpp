/*
 * Exports the open section in the file formats of three cities, each behind its own menu command.
 * Every export follows the same path: propose a name, let the user choose the target, ask before
 * replacing, write, then list the files written. Kunming and Wuhu derive several possible names
 * from one chosen path, while Chizhou writes one file whose name and content depend on the
 * ExportKind.
 */
#include "views/interchange/tender_file_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "interchange/cities/exchange_exports.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"
#include "views/interchange/national_commands.h"

namespace kovalt {
namespace {

// The prefix goes straight before the project's name: "0000_" and a project called "G5" give
// "0000_G5".
QString ProposedName(const TKvProject& project, const QString& prefix = {})
{
    return prefix + project.Property().GetBudgetProjectName();
}

// Reduces the dialog's result to the path; an empty optional means that the user cancelled.
std::optional<QString> ChooseTarget(const FileRequest& request)
{
    const std::optional<FileChoice> choice = ChooseFileToSave(request);
    return choice ? std::optional(choice->Path()) : std::nullopt;
}

void ExportTenderFiles(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    // Only adjusted figures can be exported, and the code does not check that the adjustment was
    // calculated, so the user has to confirm it.
    if (!AskYesNo(u"该接口只能导出调价后的数据，请确保已经进行过调价计算。是否继续？"_s))
        return;
    // Without the fixed day work groups the exported file would not be recognised, so the export
    // stops before a file name is asked for.
    if (DayWorkLacksGroups(project)) {
        ShowHintMessage(u"计日工缺少固定ID“劳务”、“材料”、“机械”等子项，导出后无法识别，操作已取消！"_s);
        return;
    }
    const std::optional<QString> chosen = ChooseTarget({.title = u"导出招投标文件"_s,
                                                        .folder = GetAppPath() + u"UserData/"_s,
                                                        .fileName = ProposedName(project, u"0000_"_s),
                                                        .filter = u"招标文件、投标文件|*.YGLZ;*.YGLT"_s});
    // A cancelled dialog ends the test before the path is used. front() needs KunmingFileNames to
    // return at least one name.
    if (chosen && ConfirmReplaceFile(KunmingFileNames(*chosen).front())) {
        ExportKunmingFiles(project, *chosen);
        // The list shown comes from KunmingFileNames and not from the export itself, so the two
        // must agree on how names are formed from the chosen path.
        ShowFilesWritten(frame.Widget(), KunmingFileNames(*chosen));
    }
}

void ExportEconomicBidFiles(ProjectFrame& frame)
{
    TKvProject& project = frame.Project();
    const std::optional<QString> chosen = ChooseTarget({.title = u"导出文件"_s,
                                                        .folder = GetAppPath() + u"UserData/"_s,
                                                        .fileName = ProposedName(project, u"WH_"_s),
                                                        .filter = u"芜湖数据文件|*.WHGLZB;*.WHGLTB;*.WHGLKZJ"_s});
    // The same order as for Kunming: the path is tested first, then the question is asked, and
    // only then is anything written.
    if (chosen && ConfirmReplaceFile(WuhuFileNames(*chosen).front())) {
        ExportWuhuFiles(project, *chosen);
        ShowFilesWritten(frame.Widget(), WuhuFileNames(*chosen));
    }
}

void ExportTenderXML(ProjectFrame& frame, ExportKind kind)
{
    TKvProject& project = frame.Project();
    const QString folder = InterfaceFolder() + u"/池州/"_s;
    // InterfaceFolder creates only its own folder, so the city's subfolder is created here before
    // the dialog opens in it.
    CreateFolder(folder);
    // The kind's word and extension follow the name in ChizhouFileName, so the dialog adds none of its own; the name
    // proposed has them already.
    const std::optional<QString> chosen =
        ChooseTarget({.title = u"导出XML文件"_s,
                      .folder = folder,
                      .fileName = ChizhouFileName(ProposedName(project), kind),
                      .filter = u"池州数据文件(.czglzb;.czglzbkzj;.czgltb)|*.czglzb;*.czglzbkzj;*.czgltb"_s});
    if (!chosen)
        return;
    // A proposal that the user leaves unchanged passes through ChizhouFileName a second time, so
    // that function must cope with a name that already has the kind's word and extension.
    const QString fileName = ChizhouFileName(*chosen, kind);
    if (ConfirmReplaceFile(fileName)) {
        ExportChizhouFile(project, fileName, kind);
        ShowFilesWritten(frame.Widget(), {fileName});
    }
}

// Makes the three Chizhou commands differ only in id, caption and kind. The id is a view, so
// callers pass literals, which outlive the table. The kind is captured by value because the
// command runs long after this function has returned.
ProjectCommand ChizhouCommand(QStringView id, const QString& caption, ExportKind kind)
{
    return {.id = id,
            .caption = caption,
            .hint = u"将当前标段导出为池州%1数据文件"_s.arg(KindWord(kind)),
            .run = [kind](ProjectFrame& frame) { ExportTenderXML(frame, kind); }};
}

} // namespace

void AddTenderFileCommands(CommandTable& table)
{
    table.AddForProject({
        {.id = u"actnExpXML_KM",
         .caption = u"导出昆明..."_s,
         .hint = u"将调价后的当前标段导出为昆明市招标文件和投标文件"_s,
         .run = ExportTenderFiles},
        {.id = u"actnExpXML_WH",
         .caption = u"导出芜湖..."_s,
         .hint = u"将当前标段导出为芜湖招标、投标和招标控制价数据文件"_s,
         .enabled = [](ProjectFrame& frame) { return !frame.Project().IsBillsProject(); },
         .run = ExportEconomicBidFiles},
        ChizhouCommand(u"actnExpXML_CZ_ZB", u"导出池州招标文件..."_s, ExportKind::Tender),
        ChizhouCommand(u"actnExpXML_CZ_TB", u"导出池州投标文件..."_s, ExportKind::Bid),
        ChizhouCommand(u"actnExpXML_CZ_KZJ", u"导出池州招标控制价文件..."_s, ExportKind::ControlPrice),
    });
}

} // namespace kovalt
