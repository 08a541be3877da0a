/*
 * Paints the visible part of a grid in layers: background, data cells, header bands, the frame of
 * the range and the drop outline, each over the ones before. A band is clipped to its own
 * rectangle and split into tiles, one for each cell or merged area, which are then filled, lined
 * and drawn in turn. Painter changes are undone by a guard at the end of each step, so a clip or
 * pen does not leak into the next.
 */
#include "controls/grid/painting/grid_painter.h"

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"
#include "controls/grid/painting/grid_colors.h"
#include "controls/widgets/colors.h"

#include <QPainter>
#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr int kTintLightness = 75;
constexpr int kFrameWidth = 2;
constexpr int kHandleSide = 5;

/// A cell or merged area, with the pixels inside its grid lines.
struct Tile
{
    QPoint cell;
    QRect inside;
};

// The result must be kept in a variable, as a discarded guard would restore the painter at once.
[[nodiscard]] auto Saved(QPainter& painter)
{
    painter.save();
    return qScopeGuard([&painter] { painter.restore(); });
}

/// The lines of one band that meet the pixels `from` to `to`. Hidden lines are leapt over, however many there are.
std::vector<int> LinesBetween(const GridAxis& axis, bool scrolled, int from, int to)
{
    // An unscrolled band holds only the fixed lines, of which there may be fewer than axis.fixed
    // says.
    const int end = scrolled ? axis.Count() : std::min(axis.fixed, axis.Count());
    // The first pixel of a line shows the grid line of the one before.
    from = std::max(from - 1, scrolled ? axis.FixedExtent() : 0);
    std::vector<int> lines;
    for (int index = axis.IndexAt(from); index < end && axis.Start(index) <= to;
         index = axis.sizes.VisibleAtOrAfter(index + 1))
        lines.push_back(index);
    return lines;
}

// Lives for one paint, and reads the data rectangle and the colours once at its start.
class GridPainter
{
public:
    GridPainter(TWQGrid& grid, QPainter& painter, const QRect& area)
        : m_grid(grid)
        , m_painter(painter)
        , m_area(area)
        , m_data(grid.GetDataRect())
        , m_colors(grid)
    {
    }

    void Paint(std::optional<CellRect> dropOutline)
    {
        m_painter.fillRect(m_area, m_colors.outside);
        PaintData();
        for (const CellArea band : {CellArea::FixedRow, CellArea::FixedCol, CellArea::Corner})
            PaintHeaders(band);
        PaintFrame();
        if (dropOutline)
            PaintOutline(*dropOutline);
    }

private:
    static bool ScrollsSideways(CellArea band) { return band == CellArea::Data || band == CellArea::FixedRow; }
    static bool ScrollsDown(CellArea band) { return band == CellArea::Data || band == CellArea::FixedCol; }

    /// A band ends with its last grid line, so the scrolled part starts one pixel into its first line.
    QRect BandRect(CellArea band) const
    {
        const auto span = [](bool scrolled, int start, int end) {
            // With data starting at pixel 50, the fixed part takes 0 to 50 and the scrolled part
            // starts at 51. Without fixed lines the fixed part runs from 0 to -1, which is empty,
            // so its headers are skipped.
            const int firstScrolled = start > 0 ? start + 1 : 0;
            return scrolled ? std::pair(firstScrolled, end) : std::pair(0, firstScrolled - 1);
        };
        const auto [left, right] = span(ScrollsSideways(band), m_data.left(), m_data.right() + 1);
        const auto [top, bottom] = span(ScrollsDown(band), m_data.top(), m_data.bottom() + 1);
        return {QPoint(left, top), QPoint(right, bottom)};
    }

    /// Keeps the rectangle of a range of 50,000 rows within what a painter can handle.
    QRect RectOf(const CellRect& cells) const
    {
        // The cut is made this far outside the viewport so that a frame drawn along a cut edge
        // stays out of sight.
        constexpr int kBeyond = 16;
        return m_grid.GetCellsRect(cells) & m_grid.viewport()->rect().adjusted(-kBeyond, -kBeyond, kBeyond, kBeyond);
    }

    std::vector<Tile> TilesIn(CellArea band, const QRect& clip) const
    {
        const GridLayout& layout = m_grid.Layout();
        const auto cols = LinesBetween(layout.cols, ScrollsSideways(band), clip.left(), clip.right());
        const auto rows = LinesBetween(layout.rows, ScrollsDown(band), clip.top(), clip.bottom());
        std::vector<Tile> tiles;
        std::vector<CellRect> merged;
        for (const int row : rows) {
            for (const int col : cols) {
                // A merged area is met once for every visible row and column in it, but gets one
                // tile. It is found from any of these cells, even when its first cell is scrolled
                // away.
                const auto area = m_grid.Unions().FindAt({col, row});
                if (area && std::ranges::find(merged, *area) != merged.end())
                    continue;
                if (area)
                    merged.push_back(*area);
                const CellRect cells = area.value_or(CellRect::Of({col, row}));
                // The rectangle starts on the grid line of the cell before, which is left out
                // here; the cell's own line lies just past the right and bottom.
                tiles.push_back({cells.TopLeft(), layout.CellsRect(cells).adjusted(1, 1, 0, 0)});
            }
        }
        return tiles;
    }

    void PaintData()
    {
        const QRect clip = BandRect(CellArea::Data).intersected(m_area);
        if (BandRect(CellArea::Data).isEmpty() || clip.isEmpty())
            return;
        const auto saved = Saved(m_painter);
        m_painter.setClipRect(clip);
        const std::vector<Tile> tiles = TilesIn(CellArea::Data, clip);
        const QColor paper = m_grid.Color();
        // Paper covers everything first, so only cells of another colour need a fill of their own.
        m_painter.fillRect(clip, paper);
        for (const Tile& tile : tiles) {
            if (const QColor color = m_grid.GetCellAt(tile.cell).GetColor(); color != paper)
                m_painter.fillRect(tile.inside, color);
        }
        PaintLines(tiles, m_colors.line);

        const SelectionTint& tint = m_grid.Selection().Tint();
        const bool blended = tint.AlphaBlend || tint.TransparentColor;
        QColor color =
            tint.TransparentColor ? tint.TransparentColorValue : LightenColor(m_grid.SelectColor(), kTintLightness);
        // Multiplied in before the cells are drawn, the tint leaves the colours of their text
        // alone. A blended tint goes over the finished cells instead.
        if (!blended)
            PaintTint(color, QPainter::CompositionMode_Multiply);
        for (const Tile& tile : tiles)
            PaintCell(tile);
        if (blended && color.isValid()) {
            // The value says how much shows through: 200 gives an alpha of 55, and 255 makes the
            // tint invisible.
            color.setAlpha(255 - tint.AlphaBlendValue);
            PaintTint(color, QPainter::CompositionMode_SourceOver);
        }
    }

    void PaintHeaders(CellArea band)
    {
        const QRect clip = BandRect(band).intersected(m_area);
        if (BandRect(band).isEmpty() || clip.isEmpty())
            return;
        const auto saved = Saved(m_painter);
        m_painter.setClipRect(clip);
        m_painter.fillRect(clip, m_colors.header);
        const std::vector<Tile> tiles = TilesIn(band, clip);
        PaintLines(tiles, m_colors.headerLine);
        for (const Tile& tile : tiles)
            PaintCell(tile);
    }

    void PaintLines(const std::vector<Tile>& tiles, const QColor& color)
    {
        for (const Tile& tile : tiles) {
            const QRect& inside = tile.inside;
            // The vertical line takes the corner pixel and starts one pixel above the tile; the
            // horizontal one stops short of the corner.
            m_painter.fillRect(inside.right() + 1, inside.top() - 1, 1, inside.height() + 2, color);
            m_painter.fillRect(inside.left() - 1, inside.bottom() + 1, inside.width() + 1, 1, color);
        }
    }

    /// Returns whether the cell should draw itself.
    bool OfferCell(const Tile& tile, TWqCustomDrawStage stage)
    {
        // OnDrawCell takes the place of the hook. With it the flag starts false, so the cell draws
        // itself only if the handler asks for that; without it the flag starts true.
        const auto& custom = m_grid.OnDrawCell ? m_grid.OnDrawCell : m_grid.Hooks().drawCell;
        bool defaultDraw = !m_grid.OnDrawCell;
        Fire(custom, m_painter, tile.inside, tile.cell, stage, defaultDraw);
        return defaultDraw;
    }

    void PaintCell(const Tile& tile)
    {
        const auto saved = Saved(m_painter);
        if (OfferCell(tile, TWqCustomDrawStage::cdPrePaint)) {
            // A font or pen set in the first stage still reaches the cell, but what the cell
            // changes is undone before the last stage.
            const auto savedForCell = Saved(m_painter);
            // The shared pointer keeps the cell alive until Draw returns, even if the grid lets go
            // of it meanwhile.
            m_grid.GetCellAt(tile.cell).shared_from_this()->Draw(m_painter, tile.inside);
        }
        OfferCell(tile, TWqCustomDrawStage::cdPostPaint);
    }

    void PaintTint(const QColor& color, QPainter::CompositionMode mode)
    {
        const TSelection& selection = m_grid.Selection();
        // The current cell, with the whole merged area around it, is left untinted and so stands
        // out in the range.
        const QRect current = RectOf(m_grid.Unions().Grow(CellRect::Of(selection.Current())));
        const auto saved = Saved(m_painter);
        m_painter.setCompositionMode(mode);
        // The rectangles of a region do not overlap, so no pixel is tinted twice.
        for (const QRect& part : QRegion(RectOf(selection.Range())) - current)
            m_painter.fillRect(part, color);
    }

    /// The frame lies on the outer grid lines of `cells` and one pixel beyond, which leaves the inside to an editor.
    QRect FrameAround(const QRect& cells) const
    {
        const QRect frame = cells.adjusted(1 - kFrameWidth, 1 - kFrameWidth, kFrameWidth, kFrameWidth);
        // There is no pixel before the first, so at the left or top edge the frame starts at 0
        // instead of -1.
        return frame.adjusted(cells.left() == 0 ? 1 : 0, cells.top() == 0 ? 1 : 0, 0, 0);
    }

    // Leaves room for the frame before the first cell and for the handle after the last, while a
    // range scrolled under the headers does not paint across them.
    void ClipToData() { m_painter.setClipRect(m_data.adjusted(-1, -1, kHandleSide, kHandleSide)); }

    void PaintRing(const QRect& outer, const QBrush& brush)
    {
        const QRect inner = outer.adjusted(kFrameWidth, kFrameWidth, -kFrameWidth, -kFrameWidth);
        for (const QRect& side : QRegion(outer) - inner)
            m_painter.fillRect(side, brush);
    }

    void PaintFrame()
    {
        const QRect range = RectOf(m_grid.Selection().Range());
        if (m_grid.Layout().DataCells().IsEmpty() || !range.intersects(m_data))
            return;
        const auto saved = Saved(m_painter);
        ClipToData();
        PaintRing(FrameAround(range), m_colors.frame);
        if (const TWqEditor& editor = m_grid.Editor(); editor.IsOpen()) {
            // The editor's geometry leaves out the leading grid lines, which are added back to
            // compare it with the range. One that reaches beyond the range gets its own ring, and
            // the handle is not drawn while it is open.
            if (const QRect grown = editor.geometry().adjusted(-1, -1, 0, 0); !range.contains(grown))
                PaintRing(FrameAround(grown), m_colors.frame);
            return;
        }
        // With the range ending at pixel 100 the handle spans 99 to 104, with a line of paper to
        // its left and above to set it off from the frame.
        const QRect handle(range.right() - 1, range.bottom() - 1, kHandleSide + 1, kHandleSide + 1);
        m_painter.fillRect(handle.adjusted(-1, -1, 0, 0), m_grid.Color());
        m_painter.fillRect(handle, m_colors.frame);
    }

    void PaintOutline(const CellRect& cells)
    {
        const auto saved = Saved(m_painter);
        ClipToData();
        // The pattern leaves gaps, so the cells beneath stay visible through the outline.
        PaintRing(FrameAround(RectOf(cells)), QBrush(m_grid.palette().color(QPalette::Text), Qt::Dense4Pattern));
    }

    TWQGrid& m_grid;
    QPainter& m_painter;
    QRect m_area;
    QRect m_data;
    GridColors m_colors;
};

} // namespace

void PaintGrid(TWQGrid& grid, QPainter& painter, const QRect& area, std::optional<CellRect> dropOutline)
{
    // These stay set on the painter; every cell starts from them, because each one's changes are
    // undone.
    painter.setFont(grid.font());
    painter.setPen(grid.palette().color(QPalette::Text));
    GridPainter(grid, painter, area).Paint(dropOutline);
}

} // namespace kovalt
