/*
 * Keeps a grid of copied rations in step with the project's active library and offers actions that
 * put the selected one into the project. FollowLibraries calls the derived page's LoadLibrary when
 * the library changes, and the page hands its result to ShowRations, which replaces the rows and
 * selects the first. The actions work from the code of the current row. UpdateActions decides
 * afresh whether they are enabled after a new list, a click in the grid, a change of the ration
 * data, or a run of an action.
 */
#include "views/libraries/rations/ration_list_pane.h"

#include "controls/grid/grid.h"
#include "foundation/messages/guarded.h"
#include "foundation/text/text_helpers.h"
#include "libraries/rations/ration_book.h"
#include "model/project/project.h"
#include "model/rations/choosing/library_rations.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"

#include <QAction>
#include <QMouseEvent>

namespace kovalt {
namespace {

// The values index kColumns and the text list in OnGetCellText, so all three must keep one order.
enum Column { kCodeCol, kNameCol, kUnitCol, kPriceCol };
constexpr PlainColumn kColumns[] = {{u"编号", 76}, {u"名称", 110}, {u"单位", 64}, {u"基价", 58, Qt::AlignRight}};
constexpr int kHintWidth = 500;
constexpr int kHintPause = 500;

} // namespace

RationListPane::RationListPane(ProjectFrame& frame, const QString& addCaption, QWidget* parent)
    : ProjectView(frame, parent)
    , m_grid(new TWQGrid(this))
{
    m_add = AddAction(u"添加定额"_s, u"list-add"_s, u"添加定额"_s,
                      [this, addCaption] { AddLibraryRation(Project(), SelectedCode(), addCaption); });
    m_insert = AddAction(u"插入定额"_s, u"edit-table-insert-row-above"_s, u"从当前位置添加定额"_s,
                         [this] { InsertLibraryRation(Project(), SelectedCode()); });
    m_replace = AddAction(u"替换定额"_s, u"document-replace"_s, u"替换当前定额"_s,
                          [this] { ReplaceByLibraryRation(Project(), SelectedCode()); });
    SetUpGrid();
    FollowLibraries();

    TKvRationData& rations = Project().RationData();
    const auto update = [this] { UpdateActions(); };
    // Both updates wait for the event loop, so UpdateActions reads the project after the code that
    // emitted the signal has returned.
    connect(&rations, &TKvRationData::Changed, this, update, Qt::QueuedConnection);
    connect(&rations.lmvRations(), &TlmDataView::CurrentChanged, this,
            [this, update] { QMetaObject::invokeMethod(this, update, Qt::QueuedConnection); });
}

void RationListPane::SetUpGrid()
{
    SetUpPlainGrid(*m_grid, kColumns);
    StretchColumn(*m_grid, kNameCol);
    m_grid->SetOption(goRowSelect);
    m_grid->SetHintPause(kHintPause);
    m_grid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    m_grid->OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (const Row* row = RowAt(cell.y())) {
            const QStringList texts{row->code, row->name, row->unit, FormatFloat(u"0.####", row->basePrice)};
            text = texts.value(cell.x());
        }
    };
    m_grid->OnShowHint = [this](QPoint cell, GridHint& hint) {
        const Row* row = RowAt(cell.y());
        // The row is a copy, but the resource text comes from the library itself, so there is no
        // hint once that is closed.
        if (!row || !OpenLib() || cell.x() != kNameCol)
            return;
        hint.text = row->name + u'\n' + OpenLib()->GetRationGLJText(row->code);
        hint.canShow = true;
        hint.maxWidth = kHintWidth;
    };
    m_grid->OnMouseDown = [this](const QMouseEvent& event) {
        // trigger() does nothing on a disabled action, so the state is brought up to date before
        // the double click uses it.
        UpdateActions();
        if (IsLeftDoubleClick(event) && RowAt(m_grid->MouseToCell(event.pos()).y()))
            m_add->trigger();
    };
}

void RationListPane::FollowLibraries()
{
    const auto load = [this] {
        const int poolId = OpenLib() ? OpenLib()->PoolID() : -1;
        const QString fileName = OpenLib() ? OpenLib()->GetFileName() : QString();
        // exchange returns the old pair, while the right side is a reference read after the store,
        // so old is compared with new. If {3, file} is shown and {3, file} is still open, nothing
        // is loaded; once that library is closed the pair becomes {-1, empty} and LoadLibrary
        // runs.
        if (std::exchange(m_loaded, {poolId, fileName}) != m_loaded)
            RunGuarded([this] { LoadLibrary(); });
    };
    // Only records the library. LoadLibrary is pure virtual here and cannot be dispatched from
    // this constructor, so the derived constructor makes the first load.
    m_loaded = OpenLib() ? std::pair(OpenLib()->PoolID(), OpenLib()->GetFileName()) : std::pair(-1, QString());
    TKvProjectRationLibs* libs = &Project().RationLibs();
    connect(libs, &TKvProjectRationLibs::ListChanged, this, load);
    connect(libs, &TKvProjectRationLibs::ActiveLibChanged, this, load);
    connect(libs, &TKvProjectRationLibs::NewLibOpened, this, load);
    // Skips the comparison, since a library that is read again can keep its handle and file name.
    connect(libs, &TKvProjectRationLibs::LibraryReloaded, this, [this] { RunGuarded([this] { LoadLibrary(); }); });
}

QAction* RationListPane::AddAction(const QString& caption, const QString& icon, const QString& hint,
                                   std::function<void()> run)
{
    auto* action = new QAction(QIcon::fromTheme(icon), caption, this);
    action->setToolTip(hint);
    connect(action, &QAction::triggered, this, [this, action, run = std::move(run)] {
        RunGuarded([&] {
            // A tool button does not take the focus, so a cell may still be open on the row that is about to change.
            for (TWQGrid* grid : Frame().Widget().findChildren<TWQGrid*>())
                grid->SetEditing(false);
            // Closing an editor may change the project, so the action is judged again and runs
            // only if it is still enabled.
            UpdateActions();
            if (action->isEnabled())
                run();
        });
        UpdateActions();
    });
    return action;
}

void RationListPane::UpdateActions()
{
    // The rows outlast a closed library, so a selected row alone does not prove that there is a
    // library to take it from.
    const bool selected = SelectedRow() && OpenLib();
    m_add->setEnabled(selected);
    m_insert->setEnabled(selected && CanInsertLibraryRation(Project()));
    m_replace->setEnabled(selected && CanReplaceByLibraryRation(Project()));
}

void RationListPane::showEvent(QShowEvent* event)
{
    ProjectView::showEvent(event);
    // Going through the member pointer still reaches a derived override.
    QMetaObject::invokeMethod(this, &RationListPane::UpdateActions, Qt::QueuedConnection);
}

TKvProjectRationLib* RationListPane::OpenLib() const
{
    TKvProjectRationLib* lib = Project().RationLibs().ActiveLib();
    return lib && lib->IsOpened() ? lib : nullptr;
}

void RationListPane::ShowRations(const std::vector<const LibRation*>& rations)
{
    m_rows.clear();
    for (const LibRation* ration : rations)
        m_rows.push_back({ration->code, ration->name, FormatUnitText(ration->unit), ration->basePrice});
    m_grid->SetRowCount(m_grid->FixedRowCount() + RationCount());
    // In an empty list RowAt finds nothing at this row, so SelectedRow is null and UpdateActions
    // disables the actions.
    m_grid->Selection().SetCurrent({kCodeCol, m_grid->FixedRowCount()});
    m_grid->InvalidateAll();
    UpdateActions();
}

// Takes the first exact, case-sensitive match. An unknown code leaves the current row alone and
// returns false.
bool RationListPane::SelectCode(const QString& code)
{
    const auto found = std::ranges::find(m_rows, code, &Row::code);
    if (found != m_rows.end())
        m_grid->SetCurrentRow(m_grid->FixedRowCount() + static_cast<int>(found - m_rows.begin()));
    return found != m_rows.end();
}

const RationListPane::Row* RationListPane::RowAt(int gridRow) const
{
    // With one fixed row, grid row 1 is index 0 and the heading gives -1, hence null. The pointer
    // holds until ShowRations next clears the rows.
    const int index = gridRow - m_grid->FixedRowCount();
    return index >= 0 && index < RationCount() ? &m_rows[index] : nullptr;
}

const RationListPane::Row* RationListPane::SelectedRow() const
{
    return RowAt(m_grid->GetCurrentRow());
}

QString RationListPane::SelectedCode() const
{
    return SelectedRow() ? SelectedRow()->code : QString();
}

} // namespace kovalt
