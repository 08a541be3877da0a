#pragma once

#include <algorithm>
#include <span>
#include <vector>

namespace kovalt {

/// A list of nodes in which each node remembers its own position, in the member `Place`. Positions behind a change
/// are brought up to date only when one of them is asked for, so a run of edits does not renumber the tail each time.
template <class Node, auto Place>
class NumberedList
{
public:
    int Count() const { return static_cast<int>(m_nodes.size()); }
    Node* At(int index) const { return index >= 0 && index < Count() ? m_nodes[index] : nullptr; }
    std::span<Node* const> Nodes() const { return m_nodes; }

    /// -1 for a node that is not in the list.
    int IndexOf(const Node& node) const
    {
        if (At(node.*Place) == &node)
            return node.*Place;
        while (node.*Place >= 0 && m_numbered < Count()) {
            Node* const next = m_nodes[m_numbered];
            next->*Place = m_numbered++;
            if (next == &node)
                return node.*Place;
        }
        return -1;
    }

    void Insert(int index, Node& node)
    {
        m_nodes.insert(m_nodes.begin() + index, &node);
        node.*Place = index;
        m_numbered = std::min(m_numbered, index);
    }

    void Append(Node& node) { Insert(Count(), node); }

    /// Overwrites a position; for putting the nodes of a run into another order.
    void Put(int index, Node& node)
    {
        m_nodes[index] = &node;
        node.*Place = index;
    }

    /// Removes a run and returns it.
    std::vector<Node*> Take(int index, int count)
    {
        const auto first = m_nodes.begin() + index;
        std::vector<Node*> taken(first, first + count);
        m_nodes.erase(first, first + count);
        for (Node* node : taken)
            node->*Place = -1;
        m_numbered = std::min(m_numbered, index);
        return taken;
    }

    std::vector<Node*> TakeFrom(int index) { return Take(index, Count() - index); }

private:
    std::vector<Node*> m_nodes;
    mutable int m_numbered = 0; // the nodes before this position know where they are
};

} // namespace kovalt
