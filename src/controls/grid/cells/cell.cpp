/*
 * Implements a grid cell that holds its own text, data and font, while colour, alignment, merged
 * area and selection are asked of the grid. A text change goes through Write(), which asks
 * CanModify(), and DoSetText(), which consults the handlers, stores the text and repaints.
 * Handlers may drop the cell while it is at work, so methods that go on after them keep it alive
 * with shared_from_this(); cells must therefore be owned by a shared_ptr.
 */
#include "controls/grid/cells/cell.h"

#include "controls/grid/grid.h"
#include "controls/grid/input/grid_mouse.h"
#include "controls/grid/input/range_drag.h"
#include "controls/grid/painting/cell_text.h"
#include "platform/strings.h"

#include <QPainter>
#include <QScopeGuard>

namespace kovalt {
namespace {

const QString kWidthKey = u"Width"_s;
const QString kHeightKey = u"Height"_s;
const QString kTextKey = u"Text"_s;

} // namespace

bool TwqCell::IsCurrent() const
{
    return m_grid->Selection().Current() == Coord();
}

bool TwqCell::IsActive() const
{
    return m_grid->ActiveCell() == this;
}

bool TwqCell::IsFixedRow() const
{
    return GetRow() < m_grid->FixedRowCount();
}

CellRect TwqCell::GetBounds() const
{
    return m_grid->Unions().BoundsOf(Coord());
}

void TwqCell::SetMergeRect(const CellRect& cells)
{
    // Only the size of the given rectangle counts, as it is moved to start at this cell. From
    // column 2 of a grid with 4 columns, a span of 3 is cut to 2.
    m_grid->MergeFromOwner(cells.Translated(Coord() - cells.TopLeft()).Intersected(m_grid->Layout().AllCells()));
}

void TwqCell::SetColSpan(int count)
{
    SetMergeRect({0, 0, count, GetRowSpan()});
}

void TwqCell::SetRowSpan(int count)
{
    SetMergeRect({0, 0, GetColSpan(), count});
}

QRect TwqCell::GetPixelRect() const
{
    return m_grid->GetCellsRect(GetBounds());
}

QString TwqCell::GetText(CellText kind) const
{
    return m_grid->GetCellText(Coord(), kind);
}

void TwqCell::Write(const QString& text, CellText comparedWith)
{
    const auto alive = shared_from_this();
    if (CanModify())
        DoSetText(text, comparedWith);
}

bool TwqCell::AcceptsChange(QString& text, CellText comparedWith) const
{
    // The comparison comes before the handler, so an unchanged text does not reach
    // OnCellTextChanging unless AcceptSameString() is set. The text is a reference, through which
    // a change by the handler gets back to DoSetText().
    if (!m_grid->AcceptSameString() && text == GetText(comparedWith))
        return false;
    return Allows(m_grid->OnCellTextChanging, Coord(), text);
}

void TwqCell::DoSetText(QString text, CellText comparedWith)
{
    // A message box from a handler swallows the release that would end a mouse selection.
    const auto stopSelecting = qScopeGuard([this] { m_grid->m_drag->StopSelecting(); });
    if (!m_grid->IsUpdating()) {
        if (!AcceptsChange(text, comparedWith))
            return;
        Fire(m_grid->OnSetCellText, Coord(), text);
        Fire(m_grid->Hooks().setText, Coord(), text);
    }
    // With goCellNotMaintainData only cells in fixed rows keep the text here; for the others it is
    // left to the handlers called above.
    if (IsFixedRow() || !m_grid->HasOption(goCellNotMaintainData))
        m_text = text;
    Invalidate();
    if (!m_grid->IsUpdating())
        NotifyTextChanged();
}

void TwqCell::NotifyTextChanged()
{
    // OnCellValueChanged is the fallback: it fires only when OnCellTextChanged has no handler.
    if (m_grid->OnCellTextChanged)
        m_grid->OnCellTextChanged(Coord());
    else
        Fire(m_grid->OnCellValueChanged, *this);
}

TwqCell& TwqCell::SetData(QVariant data)
{
    m_data = std::move(data);
    return *this;
}

QColor TwqCell::GetColor() const
{
    QColor color = m_grid->GetCellColor(GetCol(), GetRow());
    Fire(m_grid->OnCellGetColor, Coord(), color);
    return color;
}

void TwqCell::SetColor(const QColor& color)
{
    GetBounds().ForEach([&](QPoint cell) { m_grid->SetCellColor(cell.x(), cell.y(), color); });
}

TextAlign TwqCell::GetTextAlign() const
{
    return m_grid->GetCellAlign(GetCol(), GetRow());
}

void TwqCell::SetTextAlign(TextAlign code)
{
    m_grid->SetCellAlign(GetCol(), GetRow(), code);
}

CellFont TwqCell::Font() const
{
    return m_font ? *m_font : CellFont{m_grid->font(), m_grid->palette().color(QPalette::Text)};
}

void TwqCell::SetFont(const CellFont& font)
{
    if (m_font && *m_font == font)
        return;
    // From here on the cell has its own font and no longer follows the grid's, even if the two are
    // equal now.
    m_font = std::make_unique<CellFont>(font);
    Invalidate();
}

void TwqCell::Assign(const TwqCell& source)
{
    const auto alive = shared_from_this();
    // These are read before the merge, since the source may be this cell or one that the merge
    // covers. Merging precedes the colour because SetColor() colours each cell of the merged area.
    const CellRect bounds = source.GetBounds();
    const QColor color = source.GetColor();
    const QString text = source.GetDisplayText();
    const TextAlign align = source.GetTextAlign();
    SetFont(source.Font());
    SetMergeRect(bounds);
    SetColor(color);
    SetText(text);
    SetTextAlign(align);
}

QVariantMap TwqCell::WriteData() const
{
    // Only what differs from a plain cell is written: one that spans 3 columns and shows "Total"
    // gives a width of 3 and the text, but no height.
    QVariantMap data;
    if (GetColSpan() > 1)
        data[kWidthKey] = GetColSpan();
    if (GetRowSpan() > 1)
        data[kHeightKey] = GetRowSpan();
    if (!IsEmpty())
        data[kTextKey] = GetDisplayText();
    return data;
}

void TwqCell::ReadData(const QVariantMap& data)
{
    // Each span setter keeps the other span, so the width set here survives the height below. A
    // stored width of 9 becomes 5 in a grid with 5 columns.
    if (data.contains(kWidthKey))
        SetColSpan(std::min(data[kWidthKey].toInt(), m_grid->ColCount()));
    if (data.contains(kHeightKey))
        SetRowSpan(std::min(data[kHeightKey].toInt(), m_grid->RowCount()));
    if (data.contains(kTextKey))
        SetText(data[kTextKey].toString());
}

void TwqCell::Clear()
{
    const auto alive = shared_from_this();
    SetText({});
    m_data.clear();
}

void TwqCell::ClearEditable()
{
    if (CanEdit())
        SetText({});
}

bool TwqCell::IsBlank() const
{
    return IsEmpty() && GetBounds() == CellRect::Of(Coord());
}

bool TwqCell::CanEdit() const
{
    if (m_grid->IsForcedEdit())
        return true;
    // Asked ahead of the && so that both handlers are called even if one refuses.
    const bool viewAllows = Allows(m_grid->OnCellCanEdit, Coord());
    return Allows(m_grid->Hooks().canEdit, Coord()) && viewAllows;
}

bool TwqCell::CanModify() const
{
    return Allows(m_grid->OnCellCanModify, Coord());
}

bool TwqCell::BeginEdit()
{
    m_grid->m_editing = true;
    m_grid->m_drag->StopSelecting();
    return true;
}

void TwqCell::EndEdit(EditResult, EditFocus)
{
    // Forced editing lasts for one edit; after it CanEdit() asks the handlers again.
    m_grid->m_forcedEdit = false;
    m_grid->m_editing = false;
    Invalidate();
}

QWidget* TwqCell::GetEditor()
{
    QWidget* control = m_grid->GetCellEditor(Coord());
    return control ? control : m_grid->DefaultEditor();
}

void TwqCell::Invalidate()
{
    m_grid->InvalidateCells(CellRect::Of(Coord()));
}

void TwqCell::Draw(QPainter& painter, const QRect& rect)
{
    const QString text = GetDisplayText();
    ApplyFont(painter);
    DrawText(painter, rect, text, m_grid->HasOption(goWarpText) ? TextWrap::Words : TextWrap::SingleLine);
}

void TwqCell::ApplyFont(QPainter& painter) const
{
    // Working on a copy, GetCellFont() can adjust the font for this painting without changing the
    // cell's own.
    CellFont font = Font();
    m_grid->GetCellFont(Coord(), font);
    painter.setFont(font.font);
    painter.setPen(font.color);
}

void TwqCell::DrawText(QPainter& painter, const QRect& rect, const QString& text, TextWrap wrap) const
{
    // OnDrawCellText takes precedence over the hook, so just one of them is asked. If it refuses,
    // the default text is not drawn.
    const auto& custom = m_grid->OnDrawCellText ? m_grid->OnDrawCellText : m_grid->Hooks().drawCellText;
    if (Allows(custom, painter, rect, Coord(), text))
        DrawCellText(painter, rect, kCellTextMargin, kCellTextMargin, text, GetTextAlign(), wrap);
}

void TwqCell::ButtonClick()
{
    Fire(m_grid->OnCellButtonClick, Coord());
}

void TwqCell::SetMouseCapture(bool capture)
{
    if (capture) {
        m_grid->m_drag->StopSelecting();
        m_grid->m_mouse->Capture(*this);
    } else {
        m_grid->m_mouse->ReleaseCapture(*this);
    }
}

} // namespace kovalt
