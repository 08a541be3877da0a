#pragma once

#include <QString>

namespace kovalt {

class SheetGrid;

/// The text of a cell, without characters of code 0; empty outside the sheet or a row's cells.
QString GetCellText(const SheetGrid& sheet, int row, int column);
QString TrimmedCellText(const SheetGrid& sheet, int row, int column);
/// The trimmed text as a decimal number; 0 when empty or not a number.
double CellNumber(const SheetGrid& sheet, int row, int column);

/// Whether the text is a whole number: "11", not "11.1".
bool IsWholeNumber(const QString& text);

/// Removes every CR and LF.
void DeleteLineBreaks(QString& text);
/// The text without any CR, LF or blank.
QString DeleteBlanksAndBreaks(const QString& text);

/// The adjustment state of a ration as the block sheet shows it: a coefficient of the whole ration in brackets, the
/// labour, material and machine coefficients together in brackets at the end, every other part as it was.
QString FormatAdjustText(const QString& text);

} // namespace kovalt
