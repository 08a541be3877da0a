#pragma once

#include "controls/adapters/adapter_actions.h"
#include "controls/adapters/columns/column_list.h"
#include "controls/grid/grid.h"
#include "data/dataset/data_view.h"

#include <QScopedValueRollback>

namespace kovalt {

class ElmGridDBA : public Error
{
public:
    using Error::Error;
};

/// Shows the records of a view in a grid, one to a row with blank rows below, and keeps the current record and the
/// current row in step. It uses only the grid's hooks, so the grid's events are the page's. The grid, the view and the
/// adapter may go in any order.
class TlmCustomGridDBA : public QObject, public IGridDBAAction, public IlmDataViewListener
{
public:
    /// BeginUpdate and EndUpdate for one scope.
    class [[nodiscard]] Update
    {
    public:
        explicit Update(TlmCustomGridDBA& adapter);
        ~Update();
        Q_DISABLE_COPY_MOVE(Update)

    private:
        TlmCustomGridDBA& m_adapter;
    };

    ~TlmCustomGridDBA() override;

    /// Fired by the tree and cursor adapters.
    TWqGridRowMoveEvent OnBeforeGridRowMove;
    TWqGridRowMoveEvent OnGridRowMoved;
    /// The decimals of columns that have digits. Unassigned, the user's general settings give them.
    std::function<int(Digit)> OnGetDigits;

    TWQGrid* Grid() const { return m_grid; }
    /// Give the grid its fixed columns first.
    void SetGrid(TWQGrid* grid);
    /// Takes the grid and the columns, and adds header rows if the titles need more.
    void Bind(TWQGrid& grid, std::span<const GridColumn> columns);
    TlmDataView* DataView() const { return m_view; }
    virtual void SetDataView(TlmDataView* view) { AttachView(view); }
    bool IsActive() const override { return m_view && m_view->Active(); }

    TlmGridDBAOptions Options() const { return m_options; }
    bool HasOption(TlmGridDBAOption option) const { return m_options.testFlag(option); }
    void SetOptions(TlmGridDBAOptions options) { m_options = options; }
    void SetOption(TlmGridDBAOption option, bool on = true) { m_options.setFlag(option, on); }
    /// The number of blank rows.
    int ExtendRowCount() const { return m_extendRowCount; }
    void SetExtendRowCount(int count);
    bool ColumnsIncludeFixedCol() const { return m_columnsIncludeFixedCol; }
    void SetColumnsIncludeFixedCol(bool include);

    /// Left empty, it gets a column for each column of the view.
    TlmGridColumnList& Columns() { return m_columns; }
    const TlmGridColumnList& Columns() const { return m_columns; }
    /// Needed only after a change of the grid's fixed columns or rows.
    void RebuildColumns() { m_columns.Changed(); }
    void MoveColumn(const TlmGridColumn& column, int index) { m_columns.Move(m_columns.IndexOf(&column), index); }
    int ColumnVisibleCount() const { return m_columns.VisibleCount(); }

    // For a name that no column has these give null or -1; so do the last two for a hidden column.
    TlmGridColumn* ColumnByFieldName(QStringView name) const;
    int IndexOfFieldName(QStringView name) const { return m_columns.IndexOfFieldName(name); }
    int VisibleIndexOfField(QStringView name) const { return m_columns.VisibleIndexOf(ColumnByFieldName(name)); }
    int GridColOfField(QStringView name) const;
    /// A column that must exist: `adapter[u"Code"].SetVisible(false)`.
    TlmGridColumn& operator[](QStringView name) const;

    TlmGridColumn* ColumnAtGridCol(int col) const { return m_columns.VisibleAt(col - FirstGridCol()); }
    int ColumnIndexAtGridCol(int col) const { return m_columns.IndexOf(ColumnAtGridCol(col)); }
    QString FieldNameAtGridCol(int col) const;
    TlmViewColumn* ViewColumnAtGridCol(int col) const;
    /// A figure is read whole: each column of figures (one with digits, or set to the right) widens to the widest text
    /// of the view's records, those of collapsed rows too, measured in the font given, and a digit's room before it so
    /// that it stays apart from the figure on its left. A column that is wide enough keeps its width. Apart from this,
    /// a figure that paints cut widens its column as soon as the painting is over, unless the user has dragged it.
    void WidenFigureColumns(const QFont& font);
    TlmField* FieldAtGridCol(int col) const;

    int RecordCount() const { return IsActive() ? m_view->RecordCount() : 0; }
    /// Null for header and blank rows.
    template <class Record = TlmDataRecord>
    Record* RecordAtRow(int row) const
    {
        return static_cast<Record*>(FindRecordAtRow(row));
    }
    /// The grid row, or -1.
    virtual int RowOfRecord(const TlmDataRecord* record) const;
    /// From top to bottom.
    std::vector<RecordPtr> SelectedRecords() const;

    /// The view's position of the current row.
    int GetCurrentIndex() const;
    void SetCurrentIndex(int index);
    /// Makes the row's record the current one; false when the row has none.
    virtual bool GotoRow(int row);

    /// In between, changes of the records do not reach the grid. Every end refreshes it.
    void BeginUpdate() { ++m_updates; }
    void EndUpdate();
    bool IsUpdating() const { return m_updates > 0; }

    void ClearDataView() override;
    void Refresh() override;
    void UpdateRowCount() override;
    void RefreshRow(int index) override;
    void RefreshColumn(const QString& fieldName) override;
    void LocateRow(int) override { FollowView(); }

    bool CanInsert() override;
    bool CanDelete() override;
    bool CanMoveUp() override;
    bool CanMoveDown() override;
    bool Insert() override;
    bool Delete() override;
    /// These exchange the keys of the view's index, so they need one.
    bool MoveUp() override;
    bool MoveDown() override;

protected:
    explicit TlmCustomGridDBA(QObject* parent);

    void AttachView(TlmDataView* view);
    /// Whether an operation may run at all.
    virtual bool IsReady() const { return m_grid && IsActive(); }
    /// The row of the first record, and the row after the last.
    int FirstRow() const { return m_grid ? m_grid->FixedRowCount() : 0; }
    virtual int EndRow() const { return FirstRow() + RecordCount(); }
    virtual TlmDataRecord* RecordAtPosition(int position) const { return m_view->GetRecord(position); }
    /// A grid or a view has come or gone: gives the grid all its rows.
    virtual void ResetRows() { UpdateRowCount(); }
    /// Gives it the right number of rows, or waits until its editor has closed.
    virtual void FitRowCount();

    /// Brings the current row to the view's current record.
    virtual void FollowView();
    /// A record may have come to stand in the blank row that is current. It becomes the current record once whoever
    /// is adding it has finished.
    void AdoptCurrentRowLater();
    /// While the guard lives the adapter is the one who moves, and the current row does not follow the view.
    [[nodiscard]] QScopedValueRollback<bool> Lead() { return QScopedValueRollback(m_leading, true); }
    bool IsLeading() const { return m_leading; }
    /// Moves the current row and the current record, even if the row is the current one already.
    void SelectRow(int row);
    /// Lays the range over the same columns of other rows, without scrolling.
    void SelectRows(int currentRow, int endRow);

    virtual CellClass CellClassOf(const TlmGridColumn& column, int col) const;
    virtual void StyleRowFont(int /*row*/, QFont&) const {}
    virtual TextWrap DataWrap() const { return TextWrap::SingleLine; }

    // Writing a text. The append gives the record that it made, if any.
    virtual void StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text);
    virtual TlmDataRecord* AppendWithText(const TlmGridColumn& column, const QString& text);
    virtual bool AppendsEmptyText() const { return false; }
    virtual bool AppendsLookupText() const { return false; }
    /// Whether the cells of a pasted row make one edit of the record.
    virtual bool PastesRowAsOneEdit() const { return true; }
    /// Writes into a record whose edit was opened for this, and ends the edit. A failure cancels it.
    void FinishWrite(TlmDataRecord& record, const TlmGridColumn& column, const QString& text);
    void SetViewText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text);

    virtual void GridGetCellText(QPoint cell, QString& text, CellText kind);
    virtual void GridSetCellText(QPoint cell, QString& text);
    /// A figure cell stores a number: a formula typed into it becomes the figure it works out to. A text that is no
    /// figure throws Abort once the user is told, and the cell keeps its value.
    void WorkOutFigure(QPoint cell, QString& text) const;
    virtual void GridCellCanEdit(QPoint cell, bool& allow);
    virtual void GridKeyDown(int& /*key*/, Qt::KeyboardModifiers) {}
    virtual void GridGetCellEditor(QPoint /*cell*/, QWidget*& /*control*/) {}
    virtual void GridEditorLoadCell(QPoint /*cell*/, QWidget* /*control*/) {}
    virtual void GridEditorSaveCell(QPoint /*cell*/, QWidget* /*control*/) {}

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    friend class TlmGridColumnList;

    /// The row that a paste is writing. Its record may be sorted to another row before the last cell has its turn.
    struct PastedRow
    {
        int row = -1;
        RecordPtr record;
        bool editOpen = false;
    };

    /// The records of a block of rows as they stood when a command began to write it; null for blank rows.
    struct HeldBlock
    {
        int holds = 0;
        int top = 0;
        int endRow = 0;
        std::vector<RecordPtr> records;
        int pastedRow = -1; // the one that is being pasted

        RecordPtr* At(int row) { return row >= top && row - top < std::ssize(records) ? &records[row - top] : nullptr; }
    };

    int FirstGridCol() const { return m_columnsIncludeFixedCol || !m_grid ? 0 : m_grid->FixedColCount(); }
    TlmDataRecord* FindRecordAtRow(int row) const;
    void TakeGrid(TWQGrid& grid);
    void InstallHooks();
    void ReleaseGrid();
    void DropAutoCreatedColumns();
    bool MoveSelection(int step);

    void GridCurrentChanged(QPoint cell);
    void GridMoveCurrent(QPoint& target, TGridDir direction) const;
    void GridKeyPress(QChar& character, bool& accept) const;
    void GridDrawCellText(QPainter& painter, const QRect& rect, QPoint cell, const QString& text, bool& defaultDraw);
    void NoteCutFigure(const TlmGridColumn& column, int width);
    void WidenCutFigures();
    QString WithDigits(const QString& text, Digit digits) const;
    /// What the column shows of a stored text: a figure column rounds it to its digits.
    QString ShownText(const TlmGridColumn& column, const QString& text) const;
    bool AppendsRows() const { return m_options.testFlags(aoAllowInsert | aoAutoInsert); }
    bool AppendsFor(const TlmGridColumn& column, QPoint cell, const QString& text) const;
    void HoldRows(const CellRect& cells);
    void FindHeldRow(int& row);
    void ReleaseRows();
    void PasteRowBegin(int& row);
    void PasteRowEnd();

    TWQGrid* m_grid = nullptr;
    TlmDataView* m_view = nullptr;
    TlmGridColumnList m_columns{*this};
    TlmGridDBAOptions m_options =
        aoAllowInsert | aoAllowEdit | aoAllowDelete | aoAutoInsert | aoAllowUpMove | aoAllowDownMove;
    int m_extendRowCount = 20;
    bool m_columnsIncludeFixedCol = false;
    int m_updates = 0;
    bool m_leading = false;
    bool m_rowCountWaits = false;
    bool m_adoptionWaits = false;
    HeldBlock m_held;
    PastedRow m_pasted;
    RecordPtr m_edited; // the record on which the open editor was opened
    // Columns whose figures painted cut, and the width each needs, until the painting is over.
    std::vector<std::pair<const TlmGridColumn*, int>> m_cutFigures;
};

/// The adapter of a plain view: `TlmGridDBA adapter(grid, kColumns, &view);`
class TlmGridDBA : public TlmCustomGridDBA
{
public:
    explicit TlmGridDBA(QObject* parent = nullptr);
    TlmGridDBA(TWQGrid& grid, std::span<const GridColumn> columns, TlmDataView* view = nullptr);
};

/// The grid's adapter of that class or interface, or null.
template <class Adapter = TlmCustomGridDBA>
Adapter* AdapterOf(const TWQGrid& grid)
{
    for (QObject* attached : grid.Adapters()) {
        if (auto* adapter = dynamic_cast<Adapter*>(attached))
            return adapter;
    }
    return nullptr;
}

} // namespace kovalt
