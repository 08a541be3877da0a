/*
 * Derives the colours of a grid from its paper, text and selection colours when constructed, so a
 * change of palette or focus needs a new object.
 */
#include "controls/grid/painting/grid_colors.h"

#include "controls/grid/grid.h"

namespace kovalt {
namespace {

QColor Mix(const QColor& base, const QColor& added, int percent)
{
    // Multiplies before dividing to keep the fraction: 12 percent of the way from 255 to 0 gives
    // 225.
    const auto channel = [percent](int from, int to) { return from + (to - from) * percent / 100; };
    return {channel(base.red(), added.red()), channel(base.green(), added.green()), channel(base.blue(), added.blue())};
}

QColor Shade(const QColor& color, int percent)
{
    return {color.red() * percent / 100, color.green() * percent / 100, color.blue() * percent / 100};
}

} // namespace

GridColors::GridColors(const TWQGrid& grid)
{
    const QColor paper = grid.Color();
    const QColor ink = grid.palette().color(QPalette::Active, QPalette::Text);
    const QColor accent = grid.SelectColor();
    const bool classic = grid.CellStyle() == TWqCellStyle::gcsClassic;

    // A background equal to the paper is darkened, 255 becoming 244, so that the end of the cells
    // stays visible.
    outside = grid.BgColor() == paper ? Shade(paper, 96) : grid.BgColor();
    line = Mix(paper, ink, 12);
    headerLine = Mix(paper, ink, 20);
    header = classic ? grid.palette().color(QPalette::Button) : Mix(Mix(paper, ink, 4), accent, 3);
    // Both build on header, which must be set first.
    litHeader = Mix(header, accent, 15);
    selectedHeader = Mix(header, accent, 40);
    frame = grid.HasFocusWithin() ? accent : Mix(paper, ink, 38);
}

} // namespace kovalt
