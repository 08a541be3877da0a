/*
 * Keeps line sizes sparsely and answers position and visibility questions from a cache of running
 * sums. Changes drop the sums behind the changed line; SumsAt appends them again on demand, and
 * LastWithAtMost searches them.
 */
#include "controls/grid/core/sizes.h"

#include <algorithm>

namespace kovalt {

TSizes::TSizes(int count, int defaultSize)
    : m_count(count)
    , m_default(defaultSize)
{
}

void TSizes::SetCount(int count)
{
    m_count = count;
    if (std::ssize(m_lines) > count)
        m_lines.resize(count);
    ForgetSumsAfter(count);
}

void TSizes::Shift(int index, int delta)
{
    const int stored = static_cast<int>(m_lines.size());
    if (index < stored && delta > 0)
        m_lines.insert(m_lines.begin() + index, delta, Line{});
    else if (index < stored)
        m_lines.erase(m_lines.begin() + index, m_lines.begin() + std::min(stored, index - delta));
    m_count += delta;
    ForgetSumsAfter(index);
}

void TSizes::SetDefault(int size)
{
    if (size < 1 || size == m_default)
        return;
    m_default = size;
    for (Line& line : m_lines)
        line.size = 0;
    ForgetSumsAfter(0);
}

void TSizes::SetMinimum(int size)
{
    // At least 1, since a size of 0 means hidden.
    m_minimum = std::max(1, size);
    ForgetSumsAfter(0);
}

int TSizes::Size(int index) const
{
    const Line line = index >= 0 && index < std::ssize(m_lines) ? m_lines[index] : Line{};
    return line.hidden ? 0 : std::max(m_minimum, line.size > 0 ? line.size : m_default);
}

bool TSizes::SetSize(int index, int size)
{
    if (index < 0 || Size(index) == (size > 0 ? std::max(size, m_minimum) : 0))
        return false;
    Line& line = LineToChange(index);
    // Hiding leaves the stored size alone, so SetVisible can bring it back.
    line.hidden = size <= 0;
    if (size > 0)
        line.size = size;
    return true;
}

void TSizes::SetVisible(int index, bool visible)
{
    if (index >= 0 && IsVisible(index) != visible)
        LineToChange(index).hidden = !visible;
}

int TSizes::IndexAt(int offset) const
{
    return LastWithAtMost(&Sums::pixels, offset);
}

int TSizes::NthVisible(int rank) const
{
    return LastWithAtMost(&Sums::visible, rank);
}

TSizes::Line& TSizes::LineToChange(int index)
{
    if (index >= std::ssize(m_lines))
        m_lines.resize(index + 1);
    ForgetSumsAfter(index);
    return m_lines[index];
}

void TSizes::ForgetSumsAfter(int index)
{
    // Entry `index` sums only the lines before it and stays valid; entry 0 remains as the start
    // for SumsAt.
    if (std::ssize(m_sums) > index + 1)
        m_sums.resize(index + 1);
}

TSizes::Sums TSizes::SumsAt(int index) const
{
    index = std::clamp(index, 0, m_count);
    for (int line = static_cast<int>(m_sums.size()) - 1; line < index; ++line) {
        const int size = Size(line);
        const Sums before = m_sums.back();
        m_sums.push_back({before.pixels + size, before.visible + (size > 0 ? 1 : 0)});
    }
    return m_sums[index];
}

int TSizes::LastWithAtMost(int Sums::*sum, int value) const
{
    while (std::ssize(m_sums) <= m_count && m_sums.back().*sum <= value)
        SumsAt(static_cast<int>(m_sums.size()));
    return static_cast<int>(std::ranges::upper_bound(m_sums, value, {}, sum) - m_sums.begin()) - 1;
}

} // namespace kovalt
