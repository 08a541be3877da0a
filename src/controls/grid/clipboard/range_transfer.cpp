/*
 * Moves, duplicates or repeats a block of cells by sending its text over the system clipboard.
 * MoveCells notes the texts first, pastes, and then clears a source cell only if its text turned
 * up at the target. The other two empty the clipboard and go through the grid's own commands,
 * which can refuse.
 */
#include "controls/grid/clipboard/range_transfer.h"

#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/grid/clipboard/held_rows.h"
#include "controls/grid/grid.h"

#include <QClipboard>
#include <QGuiApplication>

namespace kovalt {
namespace {

// If the view refuses the copy, whatever was on the clipboard before must not be pasted in its place.
void CopyAfresh(TWQGrid& grid, const CellRect& source)
{
    QGuiApplication::clipboard()->clear();
    grid.CopyToClipboard(source);
}

bool IsWritable(TWQGrid& grid, QPoint position)
{
    if (grid.GetCellArea(position) == CellArea::Outside)
        return false;
    const auto cell = grid.GetCellAt(position).shared_from_this();
    return cell->CanEdit() && cell->CanModify();
}

struct MovedText
{
    QPoint from;
    QPoint to;
    QString text;
    // The target's text before the paste; HasArrived compares against it.
    QString replaced;
};

// The target may show the text in a format of its own, so any change counts as its arrival.
bool HasArrived(TWQGrid& grid, const MovedText& move, QPoint to)
{
    const QString now = grid.GetCellText(to);
    return (now == move.text || now != move.replaced) && IsWritable(grid, to);
}

} // namespace

void MoveCells(TWQGrid& grid, CellRect source, CellRect target)
{
    std::vector<MovedText> moves;
    source.ForEach([&](QPoint from) {
        const QPoint to = from + target.TopLeft() - source.TopLeft();
        moves.push_back({from, to, grid.GetCellText(from), grid.GetCellText(to)});
    });
    const auto wouldBeLost = [&](const MovedText& move) {
        // The paste writes over source cells that lie in the target. If such a text has no
        // writable place to go, the whole move is dropped before anything changes.
        return target.Contains(move.from) && !move.text.isEmpty() && !IsWritable(grid, move.to);
    };
    if (std::ranges::any_of(moves, wouldBeLost))
        return;

    // Taken before the paste and kept until the clearing, so that both blocks can still be found
    // after rows were sorted or filtered.
    const HeldRows held(grid, source.United(target));
    GetGridClipboard().Copy(grid, source);
    GetGridClipboard().Paste(grid, target);

    std::erase_if(moves, [&](const MovedText& move) {
        const auto to = held.Find(move.to);
        // Source cells inside the target now hold pasted text, which clearing would destroy.
        return target.Contains(move.from) || !to || !HasArrived(grid, move, *to);
    });
    for (const MovedText& move : moves) {
        if (const auto from = held.Find(move.from); from && IsWritable(grid, *from))
            grid.GetCellAt(*from).Clear();
    }
}

void DuplicateCells(TWQGrid& grid, CellRect source, CellRect target)
{
    CopyAfresh(grid, source);
    grid.PasteFromClipboard(target);
}

void RepeatCells(TWQGrid& grid, CellRect source, CellRect target)
{
    CopyAfresh(grid, source);
    const HeldRows held(grid, target);
    // Goes in one direction only, down if the target reaches below the source. With source rows 1
    // and 2 and a target that ends before row 7, the pastes start at rows 3 and 5.
    const QPoint step = target.bottom > source.bottom ? QPoint(0, source.Height()) : QPoint(source.Width(), 0);
    for (CellRect block = source.Translated(step); block.Intersects(target); block = block.Translated(step))
        grid.PasteFromClipboard(block.Intersected(target));
}

} // namespace kovalt
