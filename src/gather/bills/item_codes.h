#pragma once

#include "platform/number_format.h"

#include <QString>

#include <utility>

namespace kovalt {

/// A name as gathers compare it: without the blanks that end it.
inline QString TrimmedName(QString name)
{
    while (!name.isEmpty() && name.back().isSpace())
        name.chop(1);
    return name;
}

/// In SQL over `Bills b`, the number that a gather takes an item by. A bills project keeps it in Code, as its bills
/// grid shows it; a file from elsewhere may have filled B_Code, which then wins. Other projects number items in
/// B_Code alone.
inline QString ItemCodeExpression(bool bills)
{
    return bills ? QStringLiteral("COALESCE(NULLIF(b.B_Code, ''), b.Code, '')")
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
