#pragma once

#include <QStringList>

#include <algorithm>
#include <memory>
#include <vector>

namespace kovalt {

/// A node of a light tree of gathered bills. `Node` is the class that derives from it. It owns its children.
template <class Node>
class TCacheListNode
{
public:
    using List = std::vector<std::unique_ptr<Node>>;

    int ID() const { return m_id; }
    /// -1 at the top level.
    int ParentID() const { return m_parent ? m_parent->m_id : -1; }
    int NextSiblingID() const { return m_next ? m_next->m_id : -1; }
    const List& Children() const { return m_children; }

    /// In front of that child; the end of the children appends.
    Node& InsertBefore(typename List::const_iterator sibling, int id)
    {
        auto node = std::make_unique<Node>();
        node->m_id = id;
        node->m_parent = this;
        node->m_next = sibling == m_children.end() ? nullptr : sibling->get();
        if (sibling != m_children.begin())
            (*std::prev(sibling))->m_next = node.get();
        return **m_children.insert(sibling, std::move(node));
    }

private:
    int m_id = -1;
    const TCacheListNode* m_parent = nullptr;
    const TCacheListNode* m_next = nullptr;
    List m_children;
};

template <class Node>
class TCacheListTree
{
public:
    /// Hidden; its children are the top level.
    Node& Root() { return m_root; }
    int NewID() { return m_nextId++; }
    void ReserveIDs(int below) { m_nextId = std::max(m_nextId, below); }

private:
    Node m_root;
    int m_nextId = 1;
};

/// A code in a form that sorts as text: 1-2-10 at width 3 gives 001002010. Blanks divide parts too.
inline QString PadDelimitedParts(const QString& text, int width, QChar delimiter)
{
    QString padded;
    if (!text.isEmpty()) {
        for (const QString& part : text.simplified().replace(u' ', delimiter).split(delimiter))
            padded += part.rightJustified(width, u'0');
    }
    return padded;
}

} // namespace kovalt
