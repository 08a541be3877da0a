/*
 * Adds the commands that start the companion editors and the one that shows the options dialog. An
 * editor's command is added only if the editor is installed, and its file is looked up when the
 * command runs, from the project then in front. Accepted options are applied by the dialog first,
 * then by the main window and the project windows.
 */
#include "foundation/messages/progress.h"
#include "foundation/settings/digit_config.h"
#include "libraries/fee_rates/fee_rate_lib.h"
#include "model/fees/project_fee_rate_lib.h"
#include "model/project/project.h"
#include "model/unit_prices/project_unit_price_lib.h"
#include "platform/strings.h"
#include "projects/global_digits.h"
#include "projects/workspace.h"
#include "shell/commands/shell_commands.h"
#include "shell/dialogs/options_dialog.h"
#include "shell/main_window.h"
#include "shell/main_window/project_windows.h"
#include "shell/project_window/project_window.h"
#include "shell/startup/companions.h"
#include "views/common/command_table.h"

namespace kovalt {
namespace {

void ShowOptionsDialog(TKvMainForm& window)
{
    // Their page has no tab, so the file is where a user changes them.
    DigitConfigInfo().LoadFromFile(TKvDigitConfigInfo::GetIniFileName());
    // Built after the digit settings are read again, so the dialog starts from what the file holds
    // now.
    TKvOptionForm dialog(&window);
    if (dialog.exec() != QDialog::Accepted)
        return;
    // Kept until the windows have taken over the options, as the projects follow the new digits
    // last.
    const bool digitsChanged = dialog.ApplyOptions();
    window.ApplyOptions();
    for (TKvProjForm* form : window.Windows().Forms())
        form->ApplyOptions();
    if (digitsChanged)
        FollowGlobalDigits(window.GetWorkspace().Projects());
    SetMainStatusProgress(0);
}

/// `fileOf` names the file of the project in front that the editor starts with.
void AddEditor(TKvMainForm& window, Command command, Companion editor, QString (*fileOf)(const TKvProject&) = nullptr)
{
    if (!IsInstalled(editor))
        return;
    // With fileOf exactly one argument is passed, an empty string if no project is in front;
    // without it the argument list is empty.
    command.run = [&window, editor, fileOf] {
        const TKvProject* project = window.ActiveProject();
        StartCompanion(editor, fileOf ? QStringList{project ? fileOf(*project) : QString()} : QStringList());
    };
    window.Commands().Add(std::move(command));
}

} // namespace

void AddToolCommands(TKvMainForm& window)
{
    AddEditor(window, {u"xbRationLibEditor", u"定额库编辑器"_s}, Companion::Normsmith);
    // Captures nothing, which lets it convert to the plain function pointer AddEditor takes.
    AddEditor(window, {u"xbFeeRateEditor", u"费率文件编辑器"_s}, Companion::Ratesmith, [](const TKvProject& project) {
        const TKvFeeRateLib* file = project.FeeRateLib().FeeRateFile();
        return file ? file->FileName() : QString();
    });
    AddEditor(window, {u"xbUnitPriceEditor", u"单价文件编辑器"_s}, Companion::Pricesmith,
              [](const TKvProject& project) { return project.UnitPriceLib().FileName(); });
    window.Commands().Add(Command{.id = u"xbOptions", .caption = u"选项"_s, .icon = u"configure"_s, .run = [&window] {
                                      ShowOptionsDialog(window);
                                  }});
}

} // namespace kovalt
