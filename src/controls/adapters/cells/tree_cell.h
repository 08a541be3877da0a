#pragma once

#include "controls/grid/cells/edit_cell.h"

#include <QVarLengthArray>

#include <optional>

namespace kovalt {

/// What a tree cell needs to know of its node.
struct TreeRowShape
{
    /// Whether a sibling follows: first for the node, then for each of its ancestors.
    QVarLengthArray<bool, 8> continues;
    bool isFirstRow = false;
    bool hasChildren = false;
    bool expanded = false;

    int Level() const { return static_cast<int>(continues.size()) - 1; }
};

template <class Node>
std::optional<TreeRowShape> ShapeOfNode(const Node* node)
{
    if (!node)
        return std::nullopt;
    TreeRowShape shape{.isFirstRow = !node->Parent() && !node->PrevSibling(),
                       .hasChildren = node->HasChildren(),
                       .expanded = node->GetExpanded()};
    for (; node; node = node->Parent())
        shape.continues.append(node->NextSibling() != nullptr);
    return shape;
}

/// A text cell that is indented by its node's level, with connecting lines and a box that expands and collapses it.
class TreeCell : public TWqProEditCell
{
public:
    /// The position is one of the grid's viewport.
    bool HitExpandButton(QPoint position) const;

    void Draw(QPainter& painter, const QRect& rect) override;
    int TextIndent() const override;
    void AdjustEditorRect(QRect& rect) const override;
    bool IsBlank() const override { return !Shape(); }
    bool WantsKey(int key) const override { return key == Qt::Key_Left || key == Qt::Key_Right; }
    void MouseDown(const QMouseEvent& event) override;

protected:
    /// Nothing for a row without a node.
    virtual std::optional<TreeRowShape> Shape() const = 0;
    virtual void ExpandButtonPressed() = 0;

private:
    void DrawExpandBox(QPainter& painter, QPoint centre, bool expanded) const;
};

} // namespace kovalt
