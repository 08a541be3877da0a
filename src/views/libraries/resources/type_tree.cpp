/*
 * Shows a branch of the resource type tree in a widget without a header. Items carry just the ID
 * of their node, and RecordOf looks that ID up again in the global type data, so no item holds a
 * pointer into the tree.
 */
#include "views/libraries/resources/type_tree.h"

#include "libraries/resources/glj_types.h"

namespace kovalt {
namespace {

constexpr int kIndent = 14;

void AddBranch(QTreeWidgetItem& parent, const GLJTypeNode& node)
{
    auto* item = new QTreeWidgetItem(&parent, {node.GetRecord()->Name()});
    item->setData(0, Qt::UserRole, node.ID());
    for (const GLJTypeNode* child : node.Children())
        AddBranch(*item, *child);
}

} // namespace

ResourceTypeTree::ResourceTypeTree(const GLJTypeNode* top, QWidget* parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setIndentation(kIndent);
    if (top)
        AddBranch(*invisibleRootItem(), *top);
    expandToDepth(0);
}

const TKvGLJTypeTreeRecord* ResourceTypeTree::RecordOf(const QTreeWidgetItem* item)
{
    const GLJTypeNode* node = item ? GetGLJTypeData().Tree().FindNode(item->data(0, Qt::UserRole).toInt()) : nullptr;
    return node ? node->GetRecord() : nullptr;
}

QTreeWidgetItem* ResourceTypeTree::Find(const std::function<bool(const TKvGLJTypeTreeRecord&)>& accepts)
{
    for (QTreeWidgetItemIterator item(this); *item; ++item) {
        // The test takes a reference, so the ID of each item must still lead to a node with a
        // record.
        if (accepts(*RecordOf(*item)))
            return *item;
    }
    return nullptr;
}

} // namespace kovalt
