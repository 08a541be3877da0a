#pragma once

#include "reporting/engine/template/report_template.h"

#include <span>

namespace kovalt {

/// The cross-tab of one master record, or of all data when there are none. Its numbers are rows of the flow fields.
struct CrossGroup
{
    static constexpr int kNoRecord = -1;
    static constexpr int kTotalColumn = -2;

    /// The record in a column of a row.
    struct Cell
    {
        int Column = 0;
        int Record = 0;
    };

    std::vector<int> Rows;    // a record for each distinct row heading, sorted
    std::vector<int> Columns; // the same, then any filler columns and the total column
    // The cells of every row that have a record, row after row, each row's by column. A large cross-tab has as many
    // cells as records, so they lie in one block rather than a tree each.
    std::vector<Cell> Cells;
    std::vector<int> RowStarts; // where each row's cells begin in Cells, then their number

    /// The cells of the row that have a record, by column.
    std::span<const Cell> RowCells(int row) const;
    int CellRecord(int row, int column) const;
};

struct CrossTabPlan
{
    std::vector<CrossGroup> Groups;
    int ColumnsPerPage = 1;
    double ColumnWidth = 0;
};

/// Arranges the flow records by the values of the row labels and column labels. Throws when either have no field.
CrossTabPlan PrepareCrossTab(const ReportTemplate& report, std::span<const int> rowsPerMaster);

} // namespace kovalt
