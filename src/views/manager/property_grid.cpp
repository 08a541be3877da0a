/*
 * Shows a list of described properties in two columns, with the caption on the left and the value
 * on the right. The constructor installs the grid's handlers once, and each finds the description
 * of its row through RowAt and acts on the callbacks and flags it holds. SetRows replaces the
 * descriptions and brings the row count, the cell classes and the caption width in line with them.
 */
#include "views/manager/property_grid.h"

#include "controls/grid/cells/button_cells.h"
#include "controls/grid/editors/combo_editors.h"
#include "controls/grid/input/grid_hints.h"
#include "controls/grid/painting/grid_colors.h"
#include "foundation/messages/guarded.h"
#include "platform/strings.h"
#include "views/common/plain_grid.h"
#include "views/manager/date_cell_edit.h"

namespace kovalt {
namespace {

constexpr int kCaptionPadding = 14;
constexpr int kNarrowestColumn = 80;

} // namespace

PropertyGrid::PropertyGrid(QWidget* parent)
    : TWQGrid(parent)
    , m_choices(new TWqComboBox(this))
    , m_date(new DateCellEdit(this))
{
    SetOptions(goColSizing | goCellNotMaintainData);
    SetFixedColCount(0);
    SetFixedRowCount(1);
    SetColCount(2);
    for (const int col : {0, kValueCol}) {
        SetColAlign(col, TextAlign::MiddleLeft);
        SetCellAlign(col, 0, TextAlign::MiddleCenter);
        GetCell(col, 0).SetText(col == kValueCol ? u"值"_s : u"属性"_s);
    }
    SetColWidth(kValueCol, kNarrowestColumn);
    StretchColumn(*this, kValueCol);

    OnGetCellText = [this](QPoint cell, QString& text, CellText) {
        if (RowAt(cell.y()))
            text = TextAt(cell);
    };
    OnCellGetColor = [this](QPoint cell, QColor& color) {
        // The value cell takes the header colour too when the row is a heading, so a heading is
        // coloured right across.
        if (const PropertyRow* row = RowAt(cell.y()); row && (cell.x() != kValueCol || !row->read))
            color = GridColors(*this).header;
    };
    OnCellCanEdit = [this](QPoint cell, bool& allow) {
        allow = cell.x() == kValueCol && RowAt(cell.y()) && RowAt(cell.y())->write;
    };
    OnSetCellText = [this](QPoint cell, QString& text) {
        // Asks the handler above once more, because below this point the row is dereferenced and
        // its write called without a check.
        if (!Allows(OnCellCanEdit, cell))
            return;
        const PropertyRow& row = *RowAt(cell.y());
        // When no figure can be worked out, nothing is written and the old value stays.
        const std::optional<QString> entry = row.figure ? WorkOutTypedFigure(text, *row.figure) : text;
        if (entry)
            row.write(*entry);
    };
    // A row with a figure kind ignores its keyFilter. For the others, characters that do not
    // print, such as Backspace, skip the filter and leave `accept` as it came.
    OnCanEditAcceptKey = [this](QChar& character, bool& accept) {
        const PropertyRow* row = RowAt(GetCurrentRow());
        if (row && row->figure)
            TellUnlessFigureKey(*this, character, *row->figure);
        else if (row && row->keyFilter && character.isPrint())
            accept = row->keyFilter(character);
    };
    OnGetCellEditor = [this](QPoint cell, QWidget*& control) {
        if (const PropertyRow* row = RowAt(cell.y()); row && (row->isDate || !row->choices.isEmpty()))
            control = EditorFor(*row);
    };
    OnCellButtonClick = [this](QPoint cell) {
        if (const PropertyRow* row = RowAt(cell.y()); row && row->browse) {
            // Closes the editor first, as browse may change the value under it; the repaint then
            // reads the new one.
            SetEditing(false);
            RunGuarded(row->browse);
            InvalidateAll();
        }
    };
}

void PropertyGrid::SetRows(std::vector<PropertyRow> rows)
{
    m_rows = std::move(rows);
    // Counts the header in: five properties make six grid rows.
    SetRowCount(FixedRowCount() + static_cast<int>(m_rows.size()));
    int widest = 0;
    // RowAt gives null one past the last property, which ends the loop.
    for (int index = FixedRowCount(); const PropertyRow* row = RowAt(index); ++index) {
        widest = std::max(widest, fontMetrics().horizontalAdvance(row->caption));
        // A row with both browse and choices gets the button.
        if (row->browse)
            CellClasses().SetCellClass(kValueCol, index, kCellClass<TWqEllipsisBtnCell>);
        else if (row->isDate || !row->choices.isEmpty())
            CellClasses().SetCellClass(kValueCol, index, kCellClass<TWqComboCell>);
    }
    SetColWidth(0, widest + kCaptionPadding);
    SetCurrentCol(kValueCol);
}

// With one fixed row, grid row 1 is m_rows[0]; the header and rows past the end give null. The
// pointer holds until the next SetRows.
const PropertyRow* PropertyGrid::RowAt(int row) const
{
    const int index = row - FixedRowCount();
    return index >= 0 && index < std::ssize(m_rows) ? &m_rows[index] : nullptr;
}

QString PropertyGrid::TextAt(QPoint cell) const
{
    const PropertyRow& row = *RowAt(cell.y());
    if (cell.x() != kValueCol)
        return row.caption;
    return row.read ? row.read() : QString();
}

QWidget* PropertyGrid::EditorFor(const PropertyRow& row)
{
    if (row.isDate)
        return m_date;
    // The rows with choices share one combo box. Its list is left alone during editing, since
    // refilling it would disturb the entry in progress.
    if (!IsEditing()) {
        m_choices->clear();
        m_choices->addItems(row.choices);
    }
    return m_choices;
}

} // namespace kovalt
