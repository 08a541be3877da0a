// Binding an adapter to its grid and its view, and finding its columns.

#include "controls/adapters/grid_adapter.h"

#include "controls/grid/cells/button_cells.h"
#include "controls/grid/cells/check_box_cell.h"
#include "controls/grid/cells/fixed_cell.h"
#include "controls/grid/editors/cell_editor.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"

#include <QEvent>

namespace kovalt {
namespace {

/// The header cell of a bound grid. A column without a title has none, rather than a running number.
class TlmGridDBAFixedCell : public TWqProFixedCell
{
public:
    // A header cell with no text still reports that it is not blank, while cells of the fixed
    // columns below the header keep the base rule.
    bool IsBlank() const override { return !IsFixedRow() && TWqProFixedCell::IsBlank(); }
    QString HeaderText() const override { return IsFixedRow() ? GetDisplayText() : TWqProFixedCell::HeaderText(); }
};

void SetFixedClass(TWQGrid& grid, CellClass cellClass)
{
    // The class alone is not enough: it is then applied to the header rows across the whole width.
    // A null class takes the adapter's header cells off again.
    grid.CellClasses().SetFixedCellClass(cellClass);
    grid.CellClasses().ApplyCellClasses({0, 0, grid.ColCount(), grid.FixedRowCount()});
}

} // namespace

TlmCustomGridDBA::Update::Update(TlmCustomGridDBA& adapter)
    : m_adapter(adapter)
{
    m_adapter.BeginUpdate();
}

TlmCustomGridDBA::Update::~Update()
{
    // The refresh in EndUpdate can throw, and an exception that leaves a destructor ends the
    // program, so the call runs guarded.
    RunGuarded([this] { m_adapter.EndUpdate(); });
}

TlmCustomGridDBA::TlmCustomGridDBA(QObject* parent)
    : QObject(parent)
{
}

TlmCustomGridDBA::~TlmCustomGridDBA()
{
    if (m_view)
        m_view->RemoveListener(this);
    ReleaseGrid();
}

void TlmCustomGridDBA::SetGrid(TWQGrid* grid)
{
    if (grid == m_grid)
        return;
    if (TWQGrid* const old = m_grid) {
        // This must come before ReleaseGrid, which drops the hooks and m_grid: a text saved as the
        // editor closes still needs GridSetCellText to reach its record.
        old->SetEditing(false);
        m_columns.AdoptGridChanges();
        ReleaseGrid();
        for (int col = 0; col < old->ColCount(); ++col)
            old->CellClasses().SetColCellClass(col, nullptr);
        SetFixedClass(*old, nullptr);
    }
    if (grid)
        TakeGrid(*grid);
}

void TlmCustomGridDBA::Bind(TWQGrid& grid, std::span<const GridColumn> columns)
{
    for (const GridColumn& column : columns) {
        // Each bar in a title starts another header line: "A|B|C" has two bars and needs 3 rows,
        // so a grid with 1 fixed row gets 3. A title without a bar never adds a row, even to a
        // grid that has none.
        const int lines = static_cast<int>(column.title.count(u'|')) + 1;
        if (lines > 1 && lines > grid.FixedRowCount())
            grid.SetFixedRowCount(lines);
    }
    // The columns are assigned before the grid is taken, so that RebuildColumns in TakeGrid
    // already finds them.
    m_columns.Assign(columns);
    SetGrid(&grid);
}

void TlmCustomGridDBA::TakeGrid(TWQGrid& grid)
{
    grid.SetEditing(false);
    SetFixedClass(grid, kCellClass<TlmGridDBAFixedCell>);
    // Set before the calls below, because InstallHooks and the row and column updates work through
    // m_grid.
    m_grid = &grid;
    // When this signal comes the grid is already partly destroyed, so the pointer is only dropped;
    // ReleaseGrid would still call into the grid.
    connect(&grid, &QObject::destroyed, this, [this] {
        m_grid = nullptr;
        m_columns.LeaveGrid();
    });
    grid.Editor().installEventFilter(this);
    grid.SetOption(goCellNotMaintainData);
    InstallHooks();
    grid.AttachAdapter(this);
    RebuildColumns();
    ResetRows();
}

void TlmCustomGridDBA::InstallHooks()
{
    GridHooks& hooks = m_grid->Hooks();
    hooks.drawCell = [this](QPainter&, const QRect&, QPoint cell, TWqCustomDrawStage, bool& defaultDraw) {
        // With 1 header row and 10 records EndRow is 11: rows 0 to 10 are drawn by default, and
        // from row 11 on only the fixed columns are.
        defaultDraw = cell.y() < EndRow() || cell.x() < m_grid->FixedColCount();
    };
    hooks.drawCellText = std::bind_front(&TlmCustomGridDBA::GridDrawCellText, this);
    hooks.moveCurrent = std::bind_front(&TlmCustomGridDBA::GridMoveCurrent, this);
    hooks.getCellEditor = std::bind_front(&TlmCustomGridDBA::GridGetCellEditor, this);
    hooks.editorLoad = std::bind_front(&TlmCustomGridDBA::GridEditorLoadCell, this);
    hooks.editorSave = std::bind_front(&TlmCustomGridDBA::GridEditorSaveCell, this);
    hooks.getText = std::bind_front(&TlmCustomGridDBA::GridGetCellText, this);
    hooks.keyAccept = std::bind_front(&TlmCustomGridDBA::GridKeyPress, this);
    hooks.currentChanged = std::bind_front(&TlmCustomGridDBA::GridCurrentChanged, this);
    hooks.setText = std::bind_front(&TlmCustomGridDBA::GridSetCellText, this);
    hooks.canEdit = std::bind_front(&TlmCustomGridDBA::GridCellCanEdit, this);
    hooks.keyDown = std::bind_front(&TlmCustomGridDBA::GridKeyDown, this);
    hooks.beforePasteRow = std::bind_front(&TlmCustomGridDBA::PasteRowBegin, this);
    hooks.afterPasteRow = [this](int) { PasteRowEnd(); };
    hooks.holdRows = std::bind_front(&TlmCustomGridDBA::HoldRows, this);
    hooks.findHeldRow = std::bind_front(&TlmCustomGridDBA::FindHeldRow, this);
    hooks.releaseRows = std::bind_front(&TlmCustomGridDBA::ReleaseRows, this);
}

void TlmCustomGridDBA::ReleaseGrid()
{
    // m_grid is null from here on, so a second call returns at once and whatever runs below sees
    // an adapter without a grid.
    TWQGrid* const grid = std::exchange(m_grid, nullptr);
    if (!grid)
        return;
    m_held = {};
    m_columns.LeaveGrid();
    // Without this, the later destruction of the old grid would clear the pointer to the grid that
    // replaced it.
    grid->disconnect(this);
    grid->Editor().removeEventFilter(this);
    // The hooks are those of the adapter that came last.
    if (grid->Adapters().endsWith(this)) {
        grid->Hooks() = {};
        grid->SetOption(goCellNotMaintainData, false);
    }
    grid->DetachAdapter(this);
}

bool TlmCustomGridDBA::eventFilter(QObject*, QEvent* event)
{
    // Qt sends these two events when the editor itself is shown or hidden, not when a parent is.
    // The record is kept from the opening on, so that GridSetCellText writes to it even if the
    // rows have shifted since.
    if (event->type() == QEvent::ShowToParent) {
        const TwqCell* const cell = m_grid->Editor().Cell();
        m_edited = cell ? RecordAtRow(cell->GetRow()) : nullptr;
    } else if (event->type() == QEvent::HideToParent) {
        m_edited = nullptr;
        // A change of the row count that had to wait for the editor is queued, so it runs after
        // the hiding is finished and not in the middle of it.
        if (m_rowCountWaits)
            QMetaObject::invokeMethod(
                this, [this] { RunGuarded([this] { FitRowCount(); }); }, Qt::QueuedConnection);
    }
    return false;
}

void TlmCustomGridDBA::AttachView(TlmDataView* view)
{
    if (view == m_view)
        return;
    // Editing ends while m_view is still the old view, to which the open text belongs.
    m_columns.EndEditing();
    if (m_view) {
        m_view->RemoveListener(this);
        m_view->disconnect(this);
    }
    m_view = view;
    // Columns made from the old view go, which lets Refresh fill the empty list from the new one.
    // Columns given through Bind stay.
    DropAutoCreatedColumns();
    if (view) {
        view->AddListener(this);
        // Another record can come to stand in the current row without the view having moved.
        connect(view, &TlmDataView::CurrentChanged, this, [this] { FollowView(); });
    }
    if (IsActive())
        Refresh();
    else
        ResetRows();
}

void TlmCustomGridDBA::ClearDataView()
{
    // The view is only forgotten here, not called. Columns and row count stay, and the repainted
    // cells find no record and come out empty.
    m_view = nullptr;
    if (m_grid)
        m_grid->InvalidateAll();
}

void TlmCustomGridDBA::DropAutoCreatedColumns()
{
    constexpr int kUnboundColCount = 5;
    if (!m_columns.AutoCreated())
        return;
    m_columns.Clear();
    if (!m_grid)
        return;
    const TWQGrid::Update update(*m_grid);
    m_grid->SetColCount(1);
    m_grid->SetColCount(kUnboundColCount);
}

void TlmCustomGridDBA::Refresh()
{
    if (!IsActive())
        DropAutoCreatedColumns();
    else if (m_columns.Count() == 0)
        m_columns.FillFromView(*m_view);
    // Columns come before rows, and row heights last, since they depend on both.
    RebuildColumns();
    ResetRows();
    if (!m_grid)
        return;
    const TWQGrid::Update update(*m_grid);
    if (IsActive())
        m_grid->AutoRowHeights();
    else
        m_grid->ClearData();
}

void TlmCustomGridDBA::EndUpdate()
{
    // An end without a begin stops at 0. At -1 the next BeginUpdate would only reach 0, and
    // IsUpdating would stay false.
    m_updates = std::max(m_updates - 1, 0);
    if (IsActive())
        Refresh();
}

void TlmCustomGridDBA::SetExtendRowCount(int count)
{
    m_extendRowCount = std::max(count, 0);
    ResetRows();
}

void TlmCustomGridDBA::SetColumnsIncludeFixedCol(bool include)
{
    // The switch moves the first column: with 1 fixed column it stands at grid column 1, or at 0
    // once fixed columns are included.
    if (std::exchange(m_columnsIncludeFixedCol, include) != include)
        RebuildColumns();
}

TlmGridColumn* TlmCustomGridDBA::ColumnByFieldName(QStringView name) const
{
    const int index = IndexOfFieldName(name);
    return index >= 0 ? &m_columns[index] : nullptr;
}

TlmGridColumn& TlmCustomGridDBA::operator[](QStringView name) const
{
    TlmGridColumn* const column = ColumnByFieldName(name);
    if (!column)
        throw ElmGridDBA(u"Can not find column '%1'"_s.arg(name));
    return *column;
}

int TlmCustomGridDBA::GridColOfField(QStringView name) const
{
    const int position = VisibleIndexOfField(name);
    // Hidden columns do not count: the third visible column has position 2, and with 1 fixed
    // column it is grid column 3.
    return position >= 0 ? FirstGridCol() + position : -1;
}

QString TlmCustomGridDBA::FieldNameAtGridCol(int col) const
{
    const TlmGridColumn* const column = ColumnAtGridCol(col);
    return column ? column->FieldName() : QString();
}

TlmViewColumn* TlmCustomGridDBA::ViewColumnAtGridCol(int col) const
{
    const TlmGridColumn* const column = ColumnAtGridCol(col);
    return column ? column->ViewColumn() : nullptr;
}

TlmField* TlmCustomGridDBA::FieldAtGridCol(int col) const
{
    const TlmViewColumn* const column = ViewColumnAtGridCol(col);
    // Null also for a view column without a field of its own; the lookup field is not used
    // instead.
    return column ? column->Field() : nullptr;
}

CellClass TlmCustomGridDBA::CellClassOf(const TlmGridColumn& column, int) const
{
    // A class set on the column wins over its edit type.
    if (column.OwnCellClass())
        return column.OwnCellClass();
    switch (column.EditType()) {
    case TlmGridEditType::lgeCheckBox:
        return kCellClass<TWqCheckBoxCell>;
    case TlmGridEditType::lgeComboBox:
        return kCellClass<TWqComboCell>;
    case TlmGridEditType::lgeEllipsisBtn:
        return kCellClass<TWqEllipsisBtnCell>;
    case TlmGridEditType::lgeNormal:
        break;
    }
    return kCellClass<TWqProEditCell>;
}

TlmGridDBA::TlmGridDBA(QObject* parent)
    : TlmCustomGridDBA(parent)
{
}

TlmGridDBA::TlmGridDBA(TWQGrid& grid, std::span<const GridColumn> columns, TlmDataView* view)
    : TlmGridDBA()
{
    // The columns come first: attaching an active view to an empty list would fill it from the
    // view.
    Bind(grid, columns);
    AttachView(view);
}

} // namespace kovalt
