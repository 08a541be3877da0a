#pragma once

#include "controls/adapters/tree_adapter.h"
#include "projects/catalogue/manager_tree.h"

namespace kovalt {

class TManageProjects;

/// The projects database as a tree of folders, construction projects and sections to pick from. Construction
/// projects start folded, folders open.
class BuildProjectFrame : public TWQGrid
{
public:
    explicit BuildProjectFrame(TManageProjects& catalogue, QWidget* parent = nullptr);
    ~BuildProjectFrame() override;

    using Node = TKvProjManagerTreeNode;
    Node* SelectedNode() const;
    /// Selects the construction project of that full name, if there is one.
    void RevealNode(const Node* node);
    TManageProjects& Catalogue() const { return m_catalogue; }

private:
    void SetInitialExpansion();

    TManageProjects& m_catalogue;
    TKvProjManagerTree m_tree;
    TlmGridTreeDBA m_adapter;
};

} // namespace kovalt
