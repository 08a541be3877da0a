#pragma once

#include "views/libraries/rations/ration_list_pane.h"

#include <QHash>

class QSplitter;

namespace kovalt {

class TWqGridTree;
class TWqGridTreeNode;

/// The chapters of the active ration library, and the rations of the chosen one.
class TfrmRationAssistant : public RationListPane
{
    Q_OBJECT

public:
    enum class Arrangement { SideBySide = 0, Stacked = 1 };

    /// It starts stacked.
    explicit TfrmRationAssistant(ProjectFrame& frame, QWidget* parent = nullptr);
    ~TfrmRationAssistant() override;

    TWQGrid& TreeGrid() const { return *m_treeGrid; }
    QAction* actnBatchReplaceRation() const { return m_batchReplace; }
    void UpdateActions() override;

    /// Selects the ration with that typed code, in its chapter.
    bool LocateRation(const QString& code);

    Arrangement GetArrangement() const;
    void SetArrangement(Arrangement arrangement);
    void ToggleArrangement();

private:
    void SetUpTree();
    void LoadLibrary() override;
    void ShowSection();
    QString WorkContentAt(int row) const;
    void BatchReplace();

    TWQGrid* m_treeGrid;
    std::unique_ptr<TWqGridTree> m_tree;
    QHash<int, TWqGridTreeNode*> m_nodes; // by section
    const TWqGridTreeNode* m_shownNode = nullptr;
    QSplitter* m_splitter;
    QAction* m_batchReplace = nullptr;
};

} // namespace kovalt
