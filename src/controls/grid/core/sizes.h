#pragma once

#include <vector>

namespace kovalt {

/// The column widths or row heights of a grid. A line (column or row) of size 0 is hidden and remembers the size
/// it had. Positions come from running sums that are brought up to date only when asked for.
class TSizes
{
public:
    TSizes(int count, int defaultSize);

    int Count() const { return m_count; }
    /// Forgets the sizes at and beyond `count`.
    void SetCount(int count);
    /// Inserts `delta` lines of the default size at `index`, or removes `-delta` lines there.
    void Shift(int index, int delta);

    int Default() const { return m_default; }
    /// Every line follows the new default; hidden ones stay hidden. Ignores an unchanged size and one below 1.
    void SetDefault(int size);
    /// No visible line is smaller than this, whatever size it was given.
    void SetMinimum(int size);

    int Size(int index) const;
    /// Returns whether the line's size changed.
    bool SetSize(int index, int size);
    bool IsVisible(int index) const { return Size(index) > 0; }
    void SetVisible(int index, bool visible);

    /// The sum of the sizes before `index`.
    int Offset(int index) const { return SumsAt(index).pixels; }
    /// The line that covers `offset`: -1 before the first and Count() behind the last.
    int IndexAt(int offset) const;

    int VisibleBefore(int index) const { return SumsAt(index).visible; }
    int VisibleCount() const { return VisibleBefore(m_count); }
    /// The visible line that has `rank` visible lines before it: -1 or Count() when there is none.
    int NthVisible(int rank) const;
    int VisibleAtOrAfter(int index) const { return NthVisible(VisibleBefore(index)); }
    int VisibleAtOrBefore(int index) const { return NthVisible(VisibleBefore(index + 1) - 1); }
    /// The line `steps` visible lines away from the visible line `index`.
    int Step(int index, int steps) const { return NthVisible(VisibleBefore(index) + steps); }

private:
    struct Line
    {
        int size = 0; // 0 follows the default
        bool hidden = false;
    };

    struct Sums
    {
        int pixels = 0;
        int visible = 0;
    };

    Line& LineToChange(int index);
    void ForgetSumsAfter(int index);
    Sums SumsAt(int index) const;
    int LastWithAtMost(int Sums::*sum, int value) const;

    std::vector<Line> m_lines;                   // as long as the last line that was ever changed
    mutable std::vector<Sums> m_sums = {Sums{}}; // [i] sums the lines before i
    int m_count;
    int m_default;
    int m_minimum = 1;
};

} // namespace kovalt
