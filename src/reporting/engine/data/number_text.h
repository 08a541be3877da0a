#pragma once

#include <QDate>
#include <QString>

#include <optional>

namespace kovalt {

enum class Blanks { Refuse, Remove };
enum class ZeroFill { Off, On };

// Digits, with "-" allowed in front.
bool IsIntegerText(QStringView text);
// Digits with at most one point, a leading "-" and an exponent.
bool IsNumberText(QStringView text, Blanks blanks = Blanks::Remove);
// The value of a number text with its blanks removed; none for any other text.
std::optional<double> NumberTextValue(QStringView text);

// Rounds a number text in decimal, whatever its size: halves to even without decimals, halves up with them. Other
// texts, and any text when decimals is below 0, stay as they are.
QString FormatNumberText(const QString& text, int decimals, ZeroFill fill);
// "1,234,567.5". Leaves other texts alone, and any text when the separator is empty.
QString GroupThousands(const QString& text, QStringView separator);

// An amount in Chinese capitals, to the fen: "壹仟贰佰叁拾肆元伍角整". Throws from ten trillion yuan up.
QString AmountInCapitals(double amount);
// The format with "Y", "M" and "D" replaced: "二零二六年十二月二十一日" for "YMD".
QString DateInCapitals(QDate date, QStringView format);

} // namespace kovalt
