/*
 * Gives a generic ID tree the rules of the project catalogue. A node reads its type and names from
 * its record, level moves are refused where the folder rules or a name clash forbid them, and the
 * Add methods meet in AddNode, which fills the new record. Additions, level moves, changed links
 * and removals end in Report, which hands the node to the callback set with SetNodeChanged.
 */
#include "projects/catalogue/manager_tree.h"

#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

using Item = TKvProjManagerTreeNode;

CatalogueNodeType TKvProjManagerTreeNode::Type() const
{
    return GetRecord() ? static_cast<CatalogueNodeType>(GetRecord()->Type()) : CatalogueNodeType::Folder;
}

QString TKvProjManagerTreeNode::Name() const
{
    return GetRecord() ? GetRecord()->Name() : QString();
}

QString TKvProjManagerTreeNode::FileName() const
{
    return GetRecord() ? GetRecord()->FileName() : QString();
}

std::vector<Item*> TKvProjManagerTreeNode::Branch()
{
    std::vector<Item*> nodes{this};
    std::ranges::copy(Descendants(), std::back_inserter(nodes));
    return nodes;
}

TKvProjManagerTree& TKvProjManagerTreeNode::ManagerTree() const
{
    return static_cast<TKvProjManagerTree&>(Tree());
}

// The base check comes first because Parent() is dereferenced at the end, so a node at the top
// level must have been turned down by then.
bool TKvProjManagerTreeNode::CanUpLevel() const
{
    // The siblings that follow become its children, which only a folder can take.
    if (!TypedTreeNode::CanUpLevel() || !(IsFolder() || (IsBuildProject() && !NextSibling())))
        return false;
    // The followers are compared with the children this node already has. If folder A holds "X"
    // and is followed by a sibling "x", A cannot move up.
    for (const Item* follower = NextSibling(); follower; follower = follower->NextSibling()) {
        if (ManagerTree().NameExists(follower->Name(), this))
            return false;
    }
    // The grandparent may be null, which NameExists takes as the top level.
    return !ManagerTree().NameExists(Name(), Parent()->Parent());
}

bool TKvProjManagerTreeNode::CanDownLevel() const
{
    // The previous sibling becomes the new parent. It is dereferenced here, so the base check has
    // to stay in front.
    return TypedTreeNode::CanDownLevel() && PrevSibling()->IsFolder() &&
           !ManagerTree().NameExists(Name(), PrevSibling());
}

bool TKvProjManagerTreeNode::UpLevel()
{
    // Taken before the move, since Parent() gives the new parent afterwards.
    Item* const formerParent = Parent();
    if (!TypedTreeNode::UpLevel())
        return false;
    ManagerTree().Report(formerParent);
    ManagerTree().Report(this);
    return true;
}

bool TKvProjManagerTreeNode::DownLevel()
{
    if (!TypedTreeNode::DownLevel())
        return false;
    ManagerTree().Report(this);
    return true;
}

TKvProjManagerTree::TKvProjManagerTree()
{
    SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
    // AddNode passes no ID for the new node and then reads node.ID(), so it depends on keys being
    // made automatically.
    SetAutoCreateKey(true);
    SetExpandNewNodes(true);
}

Item* TKvProjManagerTree::GetSelectedNode() const
{
    return IsActive() ? NodeOf(DataView()->CurrentRecord()) : nullptr;
}

Item* TKvProjManagerTree::GetSelectedFolder() const
{
    Item* node = GetSelectedNode();
    // From a section within a project within a folder this climbs two steps. A node without a
    // record counts as a folder and ends the climb too.
    while (node && !node->IsFolder())
        node = node->Parent();
    return node;
}

Item* TKvProjManagerTree::FindChild(const Item* parent, const QString& name) const
{
    for (Item* child = parent ? parent->FirstChild() : FirstNode(); child; child = child->NextSibling()) {
        if (SameText(child->Name(), name))
            return child;
    }
    return nullptr;
}

Item& TKvProjManagerTree::AddBuildProject(const QString& name)
{
    // With a section of project P selected and Q following P, the selection is raised to P and the
    // new project goes between P and Q. Past both tests, selected is a folder or null, and the
    // project is appended there.
    Item* selected = GetSelectedNode();
    if (selected && selected->IsProjectFile())
        selected = selected->Parent();
    if (selected && selected->IsBuildProject())
        return AddNode(CatalogueNodeType::BuildProject, name, selected->ParentID(), selected->NextSiblingID());
    return AppendBuildProject(selected, name);
}

Item& TKvProjManagerTree::AppendBuildProject(Item* folder, const QString& name)
{
    return AddNode(CatalogueNodeType::BuildProject, name, Item::IdOf(folder));
}

Item& TKvProjManagerTree::AddFolder(Item* parent, const QString& name)
{
    if (parent && !parent->IsFolder())
        throw EManageProjects(u"仅可在文件夹下新增子文件夹"_s);
    return AddNode(CatalogueNodeType::Folder, name, Item::IdOf(parent));
}

Item& TKvProjManagerTree::AddSection(Item* buildProject, const QString& name)
{
    if (!buildProject)
        throw EManageProjects(u"请先选中要新建标段的建设项目。"_s);
    if (!buildProject->IsBuildProject())
        throw EManageProjects(u"请在建设项目下接收业主清单"_s);
    return AddNode(CatalogueNodeType::Section, name, buildProject->ID());
}

Item& TKvProjManagerTree::AddNode(CatalogueNodeType type, const QString& name, int parentId, int nextSiblingId)
{
    Item& node = *ItemOf(AddRecordNode(parentId, nextSiblingId, EditState::Open));
    TKvProjManagerRecord& record = *node.GetRecord();
    {
        // The block ends this edit before Report runs, so the callback is not called in the middle
        // of it.
        const RecordEdit edit(record, EditState::Open);
        record.SetName(name);
        record.SetType(static_cast<int>(type));
        record.SetSerialNo(node.ID());
        if (type != CatalogueNodeType::Folder)
            record.SetEditDate(DateTime::Today());
    }
    // The callback runs while the former selection is still current; the new node is selected only
    // after it.
    Report(&node);
    node.MakeCurrent();
    return node;
}

void TKvProjManagerTree::WriteNode(TlmIDTreeNode* node, NodeWrite kind)
{
    const TKvProjManagerRecord* record = node && kind == NodeWrite::Links ? ItemOf(node)->GetRecord() : nullptr;
    // Has to be worked out before the base class writes the links, as the record still holds the
    // old ones here. A record with NextID 7 whose node now precedes 9 counts as moved.
    const bool moved = record && (record->ParentID() != node->ParentID() || record->NextID() != node->NextSiblingID());
    TypedTree::WriteNode(node, kind);
    if (moved)
        Report(ItemOf(node));
}

void TKvProjManagerTree::NotifyNodesRemoved(int index, int count)
{
    // Removing two nodes at index 4 reports node 3, whose index the removal leaves alone. At index
    // 0 nothing stands before the gap and nothing is reported.
    TypedTree::NotifyNodesRemoved(index, count);
    // That is the parent of what has gone, or lies below it.
    if (index > 0)
        Report(GetNode(index - 1));
}

void TKvProjManagerTree::Report(Item* node) const
{
    // A report made during an update is dropped, not kept for later.
    if (node && m_nodeChanged && !IsUpdating())
        m_nodeChanged(*node);
}

} // namespace kovalt
