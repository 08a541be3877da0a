#pragma once

#include "reporting/engine/template/report_template.h"

#include <map>
#include <span>

namespace kovalt {

/// The cross-tab of one master record, or of all data when there are none. Its numbers are rows of the flow fields.
struct CrossGroup
{
    static constexpr int kNoRecord = -1;
    static constexpr int kTotalColumn = -2;

    std::vector<int> Rows;                 // a record for each distinct row heading, sorted
    std::vector<int> Columns;              // the same, then any filler columns and the total column
    std::vector<std::map<int, int>> Cells; // per row, the record in each column that has one

    int Cell(int row, int column) const;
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
