/*
 * Shows rows of texts that it owns and reports changes of the current row as an index into them,
 * with the fixed rows subtracted. SetRows replaces the texts and reports afresh.
 */
#include "views/metering/rows_grid.h"

#include "views/common/plain_grid.h"

namespace kovalt {
namespace {

/// Room beside a title so that it is read whole.
constexpr int kTitleMargin = 12;

} // namespace

RowsGrid::RowsGrid(const std::vector<RowsColumn>& columns, QWidget* parent)
    : TWQGrid(parent)
{
    std::vector<PlainColumn> plain;
    // A title wider than its column wins: width 50 with a title of 60 pixels gives 72.
    for (const RowsColumn& column : columns)
        plain.push_back({column.title,
                         std::max(column.width, fontMetrics().horizontalAdvance(column.title) + kTitleMargin),
                         column.align});
    SetUpPlainGrid(*this, plain);
    OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        const int index = cell.y() - FixedRowCount();
        if (index >= 0 && index < std::ssize(m_rows))
            text = m_rows[index].value(cell.x());
    };
    OnCurrentChanged = [this](QPoint) {
        // Moving between cells of one row keeps the index, so nothing is reported.
        if (const int index = CurrentIndex(); index != m_lastIndex && m_currentRowChanged) {
            m_lastIndex = index;
            m_currentRowChanged(index);
        }
    };
}

void RowsGrid::SetRows(std::vector<QStringList> rows)
{
    m_rows = std::move(rows);
    SetRowCount(FixedRowCount() + static_cast<int>(m_rows.size()));
    if (!m_rows.empty())
        SetCurrentRow(FixedRowCount());
    InvalidateAll();
    // CurrentIndex never returns -2, so it marks that nothing was reported yet. The handler is
    // then called even if the index is the same as before, because the row behind it is new.
    m_lastIndex = -2;
    if (m_currentRowChanged)
        m_currentRowChanged(m_lastIndex = CurrentIndex());
}

int RowsGrid::CurrentIndex() const
{
    const int index = GetCurrentRow() - FixedRowCount();
    return index >= 0 && index < std::ssize(m_rows) ? index : -1;
}

void RowsGrid::SetOnCurrentRowChanged(std::function<void(int index)> changed)
{
    m_currentRowChanged = std::move(changed);
}

} // namespace kovalt
