#pragma once

#include "controls/grid/cells/cell.h"

#include <QHash>

#include <vector>

namespace kovalt {

/// Decides which kind of cell a position gets: its own, else the header kind, else its column's, its row's, the
/// default.
class TCellClassManager
{
public:
    explicit TCellClassManager(TWQGrid& grid);

    CellClass GetCellClass(int col, int row) const;
    /// Null when none is registered.
    CellClass GetColCellClass(int col) const;
    CellClass GetRowCellClass(int row) const { return m_rowClasses.value(row); }
    CellClass GetDefaultCellClass() const { return m_defaultClass; }

    /// These also replace the cells that exist; text and data survive.
    void SetCellClass(int col, int row, CellClass cellClass);
    void SetColCellClass(int col, CellClass cellClass);
    void SetRowCellClass(int row, CellClass cellClass);
    void ApplyCellClasses(const CellRect& cells);

    /// These leave existing cells alone. Null keeps the default class, and restores the standard header class.
    void SetDefaultCellClass(CellClass cellClass);
    void SetFixedCellClass(CellClass cellClass);

    /// Keep the column classes in step with an inserted or deleted column.
    void InsertColClass(int col);
    void DeleteColClass(int col);

    /// For showing a position as another kind for a while.
    void SaveCellClass(QPoint cell);
    void RestoreCellClass(QPoint cell);

private:
    TWQGrid& m_grid;
    CellClass m_defaultClass;
    CellClass m_fixedClass;
    std::vector<CellClass> m_colClasses;
    QHash<int, CellClass> m_rowClasses;
    QHash<QPoint, CellClass> m_cellClasses;
    QHash<QPoint, CellClass> m_savedClasses;
};

} // namespace kovalt
