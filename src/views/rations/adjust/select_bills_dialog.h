#pragma once

#include "controls/adapters/tree_adapter.h"

#include <QDialog>
#include <QSet>

#include <vector>

namespace kovalt {

class TKvProject;

/// Lets the user tick the bills that a batch command is to work on.
class TSelectBillsFrm : public QDialog
{
    Q_OBJECT

public:
    explicit TSelectBillsFrm(TKvProject& project, QWidget* parent = nullptr);

    /// The leaves among the ticked bills, in the order of the tree.
    std::vector<int> ChosenBills() const;

private:
    void SetUpGrid(const TKvProject& project);
    void Tick(const TlmIDTreeNode* bill, bool ticked);

    TWQGrid* m_grid;
    TlmDataView m_view;
    TlmGridTreeDBA m_adapter;
    QSet<int> m_ticked;
};

/// Empty when the user has cancelled or ticked nothing.
std::vector<int> SelectBills(TKvProject& project, QWidget* parent);

} // namespace kovalt
