/*
 * Carries out the project commands for fee rates: choosing, restoring and exporting the rate file,
 * and the two calculation dialogs. AddFeeCommands enters the handlers in the command table, and
 * each receives the project window it is to work on. Handlers that replace rates ask first, and a
 * refusal at any question ends the command before it changes the rates. After an accepted
 * calculation dialog the fee view is refreshed, if there is one.
 */
#include "views/fees/fee_commands.h"

#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "model/fees/fee_rates.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/project.h"
#include "platform/paths.h"
#include "platform/strings.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/project_frame.h"
#include "views/fees/fee_dialogs.h"
#include "views/fees/fee_rate_view.h"
#include "views/manager/dialogs/related_file_chooser.h"

namespace kovalt {
namespace {

// Compares with the declining answer of the button set in use, so the same test serves both
// OK/Cancel and Yes/No.
bool Confirm(const QString& text, Buttons buttons)
{
    return WarningMessageBox(text, u"注意"_s, buttons) != DecliningAnswer(buttons);
}

void SelectFile(ProjectFrame& frame)
{
    TKvProjectFeeRateLib& link = frame.Project().FeeRateLib();
    // The chooser is given the name of the linked file, or an empty one when no file is linked.
    const auto path = BrowseRelaFile(frame.GetWorkspace().Catalogue(), frame.Project().BaseData().BuildProjectPath(),
                                     RelatedFileType::FeeRate,
                                     link.IsLinked() ? link.FeeRateFile()->FileName() : QString(), &frame.Widget());
    if (!path || !Confirm(u"将以所选费率文件内的费率重新计算造价，继续吗？"_s, Buttons::OkCancel))
        return;
    // Created after the questions, so that the wait cursor covers the work and not the dialogs.
    const TKvWaitCursor wait;
    link.OpenFeeRateFile(*path);
}

void RestoreRates(ProjectFrame& frame)
{
    if (!Confirm(u"还原费率数据将以当前使用的费率文件为准，替换全部费率数据。\r\n您确定要继续吗？"_s, Buttons::YesNo))
        return;
    const TKvWaitCursor wait;
    frame.Project().FeeRateLib().ResetRatesFromFile();
}

void ExportFile(ProjectFrame& frame)
{
    const auto choice = ChooseFileToSave({.title = u"导出文件"_s,
                                          .folder = GetConfigInfo().GetFeeRatePath(),
                                          .fileName = SanitizeFileName(frame.Project().FeeRateLib().GetFeeFileTitle()),
                                          .filter = GetFileDialogFilter(FileDialogKind::FeeRate),
                                          .defaultExt = kFeeRateExt});
    if (!choice)
        return;
    QString path = choice->Path();
    // The extension is settled before the question about replacing, so that the question concerns
    // the very path that is written.
    EnsureFileExt(path, kFeeRateExt);
    // The order matters: a refusal to replace the file also skips saving, and a project that could
    // not be saved is not exported.
    if (!ConfirmReplaceFile(path) || !frame.GetWorkspace().Save(frame.Project()))
        return;
    const TKvWaitCursor wait;
    // The status bar names the file only when the export reports success.
    if (frame.Project().FeeRateLib().ExportFeeRateFile(path))
        ShowFilesWritten(frame.Widget(), {path});
}

void RefreshFeeView(ProjectFrame& frame)
{
    // The view is null while the window holds no fee page, and then there is nothing to refresh.
    if (auto* view = frame.View<TfrmFeeRateView>())
        view->RefreshParams();
}

void CalcCrossBlocks(ProjectFrame& frame)
{
    const auto* view = frame.View<TfrmFeeRateView>();
    // Starts from the item selected in the fee view. Without a view, or with a current ID of 0,
    // the dialog opens for the winter item.
    const int paramId = view && view->CurrentParamID() != 0 ? view->CurrentParamID() : FeeItemID::Winter;
    if (ExecuteFeeCrossBlock(frame.Project(), paramId, &frame.Widget()))
        RefreshFeeView(frame);
}

void CalcColdHigh(ProjectFrame& frame)
{
    if (!ExecuteColdHighRates(frame.Project(), &frame.Widget()))
        return;
    // Reported before the view is refreshed, so that the view reads the rates after the change is
    // known.
    frame.Project().FeeRates().MarkRatesChanged();
    RefreshFeeView(frame);
}

} // namespace

void AddFeeCommands(CommandTable& table)
{
    // The ids are what the rest of the program can refer to a command by, so a caption may change
    // more freely than an id.
    table.AddForProject({
        {.id = u"actnSelectFeeFile", .caption = u"选择费率文件"_s, .icon = u"document-open"_s, .run = SelectFile},
        {.id = u"actnRestoreFeeRates", .caption = u"还原费率数据"_s, .icon = u"document-revert"_s, .run = RestoreRates},
        {.id = u"actnExportFeeFile", .caption = u"导出费率文件"_s, .icon = u"document-export"_s, .run = ExportFile},
        {.id = u"actnFeeCrossBlock", .caption = u"跨区加权计算"_s, .run = CalcCrossBlocks},
        {.id = u"actnColdHigh", .caption = u"高寒高海拔"_s, .run = CalcColdHigh},
    });
}

} // namespace kovalt
