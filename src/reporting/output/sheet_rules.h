#pragma once

#include "reporting/engine/page/output_data.h"
#include "reporting/workbook/sheet_format.h"
#include "reporting/workbook/worksheet.h"

namespace kovalt {

/// The exports differ in how they size rows and columns, weigh lines and set up the printed page.
enum class SheetRules {
    Report,    // SaveOutputToXlsx and its book
    XlsxPages, // ExportPagesToXlsx
    XlsPages   // ExportPagesToXls
};

double SheetColumnWidth(int pixels, SheetRules rules);
double SheetRowHeight(int pixels, SheetRules rules);

/// With line feeds for its line breaks.
QString SheetText(const TOutputCellRecord& cell, SheetRules rules);
SheetFormat SheetFormatOf(const TOutputCellRecord& cell, SheetRules rules);

/// lowestEdge is how far down the paper, in pixels, the cells reach.
SheetPageSetup SheetPageSetupOf(const OutputPaper& paper, int lowestEdge, SheetRules rules);

} // namespace kovalt
