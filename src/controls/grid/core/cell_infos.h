#pragma once

#include "controls/grid/core/grid_types.h"

#include <QColor>
#include <QDataStream>
#include <QHash>
#include <QPoint>

#include <functional>

namespace kovalt {

/// One value per cell: the cell's own, else its column's, else its row's, else the default. Entries stay at their
/// indices when rows or columns are inserted or deleted.
template <class Value>
class TCellInfos
{
public:
    /// Stands for a whole column or row in a change notice.
    static constexpr int kWholeLine = -1;

    explicit TCellInfos(Value defaultValue)
        : m_default(defaultValue)
    {
    }

    Value GetValue(int col, int row) const
    {
        return m_cells.value({col, row}, m_cols.value(col, m_rows.value(row, m_default)));
    }

    Value DefaultValue() const { return m_default; }
    void SetDefaultValue(Value value) { m_default = value; }

    /// Even the default value is kept, and then hides the column's and the row's.
    void SetCellValue(int col, int row, Value value)
    {
        m_cells.insert({col, row}, value);
        Notify(col, row);
    }

    /// The default value removes the column's entry.
    void SetColValue(int col, Value value)
    {
        SetLineValue(m_cols, col, value);
        Notify(col, kWholeLine);
    }

    void SetRowValue(int row, Value value)
    {
        SetLineValue(m_rows, row, value);
        Notify(kWholeLine, row);
    }

    void SaveToStream(QDataStream& stream) const { stream << m_default << m_rows << m_cols << m_cells; }
    void LoadFromStream(QDataStream& stream) { stream >> m_default >> m_rows >> m_cols >> m_cells; }

    std::function<void(int col, int row)> OnChange;

private:
    void SetLineValue(QHash<int, Value>& lines, int index, Value value)
    {
        if (value == m_default)
            lines.remove(index);
        else
            lines.insert(index, value);
    }

    void Notify(int col, int row) const
    {
        if (OnChange)
            OnChange(col, row);
    }

    QHash<QPoint, Value> m_cells;
    QHash<int, Value> m_cols;
    QHash<int, Value> m_rows;
    Value m_default;
};

using TCellColors = TCellInfos<QColor>;
using TCellTextAligns = TCellInfos<TextAlign>;

} // namespace kovalt
