/*
 * Loads a table of columns, rows and merged cells from an XML file into a grid, and lets the user
 * pick one cell of such a table in a modal dialog. Columns are loaded before rows, because the
 * cells are read only up to the column count set by then. The dialog is shaped around the loaded
 * grid, so loading comes before sizing. A double-click leaves its text in a local variable, which
 * stays empty when the dialog is closed in another way.
 */
#include "views/manager/properties/value_picker.h"

#include "controls/grid/grid.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/message_boxes.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/xml.h"

#include <QDialog>
#include <QFile>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kovalt {
namespace {

constexpr int kFrameAllowance = 3;

// Falls back when the attribute is no whole number, and clamps the fallback as well. A
// FixedColCount of 5 over 3 columns gives 3, and a negative one gives 0.
int CountIn(const XmlElement& element, QStringView attribute, int fallback, int most)
{
    return std::clamp(StrToIntDef(element.Attribute(attribute), fallback), 0, most);
}

void LoadColumns(TWQGrid& grid, const XmlElement& columns)
{
    grid.SetFixedColCount(CountIn(columns, u"FixedColCount", 0, columns.ChildCount()));
    grid.SetColCount(columns.ChildCount());
    for (int col = 0; col < columns.ChildCount(); ++col)
        grid.SetColWidth(col, CountIn(columns.Child(col), u"Width", grid.GetColWidth(col), QWIDGETSIZE_MAX));
}

void LoadRows(TWQGrid& grid, const XmlElement& rows)
{
    grid.SetFixedRowCount(CountIn(rows, u"FixedRowCount", 0, rows.ChildCount()));
    grid.SetRowCount(rows.ChildCount());
    for (int row = 0; row < rows.ChildCount(); ++row) {
        const XmlElement& cells = rows.Child(row);
        grid.SetRowHeight(row, CountIn(cells, u"Height", grid.GetRowHeight(row), QWIDGETSIZE_MAX));
        // Cells past the last column are dropped, and a row with fewer cells just ends early.
        for (int col = 0; col < std::min(cells.ChildCount(), grid.ColCount()); ++col) {
            const XmlElement& cell = cells.Child(col);
            grid.GetCell(col, row).SetText(cell.Attribute(u"Text"));
            // Cut to what is left of the grid, so a merged cell cannot reach past the edge: a span
            // of 9 at column 3 of 5 becomes 2.
            if (const int span = CountIn(cell, u"HorzAcross", 1, grid.ColCount() - col); span > 1)
                grid.GetCell(col, row).SetColSpan(span);
            if (const int span = CountIn(cell, u"VertAcross", 1, grid.RowCount() - row); span > 1)
                grid.GetCell(col, row).SetRowSpan(span);
        }
    }
}

} // namespace

void LoadGridFromXmlFile(TWQGrid& grid, const QString& fileName)
{
    if (!QFile::exists(fileName))
        return;
    const XmlDocument document = XmlDocument::Load(fileName);
    // Takes the place of a missing Columns or Rows element; without children it gives counts of 0.
    const XmlElement none(u"None"_s);
    const XmlElement* columns = document.Root().FindChild(u"Columns");
    const XmlElement* rows = document.Root().FindChild(u"Rows");
    grid.ResetCells();
    LoadColumns(grid, columns ? *columns : none);
    LoadRows(grid, rows ? *rows : none);
}

std::optional<QString> SelectGridValue(const QString& fileName, QWidget* parent)
{
    if (!QFile::exists(fileName)) {
        ShowErrorMessage(u"文件[%1]不存在！"_s.arg(fileName));
        return {};
    }
    QDialog dialog(parent);
    dialog.setWindowTitle(ExtractFileTitle(fileName));
    auto* grid = new TWQGrid;
    grid->SetOptions(goAlwaysShowSelection);
    grid->SetOptionsEx(goxHideHorzScrollBar | goxHideVertScrollBar);
    LoadGridFromXmlFile(*grid, fileName);
    // Measured after loading, since the sizes come from the file. With both scroll bars hidden,
    // the whole table has to fit.
    grid->setFixedSize(grid->GetVisibleColsWidth() + kFrameAllowance,
                       grid->Layout().rows.sizes.Offset(grid->RowCount()) + kFrameAllowance);

    std::optional<QString> picked;
    grid->OnCellCanEdit = [](QPoint, bool& allow) { allow = false; };
    // Refers to locals of this function, which works because exec() below returns only when the
    // dialog has closed.
    grid->OnMouseDown = [&](const QMouseEvent& event) {
        // A plain press, or a double-click outside the data cells, chooses nothing.
        if (event.type() == QEvent::MouseButtonDblClick &&
            grid->GetCellArea(grid->MouseToCell(event.pos())) == CellArea::Data) {
            picked = grid->GetCellAtPos(event.pos())->GetDisplayText();
            dialog.accept();
        }
    };

    auto* layout = new QVBoxLayout(&dialog);
    layout->setContentsMargins({});
    // Ties the dialog to the size of the grid, so the user cannot resize it.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    // Gives the grid a parent, and the dialog deletes it on return.
    layout->addWidget(grid);
    dialog.exec();
    return picked;
}

} // namespace kovalt
