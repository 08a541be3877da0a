/*
 * Keeps the bills tree in step with its records while history steps are undone or redone. Begin
 * clears the state, Follow takes the steps one by one and links, unlinks or moves nodes, and
 * Finish compares the tree with the records. If they disagree, the tree is rebuilt and the bills
 * touched on the way are examined for broken sibling links. Bills are chained by the ID of their
 * next sibling, so a change also concerns a neighbour.
 */
#include "model/bills/editing/undo_repair.h"

#include "foundation/messages/message_boxes.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/project/project.h"
#include "platform/strings.h"

#include <QHash>

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

const QString kLineEnd = u"\r\n"_s;

// The tests run from left to right: the record must exist and be in the data set before its links
// are compared with the node's.
bool HasSoundLinks(const TKvBillsItem* item)
{
    const TKvBillsRecord* bill = item->GetRecord();
    return bill && bill->IsInDataSet() && bill->ID() == item->ID() && bill->ParentID() == item->ParentID() &&
           bill->NextSiblingID() == item->NextSiblingID();
}

// Groups the children by the next sibling they name; two in one group are a fault. If 5 and 7 both
// name 9, the pair is reported from either side, as [5, 7] and [7, 5].
QStringList DescribeDuplicates(const TKvBillsItem& parent)
{
    QHash<int, QList<int>> predecessors;
    for (const TKvBillsItem* child : parent.Children())
        predecessors[child->Record().NextSiblingID()].append(child->ID());
    QStringList faults;
    for (const TKvBillsItem* child : parent.Children()) {
        const int next = child->Record().NextSiblingID();
        for (const int other : predecessors.value(next)) {
            if (other != child->ID())
                faults << u"项目节/清单项[%1, %2]后兄弟[%3]重复。"_s.arg(child->ID()).arg(other).arg(next);
        }
    }
    return faults;
}

// Needs a bill with a parent. A sound chain ends within as many steps as there are children, so
// the count also stops a loop: with two children, 5 → 7 → 5 uses up both steps and gives false.
// Leaving the parent's children fails too.
bool SiblingChainEnds(const TKvBillsItem& start)
{
    const TKvBillsItem* item = &start;
    for (int steps = start.Parent()->ChildCount(); steps > 0; --steps) {
        const int next = item->Record().NextSiblingID();
        if (next == kNoNode)
            return true;
        item = start.BillsTree().FindItem(next);
        if (!item || item->Parent() != start.Parent())
            break;
    }
    return false;
}

} // namespace

QString DescribeLinkFaults(const TKvBillsTree& tree, int id)
{
    const TKvBillsItem* item = tree.FindItem(id);
    if (!item || !item->GetRecord())
        return u"项目节/清单项[%1]不存在"_s.arg(id);

    QStringList faults;
    const int stored = item->Record().NextSiblingID();
    if (stored != kNoNode && stored != item->NextSiblingID())
        faults << u"项目节/清单项[%1]后兄弟不一致[%2, %3]。"_s.arg(id).arg(item->NextSiblingID()).arg(stored);
    if (const TKvBillsItem* parent = item->Parent()) {
        faults << DescribeDuplicates(*parent);
        if (parent->ChildCount() > 1 && !SiblingChainEnds(*item))
            faults << u"项目节/清单项[%1]后兄弟死循环。"_s.arg(id);
    }
    return faults.join(kLineEnd);
}

BillsUndoRepair::BillsUndoRepair(TKvBillsTree& tree)
    : m_tree(tree)
{
}

void BillsUndoRepair::Begin()
{
    m_touchedIds.clear();
    m_pendingRedo = nullptr;
    m_linked.clear();
    m_structureChanged = false;
}

// A move comes in two phases, and each direction acts on one of them, so it is replayed once.
void BillsUndoRepair::Follow(const HistoryStep& step, Direction direction)
{
    const bool undo = direction == Direction::Undo;
    if (const auto* move = step.DataAs<TlmTreeOperation>()) {
        if (undo && move->phase == TlmTreeOperation::Phase::Before)
            Move(move->nodeId, move->oldParentId, move->oldNextSiblingId);
        else if (!undo && move->phase == TlmTreeOperation::Phase::After)
            Move(move->nodeId, move->newParentId, move->newNextSiblingId);
        return;
    }
    auto* const record = static_cast<TKvBillsRecord*>(step.record);
    if (!record)
        return;
    // A change that restores neither link cannot alter the structure.
    if (step.kind == HistoryKind::Changed && !step.Restored(Col::ParentID) && !step.Restored(Col::NextSiblingID))
        return;

    m_structureChanged = true;
    // On redo an added record has no links yet. It waits in m_pendingRedo until a later step has
    // filled both ParentID and NextSiblingID.
    if (step.kind == HistoryKind::Added) {
        if (undo)
            Unlink(*record);
        else
            m_pendingRedo = record;
    } else if (step.kind == HistoryKind::Deleted) {
        undo ? Link(*record) : Unlink(*record);
    } else if (record == m_pendingRedo.get() && !record->IsNull(Col::ParentID) && !record->IsNull(Col::NextSiblingID)) {
        m_pendingRedo = nullptr;
        Link(*record);
    }
}

// A record whose parent is not in the tree, or whose ID is already there, is skipped; Finish then
// finds the difference.
void BillsUndoRepair::Link(TKvBillsRecord& record)
{
    const bool hasPlace = record.ParentID() == kNoNode || m_tree.FindItem(record.ParentID());
    if (!hasPlace || !m_tree.IsActive() || m_tree.FindItem(record.ID()))
        return;
    const TKvBillsItem& item = m_tree.LinkRecord(record);
    m_linked.emplace_back(&record);
    Touch(item.NextSiblingID());
    Touch(item.PrevSiblingID());
    Touch(item.ID());
}

void BillsUndoRepair::Unlink(const TKvBillsRecord& record)
{
    TKvBillsItem* item = m_tree.NodeOf(&record);
    if (!item)
        return;
    // The neighbour must be noted while the node still has its links. The IDs of the whole subtree
    // are dropped, since those nodes go with it.
    TouchNeighbour(*item);
    m_touchedIds.erase(item->ID());
    for (const TKvBillsItem* below : item->Descendants())
        m_touchedIds.erase(below->ID());
    // Only nodes are removed here; the records are left to the history step.
    item->Delete(NodeRecords::Keep);
}

void BillsUndoRepair::Move(int id, int parentId, int nextSiblingId)
{
    m_structureChanged = true;
    const TKvBillsItem* item = m_tree.FindItem(id);
    if (!item || (parentId != kNoNode && !m_tree.FindItem(parentId)))
        return;
    // Notes the neighbour at the old place, which is no longer known after the move.
    TouchNeighbour(*item);
    m_tree.RestoreNodePosition(id, parentId, nextSiblingId);
    Touch(id);
}

// Negative IDs, such as that of a missing sibling, are ignored.
void BillsUndoRepair::Touch(int id)
{
    if (id >= 0)
        m_touchedIds.insert(id);
}

void BillsUndoRepair::TouchNeighbour(const TKvBillsItem& item)
{
    // The previous sibling is the one whose next link changes; a first child has none, so the
    // following one stands in.
    Touch(item.PrevSibling() ? item.PrevSiblingID() : item.NextSiblingID());
}

bool BillsUndoRepair::Finish(const QString& operationName)
{
    m_pendingRedo = nullptr;
    // Taking the list out empties the member for the next run, while the records stay at hand for
    // the check after the rebuild.
    const auto linked = std::exchange(m_linked, {});
    // The result says whether the structure changed, even when no rebuild was needed.
    if (!m_structureChanged || !m_tree.IsActive() || TreeMatchesRecords())
        return m_structureChanged;

    // Comes before the fault check, so only faults that the records themselves hold are reported.
    RebuildTree();
    TouchWhatTheRecordsHold(linked);
    QString faults;
    for (const int id : m_touchedIds) {
        if (const QString fault = DescribeLinkFaults(m_tree, id); !fault.isEmpty())
            faults += fault + kLineEnd;
    }
    if (!faults.isEmpty())
        ShowErrorMessage(u"进行%1操作时，以下项目节/清单项出现错误，请与客服联系。\r\n%2"_s.arg(operationName, faults));
    return true;
}

// A bill that a step added and then gave its own ID, as a restore or a paste does, is replayed under the ID that it
// gave up. The rebuilt tree holds it under the one it kept; an ID that no bill holds any more is no fault.
void BillsUndoRepair::TouchWhatTheRecordsHold(const std::vector<RecordPtr>& linked)
{
    for (const RecordPtr& record : linked) {
        if (record->IsInDataSet())
            Touch(static_cast<const TKvBillsRecord&>(*record).ID());
    }
    std::erase_if(m_touchedIds, [this](int id) { return !m_tree.Module().FindRecordByID(id); });
}

// The count reveals records without a node, which a walk over the nodes alone would miss.
bool BillsUndoRepair::TreeMatchesRecords() const
{
    return m_tree.Count() == m_tree.Module().lmsBills().RecordCount() &&
           std::ranges::all_of(m_tree.Nodes(), HasSoundLinks);
}

/// Records that were written while the tree was detached come back in an order that it cannot follow.
void BillsUndoRepair::RebuildTree()
{
    TKvBillsData& bills = m_tree.Module().Project().BillsData();
    // Attaching anew builds the nodes from the records, so references to old nodes must not be
    // kept across this call.
    bills.DetachTree();
    bills.AttachTree();
}

} // namespace kovalt
