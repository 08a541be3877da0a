#pragma once

#include "model/bills/bills_tree.h"

#include <set>
#include <vector>

namespace kovalt {

/// Undo and redo restore the records; this makes the tree follow them, and checks the outcome.
class BillsUndoRepair
{
public:
    enum class Direction { Undo, Redo };

    explicit BillsUndoRepair(TKvBillsTree& tree);

    void Begin();
    void Follow(const HistoryStep& step, Direction direction);
    /// Whether any bill has come, gone or moved. What is wrong with their links is reported.
    bool Finish(const QString& operationName);

private:
    void Link(TKvBillsRecord& record);
    void Unlink(const TKvBillsRecord& record);
    void Move(int id, int parentId, int nextSiblingId);
    void Touch(int id);
    void TouchNeighbour(const TKvBillsItem& item);
    void TouchWhatTheRecordsHold(const std::vector<RecordPtr>& linked);
    bool TreeMatchesRecords() const;
    void RebuildTree();

    TKvBillsTree& m_tree;
    std::set<int> m_touchedIds;
    RecordPtr m_pendingRedo;         // added again, but not yet given its place
    std::vector<RecordPtr> m_linked; // given a place during the replay
    bool m_structureChanged = false;
};

/// What is wrong with the stored links around a bill; empty when they are sound.
QString DescribeLinkFaults(const TKvBillsTree& tree, int id);

} // namespace kovalt
