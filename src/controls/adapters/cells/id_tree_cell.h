#pragma once

#include "controls/adapters/cells/tree_cell.h"

namespace kovalt {

class TlmIDTreeNode;

/// The tree column of a grid that has a tree adapter. Left and Right collapse and expand.
class TlmIDTreeCell : public TreeCell
{
public:
    TlmIDTreeNode* NodeAtCell() const;

    void KeyDown(int& key, Qt::KeyboardModifiers modifiers) override;

protected:
    std::optional<TreeRowShape> Shape() const override;
    /// Leaves it to the grid's `OnExpandMouseDown` if that is assigned.
    void ExpandButtonPressed() override;
    void Toggle();
};

/// The same over a cursor, where the box always does the work itself.
class TWqIDTreeCell : public TlmIDTreeCell
{
protected:
    void ExpandButtonPressed() override { Toggle(); }
};

} // namespace kovalt
