#pragma once

#include "data/tree/typed_tree.h"
#include "projects/catalogue/catalogue_records.h"

namespace kovalt {

class TKvProjManagerTree;

class TKvProjManagerTreeNode : public TypedTreeNode<TKvProjManagerTreeNode, TKvProjManagerRecord>
{
public:
    using TypedTreeNode::TypedTreeNode;

    /// A node that stands in for a lost parent counts as a folder without a name.
    CatalogueNodeType Type() const;
    bool IsBuildProject() const { return Type() == CatalogueNodeType::BuildProject; }
    bool IsFolder() const { return Type() == CatalogueNodeType::Folder; }
    bool IsProjectFile() const { return Type() == CatalogueNodeType::Section; }
    QString Name() const;
    QString FileName() const;

    /// The node itself, then its descendants in tree order.
    std::vector<TKvProjManagerTreeNode*> Branch();

    bool CanUpLevel() const override;
    bool CanDownLevel() const override;
    bool UpLevel() override;
    bool DownLevel() override;

private:
    TKvProjManagerTree& ManagerTree() const;
};

/// Folders hold folders and construction projects, and those hold sections. A new node becomes the selected one.
class TKvProjManagerTree : public TypedTree<TKvProjManagerTreeNode>
{
public:
    using Item = TKvProjManagerTreeNode;

    TKvProjManagerTree();

    /// Called with a node whose branch, or whose place, has changed.
    void SetNodeChanged(std::function<void(Item&)> callback) { m_nodeChanged = std::move(callback); }

    /// The node of the view's current record.
    Item* GetSelectedNode() const;
    /// The selected folder, or the one that holds the selection; null for the top level.
    Item* GetSelectedFolder() const;

    // A null parent is the top level. Names are compared ignoring case.
    Item* FindChild(const Item* parent, const QString& name) const;
    bool NameExists(const QString& name, const Item* parent) const { return FindChild(parent, name) != nullptr; }

    /// Behind the construction project of the selection, or else last in the selected folder.
    Item& AddBuildProject(const QString& name);
    Item& AppendBuildProject(Item* folder, const QString& name);
    Item& AddFolder(Item* parent, const QString& name);
    Item& AddSection(Item* buildProject, const QString& name);

    /// Has the grids draw the node's row again.
    void RefreshRow(const Item& node) { NotifyNodesChanged(node.FlatIndex(), 1); }

    void WriteNode(TlmIDTreeNode* node, NodeWrite kind) override;

protected:
    void NotifyNodesRemoved(int index, int count) override;

private:
    friend class TKvProjManagerTreeNode;

    Item& AddNode(CatalogueNodeType type, const QString& name, int parentId, int nextSiblingId = kNoNode);
    void Report(Item* node) const;

    std::function<void(Item&)> m_nodeChanged;
};

} // namespace kovalt
