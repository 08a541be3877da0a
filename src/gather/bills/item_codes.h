#pragma once

#include "platform/number_format.h"

#include <QString>

#include <utility>

namespace kovalt {

class TKvBillsItem;

/// The code that gathers and comparisons pair a bill by. A bills list numbers a sub-item within its item ("-a" under
/// 203-1), so its code alone would pair it with every other item's "-a": it is paired by its full code (203-1-a), the
/// one the bills grid shows with full codes on, which is also what another file may have written out. A bill without
/// a code has none, and a budget item is paired by its own code.
QString PairingCode(const TKvBillsItem& bill);

/// A name as gathers compare it: without the blanks that end it.
inline QString TrimmedName(QString name)
{
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    return name;
}

/// In SQL over `Bills b`, the number that a gather takes an item by. A bills project keeps it in Code, relative to
/// the item above it for a sub-item, and in full in FullCode, which the sheets group by (see PairingCode); a file
/// from elsewhere may have filled B_Code, which then wins. Other projects number items in B_Code alone.
inline QString ItemCodeExpression(bool bills)
{
    return bills ? QStringLiteral("COALESCE(NULLIF(b.B_Code, ''), CASE WHEN TRIM(COALESCE(b.Code, '')) = '' THEN '' "
                                  "ELSE COALESCE(NULLIF(b.FullCode, ''), b.Code) END)")
                 : QStringLiteral("COALESCE(b.B_Code, '')");
}

/// A gathered amount: one number, or two joined by "/". Empty reads as nothing; any other text that is no number
/// throws.
inline std::pair<double, double> SplitAmount(const QString& amount)
{
    if (amount.isEmpty())
        return {0, 0};
    const qsizetype slash = amount.indexOf(u'/');
    if (slash < 0)
        return {static_cast<double>(StrToFloat(amount)), 0};
    return {static_cast<double>(StrToFloat(QStringView(amount).first(slash))),
            static_cast<double>(StrToFloat(QStringView(amount).sliced(slash + 1)))};
}

} // namespace kovalt
