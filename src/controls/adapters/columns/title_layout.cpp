/*
 * Works out which header cells merge into blocks. A caption is split at '|', so in "Sales|Q1" the
 * pieces before the last are headings, and neighbours with equal headings share a cell unless a
 * title states its own width. HeadingsOf prepares these paths, ImpliedSpan measures how far one
 * reaches to the right, and MergedTitleCells turns the result into rectangles that do not overlap.
 */
#include "controls/adapters/columns/title_layout.h"

namespace kovalt {
namespace {

/// For each column, the pieces above its last one.
std::vector<QStringList> HeadingsOf(std::span<const TlmGridColumnTitle* const> titles)
{
    std::vector<QStringList> headings;
    for (const TlmGridColumnTitle* title : titles) {
        QStringList own = title->Caption().split(u'|');
        own.removeLast();
        // Empty leading pieces take the heading to the left: after "Sales|Q1", the caption "|Q2"
        // gets "Sales" too.
        for (int row = 0; row < own.size() && own[row].isEmpty() && !headings.empty(); ++row)
            own[row] = headings.back().value(row);
        headings.push_back(own);
    }
    return headings;
}

int ImpliedSpan(const std::vector<QStringList>& headings, QPoint cell, int frozen)
{
    const int depth = cell.y() + 1;
    const QStringList& own = headings[cell.x()];
    int end = cell.x() + 1;
    // The whole path down to this row has to match, so equal pieces under different headings stay
    // apart.
    while (own.size() >= depth && end < std::ssize(headings) && end != frozen &&
           headings[end].mid(0, depth) == own.mid(0, depth))
        ++end;
    return end - cell.x();
}

} // namespace

std::vector<CellRect> MergedTitleCells(std::span<const TlmGridColumnTitle* const> titles, int rowCount, int frozen)
{
    const std::vector<QStringList> headings = HeadingsOf(titles);
    const CellRect header{0, 0, static_cast<int>(titles.size()), rowCount};
    std::vector<CellRect> merged;
    const auto isTaken = [&](const CellRect& cells) {
        return std::ranges::any_of(merged, [&](const CellRect& other) { return other.Intersects(cells); });
    };
    header.ForEach([&](QPoint cell) {
        const TlmGridColumnTitle& title = *titles[cell.x()];
        const int row = cell.y();
        const int width = title.HasAcrossCols(row) ? title.AcrossCols(row) : ImpliedSpan(headings, cell, frozen);
        int height = row == 0 ? title.CaptionAcrossRows() : 1;
        // A last piece without a stated height takes all rows and is clipped by the header: from
        // row 1 of 3 it covers 2.
        if (title.CaptionAcrossRows() == 0 && row >= headings[cell.x()].size())
            height = rowCount;
        const CellRect cells =
            CellRect{0, 0, std::max(width, 1), std::max(height, 1)}.Translated(cell).Intersected(header);
        if (cells != CellRect::Of(cell) && !isTaken(cells))
            merged.push_back(cells);
    });
    return merged;
}

} // namespace kovalt
