/*
 * Turns blocks of cells into tab-separated text for the system clipboard and brings such text back
 * into a grid. Both copies build their text with CellsAsText; a cut copies first and then clears
 * through WriteCells, which finds rows again that move while they are written. The pastes parse
 * the clipboard into a sheet and leave its placing to the grid's PasteSheet.
 */
#include "controls/grid/clipboard/grid_clipboard.h"

#include "controls/grid/clipboard/held_rows.h"
#include "controls/grid/grid.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace kovalt {

QString CellsAsText(const TWQGrid& grid, const CellRect& cells)
{
    QString text;
    cells.ForEach([&](QPoint cell) {
        text += QuoteCellText(grid.GetCellText(cell));
        // The last row ends in a line break too: two columns and two rows give a, tab, b, break,
        // c, tab, d, break.
        text += QStringView(cell.x() + 1 < cells.right ? u"\t" : u"\r\n");
    });
    return text;
}

void TWqClipboard::Copy(const TWQGrid& grid, CellRect cells) const
{
    QGuiApplication::clipboard()->setText(CellsAsText(grid, cells));
}

void TWqClipboard::CopyWithTitles(const TWQGrid& grid, CellRect cells) const
{
    const CellRect titles{cells.left, 0, cells.right, grid.FixedRowCount()};
    QGuiApplication::clipboard()->setText(CellsAsText(grid, titles) + CellsAsText(grid, cells));
}

void TWqClipboard::Cut(TWQGrid& grid, CellRect cells) const
{
    // Has to come first, since the clearing below destroys the text. Cells that refuse editing are
    // copied but keep their text.
    Copy(grid, cells);
    WriteCells(grid, cells, [](TwqCell& cell) {
        if (cell.CanEdit())
            cell.Clear();
    });
}

void TWqClipboard::Paste(TWQGrid& grid, CellRect cells) const
{
    if (TWqSheet sheet = GetSheet(); !sheet.IsEmpty())
        grid.PasteSheet(std::move(sheet), cells);
}

void TWqClipboard::PasteTransposed(TWQGrid& grid, CellRect cells) const
{
    if (const TWqSheet sheet = GetSheet(); !sheet.IsEmpty())
        grid.PasteSheet(sheet.Transposed(), cells);
}

TWqSheet TWqClipboard::GetSheet() const
{
    return ParseSheetText(QGuiApplication::clipboard()->text());
}

const TWqClipboard& GetGridClipboard()
{
    static const TWqClipboard clipboard;
    return clipboard;
}

bool ClipboardHasMergedCells()
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    // Without clipboard data the answer is no.
    if (!data)
        return false;
    for (const QString& format : data->formats()) {
        // Qt wraps the name of a foreign format in a type of its own.
        if (format.contains(u"XML Spreadsheet", Qt::CaseInsensitive)) {
            const QByteArray xml = data->data(format);
            return xml.contains("MergeAcross") || xml.contains("MergeDown");
        }
    }
    return false;
}

} // namespace kovalt
