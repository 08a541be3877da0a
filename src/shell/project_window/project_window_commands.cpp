/*
 * Registers the actions of a project window in the command table. A command is a record of
 * callbacks that are handed the ProjectFrame to act on, so one registration serves all open
 * projects and no window is kept here. Callbacks that need more than the frame's interface reach
 * the concrete window through WindowOf and its tool pane through ToolsOf. Page commands are made
 * from the ProjectPages() table and tool commands by ToolCommand, while the others are written out
 * where they are added.
 */
#include "shell/project_window/project_window_commands.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/vat_reform.h"
#include "model/search/bookmarks.h"
#include "platform/strings.h"
#include "shell/project_window/font_switch.h"
#include "shell/project_window/project_pages.h"
#include "shell/project_window/project_window.h"
#include "shell/project_window/side_bars.h"
#include "shell/project_window/tool_pane_host.h"
#include "views/bills/fairy/bills_fairy_view.h"
#include "views/common/command_conditions.h"
#include "views/common/command_table.h"
#include "views/search/search_view.h"
#include "views/tool_pane/tool_pane.h"

namespace kovalt {
namespace {

TKvProjForm& WindowOf(ProjectFrame& frame)
{
    // The cast is not checked at run time, so a frame passed to these commands must be a
    // TKvProjForm.
    return static_cast<TKvProjForm&>(frame);
}

ToolPaneHost& ToolsOf(ProjectFrame& frame)
{
    return WindowOf(frame).Tools();
}

ProjectCommand PageCommand(const PageEntry& entry)
{
    // The page is copied out so that the callbacks hold a plain value and no reference to the
    // entry. No project is known at this point, so a command is made for every entry, and its
    // visible callback later hides it in windows that lack the page.
    const ProjectPage page = entry.page;
    return {.id = entry.commandId,
            .caption = entry.commandCaption.toString(),
            .icon = entry.item.icon.toString(),
            .visible = [page](ProjectFrame& frame) { return WindowOf(frame).HasPage(page); },
            .checked = [page](ProjectFrame& frame) { return frame.Project().ActiveView() == page; },
            .run = [page](ProjectFrame& frame) { frame.SwitchView(page); }};
}

void ToggleTool(ToolPaneHost& tools, ToolPage page)
{
    // The same command opens and closes: if its page is in front the pane is hidden, and if
    // another page is in front the pane stays open and changes to this one.
    if (tools.Shows(page)) {
        tools.Hide();
        return;
    }
    const TKvWaitCursor wait;
    tools.Show(page);
    // Show() has created the pane if there was none, so Pane() may be used from here on.
    tools.Pane()->FocusSearchBox();
}

// The pages beside which the tool pane docks.
bool BesideToolPane(ProjectFrame& frame)
{
    const ProjectPage page = frame.Project().ActiveView();
    return page == ProjectPage::Bills || page == ProjectPage::Apportionment;
}

ProjectCommand ToolCommand(QStringView id, const QString& caption, const QString& icon, ToolPage page)
{
    return {.id = id,
            .caption = caption,
            .icon = icon,
            .enabled = BesideToolPane,
            .checked = [page](ProjectFrame& frame) { return ToolsOf(frame).Shows(page); },
            .run = [page](ProjectFrame& frame) { ToggleTool(ToolsOf(frame), page); }};
}

void ToggleToolPane(ProjectFrame& frame)
{
    // Show() without a page returns to the page shown last, or to the ration assistant the first
    // time.
    if (ToolsOf(frame).IsOpen())
        ToolsOf(frame).Hide();
    else
        ToolsOf(frame).Show();
}

void SetBookmark(ProjectFrame& frame)
{
    // The bookmark is toggled first, so that the list opened next already reflects it. The pane
    // has to be shown before the search view is asked for, since it may not exist until then.
    Bookmarks::ToggleCurrent(frame.Project());
    frame.ShowToolPane(ToolPage::Search);
    frame.View<TfrmSearchAndReplace>()->ShowBookmarks(frame.Project().BillsData().GetCurrentBillID());
}

void AdjustForVat(ProjectFrame& frame)
{
    // The conversion changes consumption, machine prices, profit and tax rates according to the
    // question, so nothing is touched without a yes.
    if (AskYesNo(u"将根据交办公路[2016]66号文，\n自动调整：定额消耗、台班单价、利润率、税率；\n"
                 "需手工：修改材料价格、选择费率标准、采购保管费率、分摊、调价。\n确认要调整吗？ "_s))
        ConvertToVat(frame.Project());
}

void AddToolPaneCommands(CommandTable& commands)
{
    // The caption given here is the fixed one. captionNow replaces it with the name that the
    // project in front uses for its library.
    ProjectCommand billsLib = ToolCommand(u"actnShowBillsLib", u"清单范本"_s, u"view-catalog"_s, ToolPage::BillsLib);
    billsLib.captionNow = [](ProjectFrame& frame) { return frame.Project().GetBillsLibraryCaption(); };
    // The wizard belongs to the regional variant, and needs a chapter file.
    ProjectCommand billsFairy =
        ToolCommand(u"actnShowBillsElf", u"清单精灵"_s, u"tools-wizard"_s, ToolPage::BillsFairy);
    // This replaces the condition that ToolCommand has set, so BesideToolPane must be asked again
    // here.
    billsFairy.enabled = [](ProjectFrame& frame) { return BesideToolPane(frame) && HasBillsFairyChapters(); };
    billsFairy.visible = [](ProjectFrame&) { return GetConfigInfo().GetRegionalVariant(); };
    commands.AddForProject({
        ToolCommand(u"actnShowRationAssistant", u"定额选择"_s, u"view-list-text"_s, ToolPage::RationAssistant),
        ToolCommand(u"actnShowFindRation", u"定额模糊查找"_s, u"edit-find-project"_s, ToolPage::RationSearch),
        billsLib,
        ToolCommand(u"actnShowBlockManager", u"块模板库"_s, u"folder-templates"_s, ToolPage::BlockManager),
        ToolCommand(u"actnShowSearchAndReplace", u"查找定位"_s, u"edit-find"_s, ToolPage::Search),
        billsFairy,
        {.id = u"actnToggleToolPane",
         .caption = u"展开工具视图"_s,
         .icon = u"view-split-left-right"_s,
         .enabled = BesideToolPane,
         .checked = [](ProjectFrame& frame) { return ToolsOf(frame).IsOpen(); },
         .captionNow =
             [](ProjectFrame& frame) { return ToolsOf(frame).IsOpen() ? u"收起工具视图"_s : u"展开工具视图"_s; },
         .run = ToggleToolPane},
        {.id = u"actnFloatToolPane",
         .caption = u"浮动窗口"_s,
         .enabled = [](ProjectFrame& frame) { return BesideToolPane(frame) && ToolsOf(frame).IsOpen(); },
         .captionNow = [](ProjectFrame& frame) { return ToolsOf(frame).IsFloating() ? u"停靠窗口"_s : u"浮动窗口"_s; },
         .run = [](ProjectFrame& frame) { ToolsOf(frame).ToggleFloating(); }},
    });
}

} // namespace

void AddProjectWindowCommands(CommandTable& commands)
{
    // These commands include the pages without a button in the side bar.
    for (const PageEntry& entry : ProjectPages())
        commands.AddForProject({PageCommand(entry)});
    AddToolPaneCommands(commands);
    commands.AddForProject({
        {.id = u"actnShowViewBar",
         .caption = u"视图栏"_s,
         .checked = [](ProjectFrame& frame) { return WindowOf(frame).SideBars().BarsShown(); },
         .run =
             [](ProjectFrame& frame) {
                 // The state is read from the column itself and not kept here, so the command
                 // stays in step with the strip that folds the same bars.
                 SideColumn& column = WindowOf(frame).SideBars();
                 column.ShowBars(!column.BarsShown());
             }},
        {.id = u"actnFontSize",
         .caption = u"放大字号"_s,
         .icon = u"format-font-size-more"_s,
         .captionNow =
             [](ProjectFrame& frame) { return HasLargeFonts(frame.Widget()) ? u"还原字号"_s : u"放大字号"_s; },
         .run = [](ProjectFrame& frame) { SetLargeFonts(frame.Widget(), !HasLargeFonts(frame.Widget())); }},
        {.id = u"actnCalculate",
         .caption = u"造价计算(本分段)"_s,
         .icon = u"accessories-calculator"_s,
         .hint = u"造价计算"_s,
         .run = [](ProjectFrame& frame) { frame.CalculateAll(); }},
        {.id = u"actnSetBookmark",
         .caption = u"设置/取消书签批注  (Alt+鼠标点击)"_s,
         .icon = u"bookmark-new"_s,
         .enabled = OnBill,
         .run = SetBookmark},
        {.id = u"actnYGZ", .caption = u"调整营改增"_s, .run = AdjustForVat},
    });
}

} // namespace kovalt
