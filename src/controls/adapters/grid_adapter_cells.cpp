// The texts of a bound grid's cells: showing them, and writing what is typed or pasted into the records.

#include "controls/adapters/grid_adapter.h"
#include "controls/grid/cells/check_box_cell.h"
#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/input/grid_hints.h"
#include "controls/grid/painting/cell_text.h"
#include "foundation/numbers/rounding.h"
#include "foundation/numbers/typed_figures.h"
#include "platform/errors.h"
#include "platform/number_format.h"
#include "platform/strings.h"

#include <QFontMetrics>
#include <QPainter>
#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>

namespace kovalt {
namespace {

void UseFont(QPainter& painter, const CellFont& font)
{
    painter.setFont(font.font);
    if (font.color.isValid())
        painter.setPen(font.color);
}

bool IsFigureColumn(const TlmGridColumn& column)
{
    return column.Digits() || column.Alignment().testFlag(Qt::AlignRight);
}

bool HoldsDecimals(FieldType type)
{
    return IsMoneyType(type) || type == FieldType::Float || type == FieldType::FMTBcd;
}

const TlmField* FieldOf(const TlmGridColumn* column)
{
    const TlmViewColumn* const bound = column ? column->ViewColumn() : nullptr;
    if (!bound)
        return nullptr;
    return bound->Field() ? bound->Field() : bound->LookupField();
}

// A lookup column is typed by the text it looks up.
bool TakesFigure(const TlmGridColumn* column)
{
    const TlmViewColumn* const bound = column ? column->ViewColumn() : nullptr;
    return bound && bound->Field() && !bound->LookupDataSet() && bound->Field()->TakesFigure();
}

// What a cell stores of the text entered into it; a text that is no figure ends the entry, or the paste, once the
// user is told.
QString FigureText(const TlmGridColumn* column, const QString& text)
{
    if (!TakesFigure(column))
        return text;
    std::optional<QString> figure = WorkOutTypedFigure(text);
    if (!figure)
        throw Abort();
    return *std::move(figure);
}

/// The width of the widest of many texts. Measuring every figure of a large gathered sheet would take seconds, so a
/// text is measured only when the advances of its characters, each rounded up, could add up to more than the widest
/// so far.
class WidestText
{
public:
    explicit WidestText(const QFont& font)
        : m_metrics(font)
        , m_exact(font)
    {
    }

    void Take(const QString& text)
    {
        if (UpperBound(text) > m_width)
            m_width = std::max(m_width, m_exact.horizontalAdvance(text));
    }
    int Width() const { return m_width; }

private:
    int UpperBound(const QString& text)
    {
        int bound = 1;
        for (const QChar character : text)
            bound += Advance(character);
        return bound;
    }

    // Figures are ASCII: their advances are kept, and 0 stands for one not measured yet.
    int Advance(QChar character)
    {
        const auto measure = [&] { return static_cast<int>(std::ceil(m_metrics.horizontalAdvance(character))); };
        if (character.unicode() >= m_ascii.size())
            return measure();
        int& advance = m_ascii[character.unicode()];
        if (advance == 0)
            advance = measure();
        return advance;
    }

    QFontMetricsF m_metrics;
    QFontMetrics m_exact;
    std::array<int, 128> m_ascii{};
    int m_width = 0;
};

} // namespace

void TlmCustomGridDBA::GridGetCellText(QPoint cell, QString& text, CellText kind)
{
    text.clear();
    const TlmGridColumn* const column = ColumnAtGridCol(cell.x());
    if (!column)
        return;
    if (cell.y() < FirstRow()) {
        text = column->Title().CaptionLine(cell.y());
        return;
    }
    const TlmDataRecord* const record = IsReady() ? RecordAtRow(cell.y()) : nullptr;
    if (!record)
        return;
    const int position = m_view->IndexOf(record);
    const int index = column->ViewColumnIndex();
    if (kind == CellText::Value) {
        text = m_view->GetCellEditText(position, index);
        return;
    }
    text = ShownText(*column, m_view->GetCellDisplayText(position, index));
}

QString TlmCustomGridDBA::ShownText(const TlmGridColumn& column, const QString& text) const
{
    return column.Digits() ? WithDigits(text, *column.Digits()) : text;
}

void TlmCustomGridDBA::WidenFigureColumns(const QFont& font)
{
    if (!m_view)
        return;
    const QFontMetrics metrics(font);
    for (int index = 0; index < m_columns.Count(); ++index) {
        TlmGridColumn& column = m_columns[index];
        const int viewColumn = column.ViewColumnIndex();
        if (!IsFigureColumn(column) || viewColumn < 0)
            continue;
        WidestText widest(font);
        for (int position = 0; position < m_view->RecordCount(); ++position)
            widest.Take(ShownText(column, m_view->GetCellDisplayText(position, viewColumn)));
        if (const int width = FigureCellWidth(metrics, widest.Width()); width > column.Width())
            column.SetWidth(width);
    }
}

QString TlmCustomGridDBA::WithDigits(const QString& text, Digit digits) const
{
    const auto number = TryStrToFloat(text);
    if (!number)
        return text;
    const int count = OnGetDigits ? OnGetDigits(digits) : DigitConfigInfo().GetDigit(digits);
    return FormatFixed(RoundToDigits(*number, count), std::max(count, 0));
}

void TlmCustomGridDBA::GridDrawCellText(QPainter& painter, const QRect& rect, QPoint cell, const QString& text,
                                        bool& defaultDraw)
{
    const TlmGridColumn* const column = ColumnAtGridCol(cell.x());
    if (!column)
        return;
    defaultDraw = false;
    const TextAlign align = m_grid->GetCellAlign(cell.x(), cell.y());
    if (cell.y() < FirstRow()) {
        const TlmGridColumnTitle& title = column->Title();
        if (title.Font())
            UseFont(painter, *title.Font());
        DrawCellText(painter, rect.adjusted(title.LeftMargin(), 0, -title.RightMargin(), 0), kCellTextMargin,
                     kCellTextMargin, text, align, TextWrap::Words);
        return;
    }
    if (text.isEmpty())
        return;
    CellFont font{painter.font(), painter.pen().color()};
    if (column->Font()) {
        font = *column->Font();
        m_grid->GetCellFont(cell, font);
    }
    StyleRowFont(cell.y(), font.font);
    UseFont(painter, font);
    // Only the cells in sight are measured, so a grid of many records paints as fast as before.
    if (IsFigureColumn(*column) && !column->WidthSetByHand()) {
        const QFontMetrics metrics = painter.fontMetrics();
        if (const int width = FigureCellWidth(metrics, metrics.horizontalAdvance(text)); width > column->Width())
            NoteCutFigure(*column, width);
    }
    DrawCellText(painter, rect, kCellTextMargin, kCellTextMargin, text, align, DataWrap());
}

void TlmCustomGridDBA::NoteCutFigure(const TlmGridColumn& column, int width)
{
    const auto noted = std::ranges::find(m_cutFigures, &column, &std::pair<const TlmGridColumn*, int>::first);
    if (noted != m_cutFigures.end()) {
        noted->second = std::max(noted->second, width);
        return;
    }
    if (m_cutFigures.empty())
        QTimer::singleShot(0, this, &TlmCustomGridDBA::WidenCutFigures);
    m_cutFigures.emplace_back(&column, width);
}

// A column is never narrowed here: a figure that has gone from sight may come back.
void TlmCustomGridDBA::WidenCutFigures()
{
    m_columns.AdoptGridChanges();
    for (const auto& [cut, width] : std::exchange(m_cutFigures, {})) {
        const int index = m_columns.IndexOf(cut);
        if (index < 0)
            continue;
        TlmGridColumn& column = m_columns[index];
        if (!column.WidthSetByHand() && width > column.Width())
            column.SetWidth(width);
    }
}

void TlmCustomGridDBA::GridCellCanEdit(QPoint cell, bool& allow)
{
    const TlmGridColumn* const column = ColumnAtGridCol(cell.x());
    allow = HasOption(aoAllowEdit) && column && !column->ReadOnly();
}

void TlmCustomGridDBA::GridKeyPress(QChar& character, bool& accept) const
{
    const TlmGridColumn* const column = ColumnAtGridCol(m_grid->GetCurrentCol());
    accept = column != nullptr;
    const TlmField* const field = FieldOf(column);
    if (!field)
        return;
    // Only stops and brackets: any other full-width mark would turn 3×5 into 3.5 unnoticed.
    constexpr QStringView kFullWidth = u"。．（）";
    constexpr QStringView kPlain = u"..()";
    if (const qsizetype index = kFullWidth.indexOf(character); index >= 0 && HoldsDecimals(field->DataType()))
        character = kPlain[index];
    if (!TakesFigure(column)) {
        accept = field->IsValidChar(character);
        // A whole number or an expression column drops the key, but says so where it is typed.
        if (!accept && !field->IsText() && character.isPrint())
            TellRefusedKey(*m_grid, IsIntegerType(field->DataType()) ? FigureKind::Whole : FigureKind::Decimal);
        return;
    }
    // A dropped key would leave another number, 100*1.2 becoming 1001.2. The cell keeps what is typed, tells at once
    // what it takes, and refuses the whole entry when it is no figure.
    TellUnlessFigureKey(*m_grid, character);
}

void TlmCustomGridDBA::GridSetCellText(QPoint cell, QString& text)
{
    const TlmGridColumn* const column = ColumnAtGridCol(cell.x());
    if (!IsReady() || cell.y() < FirstRow() || !column || !column->ViewColumn())
        return;
    // The rows may have changed under the editor, and its text must not go to the record that stands there now.
    const TwqCell* const editorCell = m_grid->Editor().Cell();
    const bool fromEditor = m_edited && editorCell && editorCell->Coord() == cell;
    const RecordPtr record = fromEditor ? m_edited.get() : RecordAtRow(cell.y());

    if (record) {
        if (m_view->IndexOf(record.get()) >= 0 && (HasOption(aoAllowEdit) || m_grid->IsForcedEdit()))
            StoreText(*record, *column, text);
    } else if (cell.y() >= EndRow() && AppendsFor(*column, cell, text)) {
        TlmDataRecord* const added = AppendWithText(*column, text);
        if (cell.y() == m_pasted.row)
            m_pasted.record = added;
    }
}

void TlmCustomGridDBA::WorkOutFigure(QPoint cell, QString& text) const
{
    text = FigureText(ColumnAtGridCol(cell.x()), text);
}

bool TlmCustomGridDBA::AppendsFor(const TlmGridColumn& column, QPoint cell, const QString& text) const
{
    if (!AppendsRows() || (column.ViewColumn()->LookupDataSet() && !AppendsLookupText()))
        return false;
    // Clearing a check box writes "False", which is no reason to make a record.
    if (dynamic_cast<const TWqBooleanCell*>(m_grid->Cells().FindCell(cell.x(), cell.y())))
        return CellTextToBool(text);
    return !text.isEmpty() || AppendsEmptyText();
}

void TlmCustomGridDBA::StoreText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text)
{
    record.BeginUpdate();
    FinishWrite(record, column, text);
}

TlmDataRecord* TlmCustomGridDBA::AppendWithText(const TlmGridColumn& column, const QString& text)
{
    const RecordPtr record = m_view->AppendRecord(EditState::Open);
    if (!record)
        return nullptr;
    try {
        SelectRow(RowOfRecord(record.get()));
    } catch (...) {
        record->AbandonUpdate();
        throw;
    }
    FinishWrite(*record, column, text);
    if (!record->IsInDataSet())
        return nullptr;
    // The end of its edit has sorted it into its place.
    if (!record->IsUpdating())
        SelectRow(RowOfRecord(record.get()));
    return record.get();
}

void TlmCustomGridDBA::SetViewText(TlmDataRecord& record, const TlmGridColumn& column, const QString& text)
{
    try {
        m_view->SetCellText(m_view->IndexOf(&record), column.ViewColumnIndex(), FigureText(&column, text));
    } catch (const ElmDataSet&) {
        // The dataset's own words for a text that is no number name tables and fields, in English.
        const auto* const field = column.ViewColumn()->Field();
        if (!field || field->IsText() || text.isEmpty() || TryStrToInt(text))
            throw;
        throw ConversionError(u"“%1”不是有效的数值。"_s.arg(text));
    }
}

void TlmCustomGridDBA::FinishWrite(TlmDataRecord& record, const TlmGridColumn& column, const QString& text)
{
    const RecordPtr keep(&record);
    if (m_pasted.row >= 0 && PastesRowAsOneEdit() && (!m_pasted.record || m_pasted.record == keep) &&
        !m_pasted.editOpen) {
        record.BeginUpdate();
        m_pasted.record = keep;
        m_pasted.editOpen = true;
    }
    try {
        SetViewText(record, column, text);
    } catch (...) {
        if (record.IsUpdating())
            record.Cancel();
        throw;
    }
    record.EndUpdate();
    // A handler may have cancelled the edit.
    if (m_pasted.record == keep && !record.IsUpdating())
        m_pasted = {m_pasted.row, record.IsInDataSet() ? keep : RecordPtr()};
}

void TlmCustomGridDBA::HoldRows(const CellRect& cells)
{
    if (m_held.holds++ > 0)
        return;
    m_held.top = cells.top;
    m_held.endRow = EndRow();
    for (int row = cells.top; row < cells.bottom; ++row)
        m_held.records.emplace_back(RecordAtRow(row));
}

void TlmCustomGridDBA::FindHeldRow(int& row)
{
    const RecordPtr* const held = m_held.At(row);
    if (!held || !*held)
        return;
    // A table that is filled anew after each entry has other records in the same rows.
    if (const int now = RowOfRecord(held->get()); now >= 0 || EndRow() != m_held.endRow)
        row = now;
}

void TlmCustomGridDBA::ReleaseRows()
{
    if (--m_held.holds <= 0)
        m_held = {};
}

void TlmCustomGridDBA::PasteRowBegin(int& row)
{
    m_held.pastedRow = row;
    const RecordPtr* const held = m_held.At(row);
    // A new record appears in the first blank row, and the page's handlers must find it in the row they are given.
    if (held && !*held && row >= FirstRow() && IsActive() && AppendsRows())
        row = EndRow();
    else
        FindHeldRow(row);
    m_pasted = {};
    m_pasted = {row, RecordAtRow(row)};
}

void TlmCustomGridDBA::PasteRowEnd()
{
    const PastedRow pasted = std::exchange(m_pasted, {});
    if (RecordPtr* const held = m_held.At(m_held.pastedRow); held && !*held)
        *held = pasted.record;
    if (pasted.editOpen && pasted.record && pasted.record->IsUpdating())
        pasted.record->EndUpdate();
}

} // namespace kovalt
