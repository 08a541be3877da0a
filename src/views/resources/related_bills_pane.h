#pragma once

#include "controls/adapters/tree_adapter.h"

#include <QWidget>

class QAction;

namespace kovalt {

class RecordGrid;
class TKvProject;

/// The bills and their rations, with those greyed that do not use the current resource.
class RelatedBillsPane : public QWidget
{
    Q_OBJECT

public:
    explicit RelatedBillsPane(TKvProject& project, QWidget* parent = nullptr);
    ~RelatedBillsPane() override;

    /// It has a tree only while it is active, so that editing the bills pays nothing for it.
    void SetActive(bool active);

private:
    void LinkToBills();
    void RelatedBillsChanged();
    /// From the row, itself included, in that direction.
    TlmIDTreeNode* FindRelated(int row, int step) const;
    void Show(TlmIDTreeNode* bill);
    void UpdateButtons();

    TKvProject& m_project;
    TWQGrid* m_bills;
    RecordGrid* m_rations;
    TlmIDTree m_tree;
    TlmGridTreeDBA m_adapter;
    QAction* m_previous;
    QAction* m_next;
    bool m_active = false;
};

} // namespace kovalt
