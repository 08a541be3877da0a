/*
 * Moves nodes within the tree, keeps the linked trees in step and files moves for undo. Each kind
 * of move is a function that relinks one node and returns which nodes to write and which to
 * announce. Step runs it with writing and history, and AnnounceAndReplay repeats the same function
 * on the twins in linked trees. RestoreNodePosition takes a node to a given place without filing a
 * new move.
 */
#include "data/tree/id_tree.h"

#include "platform/strings.h"

#include <algorithm>

namespace kovalt {

namespace {

/// Moves are filed in its name. Undoing them is left to the history's hooks, so no entry refers to a tree.
class MoveFiler final : public IlmHistoryObject
{
public:
    void ReplayHistory(const std::any&) override {}
};

void RecordTreeOperation(TlmDataSet* dataSet, const TlmTreeOperation& operation)
{
    // Static, so it outlives the data sets' entries that are filed under it during the run.
    static MoveFiler filer;
    if (dataSet)
        dataSet->RecordExternalOperation(HistoryKind::Changed, filer, operation);
}

bool LiesIn(const TlmIDTreeNode* node, const TlmIDTreeNode& branch)
{
    return node && (node == &branch || node->IsDescendantOf(&branch));
}

/// Whether the place is the one that UpLevel gives the node.
bool IsBehindItsParent(const TlmIDTreeNode& node, const TlmIDTreeNode& parent, const TlmIDTreeNode* next)
{
    return node.Parent() && node.Parent()->ParentOrRoot() == &parent && node.Parent()->NextSibling() == next;
}

} // namespace

/// Runs a change of links that concerns only the rows between a branch and a place, and puts those rows in order.
TlmIDTree::NodeList TlmIDTree::Rearrange(Node& node, Node& parent, const Node* before,
                                         const std::function<void()>& relink)
{
    // Taken before relinking. A branch in rows 1 and 2 that moves before row 5 has target 5, so
    // rows 1 to 4 are put in order; one in rows 4 and 5 that moves to row 1 needs rows 1 to 5.
    const int target = parent.RowOfNewChild(before);
    const int first = std::min(node.FlatIndex(), target);
    const int last = std::max(node.LastRow(), target - 1);
    relink();

    NodeList changed;
    // The row before the range keeps its place, so walking on from it in preorder yields the new
    // order.
    Node* next = first > 0 ? GetNode(first - 1) : &m_root;
    for (int row = first; row <= last; ++row) {
        next = next->NextInPreorder();
        // RefreshVisible stands first so that it runs for each row, even one whose node is new.
        // The old occupant is compared before Put overwrites it.
        if (RefreshVisible(*next) || GetNode(row) != next)
            changed.push_back(next);
        m_rows.Put(row, *next);
    }
    return changed;
}

TlmIDTree::Moved TlmIDTree::Relocate(Node& node, Node& parent, Node* before)
{
    // Noted before the move, since this sibling gets another next sibling too.
    Node* const formerPrevious = node.PrevSibling();
    NodeList changed = Rearrange(node, parent, before, [&] {
        node.Detach();
        parent.Attach(node, before);
    });
    return {{&node, node.PrevSibling(), formerPrevious}, std::move(changed)};
}

// If P has the children A, N, B and C, N ends up behind P with B and C after its own children, and
// A stays. The node must have a parent.
TlmIDTree::Moved TlmIDTree::DoUpLevel(Node& node)
{
    Node& parent = *node.Parent();
    Node& grandparent = *parent.ParentOrRoot();
    Moved moved{.toWrite = {node.PrevSibling()}};
    moved.toAnnounce = Rearrange(node, grandparent, parent.NextSibling(), [&] {
        for (Node* follower : parent.DetachChildren(node.Index() + 1))
            node.Attach(*follower);
        // The visible flags are still the old ones here. A node whose own children were hidden
        // stays collapsed, and a leaf that adopts visible siblings opens.
        node.m_expanded = node.HasChildren() && node.FirstChild()->Visible();
        node.Detach();
        grandparent.Attach(node, parent.NextSibling());
    });
    // The adopted siblings have a new parent, and the node's last own child may have a new next
    // sibling.
    moved.toWrite.insert(moved.toWrite.end(), node.Children().begin(), node.Children().end());
    moved.toWrite.insert(moved.toWrite.end(), {&parent, &node});
    return moved;
}

TlmIDTree::Moved TlmIDTree::DoDownLevel(Node& node)
{
    Node& parent = *node.PrevSibling();
    Moved moved = Relocate(node, parent, nullptr);
    // Opened after the move, when the new parent is sure to have a child, so the node does not
    // vanish from sight.
    parent.SetExpanded(true);
    moved.toWrite = {&parent, node.PrevSibling(), &node};
    return moved;
}

TlmIDTree::Moved TlmIDTree::DoMoveUp(Node& node)
{
    return Relocate(node, *node.ParentOrRoot(), node.PrevSibling());
}

TlmIDTree::Moved TlmIDTree::DoMoveDown(Node& node)
{
    // If the sibling passed over is the last one, this is null and the node becomes the last
    // child.
    return Relocate(node, *node.ParentOrRoot(), node.NextSibling()->NextSibling());
}

TlmIDTree::Moved TlmIDTree::DoRestore(Node& node, Node& parent, Node* next)
{
    Moved moved;
    // A next sibling that now lies directly below the node shows that an UpLevel adopted it.
    if (node.OwnChildOrNull(next)) {
        // An UpLevel is taken back: the adopted siblings return with the node.
        moved.toWrite = {&node, node.PrevSibling(), next->PrevSibling(), parent.LastChild()};
        moved.toAnnounce = Rearrange(node, parent, nullptr, [&] {
            node.Detach();
            parent.Attach(node);
            // The children before next are the node's own and stay; those from next on were
            // adopted and follow it back to the parent.
            for (Node* follower : node.DetachChildren(next->Index())) {
                parent.Attach(*follower);
                moved.toWrite.push_back(follower);
            }
        });
    } else if (next = parent.OwnChildOrNull(next); IsBehindItsParent(node, parent, next) && node.NextSibling()) {
        // A node that goes behind its parent while siblings still follow it repeats an UpLevel, so
        // it adopts them again.
        moved = DoUpLevel(node);
    } else {
        moved = Relocate(node, parent, next);
    }
    if (&parent != &m_root)
        parent.SetExpanded(true);
    return moved;
}

void TlmIDTree::Announce(const Moved& moved, const Node& node)
{
    for (Node* row : moved.toAnnounce)
        NotifyNodeVisibleChanged(*row);
    NotifyNodesChanged(node.FlatIndex(), std::max(node.DescendantCount(), 1));
}

/// A move that is written to the records and can be undone.
bool TlmIDTree::Step(Node& node, const Relink& relink)
{
    // The old place must be read before relink changes it.
    TlmTreeOperation operation{
        .nodeId = node.ID(), .oldParentId = node.ParentID(), .oldNextSiblingId = node.NextSiblingID()};
    const Moved moved = relink(*this, node);
    operation.newParentId = node.ParentID();
    operation.newNextSiblingId = node.NextSiblingID();

    // Filed once before and once after the writes, so the record changes of the move lie between
    // the two entries.
    RecordTreeOperation(DataSet(), operation);
    WriteNodes(moved.toWrite);
    operation.phase = TlmTreeOperation::Phase::After;
    RecordTreeOperation(DataSet(), operation);
    AnnounceAndReplay(moved, node, relink);
    return true;
}

void TlmIDTree::AnnounceAndReplay(const Moved& moved, Node& node, const Relink& relink)
{
    Announce(moved, node);
    // What the twins return to be written is dropped, as the records are written from this tree.
    ReplayOnLinkedTrees(node.ID(), [&](TlmIDTree& tree, Node& twin) { tree.Announce(relink(tree, twin), twin); });
}

void TlmIDTree::MoveNode(int id, int parentId, int nextSiblingId, WriteBack writeBack)
{
    Node* const node = FindNode(id);
    Node* const parent = NodeOrRoot(parentId);
    // LiesIn counts the node itself, so neither the parent nor the next sibling may be the node or
    // lie below it.
    if (!node || !parent || LiesIn(parent, *node) || LiesIn(FindNode(nextSiblingId), *node))
        throw ElmTree(u"移动节点关系错误"_s);
    Node* const next = parent->OwnChildOrNull(FindNode(nextSiblingId));

    // In the history, a move between a child that has followers and the place behind its parent would be taken for an
    // UpLevel, so it goes by way of the last child.
    if (node->NextSibling() && IsBehindItsParent(*node, *parent, next))
        MoveTo(*node, *node->Parent(), nullptr, writeBack);
    else if (next && node->PrevSibling() == parent)
        MoveTo(*node, *parent, nullptr, writeBack);
    MoveTo(*node, *parent, next, writeBack);
}

void TlmIDTree::MoveTo(Node& node, Node& parent, Node* next, WriteBack writeBack)
{
    // Captures IDs, not nodes, because each tree has nodes of its own. A tree without the parent
    // returns an empty Moved and leaves its node in place.
    const auto relink = [parentId = parent.ID(), nextId = Node::IdOf(next)](TlmIDTree& tree, Node& moved) {
        Node* const target = tree.NodeOrRoot(parentId);
        return target ? tree.Relocate(moved, *target, target->OwnChildOrNull(tree.FindNode(nextId))) : Moved();
    };
    if (writeBack == WriteBack::Yes)
        Step(node, relink);
    else
        AnnounceAndReplay(relink(*this, node), node, relink);
}

void TlmIDTree::ExchangeNodes(TlmIDTreeNode& a, TlmIDTreeNode& b)
{
    if (a.IsDescendantOf(&b) || b.IsDescendantOf(&a))
        throw ElmTree(u"移动节点关系错误"_s);
    const int parentOfA = a.ParentID();
    // For siblings a, b, c, a first moves before c, giving b, a, c. b then has to stand before a,
    // not before itself, so a's own ID is used.
    const int nextOfA = a.NextSibling() == &b ? a.ID() : a.NextSiblingID();
    const int nextOfB = b.NextSibling() == &a ? b.ID() : b.NextSiblingID();
    MoveNode(a.ID(), b.ParentID(), nextOfB);
    MoveNode(b.ID(), parentOfA, nextOfA);
}

void TlmIDTree::RestoreNodePosition(int id, int parentId, int nextSiblingId, WriteBack writeBack)
{
    Node* const node = FindNode(id);
    // Unlike in MoveNode, the next sibling may lie below the node: that is how DoRestore knows an
    // UpLevel to take back.
    if (!node || id == nextSiblingId || !NodeOrRoot(parentId) || LiesIn(NodeOrRoot(parentId), *node))
        throw ElmTree(u"操作移动节点关系错误"_s);

    const auto relink = [=](TlmIDTree& tree, Node& moved) {
        Node* const parent = tree.NodeOrRoot(parentId);
        return parent ? tree.DoRestore(moved, *parent, tree.FindNode(nextSiblingId)) : Moved();
    };
    const Moved moved = relink(*this, *node);
    if (writeBack == WriteBack::Yes)
        WriteNodes(moved.toWrite);
    AnnounceAndReplay(moved, *node, relink);
}

} // namespace kovalt
