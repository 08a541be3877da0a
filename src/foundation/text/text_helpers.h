#pragma once

#include "platform/date_time.h"

#include <QString>
#include <QStringList>

#include <span>

namespace kovalt {

// Without leading and trailing blanks and control characters. Unlike QString::trimmed it keeps the full-width blank,
// with which estimators indent names.
QString Trim(const QString& text);
QString DeleteAllSpaces(QString text);
/// 一 to 九 become their digits and 十 a 1, followed by a 0 unless a numeral one to nine comes next: 十二 is 12, 十 10.
QString ChineseNumeralsToDigits(const QString& text);
QString DeleteAllCommas(QString text);
// Empty pieces are kept, but an empty text has no pieces.
QStringList SplitByChar(QChar separator, const QString& text);
// "100 m3" gives "m3". A text that is only a number, or does not begin with one, is returned trimmed.
QString TextAfterNumber(const QString& text);
// A unit of measure as it is shown.
QString FormatUnitText(const QString& unit);
// The digest of the trimmed text's GBK bytes, as 32 lower-case hexadecimal digits.
QString MD5OfTrimmedText(const QString& text);

// Dates as users type them, with or without a weekday; 2016-01-01 when the text cannot be read.
DateTime ParseDateText(QString text);
DateTime ParseDateTimeText(QString text);

// "True" or "False", as files write a flag.
QString BoolText(bool value);
// A stored true reads "True" and "0" reads "False"; other texts are unchanged.
QString BoolTextFromDbText(const QString& text);
// Exactly "是" or "True".
bool IsYesText(QStringView text);
// Equal but for case, in any script (SameText folds only a to z).
bool SameIgnoringCase(QStringView a, QStringView b);
// An empty b matches anything; otherwise case is ignored.
bool SameTextOrEmpty(QStringView a, QStringView b);
// 2 when b is not blank, else 1.
int NonBlankKind(const QString& a, const QString& b);

// The first position, or -1.
int IndexOfInteger(int value, std::span<const int> values);
int IndexOfText(QStringView value, std::span<const QStringView> texts);

} // namespace kovalt
