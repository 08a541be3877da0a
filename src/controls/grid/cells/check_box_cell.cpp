#include "controls/grid/cells/check_box_cell.h"

#include "controls/grid/grid.h"

#include <QKeyEvent>
#include <QPainter>

namespace kovalt {
namespace {

constexpr int kBoxSide = 13;

bool IsTrue(const QString& text)
{
    return text.compare(BoolToCellText(true), Qt::CaseInsensitive) == 0;
}

} // namespace

void TWqBooleanCell::DoSetText(QString text, CellText comparedWith)
{
    TwqCell::DoSetText(IsTrue(text) ? text : BoolToCellText(false), comparedWith);
}

bool TWqProCheckBoxCell::IsChecked() const
{
    return IsTrue(GetDisplayText());
}

void TWqProCheckBoxCell::SetChecked(bool checked)
{
    SetValueText(BoolToCellText(checked));
}

void TWqProCheckBoxCell::Toggle()
{
    if (IsCurrent() && CanEdit())
        SetChecked(!IsChecked());
}

void TWqProCheckBoxCell::MouseDown(const QMouseEvent& event)
{
    if (event.button() == Qt::LeftButton)
        Toggle();
}

void TWqProCheckBoxCell::KeyPress(const QKeyEvent& event)
{
    if (event.key() == Qt::Key_Space)
        Toggle();
}

void TWqProCheckBoxCell::Draw(QPainter& painter, const QRect& rect)
{
    if (rect.width() <= kBoxSide || rect.height() <= kBoxSide)
        return;
    const QPalette& palette = Grid().palette();
    const bool checked = IsChecked();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(rect.topLeft() + QPoint((rect.width() - kBoxSide) / 2, (rect.height() - kBoxSide) / 2));
    painter.setPen(checked ? Grid().SelectColor() : palette.color(QPalette::Dark));
    painter.setBrush(checked ? Grid().SelectColor() : Grid().Color());
    painter.drawRoundedRect(QRectF(0.5, 0.5, kBoxSide - 1, kBoxSide - 1), 2, 2);
    if (checked) {
        constexpr QPointF kTick[] = {{3, 6.7}, {5.4, 9.2}, {10, 4}};
        painter.setPen(QPen(palette.highlightedText(), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        painter.drawPolyline(kTick, std::size(kTick));
    }
}

} // namespace kovalt
