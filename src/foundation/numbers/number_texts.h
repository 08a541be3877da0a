#pragma once

#include <QString>

namespace kovalt {

/// Puts the numbers, at four decimals, in place of the first two "%s" of the pattern.
QString FormatTwoRoundedNumbers(const QString& pattern, double first, double second);

/// The trimmed text as a number; 0 when it is empty or not a number.
double NumberOrZero(QStringView text);

/// The number that the text starts with, such as the 10 of "10m3"; 1 when there is none.
double StrToFloatDefOne(QStringView text);

bool IsFloatText(QStringView text);

/// The quotient of the texts' leading integers, each 1 when missing: "100m3" by "10m3" is 10. 1 when not enabled.
/// Throws Error when the divisor is 0.
double DivideIntTexts(QStringView a, QStringView b, bool enabled = true);

/// How many of `unitB` make one `unitA`, going by their leading integers and by 1 t = 1000 kg.
double UnitRatio(const QString& unitA, const QString& unitB);

} // namespace kovalt
