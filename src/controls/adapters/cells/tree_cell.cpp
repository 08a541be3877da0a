#include "controls/adapters/cells/tree_cell.h"

#include "controls/grid/grid.h"

#include <QMouseEvent>
#include <QPainter>

namespace kovalt {
namespace {

constexpr int kIndent = 20;
constexpr int kBoxRadius = 4;
constexpr int kSignRadius = 2;
constexpr int kNarrowestEditor = 40;

QPoint JointOf(const QRect& rect, int level)
{
    return {rect.left() + level * kIndent + kIndent / 2, rect.center().y()};
}

/// The dots lie on a chequerboard, so that the lines of neighbouring rows join up.
void DrawDottedLine(QPainter& painter, QPoint from, QPoint to, const QColor& color)
{
    for (int y = from.y(); y <= to.y(); ++y) {
        for (int x = from.x() + ((from.x() + y) & 1); x <= to.x(); x += 2)
            painter.fillRect(x, y, 1, 1, color);
    }
}

void DrawTreeLines(QPainter& painter, const QRect& rect, const TreeRowShape& shape, const QColor& color)
{
    const QPoint joint = JointOf(rect, shape.Level());
    DrawDottedLine(painter, joint, joint + QPoint(kIndent / 2 - 1, 0), color);
    DrawDottedLine(painter, {joint.x(), shape.isFirstRow ? joint.y() : rect.top()},
                   {joint.x(), shape.continues.front() ? rect.bottom() : joint.y()}, color);
    for (int above = 1; above <= shape.Level(); ++above) {
        const int x = joint.x() - above * kIndent;
        if (shape.continues[above])
            DrawDottedLine(painter, {x, rect.top()}, {x, rect.bottom()}, color);
    }
}

} // namespace

int TreeCell::TextIndent() const
{
    const auto shape = Shape();
    return shape ? (shape->Level() + 1) * kIndent : 0;
}

void TreeCell::AdjustEditorRect(QRect& rect) const
{
    rect.setLeft(rect.left() + std::clamp(rect.width() - kNarrowestEditor, 0, TextIndent()));
}

bool TreeCell::HitExpandButton(QPoint position) const
{
    const auto shape = Shape();
    if (!shape)
        return false;
    constexpr int kReach = kBoxRadius + 2;
    const QPoint offset = position - JointOf(GetPixelRect().adjusted(1, 1, 0, 0), shape->Level());
    return std::abs(offset.x()) <= kReach && std::abs(offset.y()) <= kReach;
}

void TreeCell::MouseDown(const QMouseEvent& event)
{
    if (event.pos().x() > GetPixelRect().left() + TextIndent())
        TWqProEditCell::MouseDown(event);
    else if (event.button() == Qt::LeftButton && HitExpandButton(event.pos()))
        ExpandButtonPressed();
}

void TreeCell::Draw(QPainter& painter, const QRect& rect)
{
    const auto shape = Shape();
    if (!shape)
        return;
    painter.setClipRect(rect, Qt::IntersectClip);
    if (Grid().HasOption(goShowTreeLine))
        DrawTreeLines(painter, rect, *shape, Grid().palette().color(QPalette::Dark));
    if (shape->hasChildren)
        DrawExpandBox(painter, JointOf(rect, shape->Level()), shape->expanded);

    const QRect textRect = rect.adjusted((shape->Level() + 1) * kIndent, 0, 0, 0);
    if (textRect.isEmpty())
        return;
    ApplyFont(painter);
    DrawText(painter, textRect, GetDisplayText(), TextWrap::SingleLine);
}

void TreeCell::DrawExpandBox(QPainter& painter, QPoint centre, bool expanded) const
{
    const auto around = [&](int x, int y) { return QRect(centre - QPoint(x, y), centre + QPoint(x, y)); };
    const QPalette& palette = Grid().palette();
    painter.fillRect(around(kBoxRadius, kBoxRadius), palette.color(QPalette::Dark));
    painter.fillRect(around(kBoxRadius - 1, kBoxRadius - 1), GetColor());
    painter.fillRect(around(kSignRadius, 0), palette.color(QPalette::Text));
    if (!expanded)
        painter.fillRect(around(0, kSignRadius), palette.color(QPalette::Text));
}

} // namespace kovalt
