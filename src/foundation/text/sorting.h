#pragma once

#include <QStringList>

#include <algorithm>
#include <functional>
#include <span>
#include <utility>
#include <vector>

namespace kovalt {

// Sorts list[from] to list[to] by a comparison that returns a negative number, zero or a positive number. The order
// of equal items is not kept. Unlike std::sort it stays inside the range and ends whatever the comparison says, so it
// is the one to use with the orders of codes and titles, which are not transitive.
template <typename List, typename Compare>
void SortListRange(List& list, qsizetype from, qsizetype to, Compare compare)
{
    std::vector<std::pair<qsizetype, qsizetype>> pending{{from, to}};
    while (!pending.empty()) {
        const auto [first, last] = pending.back();
        pending.pop_back();
        if (first >= last)
            continue;

        const auto pivot = list[(first + last) / 2];
        qsizetype left = first;
        qsizetype right = last;
        while (left <= right) {
            while (left < last && compare(list[left], pivot) < 0)
                ++left;
            while (right > first && compare(list[right], pivot) > 0)
                --right;
            if (left <= right)
                std::swap(list[left++], list[right--]);
        }
        pending.emplace_back(std::max(left, first + 1), last);
        pending.emplace_back(first, std::min(right, last - 1));
    }
}

void SortStringListRange(QStringList& list, qsizetype from, qsizetype to,
                         const std::function<int(const QString&, const QString&)>& compare);
void SortIntegers(std::span<int> values, qsizetype from, qsizetype to);

} // namespace kovalt
