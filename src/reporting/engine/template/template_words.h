#pragma once

#include "reporting/engine/template/report_template.h"

#include <QStringList>

namespace kovalt {

QString AlignmentToWord(ReportAlign align);
// Centre for a word that is not an alignment.
ReportAlign WordToAlignment(QStringView word);

// "T" or "F".
QString BoolToText(bool value);
// True for "是", "正确", "确定" and, in any case, "Y", "YES", "T" and "TRUE".
bool TextToBool(QStringView text);

// Pixels per "厘米", "英寸" and so on; 1 for anything else.
double UnitPixels(QStringView unit);
double UnitRatio(QStringView unit, QStringView other);

// A margin in another unit, less offset pixels, and at least 0.1.
QString GetMarginText(const ReportTemplate& report, MarginSide side, QStringView unit, double offset, int digits);

// "A4" for "A4 210 x 297 mm", "B5" for "ISO B5 176 x 250".
QString NormalizePaperName(QStringView name);

// The texts inside the brackets of "[a^1][b^2]"; none unless the text ends with a complete group.
std::optional<QStringList> SplitItemGroups(QStringView text);
// Cuts at the separator and at CR LF or LF CR. Always at least one piece.
QStringList SplitAtChar(QStringView text, QChar separator);
// Also cuts at a lone CR or LF, but never at the last character. This is how "|" breaks the lines of a cell.
QStringList SplitAtCharMbcs(QStringView text, QChar separator);
// How many characters at the start of the rest of a text SplitAtCharMbcs cuts away there; 0 where it does not cut.
int CutLengthMbcs(QStringView rest, QChar separator);

} // namespace kovalt
