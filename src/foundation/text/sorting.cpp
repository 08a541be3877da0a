#include "foundation/text/sorting.h"

#include <algorithm>

namespace kovalt {

void SortStringListRange(QStringList& list, qsizetype from, qsizetype to,
                         const std::function<int(const QString&, const QString&)>& compare)
{
    SortListRange(list, from, to, compare);
}

void SortIntegers(std::span<int> values, qsizetype from, qsizetype to)
{
    if (from < to)
        std::ranges::sort(values.subspan(from, to - from + 1));
}

} // namespace kovalt
