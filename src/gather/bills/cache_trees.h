#pragma once

#include "platform/currency.h"

#include <QHash>
#include <QString>

#include <array>
#include <functional>
#include <memory>
#include <span>
#include <vector>

namespace kovalt {

class TCacheTree;

/// One gathered or compared bill, linked by ID to its parent and siblings. Its tree owns it.
class TCacheNode
{
public:
    explicit TCacheNode(TCacheTree& owner)
        : m_owner(owner)
    {
    }
    virtual ~TCacheNode() = default;
    TCacheNode(const TCacheNode&) = delete;
    TCacheNode& operator=(const TCacheNode&) = delete;

    int ID = 0;
    QString Code, B_Code, Xiang, Mu, Jie, XiMu, Name, Units;
    /// The code that the bills of other files are paired with the node by, and placed among its siblings by.
    QString PairCode;

    TCacheTree& Owner() const { return m_owner; }
    /// None at the top level.
    TCacheNode* Parent() const { return m_parent; }
    TCacheNode* NextSibling() const { return m_next; }
    TCacheNode* PrevSibling() const { return m_prev; }
    TCacheNode* FirstChild() const { return m_firstChild; }
    TCacheNode* LastChild() const { return m_lastChild; }

    bool HasChildren() const { return m_firstChild != nullptr; }
    int Depth() const;
    int ParentIDOf() const { return m_parent ? m_parent->ID : -1; }
    int NextIDOf() const { return m_next ? m_next->ID : -1; }
    void AppendChild(TCacheNode& node);
    /// Links the node just in front of this one, under the same parent.
    void InsertBefore(TCacheNode& node);

private:
    friend class TCacheTree;
    void Unlink();

    TCacheTree& m_owner;
    TCacheNode* m_parent = nullptr;
    TCacheNode* m_next = nullptr;
    TCacheNode* m_prev = nullptr;
    TCacheNode* m_firstChild = nullptr;
    TCacheNode* m_lastChild = nullptr;
    TCacheNode* m_holder = nullptr; // the parent, or the tree's root at the top level
};

/// The in-memory tree that a gather or a comparison builds while it walks the bills of several files. Nodes with an ID
/// below 100 are the fixed bills; they are listed apart until MergeFixedNodes. Finding a node by ID is a hash lookup.
class TCacheTree
{
public:
    static constexpr int kFirstFreeID = 100;

    TCacheTree();
    virtual ~TCacheTree();
    TCacheTree(const TCacheTree&) = delete;
    TCacheTree& operator=(const TCacheTree&) = delete;

    /// NextID -1 appends; a ParentID that names no node gives a top-level node.
    TCacheNode& AddNode(int id, int parentId, int nextId);
    TCacheNode* FindNode(int id) const;
    TCacheNode* FirstNode() const { return m_root->FirstChild(); }
    /// Holds the top-level nodes as its children.
    TCacheNode& Root() const { return *m_root; }
    int NodeCount() const { return static_cast<int>(m_nodes.size()); }
    TCacheNode& Node(int index) const { return *m_nodes.at(index); }
    const std::vector<TCacheNode*>& Nodes() const { return m_nodes; }
    void MergeFixedNodes();
    /// Frees the node with its descendants.
    void RemoveNode(TCacheNode& node);
    /// Frees, children first, each node that the test picks once it has no children left.
    void RemoveLeavesIf(const std::function<bool(const TCacheNode&)>& picked);
    int ProjectType() const { return m_projectType; }
    void SetProjectType(int type) { m_projectType = type; }
    /// Pre-order from the first top-level node: a node, its children, then its next sibling.
    std::vector<TCacheNode*> PreOrder() const;

protected:
    virtual std::unique_ptr<TCacheNode> CreateNode() { return std::make_unique<TCacheNode>(*this); }

private:
    /// Frees nodes that are no longer linked into the tree, with what lies under them.
    void Forget(std::span<TCacheNode* const> unlinked);

    std::unique_ptr<TCacheNode> m_root;
    std::vector<TCacheNode*> m_fixedNodes;
    std::vector<TCacheNode*> m_nodes;
    QHash<int, TCacheNode*> m_fixedById;
    QHash<int, TCacheNode*> m_mainById;
    std::vector<std::unique_ptr<TCacheNode>> m_owned;
    int m_projectType = 0;
};

/// One gathered bill with the values of every section side by side.
class TCacheGatherNode : public TCacheNode
{
public:
    TCacheGatherNode(TCacheTree& owner, int sectionCount);

    std::vector<Currency> TotalPrice, Quantity, Quantity2, UnitPrice, TenderUnitPrice, TenderTotalPrice;
    double Total = 0, Qty = 0, Qty2 = 0;
    int Type = 0;
    int SerialNo = 0;
    double FeeRate = 0;
};

/// The tree of a construction-project gather.
class TCacheGatherTree : public TCacheTree
{
public:
    static constexpr int kFirstProgressiveType = 10000;
    static constexpr int kProgressiveTypeCount = 6;

    explicit TCacheGatherTree(int sectionCount);

    int SectionCount() const { return m_sectionCount; }
    TCacheGatherNode& AddGatherNode(int id, int parentId, int nextId)
    {
        return static_cast<TCacheGatherNode&>(AddNode(id, parentId, nextId));
    }
    TCacheGatherNode* FindGatherNode(int id) const { return static_cast<TCacheGatherNode*>(FindNode(id)); }

    static bool IsProgressiveType(int type)
    {
        return type >= kFirstProgressiveType && type < kFirstProgressiveType + kProgressiveTypeCount;
    }
    TCacheGatherNode* GetProgressiveFeeNode(int type) const;
    void SetProgressiveFeeNode(int type, TCacheGatherNode* node);

    /// The totals of the summary nodes, and the fixed nodes after the others.
    void CalcGatherTotals();

    Currency ProjectTotal, SummaryTotal, TenderProjectTotal, TenderSummaryTotal;
    int GrandTotalID = -1;
    int SummaryID = -1;
    TCacheGatherNode* GrandTotalNode = nullptr;
    /// -1 for the average of the unit prices.
    int BaseSection = 0;

protected:
    std::unique_ptr<TCacheNode> CreateNode() override
    {
        return std::make_unique<TCacheGatherNode>(*this, m_sectionCount);
    }

private:
    int m_sectionCount;
    std::array<TCacheGatherNode*, kProgressiveTypeCount> m_progressive{};
};

} // namespace kovalt
