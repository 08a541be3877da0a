#pragma once

#include "data/cursor/data_cursor.h"
#include "data/tree/id_tree.h"

namespace kovalt {

class TWqIDTreeNode : public TlmIDTreeNode
{
public:
    using TlmIDTreeNode::TlmIDTreeNode;

    bool MakeCurrent() override;
    /// Leaves the cursor on the node that takes this one's row.
    void Delete(NodeRecords records = NodeRecords::Delete) override;
};

/// An ID tree over the rows of a cursor. It adds, changes and deletes them through the cursor, so that the cursor's
/// insert and post rules run. Like the libraries' own files, it takes a parent ID of 0 that no row has for "none".
class TWqIDTree : public TlmIDTree
{
public:
    TWqIDTree();
    ~TWqIDTree() override;

    // For an owner that does not care to be a listener.
    std::function<void(int id, NodeWrite kind)> OnNodeWritten;
    std::function<void(int index, int count)> OnNodesInserted;
    std::function<void(int index, int count)> OnNodesRemoved;
    std::function<void(int index, int count)> OnNodesChanged;
    std::function<void(TlmIDTreeNode& node, bool visible)> OnNodeVisibleChanged;

    DataCursor* DataSet() const { return m_cursor; }
    /// Another cursor leaves the tree empty until SetActive.
    void SetDataSet(DataCursor* cursor);
    /// Moves the cursor to the node in that row, if there is one. False when the cursor does not show its record.
    bool GotoRow(int index);

    /// Raised by the grid adapter around a batch of edits, during which it does not follow the cursor.
    void BeginLock() { ++m_lockCount; }
    void EndLock() { m_lockCount = std::max(m_lockCount - 1, 0); }
    bool IsLocked() const { return m_lockCount > 0; }

protected:
    /// The cursor has moved to another record, or posted one.
    virtual void RecordChanged() {}

    std::unique_ptr<TlmIDTreeNode> CreateNode() override;
    /// Moves the cursor to the first node.
    void AfterLoad() override;
    void NotifyNodesStateChanged(const std::vector<bool>& visible, int index) override;
    void OpenData() override { m_cursor->Open(); }
    TlmDataRecord* CreateRecord(const FillRecord& fill, EditState edit) override;
    void ModifyRecord(TlmDataRecord& record, const FillRecord& fill) override;
    void DeleteRecord(TlmDataRecord& record) override;
    bool MeansTopLevel(int parentId) const override { return parentId <= 0; }
    QString NoDataMessage() const override;

private:
    class Hooks;
    using TlmIDTree::SetDataView;

    QPointer<DataCursor> m_cursor;
    QMetaObject::Connection m_following;
    std::unique_ptr<Hooks> m_hooks;
    int m_lockCount = 0;
};

} // namespace kovalt
