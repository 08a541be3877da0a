/*
 * Adds four commands that pass fixed bills between an owner and the bidders, and a tool button
 * whose menu lists them. The two exports share one function and the two imports another, and the
 * ExchangeSide given by the command tells the parties apart. Each acts on the catalogue node that
 * is selected when it runs. The menu refers to the commands by the ids declared at the top.
 */
#include "views/manager/static_bills_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "platform/strings.h"
#include "projects/management/node_operations.h"
#include "projects/packages/static_bills_exchange.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/form_helpers.h"
#include "views/common/main_frame.h"
#include "views/manager/catalogue_selection.h"

#include <QMenu>
#include <QScopeGuard>
#include <QToolBar>
#include <QToolButton>

namespace kovalt {
namespace {

constexpr QStringView kOwnerExport = u"actnOwnerExport";
constexpr QStringView kBidderExport = u"actnBidderExport";
constexpr QStringView kBidderImport = u"actnBidderImport";
constexpr QStringView kOwnerImport = u"actnOwnerImport";

// Counts no selection as a folder, so that canImport refuses both with one test.
bool IsFolderSelected(const MainFrame& main)
{
    const CatalogueNode* node = SelectedNode(main);
    return !node || node->IsFolder();
}

/// Empty when no section is selected: the export tells the user to pick one.
QString SelectedSectionFile(const MainFrame& main)
{
    const CatalogueNode* node = SelectedNode(main);
    return node && node->IsProjectFile() ? node->FileName() : QString{};
}

void ExportSelectedSection(MainFrame& main, ExchangeSide side)
{
    SetMainStatusProgress(0, u"正在导出固化清单..."_s);
    // Puts the status text back on each way out, be it a finished export, an empty result or an
    // exception.
    const auto reset = qScopeGuard([] { SetMainStatusProgress(0, u"就绪"_s); });
    // Passed in as a callback, so the export decides whether to ask for a file and which name to
    // propose.
    const StaticBillsHooks hooks{.chooseExportFile = [](const QString& proposed) {
        return ExecuteSaveDialog(proposed, GetFileDialogFilter(FileDialogKind::StaticBills), kStaticBillsExt);
    }};
    // An empty name means that there is no package to report.
    if (const QString package = ExportStaticBills(main.GetWorkspace(), SelectedSectionFile(main), side, hooks);
        !package.isEmpty())
        ShowFilesWritten(main.Widget(), {package});
}

void ImportToSelection(MainFrame& main, ExchangeSide side)
{
    const std::optional<FileChoice> choice =
        ChooseFileToOpen({.folder = GetConfigInfo().GetOutputPath(),
                          .filter = GetFileDialogFilter(FileDialogKind::StaticBills),
                          .defaultExt = kStaticBillsExt});
    // Looked up after the dialog has closed, so no node pointer is held while the dialog runs.
    // Without a choice or a node, nothing is imported.
    const CatalogueNode* node = SelectedNode(main);
    if (choice && node)
        ImportStaticBills(main.GetWorkspace(), choice->Path(), side, node->ID());
}

} // namespace

void AddStaticBillsCommands(MainFrame& main)
{
    // A construction project and a section both pass, and the import gets the id of whichever is
    // selected. The exports have no such test and can be started without a section.
    const auto canImport = [&main] { return main.IsManagerVisible() && !IsFolderSelected(main); };
    // Listed in the order in which a package travels: out from the owner, in to the bidder, back
    // out, and in to the owner.
    main.Commands().Add({
        {.id = kOwnerExport,
         .caption = u"业主生成固化清单"_s,
         .icon = u"document-export"_s,
         .hint = u"将选中的标段导出为固化清单，发给投标人"_s,
         .run = [&main] { ExportSelectedSection(main, ExchangeSide::Owner); }},
        {.id = kBidderImport,
         .caption = u"投标人接收业主清单"_s,
         .icon = u"document-import"_s,
         .hint = u"将业主的固化清单导入为选中建设项目的新标段"_s,
         .enabled = canImport,
         .run = [&main] { ImportToSelection(main, ExchangeSide::Bidder); }},
        {.id = kBidderExport,
         .caption = u"投标人上交最终报价"_s,
         .icon = u"mail-send"_s,
         .hint = u"将报价后的固化清单导出，交回业主"_s,
         .run = [&main] { ExportSelectedSection(main, ExchangeSide::Bidder); }},
        {.id = kOwnerImport,
         .caption = u"业主接收投标人报价数据"_s,
         .icon = u"mail-receive"_s,
         .hint = u"导入投标人交回的报价，须在源文件所在建设项目下接收"_s,
         .enabled = canImport,
         .run = [&main] { ImportToSelection(main, ExchangeSide::Owner); }},
    });
}

void AddStaticBillsButton(MainFrame& main, QToolBar& bar)
{
    auto* button = new QToolButton(&bar);
    button->setObjectName(u"tbStaticBills"_s);
    button->setText(u"固化清单"_s);
    button->setIcon(QIcon::fromTheme(u"view-list-details"_s));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    // A click anywhere on the button opens the menu, as the button has no action of its own.
    button->setPopupMode(QToolButton::InstantPopup);
    // Beside the text, as the arrows of the other buttons of the bar, rather than below its last character.
    button->setStyleSheet(u"QToolButton { padding-right: 14px; }"
                          u"::menu-indicator { subcontrol-origin: padding; subcontrol-position: center right; }"_s);
    // Needs the button as its parent, because setMenu does not take ownership.
    auto* menu = new QMenu(button);
    // Grouped by party here, unlike the table: the owner's pair first, then the bidder's.
    main.Commands().Fill(*menu, {kOwnerExport, kOwnerImport, kSeparator, kBidderImport, kBidderExport});
    button->setMenu(menu);
    bar.addWidget(button);
}

} // namespace kovalt
