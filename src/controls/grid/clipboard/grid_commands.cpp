// The grid's copy, cut and paste commands.

#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/grid/clipboard/held_rows.h"
#include "controls/grid/grid.h"

#include <QScopedValueRollback>

namespace kovalt {

void TWQGrid::CopyToClipboard(CellRect cells)
{
    // The edit check comes first, so OnCopy is not asked while a cell is being edited.
    if (!m_editing && Allows(OnCopy, cells))
        GetGridClipboard().Copy(*this, cells);
}

void TWQGrid::CopyWithTitles(CellRect cells)
{
    if (!m_editing && Allows(OnCopy, cells))
        GetGridClipboard().CopyWithTitles(*this, cells);
}

void TWQGrid::CutToClipboard(CellRect cells)
{
    if (!m_editing && Allows(OnCut, cells))
        GetGridClipboard().Cut(*this, cells);
}

void TWQGrid::PasteFromClipboard(CellRect cells)
{
    if (!m_editing && Allows(OnPaste, cells))
        GetGridClipboard().Paste(*this, cells);
}

void TWQGrid::PasteTransposed(CellRect cells)
{
    if (!m_editing && Allows(OnPaste, cells))
        GetGridClipboard().PasteTransposed(*this, cells);
}

// Puts the sheet's first cell on the top-left cell of `cells`. How far the paste reaches depends
// on the sheet, unless m_fillPaste first fits the sheet to the block.
void TWQGrid::PasteSheet(TWqSheet sheet, CellRect cells)
{
    if (m_fillPaste) {
        sheet.SetColCount(cells.Width());
        sheet.SetRowCount(cells.Height());
    }
    // A sheet of 3 columns and 2 rows pasted at column 2, row 5 gives {2, 5, 5, 7}, so lastRow
    // starts as 6.
    const CellRect target = CellRect{0, 0, sheet.ColCount(), sheet.RowCount()}.Translated(cells.TopLeft());
    int lastRow = target.bottom - 1;
    if (Allows(OnBeforePaste, target)) {
        // Still set while OnAfterPaste runs; the former value comes back on leaving the block,
        // also by an exception.
        const QScopedValueRollback pasting(m_pasting, true);
        if (OnCustomPaste) {
            OnCustomPaste(target, sheet);
        } else {
            // Rows beyond the end get their turn too, since a bound grid grows as it is written.
            const HeldRows held(*this, target);
            for (int row = 0; row < sheet.RowCount(); ++row)
                lastRow = PasteRow(sheet, row, target.TopLeft());
        }
        Fire(OnAfterPaste, cells);
    }
    // On the last pasted record, wherever the bound grid put it.
    SetCurrentRow(std::min(lastRow + 1, RowCount()) - 1);
}

int TWQGrid::PasteRow(const TWqSheet& sheet, int sheetRow, QPoint origin)
{
    int row = origin.y() + sheetRow;
    // Has to fire before `row` is used: the positions below and the returned row follow whatever
    // row the hook settles on.
    Fire(m_hooks.beforePasteRow, row);
    try {
        for (int col = 0; col < sheet.ColCount(); ++col) {
            const QPoint position(origin.x() + col, row);
            // Checked for each cell against the layout of that moment, because writing can add
            // rows. Text that falls outside the grid is dropped.
            if (!m_layout.AllCells().Contains(position))
                continue;
            // The shared pointer keeps the cell alive should SetText make the grid drop or rebuild
            // its row.
            if (const auto cell = GetCellAt(position).shared_from_this(); cell->CanEdit())
                cell->SetText(sheet.GetCell(col, sheetRow));
        }
    } catch (...) {
        // A failed write must still close the row that beforePasteRow opened, before the caller
        // sees the exception.
        Fire(m_hooks.afterPasteRow, row);
        throw;
    }
    Fire(m_hooks.afterPasteRow, row);
    return row;
}

} // namespace kovalt
