#pragma once

#include "reporting/engine/template/report_template.h"

namespace kovalt {

// A value as plain text: "TRUE" or "FALSE" for Booleans, the short forms for dates, nothing for null, day 0
// and pictures.
QString VariantToText(ReportDataType type, const Variant& value);
// Prefix + text + suffix.
QString AffixText(const TShowInfoRec& show, const QString& text);

// Precision, zero fill and thousands for a number text; other texts stay as they are. No prefix or suffix.
QString FormatReportNumber(const QString& text, const TShowInfoRec& show, NumberSwitches switches);
QString FormatReportNumber(double value, const TShowInfoRec& show, NumberSwitches switches);

// What an item shows for the plain text of a value of that type: numbers formatted, a zero hidden without 显示0, and
// prefix and suffix around whatever is left. An item's own fixed text counts as ReportDataType::String.
QString ItemValueText(ReportDataType type, const QString& text, const TShowInfoRec& show, NumberSwitches switches);
// The same for one row of a field: the text of a flow or cross-tab cell. Empty for a row the field does not have.
QString FieldValueText(const TFieldRec& field, int row, const TShowInfoRec& show, NumberSwitches switches);
// The amount of a total, in capitals or as a formatted number, between its prefix and suffix.
QString TotalText(double amount, const TSumRec& total, NumberSwitches switches);

// Whether an item's text for a value of the type is a figure in the report's number format, which a workbook may hold
// as a number. A text field is formatted as a number too, but a bare run of digits in one may be a code, which stays a
// text.
bool IsFigureText(ReportDataType type, QStringView text);

// A number, or nothing but digits, ".", ",", "/" and "%" after an optional "-".
bool LooksNumeric(QStringView text);

// Null, or a text of nothing but blanks.
bool IsBlankValue(const Variant& value);
// A value for summing: null and blank text are 0. Throws for other text that is not a number.
double ReportNumber(const Variant& value);
// Below, at or above 0. Two texts compare in ordinal order, anything else as numbers; text that is not a number comes
// after every number, and null equals both 0 and the empty text.
int CompareReportValues(const Variant& a, const Variant& b);
bool SameReportValue(const Variant& a, const Variant& b);
// A hash key. Values that one field holds, or two fields of one data type, have the same key when they are the same;
// null has the key of the empty text.
QString ReportValueKey(const Variant& value);

} // namespace kovalt
