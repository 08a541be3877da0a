/*
 * Collects nodes in a flat list whose parent links are indexes, and builds the tree order only
 * when it is asked for. Inserting just records links; reading first puts all nodes into one
 * sibling order, then walks down from the top nodes with a stack of its own instead of recursion.
 * Cycles come to light only in that walk, so rows may be inserted in any order.
 */
#include "reporting/engine/formula/id_tree.h"

#include "platform/strings.h"

#include <algorithm>
#include <numeric>
#include <ranges>

namespace kovalt {

EKvTree::EKvTree()
    : Error(u"加入节点的逻辑关系不正确"_s)
{
}

void TKvIDTree::InsertNode(int id, int parentID, int nextSiblingID, int row)
{
    if (id == parentID)
        throw EKvTree();
    // A parent not met yet gets a placeholder top node without a row, which its own insertion
    // later overwrites in place. Children hold its index, so they stay attached.
    const int parent = parentID < 0 ? kNone : FindOrAdd(parentID);
    const int index = FindOrAdd(id);
    m_links[index] = {id, row, parent, nextSiblingID, m_placements++};
}

int TKvIDTree::FindOrAdd(int id)
{
    if (const int index = m_indexByID.value(id, kNone); index != kNone)
        return index;
    m_links.push_back({.id = id, .sequence = m_placements++});
    return m_indexByID[id] = static_cast<int>(m_links.size()) - 1;
}

// All nodes, each directly after those that name it as their next sibling.
std::vector<int> TKvIDTree::SiblingOrder() const
{
    std::vector<int> placed(m_links.size());
    std::iota(placed.begin(), placed.end(), 0);
    std::ranges::sort(placed, {}, [this](int index) { return m_links[index].sequence; });

    std::vector<std::vector<int>> namedBy(m_links.size());
    std::vector<int> pending;
    for (const int index : placed) {
        const int next = m_indexByID.value(m_links[index].nextSiblingID, kNone);
        // A link to an absent node or to one under another parent is ignored. With top nodes 1, 2,
        // 3 inserted in that order and 1 naming 3, the result is 2, 1, 3.
        const bool linked = next != kNone && m_links[next].parent == m_links[index].parent;
        (linked ? namedBy[next] : pending).push_back(index);
    }

    // Walked backwards, from the last sibling of each chain.
    std::vector<int> order;
    std::vector<bool> reached(m_links.size());
    while (!pending.empty()) {
        const int index = pending.back();
        pending.pop_back();
        order.push_back(index);
        reached[index] = true;
        pending.insert(pending.end(), namedBy[index].begin(), namedBy[index].end());
    }
    std::ranges::reverse(order);
    // Siblings that name each other in a circle have no last one.
    std::ranges::copy_if(placed, std::back_inserter(order), [&reached](int index) { return !reached[index]; });
    return order;
}

std::vector<TKvIDTreeNode> TKvIDTree::Nodes() const
{
    std::vector<std::vector<int>> children(m_links.size());
    std::vector<std::pair<int, int>> pending; // index and level, the next one last
    const std::vector<int> order = SiblingOrder();
    for (const int index : order | std::views::reverse) {
        if (m_links[index].parent == kNone)
            pending.emplace_back(index, 0);
        else
            children[m_links[index].parent].push_back(index);
    }
    std::vector<TKvIDTreeNode> nodes;
    while (!pending.empty()) {
        const auto [index, level] = pending.back();
        pending.pop_back();
        nodes.push_back({m_links[index].id, m_links[index].row, level, !children[index].empty()});
        // Children were stored last sibling first, so the first child ends on top of the stack.
        for (const int child : children[index])
            pending.emplace_back(child, level + 1);
    }
    // Nodes in a parent cycle, and those below it, hang under no top node and are never reached.
    if (nodes.size() != m_links.size())
        throw EKvTree();
    return nodes;
}

} // namespace kovalt
