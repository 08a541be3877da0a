#pragma once

#include "reporting/output/sheet_rules.h"
#include "reporting/workbook/workbook.h"
#include "reporting/workbook/workbook_file.h"

namespace kovalt {

enum class PageGaps { Drop, Keep };

/// What one sheet of a file can hold.
struct SheetCapacity
{
    int rows = 0;
    /// Each page starts a printed page of the sheet, and spreadsheet programs keep only so many.
    int pages = static_cast<int>(Worksheet::kMaxRowBreaks) + 1;
};

SheetCapacity SheetCapacityOf(WorkbookKind kind);

/// The name of a sheet that holds all pages of an output, and what begins the names of those that each hold a part of
/// a longer one; these end in the numbers of their first and last pages, as in "第1至1024页".
struct SheetNames
{
    QString whole;
    QString part;
};

/// Puts all pages of the output on new sheets, one below the other, each starting a printed page: on one sheet, unless
/// they are more than it holds, when each sheet takes as many whole pages as it can. Every distinct cell edge of a
/// sheet becomes a grid line, and a cell that spans several rows or columns is merged.
void FillSheets(Workbook& workbook, const SheetNames& names, const TPrintComOutputData& output, SheetRules rules,
                PageGaps gaps, SheetCapacity capacity);

} // namespace kovalt
