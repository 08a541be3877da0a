#pragma once

#include <QString>

// Each comparison gives a negative number, 0 or a positive number. They are neither symmetric nor transitive for all
// texts, so never hand them to std::sort or an ordered container: insert one by one, or use SortListRange.

namespace kovalt {

/// The order of bills: by code, with Chinese numerals by value and "GD" codes last, then by name.
int CompareCodeNameItems(const QString& code1, const QString& name1, const QString& code2, const QString& name2);

/// Whether CompareCodeNameItems orders the item consistently (transitively) against every other such item, so that an
/// ordered search among them finds what a scan would: a code of plain ASCII parts joined by "-", each a whole number
/// without leading zeros or, for the last part only, a word without digits; and a name without "…" or "清单".
bool IsPlainlyOrdered(const QString& code, const QString& name);

/// Part by part, numbers by value: 1-2 comes before 1-10, and 1 before 1-1.
int CompareDashedCodes(const QString& a, const QString& b);

/// The order of report titles: summary tables first, then titles without digits, then the rest with their numbers
/// compared by value.
int CompareCodesNatural(const QString& a, const QString& b);

} // namespace kovalt
