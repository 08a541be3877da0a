#pragma once

#include "reporting/output/sheet_rules.h"
#include "reporting/workbook/workbook.h"

namespace kovalt {

enum class PageGaps { Drop, Keep };

/// Puts all pages of the output on the sheet, one below the other, each starting a printed page. Every distinct cell
/// edge becomes a grid line, and a cell that spans several rows or columns is merged.
void FillSheet(Workbook& workbook, Worksheet& sheet, const TPrintComOutputData& output, SheetRules rules,
               PageGaps gaps);

} // namespace kovalt
