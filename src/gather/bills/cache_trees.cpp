/*
 * Keeps the in-memory trees that gathers fill: nodes are linked by parent, sibling and child
 * pointers, owned by one flat list in the tree and found by ID through two hashes. AddNode creates
 * a node, links it under its holder and files it as fixed or free by its ID. Removal has two
 * stages: the links are cut first, then the node is dropped from the lists and freed. The gather
 * tree adds values per section and takes its totals from two summary nodes once the tree is
 * filled.
 */
#include "gather/bills/cache_trees.h"

#include <QSet>

#include <algorithm>

namespace kovalt {

int TCacheNode::Depth() const
{
    // m_parent is null at the top level, so a top-level node has depth 0 and its child depth 1.
    int depth = 0;
    for (const TCacheNode* above = m_parent; above; above = above->m_parent)
        ++depth;
    return depth;
}

void TCacheNode::AppendChild(TCacheNode& node)
{
    node.m_holder = this;
    // The root is recognised by its ID of -1: m_holder still names it, so that the ends of its
    // list can be kept, but m_parent stays null. The node must not be linked elsewhere, since its
    // old neighbours are not updated.
    node.m_parent = ID == -1 ? nullptr : this;
    node.m_next = nullptr;
    node.m_prev = m_lastChild;
    if (m_lastChild)
        m_lastChild->m_next = &node;
    else
        m_firstChild = &node;
    m_lastChild = &node;
}

void TCacheNode::InsertBefore(TCacheNode& node)
{
    // This node must already be linked, because m_holder is followed without a test. The holder's
    // last child can't change, as the new node has this one after it.
    node.m_holder = m_holder;
    node.m_parent = m_parent;
    node.m_next = this;
    node.m_prev = m_prev;
    if (m_prev)
        m_prev->m_next = &node;
    else
        m_holder->m_firstChild = &node;
    m_prev = &node;
}

void TCacheNode::Unlink()
{
    if (m_prev)
        m_prev->m_next = m_next;
    else if (m_holder)
        m_holder->m_firstChild = m_next;
    if (m_next)
        m_next->m_prev = m_prev;
    else if (m_holder)
        m_holder->m_lastChild = m_prev;
    // The child links stay, because Forget follows them to reach the descendants.
    m_prev = m_next = nullptr;
}

TCacheTree::TCacheTree()
    : m_root(std::make_unique<TCacheNode>(*this))
{
    // The root is a plain TCacheNode in a gather tree too, so it must not be cast to
    // TCacheGatherNode.
    m_root->ID = -1;
}

TCacheTree::~TCacheTree() = default;

TCacheNode& TCacheTree::AddNode(int id, int parentId, int nextId)
{
    std::unique_ptr<TCacheNode> created = CreateNode();
    TCacheNode& node = *created;
    node.ID = id;
    TCacheNode* holder = parentId == -1 ? m_root.get() : FindNode(parentId);
    if (!holder)
        holder = m_root.get();
    TCacheNode* next = nextId == -1 ? nullptr : FindNode(nextId);
    // A next node that sits under another holder is ignored, and the new node goes last under its
    // own.
    if (next && next->m_holder == holder)
        next->InsertBefore(node);
    else
        holder->AppendChild(node);

    if (id >= kFirstFreeID) {
        m_nodes.push_back(&node);
        m_mainById.insert(id, &node);
    } else {
        m_fixedNodes.push_back(&node);
        m_fixedById.insert(id, &node);
    }
    m_owned.push_back(std::move(created));
    return node;
}

TCacheNode* TCacheTree::FindNode(int id) const
{
    if (TCacheNode* fixed = m_fixedById.value(id))
        return fixed;
    return m_mainById.value(id);
}

void TCacheTree::MergeFixedNodes()
{
    // Walking backwards lists fixed nodes added as 1, 2, 3 after the others as 3, 2, 1. The search
    // keeps a repeated call from listing a node twice.
    for (auto fixed = m_fixedNodes.rbegin(); fixed != m_fixedNodes.rend(); ++fixed) {
        if (std::ranges::find(m_nodes, *fixed) == m_nodes.end())
            m_nodes.push_back(*fixed);
    }
}

void TCacheTree::RemoveNode(TCacheNode& node)
{
    node.Unlink();
    TCacheNode* const unlinked[] = {&node};
    Forget(unlinked);
}

void TCacheTree::RemoveLeavesIf(const std::function<bool(const TCacheNode&)>& picked)
{
    // The order is taken before a link is cut, since Unlink clears the sibling links. Reversed, it
    // meets children before their parent, so a parent that has just lost its last child counts as
    // a leaf in the same pass.
    std::vector<TCacheNode*> order = PreOrder();
    std::ranges::reverse(order);
    std::vector<TCacheNode*> removed;
    for (TCacheNode* node : order) {
        if (!node->HasChildren() && picked(*node)) {
            node->Unlink();
            removed.push_back(node);
        }
    }
    Forget(removed);
}

void TCacheTree::Forget(std::span<TCacheNode* const> unlinked)
{
    QSet<const TCacheNode*> doomed;
    std::vector<TCacheNode*> pending(unlinked.begin(), unlinked.end());
    while (!pending.empty()) {
        TCacheNode* gone = pending.back();
        pending.pop_back();
        doomed.insert(gone);
        for (TCacheNode* child = gone->FirstChild(); child; child = child->NextSibling())
            pending.push_back(child);
        // A later node with the same ID replaces the hash entry, so the entry goes only while it
        // still points to this node.
        if (m_fixedById.value(gone->ID) == gone)
            m_fixedById.remove(gone->ID);
        if (m_mainById.value(gone->ID) == gone)
            m_mainById.remove(gone->ID);
    }
    const auto isDoomed = [&](const TCacheNode* candidate) { return doomed.contains(candidate); };
    std::erase_if(m_nodes, isDoomed);
    std::erase_if(m_fixedNodes, isDoomed);
    std::erase_if(m_owned, [&](const auto& owned) { return isDoomed(owned.get()); });
}

std::vector<TCacheNode*> TCacheTree::PreOrder() const
{
    std::vector<TCacheNode*> order;
    std::vector<TCacheNode*> pending;
    if (FirstNode())
        pending.push_back(FirstNode());
    while (!pending.empty()) {
        TCacheNode* node = pending.back();
        pending.pop_back();
        order.push_back(node);
        // The sibling is pushed before the child so that the child is popped first: A with child B
        // and next sibling C gives A, B, C.
        if (node->NextSibling())
            pending.push_back(node->NextSibling());
        if (node->FirstChild())
            pending.push_back(node->FirstChild());
    }
    return order;
}

TCacheGatherNode::TCacheGatherNode(TCacheTree& owner, int sectionCount)
    : TCacheNode(owner)
    , TotalPrice(sectionCount)
    , Quantity(sectionCount)
    , Quantity2(sectionCount)
    , UnitPrice(sectionCount)
    , TenderUnitPrice(sectionCount)
    , TenderTotalPrice(sectionCount)
{
}

TCacheGatherTree::TCacheGatherTree(int sectionCount)
    : m_sectionCount(sectionCount)
{
}

TCacheGatherNode* TCacheGatherTree::GetProgressiveFeeNode(int type) const
{
    // Types 10000 to 10005 use slots 0 to 5; another type gives null here and is ignored by the
    // setter.
    return IsProgressiveType(type) ? m_progressive.at(type - kFirstProgressiveType) : nullptr;
}

void TCacheGatherTree::SetProgressiveFeeNode(int type, TCacheGatherNode* node)
{
    if (IsProgressiveType(type))
        m_progressive.at(type - kFirstProgressiveType) = node;
}

void TCacheGatherTree::CalcGatherTotals()
{
    const auto sum = [](const std::vector<Currency>& columns) {
        Currency total;
        for (const Currency& value : columns)
            total += value;
        return total;
    };
    // A summary node that isn't found counts as zero. The sums stay in Currency and become doubles
    // only for the node's Total.
    GrandTotalNode = FindGatherNode(GrandTotalID);
    TCacheGatherNode* summary = FindGatherNode(SummaryID);
    ProjectTotal = GrandTotalNode ? sum(GrandTotalNode->TotalPrice) : Currency();
    TenderProjectTotal = GrandTotalNode ? sum(GrandTotalNode->TenderTotalPrice) : Currency();
    SummaryTotal = summary ? sum(summary->TotalPrice) : Currency();
    TenderSummaryTotal = summary ? sum(summary->TenderTotalPrice) : Currency();
    if (GrandTotalNode)
        GrandTotalNode->Total = ProjectTotal.ToDouble();
    if (summary)
        summary->Total = SummaryTotal.ToDouble();
    MergeFixedNodes();
}

} // namespace kovalt
