#pragma once

#include "controls/grid/core/grid_layout.h"
#include "controls/grid/core/unions.h"

#include <QColor>

namespace kovalt {

enum class SelectMode { Cells = 0, Rows = 1, Cols = 2 };

/// What a point of the view lies on.
enum class RangeHit { None = 0, Border = 1, FillHandle = 2 };

/// How the range is tinted. With neither switch on, the tint lies under the texts.
struct SelectionTint
{
    bool AlphaBlend = false;
    int AlphaBlendValue = 180; // how much of the cells shows through, of 255
    bool TransparentColor = false;
    QColor TransparentColorValue;
};

/// What a selection asks of the grid it belongs to.
class SelectionHost
{
public:
    virtual ~SelectionHost() = default;

    /// Ends the work in the current cell and asks whether `target` may become current.
    virtual bool LeaveCurrent(QPoint target) = 0;
    virtual void EnterCurrent() = 0;
    virtual void NotifyCurrentChanged() = 0;
    virtual void Reveal(QPoint cell) = 0;
    virtual void RangeChanged() = 0;
    virtual TGridDir EnterDirection() const = 0;
    virtual void RedirectMove(QPoint& target, TGridDir direction) = 0;
    virtual void ClearRange() = 0;
    virtual void CancelRangeDrag() = 0;
};

/// The current cell and the selected range, which spans from the current cell to a free corner.
class TSelection
{
public:
    /// For SelectRows and SelectCols: the current cell's line as the first, the free corner's as the second.
    static constexpr int kUnchanged = -1;

    /// While one lives, moves do not scroll.
    class KeepScrollPosition
    {
    public:
        explicit KeepScrollPosition(TSelection& selection);
        ~KeepScrollPosition();
        Q_DISABLE_COPY_MOVE(KeepScrollPosition)

    private:
        TSelection& m_selection;
    };

    TSelection(const GridLayout& layout, const TUnions& unions, SelectionHost& host);

    QPoint Current() const { return m_current; }
    /// The free corner.
    QPoint SelEnd() const { return m_end; }
    CellRect Range() const { return m_range; }
    SelectMode GetSelectMode() const { return m_mode; }

    /// Moves the current cell, if `cell` is a data cell and the move is allowed, and collapses the range onto it.
    void SetCurrent(QPoint cell);
    void SetSelEnd(QPoint cell);
    /// One keyboard step of the current cell.
    void MoveCurrent(TGridDir direction);
    /// One keyboard step of the free corner.
    void ExtendRange(TGridDir direction);

    void SelectRows(int first, int second);
    /// Leaves the select mode alone; only a press on a column header starts the column mode.
    void SelectCols(int first, int second);
    void SelectAll();
    void SelectRect(QPoint first, QPoint second);
    void SetSelectMode(SelectMode mode);

    /// Clears the text of every editable cell of the range.
    void ClearSelection() { m_host.ClearRange(); }
    void CancelDrag() { m_host.CancelRangeDrag(); }
    RangeHit HitTest(QPoint position) const;

    void DisableScrollIntoView() { ++m_scrollLocks; }
    void EnableScrollIntoView() { m_scrollLocks = std::max(0, m_scrollLocks - 1); }

    const SelectionTint& Tint() const { return m_tint; }
    void SetTint(const SelectionTint& tint);

    /// The grid calls these after it shrank, after its merged areas changed, and after its fixed band grew.
    void ClampToGrid();
    void RefreshRange();
    void Translate(QPoint by);

private:
    bool MoveTo(QPoint cell);
    void Span(QPoint current, QPoint end);
    TGridDir Resolve(TGridDir direction) const;
    QPoint Beyond(QPoint from, const CellRect& block, TGridDir direction) const;

    const GridLayout& m_layout;
    const TUnions& m_unions;
    SelectionHost& m_host;
    QPoint m_current{1, 1};
    QPoint m_end{1, 1};
    CellRect m_range{1, 1, 2, 2};
    SelectMode m_mode = SelectMode::Cells;
    int m_scrollLocks = 0;
    SelectionTint m_tint;
};

} // namespace kovalt
