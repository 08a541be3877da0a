/*
 * Gives text cells a button at their right end and turns presses on it into a dropped list or a
 * button click. ButtonIn() places the button both for painting and for hit testing, and a press
 * counts only on the current cell. MouseDown() captures the mouse so that the release reaches the
 * same cell, and MouseUp() or CancelMode() gives it back.
 */
#include "controls/grid/cells/button_cells.h"

#include "controls/grid/editors/cell_editor.h"
#include "controls/grid/grid.h"
#include "controls/grid/painting/grid_colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace kovalt {
namespace {

constexpr int kButtonWidth = 18;

/// Paints the face and leaves the painter ready for a glyph around the origin.
void BeginButton(QPainter& painter, const QRect& rect, const TWQGrid& grid, bool pressed)
{
    const GridColors colors(grid);
    painter.fillRect(rect, pressed ? colors.selectedHeader : colors.header);
    painter.fillRect(QRect(rect.topLeft(), QSize(1, rect.height())), colors.headerLine);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(QRectF(rect).center());
    painter.setPen(QPen(grid.palette().buttonText(), 1.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
}

void DrawArrow(QPainter& painter)
{
    constexpr QPointF kArrow[] = {{-3, -1.5}, {0.5, 2}, {4, -1.5}};
    painter.drawPolyline(kArrow, std::size(kArrow));
}

} // namespace

int TWqCustomComboCell::GetButtonWidth() const
{
    return kButtonWidth;
}

QRect TWqCustomComboCell::ButtonIn(const QRect& interior) const
{
    // QRect::right() is the last pixel inside, hence the + 1 below: in an interior from 0 to 99 a
    // button 18 wide spans 82 to 99. A cell narrower than that is all button, and in a tall one
    // the button ends 36 pixels from the top.
    const int width = std::min(GetButtonWidth(), interior.width());
    const int height = std::min(interior.height(), 2 * GetButtonWidth());
    return {interior.right() + 1 - width, interior.top(), width, height};
}

QRect TWqCustomComboCell::GetButtonRect() const
{
    return ButtonIn(GetPixelRect().adjusted(1, 1, 0, 0));
}

bool TWqCustomComboCell::IsPressOnButton(const QMouseEvent& event) const
{
    return event.button() == Qt::LeftButton && IsCurrent() && GetButtonRect().contains(event.pos());
}

bool TWqCustomComboCell::ShowsButton() const
{
    return IsCurrent() && Grid().HasFocusWithin();
}

void TWqCustomComboCell::Draw(QPainter& painter, const QRect& rect)
{
    if (!ShowsButton()) {
        TWqProEditCell::Draw(painter, rect);
        return;
    }
    const QRect button = ButtonIn(rect);
    // BeginButton() moves the origin and changes the pen, which would displace and recolour the
    // text drawn next.
    painter.save();
    DrawButton(painter, button);
    painter.restore();
    TWqProEditCell::Draw(painter, rect.adjusted(0, 0, -button.width(), 0));
}

void TWqCustomComboCell::DrawButton(QPainter& painter, const QRect& rect) const
{
    BeginButton(painter, rect, Grid(), false);
    DrawArrow(painter);
}

void TWqComboCell::MouseDown(const QMouseEvent& event)
{
    if (!IsPressOnButton(event)) {
        TWqCustomComboCell::MouseDown(event);
        return;
    }
    // The list waits for the release, which it would otherwise take for a pick.
    m_dropOnRelease = BeginEdit();
    SetMouseCapture(m_dropOnRelease);
}

void TWqComboCell::MouseUp(const QMouseEvent&)
{
    SetMouseCapture(false);
    // Editing may have ended between press and release, so it is checked again; the flag is
    // cleared in either case.
    if (std::exchange(m_dropOnRelease, false) && IsEditing())
        Grid().Editor().DropDown();
}

void TWqComboCell::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    if (!WantsKey(key) || !modifiers.testFlag(Qt::AltModifier) || IsEditing()) {
        TWqCustomComboCell::KeyDown(key, modifiers);
        return;
    }
    // The key is a reference: zeroing it takes it from the caller, even when BeginEdit() then
    // refuses.
    key = 0;
    if (BeginEdit())
        Grid().Editor().DropDown();
}

void TWqCustomBtnCell::AdjustEditorRect(QRect& rect) const
{
    rect.setRight(GetButtonRect().left() - 1);
}

void TWqCustomBtnCell::SetPressed(bool pressed)
{
    if (std::exchange(m_pressed, pressed) != pressed)
        Invalidate();
}

void TWqCustomBtnCell::CancelMode()
{
    m_tracking = false;
    SetPressed(false);
    SetMouseCapture(false);
}

void TWqCustomBtnCell::MouseDown(const QMouseEvent& event)
{
    if (!IsPressOnButton(event)) {
        TWqCustomComboCell::MouseDown(event);
        return;
    }
    SetMouseCapture(true);
    m_tracking = true;
    SetPressed(true);
}

void TWqCustomBtnCell::MouseMove(const QMouseEvent& event)
{
    // Dragging off the button lets it up and coming back presses it again, since m_tracking lasts
    // until CancelMode().
    if (m_tracking && IsCurrent())
        SetPressed(GetButtonRect().contains(event.pos()));
}

void TWqCustomBtnCell::MouseUp(const QMouseEvent&)
{
    CancelMode();
}

void TWqCustomBtnCell::DrawButton(QPainter& painter, const QRect& rect) const
{
    BeginButton(painter, rect, Grid(), m_pressed);
    painter.setBrush(painter.pen().brush());
    painter.setPen(Qt::NoPen);
    for (const double x : {-3.5, 0.5, 4.5})
        painter.drawEllipse(QPointF(x, 0), 1.1, 1.1);
}

void TWqEllipsisBtnCell::MouseUp(const QMouseEvent& event)
{
    // The pressed state has to be read before the base call, which clears it. The click follows
    // once the mouse is released, so a handler can open a window without this cell holding the
    // capture.
    const bool clicked = IsPressed() && event.button() == Qt::LeftButton;
    TWqCustomBtnCell::MouseUp(event);
    if (clicked)
        ButtonClick();
}

void TWqDropDownBtnCell::MouseDown(const QMouseEvent& event)
{
    // The base call comes first, so the button is already pressed and the mouse captured when the
    // handler runs.
    TWqCustomBtnCell::MouseDown(event);
    if (IsPressOnButton(event))
        ButtonClick();
}

void TWqDropDownBtnCell::DrawButton(QPainter& painter, const QRect& rect) const
{
    BeginButton(painter, rect, Grid(), IsPressed());
    DrawArrow(painter);
}

} // namespace kovalt
