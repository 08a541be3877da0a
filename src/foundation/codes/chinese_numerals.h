#pragma once

#include <QString>

namespace kovalt {

/// "1" to "15" give 一 to 十五; any other text is returned as it is.
QString NumberToChineseNumeral(const QString& text);

/// Writes the numerals within a text as digits: 第二十五章 gives 第25章.
QString ChineseDigitsToNumber(const QString& text);

/// What a code such as 十二 sorts by. Every character that is no numeral takes one off.
int ChineseNumeralValue(const QString& text);

} // namespace kovalt
