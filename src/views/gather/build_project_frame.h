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
    /// Null for a title row.
    Node* NodeAtRow(int row) const;
    /// Unfolds what lies above the record with that ID and selects it; a construction project unfolds as well, so
    /// that its sections show. Nothing happens for an ID without a record.
    void RevealRecord(int recordId);
    TManageProjects& Catalogue() const { return m_catalogue; }

private:
    void SetInitialExpansion();

    TManageProjects& m_catalogue;
    TKvProjManagerTree m_tree;
    TlmGridTreeDBA m_adapter;
};

} // namespace kovalt
