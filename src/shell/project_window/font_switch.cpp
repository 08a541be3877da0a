/*
 * Switches the scroll areas of a window between the normal and the large font, and adjusts the
 * grids among them by fixed steps. The same property marks the window and each area with its
 * present size, so a repeated call changes only areas that differ.
 */
#include "shell/project_window/font_switch.h"

#include "controls/adapters/grid_adapter.h"

#include <QDialog>

namespace kovalt {
namespace {

constexpr char kLargeProperty[] = "largeFonts";
constexpr int kLargePoints = 12;
constexpr int kWiderBy = 20;
constexpr int kHigherBy = 6;

// Keeps a width that is zero or would not stay positive: with a step of -20, 50 becomes 30, while
// 15 stays 15.
int Widened(int width, int by)
{
    return width > 0 && width + by > 0 ? width + by : width;
}

void Resize(TWQGrid& grid, int direction)
{
    const int widerBy = direction * kWiderBy;
    if (TlmCustomGridDBA* adapter = AdapterOf(grid)) {
        // Hidden columns get the step through the adapter, so that they have the matching width
        // when they are shown again. The loop below widens the grid's own columns, leaving out the
        // fixed ones.
        for (int i = 0; i < adapter->Columns().Count(); ++i) {
            if (TlmGridColumn& column = adapter->Columns()[i]; !column.Visible())
                column.SetWidth(Widened(column.Width(), widerBy));
        }
    }
    for (int col = grid.FixedColCount(); col < grid.ColCount(); ++col)
        grid.SetColWidth(col, Widened(grid.GetColWidth(col), widerBy));
    grid.SetDefaultRowHeight(grid.DefaultRowHeight() + direction * kHigherBy);
    grid.AutoRowHeights();
    if (grid.isVisible())
        grid.MakeCellVisible(grid.Selection().Current());
}

// Not the parts and editors of a grid, nor the contents of dialogs and drop-down lists.
bool IsOnPage(const QWidget& widget, const QWidget& window)
{
    // Ends only at the window, which must therefore be an ancestor; findChildren sees to that.
    for (const QWidget* above = widget.parentWidget(); above != &window; above = above->parentWidget()) {
        if (qobject_cast<const QAbstractScrollArea*>(above) || qobject_cast<const QDialog*>(above) ||
            above->windowType() == Qt::Popup)
            return false;
    }
    return true;
}

} // namespace

bool HasLargeFonts(const QWidget& window)
{
    // A widget that was never switched has no such property, which reads as false.
    return window.property(kLargeProperty).toBool();
}

void SetLargeFonts(QWidget& window, bool large)
{
    window.setProperty(kLargeProperty, large);
    // A default QFont is the application's font, which is what going back restores.
    QFont font;
    if (large)
        font.setPointSize(kLargePoints);

    for (QAbstractScrollArea* area : window.findChildren<QAbstractScrollArea*>()) {
        if (HasLargeFonts(*area) == large || !IsOnPage(*area, window))
            continue;
        area->setProperty(kLargeProperty, large);
        area->setFont(font);
        if (auto* grid = qobject_cast<TWQGrid*>(area))
            Resize(*grid, large ? 1 : -1);
    }
}

} // namespace kovalt
