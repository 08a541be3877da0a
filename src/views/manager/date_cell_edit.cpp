/*
 * A date editor for grid cells: LoadCell fills it from the cell's text, and SaveCell writes the
 * date back. It starts hidden.
 */
#include "views/manager/date_cell_edit.h"

#include "controls/grid/cells/cell.h"
#include "platform/date_time.h"
#include "platform/strings.h"

#include <QKeyEvent>

namespace kovalt {

DateCellEdit::DateCellEdit(QWidget* parent)
    : QDateEdit(parent)
{
    setDisplayFormat(u"yyyy-MM-dd"_s);
    setCalendarPopup(true);
    setFrame(false);
    hide();
}

void DateCellEdit::LoadCell(TwqCell& cell)
{
    const auto stored = DateTime::TryParse(cell.GetDisplayText());
    // A stored value below one day counts as no date.
    setDate(stored && stored->Days() >= 1 ? stored->Date() : QDate::currentDate());
}

void DateCellEdit::SaveCell(TwqCell& cell)
{
    // Takes in typed text that is still pending, which date() could otherwise miss.
    interpretText();
    cell.SetText(DateTime::FromDate(date()).ToDateString());
}

void DateCellEdit::keyPressEvent(QKeyEvent* event)
{
    const bool isArrow = event->key() == Qt::Key_Down || event->key() == Qt::Key_Up;
    if (isArrow && event->modifiers().testFlag(Qt::AltModifier))
        DropCalendar();
    else
        QDateEdit::keyPressEvent(event);
}

/// The calendar opens only for a press on its arrow.
void DateCellEdit::DropCalendar()
{
    // A point 4 pixels from the right edge, so x is 100 at a width of 104.
    const QPointF arrow(width() - 4, height() / 2.0);
    QMouseEvent press(QEvent::MouseButtonPress, arrow, mapToGlobal(arrow), Qt::LeftButton, Qt::LeftButton, {});
    mousePressEvent(&press);
}

} // namespace kovalt
