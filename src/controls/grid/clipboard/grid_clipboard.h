#pragma once

#include "controls/grid/core/cell_rect.h"
#include "controls/grid/core/sheet.h"

namespace kovalt {

class TWQGrid;

/// Carries cells to and from the system clipboard as the plain text that spreadsheets use. Unlike the grid's own
/// commands, these do not ask `OnCopy`, `OnCut` or `OnPaste`.
class TWqClipboard
{
public:
    void Copy(const TWQGrid& grid, CellRect cells) const;
    void CopyWithTitles(const TWQGrid& grid, CellRect cells) const;
    void Cut(TWQGrid& grid, CellRect cells) const;
    void Paste(TWQGrid& grid, CellRect cells) const;
    void PasteTransposed(TWQGrid& grid, CellRect cells) const;
    TWqSheet GetSheet() const;
};

const TWqClipboard& GetGridClipboard();

/// The text that Copy would put on the clipboard, for callers that add formats of their own.
QString CellsAsText(const TWQGrid& grid, const CellRect& cells);

/// Whether what a spreadsheet program put on the clipboard has merged cells.
bool ClipboardHasMergedCells();

} // namespace kovalt
