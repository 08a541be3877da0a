/*
 * Keeps one price table in the grid, either the window's own file or the copy inside an open
 * project. Opening, creating and saving under another name all end in Show, which moves the grid's
 * view, the title and the file actions together with m_file. The grid is detached by Show(nullptr)
 * before the own file is closed or a project's copy is reopened. After a save, the other open
 * projects that name the same path reload their copies.
 */
#include "views/libraries/prices/price_file_editor.h"

#include "controls/adapters/grid_adapter.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/file_dialogs.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "libraries/prices/price_table_file.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_list.h"
#include "platform/paths.h"
#include "platform/strings.h"

#include <QBoxLayout>
#include <QToolBar>

namespace kovalt {
namespace {

const QString kExtension = u".zdat"_s;

/// Every project has a copy of its own.
std::vector<PriceTableFile*> CopiesInProjects(const QString& path, PriceTableFile& (*fileOf)(const TKvProject&))
{
    std::vector<PriceTableFile*> copies;
    for (int index = 0; index < GetProjList().Count(); ++index) {
        const TKvProject* project = GetProjList().GetItem(index).Project();
        // A list entry may have no project, or one that is not open; neither has a copy to offer.
        // The pointers returned belong to the projects and are meant for use at once.
        if (!project || !project->IsOpen())
            continue;
        if (PriceTableFile& file = fileOf(*project); file.IsOpen() && SamePath(file.FileName(), path))
            copies.push_back(&file);
    }
    return copies;
}

} // namespace

// The columns are kept as a span, so the array behind kind.columns must outlive the window. m_grid
// has to stay declared before m_adapter, which is constructed from it.
PriceFileEditor::PriceFileEditor(Kind kind, std::unique_ptr<PriceTableFile> ownFile, QWidget* parent)
    : EditorWindow(parent)
    , m_kind(std::move(kind))
    , m_ownFile(std::move(ownFile))
    , m_grid(new TWQGrid)
    , m_adapter(new TlmGridDBA(m_grid))
{
    m_adapter->Bind(*m_grid, m_kind.columns);
    m_grid->OnCellCanEdit = [this](QPoint, bool& allow) { allow = m_file != nullptr; };
    Body().addWidget(m_grid, 1);
    ToolBar().addAction(CreateAction(u"新建"_s, u"document-new"_s, [this] { New(); }));
    ToolBar().addAction(CreateAction(u"打开"_s, u"document-open"_s, [this] { Open(); }));
    ToolBar().addAction(CreateFileAction(u"保存"_s, u"document-save"_s, [this] { Save(); }));
    ToolBar().addAction(CreateFileAction(u"另存"_s, u"document-save-as"_s, [this] { SaveAs(); }));
    ToolBar().addSeparator();
    // These inherited actions change the table, so they join the list that Show switches on and
    // off.
    m_fileActions << m_delete << m_cut << m_paste;
    m_grid->setFocus();
}

PriceFileEditor::~PriceFileEditor()
{
    // The view may belong to m_ownFile, which goes with the members, before the base class deletes
    // the child widgets. Detaching first keeps the adapter from holding a view that is gone.
    m_adapter->SetDataView(nullptr);
}

QAction* PriceFileEditor::CreateFileAction(const QString& caption, const QString& icon, std::function<void()> work)
{
    return m_fileActions.emplace_back(CreateAction(caption, icon, std::move(work)));
}

void PriceFileEditor::Start(PriceTableFile* file)
{
    Show(file && file->IsOpen() ? file : nullptr);
}

void PriceFileEditor::Show(PriceTableFile* file)
{
    m_file = file;
    if (file)
        file->OpenView();
    m_adapter->SetDataView(file ? &file->View() : nullptr);
    setWindowTitle(u"%1 - %2"_s.arg(m_kind.title, file ? file->FileName() : u"未打开文件"_s));
    for (QAction* action : std::as_const(m_fileActions))
        action->setEnabled(file != nullptr);
}

FileRequest PriceFileEditor::Request() const
{
    return {.folder = m_kind.folder, .filter = m_kind.filter, .defaultExt = kExtension};
}

void PriceFileEditor::Open()
{
    const auto choice = ChooseFileToOpen(Request());
    // The question about unsaved changes comes after the choice of a file, so cancelling the file
    // dialog leaves everything as it was.
    if (!choice || !QueryClose())
        return;
    const TKvWaitCursor wait;
    Show(nullptr);
    m_ownFile->Close();
    // With several projects on the same file, the copy of the first in the list is edited and the
    // others catch up on saving. If the file cannot be opened, the window stays empty, as the
    // former one has been let go.
    if (const auto copies = CopiesInProjects(choice->Path(), m_kind.fileOf); !copies.empty())
        Show(copies.front());
    else if (m_ownFile->Open(choice->Path()))
        Show(m_ownFile.get());
}

void PriceFileEditor::New()
{
    const auto choice = ChooseFileToSave(Request());
    if (!choice)
        return;
    QString path = choice->Path();
    // The extension is completed before the checks, so they look at the name that will be written.
    EnsureFileExt(path, kExtension);
    // An open project would go on with its own copy, and write it back over the new file.
    if (!CopiesInProjects(path, m_kind.fileOf).empty()) {
        ShowHintMessage(u"文件[%1]正被打开的项目使用，不能用新文件替换它。"_s.arg(path));
        return;
    }
    if (!ConfirmReplaceFile(path) || !QueryClose())
        return;
    const TKvWaitCursor wait;
    Show(nullptr);
    m_ownFile->Close();
    if (m_ownFile->Create(path))
        Show(m_ownFile.get());
}

bool PriceFileEditor::Save()
{
    const TKvWaitCursor wait;
    if (!m_file->Save())
        return false;
    PassOnToProjects();
    return true;
}

void PriceFileEditor::SaveAs()
{
    const auto choice = ChooseFileToSave(Request());
    if (!choice)
        return;
    QString path = choice->Path();
    EnsureFileExt(path, kExtension);
    if (!ConfirmReplaceFile(path))
        return;

    const TKvWaitCursor wait;
    const QString oldPath = m_file->FileName();
    if (!m_file->SaveAs(path))
        return;
    // A project stays with the file that it names; the editing goes on in the new one.
    if (PriceTableFile* projects = m_file; projects != m_ownFile.get() && !SamePath(path, oldPath)) {
        // For example, a project's copy of a.zdat is saved as b.zdat: the copy goes back to a.zdat
        // as it is on disk, and the own file opens b.zdat with the edits.
        Show(nullptr);
        projects->Open(oldPath);
        Show(m_ownFile->Open(path) ? m_ownFile.get() : nullptr);
    } else {
        Show(m_file);
    }
    PassOnToProjects();
}

void PriceFileEditor::PassOnToProjects()
{
    // SaveAs gets here without a file when the own file could not open the new path.
    if (!m_file)
        return;
    for (PriceTableFile* copy : CopiesInProjects(m_file->FileName(), m_kind.fileOf)) {
        if (copy != m_file)
            copy->Reload();
    }
}

bool PriceFileEditor::QueryClose()
{
    // Dropping the changes means reloading, because the object may be a project's copy that lives
    // on after this window and would keep the rejected edits.
    return !m_file || !m_file->HasChanges() ||
           SaveOrDrop(
               m_kind.saveQuestion, [this] { return Save(); }, [this] { m_file->Reload(); });
}

} // namespace kovalt
