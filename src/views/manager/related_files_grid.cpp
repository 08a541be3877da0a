/*
 * Lists the files attached to one build project as a tree with a group for each of three types,
 * and adds the commands that create, import, export, rename, copy and delete them.
 * ShowBuildProjectFiles takes the list from the catalogue into m_files, and the file nodes of the
 * tree hold indexes into it, so the two have to change together. The cell handlers and commands go
 * from a grid row back to a file through FileAt and OwnFileAt. The rows are refilled only by
 * another call of ShowBuildProjectFiles.
 */
#include "views/manager/related_files_grid.h"

#include "controls/grid/painting/grid_colors.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/file_types.h"
#include "foundation/messages/input_dialogs.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"
#include "projects/workspace.h"
#include "views/common/command_table.h"
#include "views/common/main_frame.h"
#include "views/common/plain_grid.h"
#include "views/common/project_frame.h"

#include <QGuiApplication>

namespace kovalt {

RelatedFilesGrid::RelatedFilesGrid(MainFrame& main, QWidget* parent)
    : TWQGrid(parent)
    , m_main(main)
    , m_catalogue(main.GetWorkspace().Catalogue())
{
    setObjectName(u"zgRelaFiles"_s);
    constexpr PlainColumn kColumns[] = {{u"名称"}};
    SetUpPlainGrid(*this, kColumns);
    StretchColumn(*this, 0);
    m_tree.SetColumnIndex(0);
    m_tree.SetGrid(this);

    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const TWqGridTreeNode* node = m_tree.NodeAtRow(cell.y()))
            text = FileAt(cell.y()) ? FileAt(cell.y())->name : node->Data.toString();
    };
    OnCellGetColor = [this](QPoint cell, QColor& color) {
        if (m_tree.NodeAtRow(cell.y()) && !FileAt(cell.y()))
            color = GridColors(*this).header;
    };
    OnCellCanEdit = [this](QPoint cell, bool& allow) { allow = OwnFileAt(cell.y()).has_value(); };
    OnSetCellText = [this](QPoint cell, QString& text) {
        if (const auto file = OwnFileAt(cell.y()))
            RenameRelaFile(m_catalogue, m_buildProjectId, *file, text);
    };
    OnPaste = [](const CellRect&, bool& allow) { allow = false; };

    BuildRows();
    AddCommands();
}

void RelatedFilesGrid::ShowBuildProjectFiles(int buildProjectId)
{
    const bool isOther = buildProjectId != m_buildProjectId;
    // Has to come before the id and the files change: a name still being typed then goes to the
    // file of the project shown so far.
    if (isOther)
        SetEditing(false);
    std::vector<AttachedFile> files = ListAttachedFiles(m_catalogue, buildProjectId);
    // Compares paths in their order, because the nodes hold positions in the list. If they match,
    // the tree and the current row are kept, and a repaint is enough to show a changed name.
    const bool keepsRows = !isOther && std::ranges::equal(files, m_files, {}, &AttachedFile::path, &AttachedFile::path);
    m_buildProjectId = buildProjectId;
    m_files = std::move(files);
    if (keepsRows)
        InvalidateAll();
    else
        BuildRows();
}

void RelatedFilesGrid::BuildRows()
{
    m_tree.Clear();
    // A type without files still gets its heading, so an empty list shows three groups. With the
    // types UnitPrice, FeeRate, UnitPrice in m_files, the first group holds index 1, the second 0
    // and 2, and the third nothing.
    for (const auto type : {RelatedFileType::FeeRate, RelatedFileType::UnitPrice, RelatedFileType::RationLib}) {
        TWqGridTreeNode& group = m_tree.AddChild(nullptr);
        group.Data = RelatedFileCaption(type);
        for (int index = 0; index < std::ssize(m_files); ++index) {
            if (m_files[index].type == type)
                group.AddChild().Data = index;
        }
        group.Expand();
    }
    // Goes to the first file of the first group, or to its heading when that group is empty; later
    // groups are not searched. With one fixed row, this is row 2 or row 1.
    SetCurrentRow(FixedRowCount() + (FileAt(FixedRowCount() + 1) ? 1 : 0));
}

const AttachedFile* RelatedFilesGrid::FileAt(int row) const
{
    const TWqGridTreeNode* node = m_tree.NodeAtRow(row);
    // A heading holds its caption as a string, so the type test turns it away before toInt could
    // read it as 0. The bound counts between the assignment of m_files and the rebuilding of the
    // tree, when old nodes may hold indexes past the new end.
    if (!node || node->Data.typeId() != QMetaType::Int || node->Data.toInt() >= std::ssize(m_files))
        return nullptr;
    return &m_files[node->Data.toInt()];
}

// Returns a copy, which stays valid if m_files is replaced while a dialog or an operation on the
// file runs.
std::optional<AttachedFile> RelatedFilesGrid::OwnFileAt(int row) const
{
    const AttachedFile* file = FileAt(row);
    return file && file->type != RelatedFileType::RationLib ? std::optional(*file) : std::nullopt;
}

void RelatedFilesGrid::AddCommands()
{
    // These tests and the commands below capture this grid, so it has to live for as long as the
    // command table may call them.
    const auto isShown = [this] { return m_main.IsManagerVisible() && m_buildProjectId != kNoNode; };
    const auto onFile = [this, isShown] { return isShown() && OwnFileAt(GetCurrentRow()); };
    // Dereferences without a check, so it may be used only where onFile holds. That is why the
    // delete command asks onFile before it asks whether a section uses the file.
    const auto current = [this] { return *OwnFileAt(GetCurrentRow()); };
    m_main.Commands().Add({
        {.id = u"actnNewFeeFile",
         .caption = u"新建费率文件"_s,
         .icon = u"document-new"_s,
         .enabled = isShown,
         .run = [this] { NewFile(RelatedFileType::FeeRate); }},
        {.id = u"actnNewPriceFile",
         .caption = u"新建单价文件"_s,
         .icon = u"document-new"_s,
         .enabled = isShown,
         .run = [this] { NewFile(RelatedFileType::UnitPrice); }},
        {.id = u"actnImportRelaFile",
         .caption = u"导入"_s,
         .icon = u"document-import"_s,
         .hint = u"导入相关文件"_s,
         .enabled = isShown,
         .run = [this] { Import(); }},
        {.id = u"actnExportRelaFile",
         .caption = u"导出"_s,
         .icon = u"document-export"_s,
         .hint = u"导出相关文件"_s,
         .enabled = onFile,
         .run = [this] { Export(OpenProjects::Save); }},
        {.id = u"actnRenameRelaFile",
         .caption = u"修改名称"_s,
         .icon = u"edit-rename"_s,
         .enabled = onFile,
         .run =
             [this] {
                 // The command can be run while another widget has the focus, so the grid takes it
                 // before the editor opens.
                 setFocus();
                 SetEditing(true);
             }},
        {.id = u"actnSaveAsRelaFile",
         .caption = u"另存为..."_s,
         .icon = u"document-save-as"_s,
         .enabled = onFile,
         .run = [this, current] { SaveRelaFileAs(m_catalogue, m_buildProjectId, current()); }},
        {.id = u"actnDelRelaFile",
         .caption = u"删除"_s,
         .icon = u"edit-delete"_s,
         .hint = u"删除相关文件"_s,
         .enabled = [=, this] { return onFile() && !IsUsedBySection(m_catalogue, m_buildProjectId, current()); },
         .run = [this, current] { DeleteRelaFile(m_catalogue, m_buildProjectId, current()); }},
    });

    // Runs when the context menu is asked for. With Ctrl, Alt and Shift all held on a file row, it
    // exports at once without saving open projects, and the menu callback gives false. In any
    // other case the callback gives true.
    const auto exportsInstead = [this, onFile] {
        constexpr auto kAllThree = Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier;
        if (!QGuiApplication::keyboardModifiers().testFlags(kAllThree) || !onFile())
            return false;
        Export(OpenProjects::Leave);
        return true;
    };
    m_main.Commands().AttachMenu(*this,
                                 {u"actnNewFeeFile", u"actnNewPriceFile", kSeparator, u"actnImportRelaFile",
                                  u"actnExportRelaFile", u"actnSaveAsRelaFile", kSeparator, u"actnRenameRelaFile",
                                  u"actnDelRelaFile"},
                                 [exportsInstead](QMenu&) { return !exportsInstead(); });
}

void RelatedFilesGrid::NewFile(RelatedFileType type)
{
    const QString kind = RelatedFileCaption(type);
    // A cancelled input gives no name, and nothing is created.
    if (const auto name = InputQueryDialog(u"新建"_s + kind, u"请输入%1名称"_s.arg(kind), {}, InputKind::FileName))
        NewRelaFile(m_catalogue, m_buildProjectId, type, *name);
}

void RelatedFilesGrid::Import()
{
    // Carries just the id of the project; the other members keep their defaults.
    BuildProjectEntry target{.id = m_buildProjectId};
    if (const auto fileName = SelectFileToOpen(GetFileDialogFilter(FileDialogKind::UnitPriceOrFeeRate)))
        ImportRelaFile(m_catalogue, target, *fileName);
}

void RelatedFilesGrid::Export(OpenProjects openProjects)
{
    // Relies on the current row holding a fee-rate or unit-price file, which both callers have
    // tested with onFile.
    const AttachedFile file = *OwnFileAt(GetCurrentRow());
    const auto fileName = AskExportFileName(m_catalogue.GetProjectName(m_buildProjectId), file);
    if (!fileName)
        return;
    // Saves the open projects that bear the file's name, so that their pending changes are stored
    // before the export. A save that fails gives up the export, though projects saved before it
    // stay saved. With OpenProjects::Leave the loop changes nothing.
    for (ProjectFrame* frame : m_main.Frames()) {
        const bool isNamesake = SameText(frame->Project().BaseData().GetProjectName(), file.name);
        if (isNamesake && openProjects == OpenProjects::Save && !m_main.GetWorkspace().Save(frame->Project()))
            return;
    }
    ExportRelaFile(file, *fileName);
}

} // namespace kovalt
