#pragma once

#include "controls/grid/cells/cell_class_manager.h"
#include "controls/grid/cells/cell_store.h"
#include "controls/grid/core/cell_infos.h"
#include "controls/grid/core/selection.h"
#include "controls/grid/grid_events.h"

#include <QAbstractScrollArea>

namespace kovalt {

class GridHints;
class GridKeyboard;
class GridMouse;
class GridScroller;
class RangeDrag;
class TWqCellMaskEdit;
class TWqEditor;
class WrappingCellEdit;

struct FindOptions
{
    static constexpr int kAnyCol = -1;

    int col = kAnyCol;
    bool wholeText = false;
    bool caseSensitive = false;
    bool fromStart = false;
};

/// The table control. Columns and rows are counted from 0 and include the fixed header lines; pixel positions are
/// those of the viewport. Text lives in the cells, or is pulled from events and hooks when it is needed.
class TWQGrid : public QAbstractScrollArea, public GridEvents, private SelectionHost
{
    Q_OBJECT

public:
    /// BeginUpdate and EndUpdate for one scope.
    class Update
    {
    public:
        explicit Update(TWQGrid& grid);
        ~Update();
        Q_DISABLE_COPY_MOVE(Update)

    private:
        TWQGrid& m_grid;
    };

    /// LockCurrentNotify and UnlockCurrentNotify for one scope.
    class CurrentNotifyLock
    {
    public:
        explicit CurrentNotifyLock(TWQGrid& grid);
        ~CurrentNotifyLock();
        Q_DISABLE_COPY_MOVE(CurrentNotifyLock)

    private:
        TWQGrid& m_grid;
    };

    explicit TWQGrid(QWidget* parent = nullptr);
    ~TWQGrid() override;

    GridOptions Options() const { return m_options; }
    bool HasOption(TGridOption option) const { return m_options.testFlag(option); }
    void SetOptions(GridOptions options);
    void SetOption(TGridOption option, bool on = true) { SetOptions(Options().setFlag(option, on)); }
    GridOptionsEx OptionsEx() const;
    void SetOptionsEx(GridOptionsEx options);
    /// Where Enter moves. Reads gdNone on a modal dialog, which leaves Enter to the default button.
    TGridDir CurrentMoveDir() const;
    void SetCurrentMoveDir(TGridDir direction) { m_moveDir = direction; }
    /// Whether writing the text that a cell already has runs the text events.
    bool AcceptSameString() const { return m_acceptSameString; }
    void SetAcceptSameString(bool accept) { m_acceptSameString = accept; }
    /// The first running number of the column headers, and of the row headers.
    int FixedRowFirstNo() const { return m_firstNumbers.x(); }
    int FixedColFirstNo() const { return m_firstNumbers.y(); }
    void SetFixedRowFirstNo(int number);
    void SetFixedColFirstNo(int number);
    TWqCellStyle CellStyle() const { return m_cellStyle; }
    void SetCellStyle(TWqCellStyle style);
    /// The background of the cells, of the space beyond them, and the colour of the range.
    QColor Color() const { return palette().color(QPalette::Active, QPalette::Base); }
    QColor BgColor() const { return m_bgColor.isValid() ? m_bgColor : Color(); }
    QColor SelectColor() const { return palette().color(QPalette::Active, QPalette::Highlight); }
    void SetColor(const QColor& color) { SetPaletteColor(QPalette::Base, color); }
    void SetBgColor(const QColor& color);
    void SetSelectColor(const QColor& color) { SetPaletteColor(QPalette::Highlight, color); }
    GridHints& Hints() { return *m_hints; }
    /// Milliseconds that the mouse rests on a cell before its hint shows.
    void SetHintPause(int milliseconds);

    int ColCount() const { return m_layout.cols.Count(); }
    int RowCount() const { return m_layout.rows.Count(); }
    int FixedColCount() const { return m_layout.cols.fixed; }
    int FixedRowCount() const { return m_layout.rows.fixed; }
    void SetColCount(int count) { SetCount(Qt::Horizontal, count); }
    void SetRowCount(int count) { SetCount(Qt::Vertical, count); }
    /// These add or remove header lines; the data lines keep their number and their cells.
    void SetFixedColCount(int count) { SetFixedCount(Qt::Horizontal, count); }
    void SetFixedRowCount(int count) { SetFixedCount(Qt::Vertical, count); }
    virtual void InsertRows(int row, int count) { DoInsertRows(row, count); }
    virtual void DeleteRows(int row, int count) { DoDeleteRows(row, count); }
    virtual void InsertCols(int col, int count) { DoInsertCols(col, count); }
    virtual void DeleteCols(int col, int count) { DoDeleteCols(col, count); }
    /// False makes the next insertion, and only that one, insert hidden rows.
    void SetInsertVisible(bool visible) { m_insertVisible = visible; }

    /// A size of 0 hides the line. A visible row is never lower than the font needs.
    int GetColWidth(int col) const { return m_layout.cols.sizes.Size(col); }
    int GetRowHeight(int row) const { return m_layout.rows.sizes.Size(row); }
    void SetColWidth(int col, int width) { SetLineSize(Qt::Horizontal, col, width); }
    void SetRowHeight(int row, int height) { SetLineSize(Qt::Vertical, row, height); }
    void SetColWidths(int col, int count, int width);
    void SetRowHeights(int row, int count, int height);
    int DefaultColWidth() const { return m_layout.cols.sizes.Default(); }
    int DefaultRowHeight() const { return m_layout.rows.sizes.Default(); }
    int DefaultFixedColWidth() const { return m_layout.cols.fixedSize; }
    int DefaultFixedRowHeight() const { return m_layout.rows.fixedSize; }
    /// Lines that had their own size lose it.
    void SetDefaultColWidth(int width) { SetDefaultSize(Qt::Horizontal, width); }
    void SetDefaultRowHeight(int height) { SetDefaultSize(Qt::Vertical, height); }
    void SetDefaultFixedColWidth(int width) { SetFixedSize(Qt::Horizontal, width); }
    void SetDefaultFixedRowHeight(int height) { SetFixedSize(Qt::Vertical, height); }
    bool IsColVisible(int col) const { return GetColWidth(col) > 0; }
    bool IsRowVisible(int row) const { return GetRowHeight(row) > 0; }
    /// How many of the rows above this one are shown.
    int VisibleRowsBefore(int row) const { return m_layout.rows.sizes.VisibleBefore(row); }
    /// A row that is shown again has the height it had.
    void SetRowVisible(int row, bool visible);
    /// One flag for each row from `row` on.
    void SetRowsVisible(const std::vector<bool>& flags, int row);
    int HiddenRowCount() const { return RowCount() - m_layout.rows.sizes.VisibleCount(); }
    /// Fits the row to its texts when goUnequalRowHeight, goAutoRowHeight and goWarpText are all set.
    void AutoRowHeight(int row);
    /// Does that for every visible data row; without those options they return to the default height.
    void AutoRowHeights();

    const GridLayout& Layout() const { return m_layout; }
    int GetVisibleColsWidth() const { return m_layout.cols.sizes.Offset(ColCount()); }
    int GetColLeft(int col) const { return m_layout.cols.Start(col); }
    int GetRowTop(int row) const { return m_layout.rows.Start(row); }
    /// Beyond the last column or row this gives ColCount or RowCount.
    QPoint MouseToCell(QPoint position) const { return m_layout.CellAt(position); }
    QRect GetCellsRect(const CellRect& cells) const { return m_layout.CellsRect(cells); }
    QRect GetDataRect() const { return m_layout.DataRect(); }
    QPoint GetLastVisible(Visibility col, Visibility row) const;
    CellArea GetCellArea(QPoint cell) const { return m_layout.AreaOf(cell); }

    QPoint TopLeft() const { return {m_layout.cols.first, m_layout.rows.first}; }
    void SetTopLeft(QPoint cell);
    int GetTopRow() const { return m_layout.rows.first; }
    void SetTopRow(int row) { SetTopLeft({m_layout.cols.first, row}); }
    void ScrollBy(Qt::Orientation along, int lines);
    void MakeCellVisible(QPoint cell, Visibility col = Visibility::Partly, Visibility row = Visibility::Fully);

    /// Makes the cell if need be. The reference lasts until its row, column or class changes.
    TwqCell& GetCell(int col, int row);
    TwqCell& GetCellAt(QPoint cell) { return GetCell(cell.x(), cell.y()); }
    TwqCell& GetCurrentCell() { return GetCellAt(m_selection.Current()); }
    /// The cell, or the owner of the merged area, at a pixel position; null outside the cells.
    TwqCell* GetCellAtPos(QPoint position);
    TWqGridRow& GetRowCells(int row) { return m_cells.GetRowCells(row); }
    /// A cell's text, without making the cell.
    QString GetCellText(QPoint cell, CellText kind = CellText::Display) const;
    const TCells& Cells() const { return m_cells; }
    TCellClassManager& CellClasses() { return m_classes; }
    /// Fires `OnCellGetFont` and returns whether it is assigned.
    virtual bool GetCellFont(QPoint cell, CellFont& font) const;

    QColor GetCellColor(int col, int row) const { return m_colors.GetValue(col, row); }
    void SetCellColor(int col, int row, const QColor& color) { m_colors.SetCellValue(col, row, color); }
    void SetColColor(int col, const QColor& color) { m_colors.SetColValue(col, color); }
    TextAlign GetCellAlign(int col, int row) const { return m_aligns.GetValue(col, row); }
    void SetCellAlign(int col, int row, TextAlign code) { m_aligns.SetCellValue(col, row, code); }
    void SetColAlign(int col, TextAlign code) { m_aligns.SetColValue(col, code); }
    void SetRowAlign(int row, TextAlign code) { m_aligns.SetRowValue(row, code); }
    TCellColors& CellColors() { return m_colors; }
    TCellTextAligns& CellTextAligns() { return m_aligns; }

    const TUnions& Unions() const { return m_unions; }
    void MergeCells(const CellRect& cells);
    void UnmergeCells(const CellRect& cells);

    /// Outside an update these write empty texts through the events and hooks, and so into bound records.
    void ClearData();
    void ClearCells(const CellRect& cells);
    void ClearEditableCells(const CellRect& cells);
    /// Drops every cell and merged area.
    void ResetCells();
    virtual void SaveCells(QDataStream& stream) const;
    virtual void LoadCells(QDataStream& stream);
    /// The data columns of every row, titles included, as clipboard text.
    QString GetAllText() const;
    /// Makes the next match current. Repeating a search goes on from the current cell and wraps around once.
    bool FindText(const QString& text, const FindOptions& options = {});

    TSelection& Selection() { return m_selection; }
    const TSelection& Selection() const { return m_selection; }
    int GetCurrentCol() const { return m_selection.Current().x(); }
    int GetCurrentRow() const { return m_selection.Current().y(); }
    void SetCurrentCol(int col) { m_selection.SetCurrent({col, GetCurrentRow()}); }
    void SetCurrentRow(int row) { m_selection.SetCurrent({GetCurrentCol(), row}); }
    /// The first and the last selected row.
    int GetSelTop() const { return m_selection.Range().top; }
    int GetSelBottom() const { return m_selection.Range().bottom - 1; }
    /// Assigns `OnCurrentChanged` and fires it for the cell that is current now.
    void SetOnCurrentChanged(TWqCellNotifyEvent handler);
    /// The cell that takes the keys: the current one, once the grid has been used. May be null.
    TwqCell* ActiveCell() const { return m_activeCell.get(); }

    bool IsEditing() const { return m_editing; }
    /// Opens the editor if the cell allows it, or closes it and saves.
    void SetEditing(bool editing);
    /// Opens the editor without asking whether the cell may be edited.
    void EditCurrentCell();
    bool IsForcedEdit() const { return m_forcedEdit; }
    TWqEditor& Editor() const { return *m_editor; }
    /// The control that a view or adapter wants for the cell, or null.
    virtual QWidget* GetCellEditor(QPoint cell);
    QWidget* DefaultEditor() const;
    bool CanEditAcceptKey(QChar& character) const;
    /// Whether the grid acts on this key without showing it to the active cell.
    virtual bool IsGridKey(int key) const;
    /// Whether the grid or its editor is the focus widget of its window, active or not.
    bool HasFocusWithin() const;

    /// Each asks its event first, and does nothing while the editor is open.
    void CopyToClipboard(CellRect cells);
    void CopyWithTitles(CellRect cells);
    void CutToClipboard(CellRect cells);
    void PasteFromClipboard(CellRect cells);
    void PasteTransposed(CellRect cells);
    /// Writes the sheet from the top-left of `cells` on, and makes its last row current.
    void PasteSheet(TWqSheet sheet, CellRect cells);
    bool IsPasting() const { return m_pasting; }

    void InvalidateAll();
    void InvalidateCols(int col, int count);
    void InvalidateRows(int row, int count);
    void InvalidateCells(const CellRect& cells);
    void BeginUpdate() { ++m_updates; }
    void EndUpdate();
    bool IsUpdating() const { return m_updates > 0; }
    void LockCurrentNotify() { ++m_currentNotifyLocks; }
    void UnlockCurrentNotify() { m_currentNotifyLocks = std::max(0, m_currentNotifyLocks - 1); }

    GridHooks& Hooks() { return m_hooks; }
    const GridHooks& Hooks() const { return m_hooks; }
    /// An adapter detaches itself before it goes.
    void AttachAdapter(QObject* adapter);
    void DetachAdapter(QObject* adapter) { m_adapters.removeAll(adapter); }
    int AdapterCount() const { return static_cast<int>(m_adapters.size()); }
    const QObjectList& Adapters() const { return m_adapters; }

    QSize sizeHint() const override { return {300, 200}; }
    QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;

signals:
    /// The current cell or the range changed. For keeping commands enabled; it also fires during updates.
    void SelectionChanged();

protected:
    virtual void DoInsertRows(int row, int count);
    virtual void DoDeleteRows(int row, int count);
    virtual void DoInsertCols(int col, int count);
    virtual void DoDeleteCols(int col, int count);

    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class GridKeyboard;
    friend class GridMouse;
    friend class RangeDrag;
    friend class TCellClassManager;
    friend class TWqEditor;
    friend class TwqCell;

    struct Search
    {
        QString text;
        FindOptions options;
        bool found = false;
    };

    bool LeaveCurrent(QPoint target) override;
    void EnterCurrent() override;
    void NotifyCurrentChanged() override;
    void Reveal(QPoint cell) override;
    void RangeChanged() override;
    TGridDir EnterDirection() const override { return CurrentMoveDir(); }
    void RedirectMove(QPoint& target, TGridDir direction) override;
    void ClearRange() override { ClearEditableCells(m_selection.Range()); }
    void CancelRangeDrag() override;

    void SetPaletteColor(QPalette::ColorRole role, const QColor& color);
    void FitRowsToFont();
    void CellInfoChanged(int col, int row);
    void SetActiveCell(TwqCell* cell);
    void FocusMoved();
    void CancelMode();

    void SetCount(Qt::Orientation along, int count);
    void SetFixedCount(Qt::Orientation along, int count);
    void ShiftLines(Qt::Orientation along, int index, int delta);
    void ChangeLines(Qt::Orientation along, int index, int delta);
    void LinesChanged();
    void SetLineSize(Qt::Orientation along, int index, int size);
    void SetDefaultSize(Qt::Orientation along, int size);
    void SetFixedSize(Qt::Orientation along, int size);
    void LayoutChanged();
    bool FitsRowsToText() const;
    int TextHeightOfRow(int row) const;

    void MergeFromOwner(const CellRect& cells);
    void ReplaceCell(TwqCell& cell);
    /// The row written, which a bound grid may move to its first blank row.
    int PasteRow(const TWqSheet& sheet, int sheetRow, QPoint origin);
    bool FindFrom(QPoint start);

    GridLayout m_layout;
    TCells m_cells;
    TUnions m_unions;
    TCellClassManager m_classes{*this};
    TCellColors m_colors{Qt::white};
    TCellTextAligns m_aligns{TextAlign::MiddleCenter};
    TSelection m_selection{m_layout, m_unions, *this};
    std::shared_ptr<TwqCell> m_activeCell;
    GridHooks m_hooks;
    QObjectList m_adapters;
    Search m_search;

    GridOptions m_options =
        goRangeSelect | goRowSizing | goColSizing | goFixedRowShowNo | goFixedColShowNo | goAlwaysShowSelection;
    TGridDir m_moveDir = TGridDir::gdDown;
    TWqCellStyle m_cellStyle = TWqCellStyle::gcsDefault;
    QPoint m_firstNumbers{1, 1};
    QColor m_bgColor;
    bool m_acceptSameString = false;

    int m_updates = 0;
    int m_currentNotifyLocks = 0;
    bool m_insertVisible = true;
    bool m_editing = false;
    bool m_forcedEdit = false;
    bool m_pasting = false;
    bool m_fillPaste = false; // a paste is cut or padded to its target
    bool m_focusWithin = false;
    bool m_wasShown = false;
    bool m_revealOnShow = false;

    std::unique_ptr<GridScroller> m_scroller;
    std::unique_ptr<RangeDrag> m_drag;
    std::unique_ptr<GridHints> m_hints;
    std::unique_ptr<GridMouse> m_mouse;
    std::unique_ptr<GridKeyboard> m_keyboard;
    std::unique_ptr<TWqEditor> m_editor;
    TWqCellMaskEdit* m_lineEdit = nullptr;
    WrappingCellEdit* m_wrappingEdit = nullptr;
};

} // namespace kovalt
