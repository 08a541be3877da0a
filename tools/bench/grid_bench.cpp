/*
 * Measures a grid without a project behind it: inserting many rows singly, then painting at the
 * top and at the last row.
 */
#include "bench.h"

#include "controls/grid/grid.h"
#include "platform/strings.h"

namespace kovalt::bench {
namespace {

constexpr int kRows = 50'000;
constexpr int kRuns = 15;

void Run(const Options& options)
{
    TWQGrid grid;
    grid.SetColCount(16);
    grid.SetOption(goCellNotMaintainData);
    // Text is computed from the cell's position, so no stored data weighs on the figures. Columns
    // 0, 4, 8 and 12 show a name, the others numbers from 100.25 to 999.25.
    grid.Hooks().getText = [](QPoint cell, QString& text, CellText) {
        text = cell.x() % 4 == 0 ? u"挖土方"_s : QString::number(cell.y() % 900 + 100.25);
    };
    grid.resize(1280, 800);
    grid.show();

    // The slowest way a tree can arrive: row by row, every other one in a collapsed branch.
    Report("grid_insert_rows", Milliseconds([&] {
               for (int row = 1; row <= kRows * options.scale; ++row) {
                   grid.SetInsertVisible(row % 2 == 1);
                   grid.InsertRows(row, 1);
               }
           }));
    // Grabbing the viewport renders it at once, without waiting for the event loop.
    const auto paint = [&] { grid.viewport()->grab(); };
    Report("grid_paint_start", MedianMilliseconds(kRuns, paint));
    grid.MakeCellVisible({1, grid.RowCount() - 1});
    Report("grid_paint_end", MedianMilliseconds(kRuns, paint));
}

const Registration kSuite("grid", &Run);

} // namespace
} // namespace kovalt::bench
