/*
 * Defines the commands for creating, opening, copying, renaming and deleting nodes of the tree,
 * and the tree's context menu. One NodeActions object, owned by the grid, registers the commands;
 * their lambdas call back into it, and it reads the selected node afresh each time. Actions ask
 * the user for what they need, and a cancelled dialog ends them without a change. Several actions
 * use the selected node without testing it, so their enabled conditions are what guarantees a node
 * of the right kind.
 */
#include "views/manager/node_commands.h"

#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/input_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/settings/config_info.h"
#include "model/history/backup_folders.h"
#include "platform/strings.h"
#include "projects/management/attached_files.h"
#include "projects/management/section_copies.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/manager/catalogue_grid.h"
#include "views/manager/dialogs/selection_dialogs.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMenu>
#include <QUrl>

namespace kovalt {
namespace {

/// What the commands do: ask, and make one call.
class NodeActions : public QObject
{
public:
    // The grid becomes the QObject parent and so deletes this object. The registered lambdas hold
    // `this`, so the commands must not be run or tested once the grid is gone.
    NodeActions(MainFrame& main, CatalogueGrid& grid)
        : QObject(&grid)
        , m_main(main)
        , m_grid(grid)
        , m_catalogue(main.GetWorkspace().Catalogue())
    {
        AddCreatingCommands();
        AddSectionCommands();
        AddEditingCommands();
    }

private:
    using Kind = CatalogueNodeType;

    // Null when nothing is selected. A command whose action dereferences the result needs a
    // condition from When(), or a test of its own.
    CatalogueNode* Selected() const { return m_catalogue.Tree().GetSelectedNode(); }

    // Builds a condition that is worked out anew at each call. The order of the tests matters, as
    // the type may be read only when there is a node. With the kinds Folder and BuildProject, a
    // selected section counts 0 and the command is disabled.
    std::function<bool()> When(std::vector<Kind> kinds) const
    {
        return [this, kinds = std::move(kinds)] {
            return m_main.IsManagerVisible() && Selected() && std::ranges::count(kinds, Selected()->Type()) > 0;
        };
    }

    void AddCreatingCommands();
    void AddSectionCommands();
    void AddEditingCommands();

    void NewFolderIn(CatalogueNode* parent)
    {
        // The parent decides where the folder goes: the selected node for a subfolder, that node's
        // parent for a folder beside it, or null when nothing is selected. A cancelled dialog
        // gives no name, and nothing is created.
        if (const auto name = InputQueryDialog(u"新建文件夹"_s, u"请输入文件夹名称"_s, {}, InputKind::FileName))
            NewFolder(m_catalogue, parent, *name);
    }

    void AskForBuildProject()
    {
        if (const auto name = InputQueryDialog(u"新建建设项目"_s, u"请输入建设项目名称"_s, {}, InputKind::FileName))
            NewBuildProject(m_catalogue, *name);
    }

    void NewSection()
    {
        // An empty tree has no place for a section, so the user is told to make a folder first and
        // is asked for its name at once. The command ends with that; the section has to be asked
        // for again.
        if (m_catalogue.Tree().Count() > 0) {
            m_main.NewProject(GetBuildProjectID(m_catalogue));
            return;
        }
        ShowHintMessage(u"请先新建一个文件夹。"_s);
        NewFolderIn(nullptr);
    }

    void InsertFiles()
    {
        AddSectionFiles(m_catalogue, ChooseFilesToOpen({.folder = GetConfigInfo().GetProjectsPath(),
                                                        .filter = GetFileDialogFilter(FileDialogKind::AllDataFiles)}));
    }

    void CopySection()
    {
        const CatalogueNode& section = *Selected();
        // The dialog gives no value when no target was chosen, and then nothing is copied.
        if (const auto target = SelectBuildProject(m_catalogue, &m_grid))
            CopySectionTo(m_catalogue, section, *target);
    }

    void SaveAs()
    {
        const CatalogueNode& section = *Selected();
        const bool canCopy = HasLinkedFiles(m_catalogue, section);
        // The dialog opens with the section's present name, and with copying of linked files
        // preset only if there are any to copy.
        auto choice = AskSaveAsName(SaveAsPrompt(), {section.Name(), canCopy}, canCopy, &m_grid);
        // Asks again while the name is empty or already taken under the same parent. The section
        // itself is one of those children, so its own name is refused too. With sections A and B,
        // saving A as B brings the dialog back with B in its prompt, and C ends the loop. The last
        // answer is passed in again, which keeps the choice about linked files. Cancelling empties
        // `choice`, so the loop stops and nothing is saved.
        while (choice && (choice->name.isEmpty() || m_catalogue.FindChildNode(section.ParentID(), choice->name)))
            choice = AskSaveAsName(SaveAsPrompt(choice->name), *choice, canCopy, &m_grid);
        if (choice) {
            SaveSectionAs(m_catalogue, section, choice->name,
                          choice->copyRelaFiles ? LinkedFileUse::Copy : LinkedFileUse::Share);
        }
    }

    void OpenBackupFolder()
    {
        const QString folder = RestorePointFolder(Selected()->FileName());
        // Checked before opening, so that a section without backups gets its own message and not
        // the one for a folder that could not be opened.
        if (!QFileInfo(folder).isDir())
            ShowWarningMessage(u"当前项目无备份数据。"_s);
        else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(folder)))
            ShowWarningMessage(u"无法打开文件夹[%1]。"_s.arg(folder));
    }

    void CopyToFolder()
    {
        if (const auto folder = BrowseForFolderDialog({}, u"请选择路径"_s))
            CopyBuildProjectFiles(m_catalogue, Selected()->ID(), *folder);
    }

    MainFrame& m_main;
    CatalogueGrid& m_grid;
    TManageProjects& m_catalogue;
};

void NodeActions::AddCreatingCommands()
{
    // actnNewSection has no condition, so it can be used on an empty tree, a case NewSection
    // handles; actnNewTender runs the same action but needs a construction project or section
    // selected. actnNewFolder also works with nothing selected, but not on a section.
    m_main.Commands().Add({
        {.id = u"actnNewSection",
         .caption = u"新建"_s,
         .icon = u"document-new"_s,
         .hint = u"新建分段"_s,
         .run = [this] { NewSection(); }},
        {.id = u"actnNewFolder",
         .caption = u"新建文件夹"_s,
         .icon = u"folder-new"_s,
         .enabled = [this] { return m_main.IsManagerVisible() && !(Selected() && Selected()->IsProjectFile()); },
         .run = [this] { NewFolderIn(Selected() ? Selected()->Parent() : nullptr); }},
        {.id = u"actnNewSubFolder",
         .caption = u"新建子文件夹"_s,
         .icon = u"folder-new"_s,
         .enabled = When({Kind::Folder}),
         .run = [this] { NewFolderIn(Selected()); }},
        {.id = u"actnNewBP",
         .caption = u"新建建设项目"_s,
         .icon = u"project-development-new-template"_s,
         .enabled = When({Kind::Folder, Kind::BuildProject}),
         .run = [this] { AskForBuildProject(); }},
        {.id = u"actnNewTender",
         .caption = u"新建分段文件"_s,
         .icon = u"document-new"_s,
         .enabled = When({Kind::BuildProject, Kind::Section}),
         .run = [this] { NewSection(); }},
        {.id = u"actnInsert",
         .caption = u"导入..."_s,
         .icon = u"document-import"_s,
         .hint = u"将分段文件加入所选建设项目"_s,
         .enabled = When({Kind::BuildProject, Kind::Section}),
         .run = [this] { InsertFiles(); }},
    });
}

void NodeActions::AddSectionCommands()
{
    // These actions dereference the selected node without a test, so each command here is tied to
    // a selected section.
    m_main.Commands().Add({
        {.id = u"actnOpenSection",
         .caption = u"打开"_s,
         .icon = u"document-open"_s,
         .hint = u"打开分段"_s,
         .enabled = When({Kind::Section}),
         .run = [this] { m_main.OpenProject(Selected()->FileName(), Selected()->ParentID()); }},
        {.id = u"actnCopyProject",
         .caption = u"复制到..."_s,
         .icon = u"edit-copy"_s,
         .hint = u"复制分段到其它建设项目..."_s,
         .enabled = When({Kind::Section}),
         .run = [this] { CopySection(); }},
        {.id = u"actnSaveSectionAs",
         .caption = u"另存为..."_s,
         .icon = u"document-save-as"_s,
         .hint = u"另存分段文件"_s,
         .enabled = When({Kind::Section}),
         .run = [this] { SaveAs(); }},
        {.id = u"actnOpenHistoryDir",
         .caption = u"打开备份路径"_s,
         .icon = u"document-open-folder"_s,
         .enabled = When({Kind::Section}),
         .run = [this] { OpenBackupFolder(); }},
    });
}

void NodeActions::AddEditingCommands()
{
    // Shared by renaming and deleting. Renaming also needs the current cell to be in the name
    // column.
    const auto onAnyNode = When({Kind::Folder, Kind::BuildProject, Kind::Section});
    m_main.Commands().Add({
        {.id = u"actnBPCopyTo",
         .caption = u"复制到..."_s,
         .icon = u"edit-copy"_s,
         .enabled = When({Kind::BuildProject}),
         .run = [this] { CopyToFolder(); }},
        {.id = u"actnCalculateBuildProject",
         .caption = u"∑造价计算"_s,
         .enabled = When({Kind::BuildProject}),
         .run = [this] { CalculateSelectedBuildProject(m_catalogue); }},
        {.id = u"actnEditBPName",
         .caption = u"修改名称"_s,
         .icon = u"edit-rename"_s,
         .enabled = [this, onAnyNode] { return onAnyNode() && m_grid.GetCurrentCol() == CatalogueGrid::kNameCol; },
         .run = [this] { m_grid.RenameSelection(); }},
        {.id = u"actnDelBP",
         .caption = u"删除"_s,
         .icon = u"edit-delete"_s,
         .hint = u"删除文件夹/建设项目"_s,
         .enabled = onAnyNode,
         .run = [this] { DeleteNode(m_catalogue, *Selected()); }},
    });
}

/// The menu serves three kinds of node, and shows only what applies.
bool DropDisabledItems(QMenu& menu)
{
    // actions() returns a copy of the list, so taking items out of the menu does not disturb the
    // loop. removeAction does not delete the action, so the command itself lives on.
    for (QAction* action : menu.actions()) {
        if (!action->isEnabled())
            menu.removeAction(action);
    }
    return true;
}

} // namespace

void AddNodeCommands(MainFrame& main, CatalogueGrid& grid)
{
    // Not lost: the constructor hands the object to the grid, which deletes it.
    new NodeActions(main, grid);
    // Goes through the command table by id, so a double click and the menu item share one action.
    grid.OnSectionDoubleClick = [&main] { main.Commands().Run(u"actnOpenSection"); };
    // The menu names its commands by id. The manager's frame calls this function before
    // AddPackageCommands, so ids such as actnImport and actnExport are listed here before their
    // commands have been added.
    main.Commands().AttachMenu(
        grid, {u"actnOpenSection",   kSeparator,        u"actnNewFolder",     u"actnNewSubFolder",
               u"actnNewBP",         u"actnNewTender",  kSeparator,           u"actnInsert",
               u"actnCopyProject",   u"actnBPCopyTo",   u"actnSaveSectionAs", u"actnOpenHistoryDir",
               kSeparator,           u"actnImport",     u"actnImportBP",      u"actnImportProject",
               kSeparator,           u"actnExport",     u"actnExportBP",      u"actnExportSingleProject",
               u"actnBatchExportBP", u"actnExpXML_ZJ",  kSeparator,           u"actnCalculateBuildProject",
               kSeparator,           u"actnEditBPName", u"actnDelBP"},
        DropDisabledItems);
}

} // namespace kovalt
