#pragma once

#include "controls/adapters/columns/grid_column.h"

#include <memory>
#include <span>
#include <vector>

namespace kovalt {

class TWQGrid;
class TlmDataView;

/// An adapter's columns, and their layout in its grid. A width that the user drags, or a kind of cell that a page
/// registers with the grid, stays with its column when others are shown, hidden or moved.
class TlmGridColumnList
{
public:
    explicit TlmGridColumnList(TlmCustomGridDBA& adapter);
    Q_DISABLE_COPY_MOVE(TlmGridColumnList)

    int Count() const { return static_cast<int>(m_columns.size()); }
    TlmGridColumn& operator[](int index) const { return *m_columns.at(index); }
    int IndexOf(const TlmGridColumn* column) const;
    /// Ignores case; -1 when no column has the name.
    int IndexOfFieldName(QStringView name) const;
    /// Whether the columns were taken from the view, and so go when it closes.
    bool AutoCreated() const { return m_autoCreated; }

    /// Replaces them all.
    void Assign(std::span<const GridColumn> columns);
    TlmGridColumn& Add(const GridColumn& column = {}) { return Insert(Count(), column); }
    TlmGridColumn& Insert(int index, const GridColumn& column = {});
    void Delete(int index);
    void Move(int from, int to);
    void Clear() { Assign({}); }

    int VisibleCount() const { return static_cast<int>(m_shown.size()); }
    /// Null outside the visible columns.
    TlmGridColumn* VisibleAt(int position) const;
    int VisibleIndexOf(const TlmGridColumn* column) const;

private:
    friend class TlmCustomGridDBA;
    friend class TlmGridColumn;

    /// A visible column, with what the grid was last given for it.
    struct Shown
    {
        TlmGridColumn* column;
        int gridCol = -1;
        int width = 0;
        CellClass cellClass = nullptr;
    };

    void FillFromView(const TlmDataView& view);
    void AdoptGridChanges();
    void LeaveGrid();
    void EndEditing();
    void Changed();
    void LayOut(TWQGrid& grid);

    TlmCustomGridDBA& m_adapter;
    std::vector<std::unique_ptr<TlmGridColumn>> m_columns;
    std::vector<Shown> m_shown;
    bool m_autoCreated = false;
    bool m_changing = false;
};

} // namespace kovalt
