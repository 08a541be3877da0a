/*
 * Adds the commands that arrange the project windows, show or hide the project manager and detach
 * a window. They work through the main window's ProjectWindows object, captured by reference, so
 * it has to outlive the commands.
 */
#include "platform/strings.h"
#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/main_window/project_windows.h"
#include "views/common/command_table.h"
#include "views/common/project_frame.h"

namespace kovalt {

void AddWindowCommands(TKvMainForm& window)
{
    ProjectWindows& windows = window.Windows();
    // Evaluated on each call, so the arranging commands follow the windows opened and closed
    // later.
    const auto hasWindows = [&windows] { return !windows.Forms().isEmpty(); };
    // Caption, icon and Qt orientation agree for the two tile commands, but the ids do not follow
    // them: actnTileH passes Qt::Vertical and actnTileV passes Qt::Horizontal.
    window.Commands().Add({
        {.id = u"actnManageProjects",
         .caption = u"建设项目管理"_s,
         .checked = [&windows] { return windows.IsManagerVisible(); },
         .run = [&windows] { windows.ShowManager(!windows.IsManagerVisible()); }},
        {.id = u"actnCascade",
         .caption = u"层叠"_s,
         .icon = u"window-duplicate"_s,
         .enabled = hasWindows,
         .run = [&windows] { windows.Cascade(); }},
        {.id = u"actnTileH",
         .caption = u"纵向平铺"_s,
         .icon = u"view-split-top-bottom"_s,
         .enabled = hasWindows,
         .run = [&windows] { windows.Tile(Qt::Vertical); }},
        {.id = u"actnTileV",
         .caption = u"横向平铺"_s,
         .icon = u"view-split-left-right"_s,
         .enabled = hasWindows,
         .run = [&windows] { windows.Tile(Qt::Horizontal); }},
        {.id = u"actnReAlignForms",
         .caption = u"重排窗口"_s,
         .enabled = hasWindows,
         .run = [&windows] { windows.ArrangeIcons(); }},
    });
    window.Commands().AddForProject({
        {.id = u"xbbSingleForm",
         .caption = u"分屏"_s,
         .icon = u"window-new"_s,
         .enabled = [](ProjectFrame& frame) { return !frame.Widget().isWindow(); },
         .run = [&windows](ProjectFrame&) { windows.Detach(); }},
    });
}

} // namespace kovalt
