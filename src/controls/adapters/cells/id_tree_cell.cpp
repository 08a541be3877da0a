#include "controls/adapters/cells/id_tree_cell.h"

#include "controls/adapters/tree_adapter.h"

namespace kovalt {

TlmIDTreeNode* TlmIDTreeCell::NodeAtCell() const
{
    const auto* const adapter = AdapterOf<TlmGridTreeDBA>(Grid());
    return adapter ? adapter->NodeAtRow(GetRow()) : nullptr;
}

std::optional<TreeRowShape> TlmIDTreeCell::Shape() const
{
    return ShapeOfNode(NodeAtCell());
}

void TlmIDTreeCell::Toggle()
{
    if (TlmIDTreeNode* const node = NodeAtCell())
        node->SetExpanded(!node->GetExpanded());
}

void TlmIDTreeCell::ExpandButtonPressed()
{
    if (Grid().OnExpandMouseDown)
        Grid().OnExpandMouseDown(*this);
    else
        Toggle();
}

void TlmIDTreeCell::KeyDown(int& key, Qt::KeyboardModifiers modifiers)
{
    TlmIDTreeNode* const node = NodeAtCell();
    if (!node || !WantsKey(key) || modifiers.testFlag(Qt::ControlModifier)) {
        TreeCell::KeyDown(key, modifiers);
        return;
    }
    if (key == Qt::Key_Right) {
        if (node->Expand() && node->HasChildren())
            key = 0;
        return;
    }
    const bool wasExpanded = node->Collapse();
    if (!wasExpanded || !node->HasChildren())
        Grid().SetCurrentRow(Grid().FixedRowCount() + (node->Parent() ? node->Parent()->FlatIndex() : 0));
    if (wasExpanded)
        key = 0;
}

} // namespace kovalt
