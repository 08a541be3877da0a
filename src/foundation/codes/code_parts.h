#pragma once

#include <QString>

#include <array>
#include <optional>

namespace kovalt {

QString PadLeftZeros(const QString& text, int length);

/// A form that sorts as text: "101-1-a" gives "101-001-000A".
QString PadCodeParts(const QString& code, int width = 3);

/// The 项, 目, 节 and 细目 columns of a budget item's code. Only the deepest is filled: "1-2" gives 二 as the first.
std::array<QString, 4> SplitBudgetItemCode(const QString& text);

/// Adds to the code's trailing number, keeping its width. Empty when there is no such number, or when the new one is 0
/// or a whole hundred.
QString IncrementCodeNumber(const QString& code, int step);

struct TrailingDigits
{
    QString prefix;
    QString digits;
};
TrailingDigits SplitTrailingDigits(const QString& text);

bool HasDash(const QString& text);
/// The whole text when it has no dash.
QString TextBeforeFirstDash(const QString& text);
/// Empty when the text has no dash.
QString TextAfterFirstDash(const QString& text);
/// Empty when the text has no dash.
QString ExtractBeforeLastDash(const QString& text);
/// The whole text when it has no dash.
QString ExtractAfterLastDash(const QString& text);
QString LastDashPartOrOne(const QString& code);
/// The code that `code` gets under a parent coded `prefix`.
QString PrefixedLastDashPart(const QString& prefix, const QString& code);

/// A resource code's first two characters, next two and the rest; nothing when it is shorter than seven.
std::optional<std::array<QString, 3>> SplitCode7(const QString& code);

/// The first four characters as a number, else 0.
int CodePrefixNumber(const QString& code);

/// The kilometres between two stake marks: K12+345 to K13+045 is 0.7. A bad mark gives a message and 0.
double StakeRangeLength(const QString& start, const QString& end, QChar prefix = u'K', QChar separator = u'+');

} // namespace kovalt
