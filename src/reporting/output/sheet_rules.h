#pragma once

#include "reporting/engine/page/output_data.h"
#include "reporting/workbook/sheet_format.h"
#include "reporting/workbook/worksheet.h"

#include <optional>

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

struct SheetFigure
{
    double value = 0;
    QString numberFormat; // shows the value with the text's decimals and thousands separators

    bool operator==(const SheetFigure&) const = default;
};

/// A figure as the report writes it, such as "-1,234.50". Nothing for any other text, nor for one that a number would
/// not show the same: a blank, a leading zero, a sign on zero, an exponent or more digits than a double holds.
std::optional<SheetFigure> ReadFigure(QStringView text);

struct SheetEntry
{
    SheetValue value;
    SheetFormat format;
};

/// What a sheet holds for the cell: nothing for a blank text, a figure of the report as that number, any other text as
/// it stands.
SheetEntry SheetEntryOf(const TOutputCellRecord& cell, SheetRules rules);

/// lowestEdge is how far down the paper, in pixels, the cells reach.
SheetPageSetup SheetPageSetupOf(const OutputPaper& paper, int lowestEdge, SheetRules rules);

} // namespace kovalt
