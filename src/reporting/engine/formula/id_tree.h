#pragma once

#include "platform/errors.h"

#include <QHash>

#include <vector>

namespace kovalt {

// Rows that do not form a tree.
class EKvTree : public Error
{
public:
    EKvTree();
};

struct TKvIDTreeNode
{
    static constexpr int kNoRow = -1;

    int ID = 0;
    int Row = kNoRow; // none for a parent that only its children name
    int Level = 0;
    bool HasChildren = false;
};

// Puts the rows of a report, linked by ID, parent ID and next sibling's ID and given in any order, into tree order.
class TKvIDTree
{
public:
    // A negative parent makes a top node. An ID that is already there moves, with its subtree. Throws EKvTree for a
    // node that is its own parent.
    void InsertNode(int id, int parentID, int nextSiblingID, int row);

    // Every node before its children. Siblings follow their links, and else the order they were inserted in. Throws
    // EKvTree when parents form a cycle.
    std::vector<TKvIDTreeNode> Nodes() const;

private:
    static constexpr int kNone = -1;

    struct Link
    {
        int id = 0;
        int row = TKvIDTreeNode::kNoRow;
        int parent = kNone; // an index into m_links
        int nextSiblingID = kNone;
        int sequence = 0; // when it was last placed
    };

    int FindOrAdd(int id);
    std::vector<int> SiblingOrder() const;

    std::vector<Link> m_links;
    QHash<int, int> m_indexByID;
    int m_placements = 0;
};

} // namespace kovalt
