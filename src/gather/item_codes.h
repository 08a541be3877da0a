#pragma once

#include <QString>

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

} // namespace kovalt
