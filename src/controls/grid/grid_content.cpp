// The grid's cells: making, merging, clearing, saving and searching them.

#include "controls/grid/clipboard/grid_clipboard.h"
#include "controls/grid/clipboard/held_rows.h"
#include "controls/grid/grid.h"

#include <QDataStream>

namespace kovalt {
namespace {

constexpr QPoint kEndOfCells{-1, -1};

} // namespace

TwqCell& TWQGrid::GetCell(int col, int row)
{
    if (TwqCell* cell = m_cells.FindCell(col, row))
        return *cell;
    return m_cells.CreateCell(*this, m_classes.GetCellClass(col, row), col, row);
}

TwqCell* TWQGrid::GetCellAtPos(QPoint position)
{
    const QPoint cell = MouseToCell(position);
    return m_layout.AllCells().Contains(cell) ? &GetCellAt(m_unions.SnapToOwner(cell)) : nullptr;
}

QString TWQGrid::GetCellText(QPoint cell, CellText kind) const
{
    const TwqCell* existing = m_cells.FindCell(cell.x(), cell.y());
    QString text = existing ? existing->StoredText() : QString();
    Fire(m_hooks.getText, cell, text, kind);
    Fire(OnGetCellText, cell, text, kind);
    return text;
}

bool TWQGrid::GetCellFont(QPoint cell, CellFont& font) const
{
    Fire(OnCellGetFont, cell, font);
    return static_cast<bool>(OnCellGetFont);
}

void TWQGrid::ReplaceCell(TwqCell& cell)
{
    if (cell.IsActive())
        SetEditing(false);
    if (!m_cells.Holds(cell))
        return;
    const QString text = cell.GetDisplayText();
    const Update update(*this);
    m_cells.RemoveCell(cell.GetCol(), cell.GetRow());
    TwqCell& replacement = GetCellAt(cell.Coord());
    if (cell.IsActive())
        m_activeCell = replacement.shared_from_this();
    replacement.SetData(cell.Data()).SetText(text);
}

void TWQGrid::MergeCells(const CellRect& cells)
{
    if (m_layout.AllCells().Contains(cells.TopLeft()))
        GetCellAt(cells.TopLeft()).SetMergeRect(cells);
}

void TWQGrid::MergeFromOwner(const CellRect& cells)
{
    const CellRect own = m_unions.BoundsOf(cells.TopLeft());
    if (m_unions.SnapToOwner(cells.TopLeft()) != cells.TopLeft() || cells.IsEmpty() || cells == own)
        return;
    m_unions.RemoveIntersecting(own);
    const CellRect area = m_unions.Add(cells);
    for (const auto& cell : m_cells.ExistingCells(area)) {
        if (cell->Coord() == area.TopLeft())
            continue;
        if (cell->IsActive())
            cell->Clear();
        else
            m_cells.RemoveCell(cell->GetCol(), cell->GetRow());
    }
    const QColor color = GetCellColor(area.left, area.top);
    area.ForEach([&](QPoint cell) {
        if (GetCellColor(cell.x(), cell.y()) != color)
            SetCellColor(cell.x(), cell.y(), color);
    });
    m_selection.RefreshRange();
    LayoutChanged();
}

void TWQGrid::UnmergeCells(const CellRect& cells)
{
    m_unions.RemoveIntersecting(cells);
    m_selection.RefreshRange();
    LayoutChanged();
}

void TWQGrid::ClearData()
{
    ClearCells(m_layout.DataCells());
    m_cells.ClearRowData();
}

void TWQGrid::ClearCells(const CellRect& cells)
{
    // During an update nobody hears of it, so a cell that was never made has nothing to clear.
    if (IsUpdating()) {
        for (const auto& cell : m_cells.ExistingCells(cells))
            cell->Clear();
        return;
    }
    WriteCells(*this, cells, [](TwqCell& cell) { cell.Clear(); });
}

void TWQGrid::ClearEditableCells(const CellRect& cells)
{
    WriteCells(*this, cells, [](TwqCell& cell) { cell.ClearEditable(); });
}

void TWQGrid::ResetCells()
{
    SetEditing(false);
    m_cells.Clear();
    m_unions.Clear();
    LinesChanged();
}

void TWQGrid::SaveCells(QDataStream& stream) const
{
    for (const auto& cell : m_cells.ExistingCells(m_layout.AllCells())) {
        if (const QVariantMap data = cell->WriteData(); !data.isEmpty())
            stream << cell->Coord() << data;
    }
    stream << kEndOfCells;
}

void TWQGrid::LoadCells(QDataStream& stream)
{
    QPoint cell;
    while ((stream >> cell).status() == QDataStream::Ok && cell != kEndOfCells) {
        QVariantMap data;
        stream >> data;
        if (m_layout.AllCells().Contains(cell))
            GetCellAt(cell).shared_from_this()->ReadData(data);
    }
}

QString TWQGrid::GetAllText() const
{
    return CellsAsText(*this, {FixedColCount(), 0, ColCount(), RowCount()});
}

bool TWQGrid::FindText(const QString& text, const FindOptions& options)
{
    if (text.isEmpty())
        return false;
    const FindOptions& last = m_search.options;
    const bool repeated = text == m_search.text && options.col == last.col && options.wholeText == last.wholeText &&
                          options.caseSensitive == last.caseSensitive;
    const bool foundBefore = repeated && m_search.found;
    m_search = {text, options};

    const QPoint first = m_layout.DataCells().TopLeft();
    if (!repeated || options.fromStart)
        return FindFrom(first);

    QPoint next = m_selection.Current() + QPoint(1, 0);
    if (options.col != FindOptions::kAnyCol || next.x() >= ColCount())
        next = {first.x(), next.y() + 1 < RowCount() ? next.y() + 1 : first.y()};
    return FindFrom(next) || (foundBefore && FindFrom(first));
}

bool TWQGrid::FindFrom(QPoint start)
{
    const FindOptions options = m_search.options;
    const Qt::CaseSensitivity sensitivity = options.caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    const auto matches = [&](const QString& text) {
        return options.wholeText ? text.compare(m_search.text, sensitivity) == 0
                                 : text.contains(m_search.text, sensitivity);
    };
    const bool anyCol = options.col == FindOptions::kAnyCol;
    const int end = anyCol ? ColCount() : options.col + 1;
    for (int row = start.y(); row < RowCount(); ++row) {
        const int firstCol = row == start.y() ? start.x() : FixedColCount();
        for (int col = anyCol ? firstCol : options.col; col < end; ++col) {
            if (matches(GetCellText({col, row}))) {
                m_search.found = true;
                m_selection.SetCurrent({col, row});
                return true;
            }
        }
    }
    return false;
}

} // namespace kovalt
