#pragma once

#include <QHash>
#include <QString>

#include <map>

namespace kovalt {

class TCacheNode;

/// Where a new node goes among the children of a node: before the first child that does not sort before it by
/// CompareCodeNameItems, at the end when every one does. Asking each child in turn costs, for thousands of new
/// children under one parent, the square of their number. While every child of a parent is plainly ordered
/// (IsPlainlyOrdered) the answer is the first of the children that sort after all before them, which a search finds;
/// otherwise the children are asked in turn, as before.
class SiblingOrder
{
public:
    /// The first child of `holder` that does not sort before the item; null when every one does.
    TCacheNode* FirstNotBefore(const TCacheNode& holder, const QString& code, const QString& name) const;
    /// Every child that a caller adds under `holder` is told here, with the code and name it sorts by: `before` is
    /// what FirstNotBefore gave, null for a child appended.
    void Added(const TCacheNode& holder, const TCacheNode& child, const TCacheNode* before, const QString& code,
               const QString& name);

private:
    struct Item
    {
        QString code, name;
    };
    struct Less
    {
        bool operator()(const Item& a, const Item& b) const;
    };
    struct Children
    {
        bool plain = true;
        /// The children that sort after all before them, each the first of its kind.
        std::map<Item, const TCacheNode*, Less> ascending;
    };

    QHash<const TCacheNode*, Children> m_children;
    QHash<const TCacheNode*, Item> m_items;
};

} // namespace kovalt
