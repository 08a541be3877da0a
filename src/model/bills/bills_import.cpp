/*
 * Writes a tree of imported nodes into the bills table, either in place of bills or below those
 * that stay. The nodes are checked as a whole before an undo step opens, so a refused import
 * changes no bill. The records are then deleted and added with the tree detached, each carrying
 * its own parent and sibling links, and the tree is rebuilt from these links. Drawing quantities
 * and rations follow last, when the new bills can be found in the tree. Mode and collected ID
 * lists live in one shared object.
 */
#include "model/bills/bills_import.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/bills_tree.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <QHash>
#include <QSet>

namespace kovalt {
namespace {

using Col = TKvBillsRecord::Col;

constexpr int kTopParent = -1;
constexpr int kLastSibling = -1;

bool AppendsBills(BillsImportMode mode)
{
    return mode == BillsImportMode::Bills || mode == BillsImportMode::Bills1 || mode == BillsImportMode::Bills2 ||
           mode == BillsImportMode::PricedLeaves;
}

bool AppendsDrawings(BillsImportMode mode)
{
    return mode == BillsImportMode::Drawings || mode == BillsImportMode::Drawings4 ||
           mode == BillsImportMode::Drawings5;
}

/// The links that the nodes carry, as the records will hold them.
struct NodeLinks
{
    int parentId;
    int nextSiblingId;
};

// Flattens the nested nodes into one map by ID. The walk goes on after a fault, so the last one
// found is reported; a repeated ID overwrites its first entry, which is harmless only because
// CheckTree stops on any fault before it uses the map.
void CollectLinks(const std::vector<BillsImportNode>& nodes, QHash<int, NodeLinks>& links, QString& fault)
{
    for (const BillsImportNode& node : nodes) {
        if (node.id <= 0)
            fault = u"导入的清单编号%1无效。"_s.arg(node.id);
        else if (links.contains(node.id))
            fault = u"导入的清单编号%1重复。"_s.arg(node.id);
        links.insert(node.id, {node.parentId, node.nextSiblingId});
        CollectLinks(node.children, links, fault);
    }
}

/// Unique IDs that no staying bill has, parents and siblings that exist, and no circle.
std::optional<BillsImportFault> CheckTree(const std::vector<BillsImportNode>& nodes, const QSet<int>& stayingIds)
{
    QHash<int, NodeLinks> links;
    QString fault;
    CollectLinks(nodes, links, fault);
    if (!fault.isEmpty())
        return BillsImportFault{fault};
    // Holds every node that some other node already names as its next. If 11 and 13 both lead to
    // 12, the second one met is refused, since a chain of siblings cannot join another.
    QSet<int> predecessors;
    for (auto it = links.cbegin(); it != links.cend(); ++it) {
        const int id = it.key();
        const NodeLinks link = it.value();
        if (stayingIds.contains(id))
            return BillsImportFault{u"导入的清单编号%1已被使用。"_s.arg(id)};
        // A parent may be the top level, another imported node or a bill that stays. A next
        // sibling, checked below, has to be an imported node under the same parent.
        if (link.parentId != kTopParent && !links.contains(link.parentId) && !stayingIds.contains(link.parentId))
            return BillsImportFault{u"导入的清单%1的父项不存在。"_s.arg(id)};
        if (link.nextSiblingId != kLastSibling) {
            const auto next = links.constFind(link.nextSiblingId);
            if (next == links.cend() || next->parentId != link.parentId || predecessors.contains(link.nextSiblingId))
                return BillsImportFault{u"导入的清单%1的后项不正确。"_s.arg(id)};
            predecessors.insert(link.nextSiblingId);
        }
        // The climb ends at the first parent outside the import. A path without a circle cannot
        // have more steps than there are nodes: if 5 lies under 6 and 6 under 5, the third step
        // exceeds the two links and is reported.
        int steps = 0;
        for (int parent = link.parentId; links.contains(parent); parent = links.value(parent).parentId) {
            if (++steps > links.size())
                return BillsImportFault{u"导入的清单%1的层次出现循环。"_s.arg(id)};
        }
    }
    return std::nullopt;
}

QSet<int> AllBillIDs(TKvBillsData& bills)
{
    QSet<int> ids;
    for (const TKvBillsRecord& record : bills.Module().lmsBills().Records())
        ids.insert(record.ID());
    return ids;
}

/// Brackets an import: the tree stops following the records, and is built anew from their links at the end.
class DetachedTree
{
public:
    explicit DetachedTree(TKvBillsData& bills)
        : m_bills(bills)
    {
        m_bills.DetachTree();
    }
    // Also runs when an exception leaves the import, so the tree does not stay detached. The
    // formulas are read again even if AttachTree gave up on links that make no tree.
    ~DetachedTree()
    {
        m_bills.AttachTree();
        m_bills.LoadFormulas();
    }
    Q_DISABLE_COPY_MOVE(DetachedTree)

private:
    TKvBillsData& m_bills;
};

/// The sheet's figure, or an empty field where the sheet gave none: empty is not 0.
void SetOrClear(TKvBillsRecord& bill, DecimalColumn column, std::optional<double> value)
{
    if (value)
        bill.Set(column, *value);
    else
        bill.Clear(column);
}

void SetOrClear(TKvBillsRecord& bill, MoneyColumn column, std::optional<double> value)
{
    if (value)
        bill.Set(column, Currency::FromFloat(*value));
    else
        bill.Clear(column);
}

/// The top nodes of one parent as one chain, in their order.
void LinkTopNodes(std::vector<BillsImportNode>& top)
{
    // Going backwards, the node to follow is already known for each parent. With 21 and 23 under
    // parent 5 and 22 under parent 7, 23 and 22 become last siblings and 21 leads to 23.
    QHash<int, int> following; // by parent, the node after the one at hand
    for (auto node = top.rbegin(); node != top.rend(); ++node) {
        node->nextSiblingId = following.value(node->parentId, kLastSibling);
        following.insert(node->parentId, node->id);
    }
}

// Goes by the tree, so it has to run while the tree still matches the records. IDs that name no
// bill are passed over.
std::vector<int> WithDescendants(const TKvBillsTree& tree, std::span<const int> ids)
{
    std::vector<int> all;
    for (const int id : ids) {
        const TKvBillsItem* item = tree.FindItem(id);
        if (!item)
            continue;
        all.push_back(id);
        for (const TKvBillsItem* below : item->Descendants())
            all.push_back(below->ID());
    }
    return all;
}

/// The children of a bill that stay, which the first of the nodes appended to it must follow.
struct StayingChildren
{
    int parentId = kTopParent;
    std::vector<int> ids;
    // Stays at `kLastSibling` when bills were only taken away from this parent; its last remaining
    // child then ends the chain.
    int firstAppended = kLastSibling;
};

std::vector<StayingChildren> ChildrenToRelink(const TKvBillsTree& tree, const BillsImportTree& import,
                                              const QSet<int>& deleted)
{
    // Two kinds of parents need new links: those that receive nodes and those that lose a replaced
    // bill. Each is listed once, even if it does both.
    QList<int> parents;
    const auto addParent = [&parents](int id) {
        if (!parents.contains(id))
            parents << id;
    };
    for (const BillsImportNode& node : import.top)
        addParent(node.parentId);
    for (const int id : import.replaced) {
        if (const TKvBillsItem* item = tree.FindItem(id))
            addParent(item->ParentID());
    }
    std::vector<StayingChildren> result;
    for (const int parentId : parents) {
        StayingChildren& staying = result.emplace_back(StayingChildren{.parentId = parentId});
        const auto collect = [&](const auto& children) {
            for (const TKvBillsItem* child : children) {
                if (!deleted.contains(child->ID()))
                    staying.ids.push_back(child->ID());
            }
        };
        if (parentId == kTopParent)
            collect(tree.TopLevelNodes());
        else if (const TKvBillsItem* parent = tree.FindItem(parentId))
            collect(parent->Children());
        // The first top node under this parent is the head of the chain that LinkTopNodes made, so
        // the last staying child must lead to it.
        const auto first = std::ranges::find(import.top, parentId, &BillsImportNode::parentId);
        if (first != import.top.end())
            staying.firstAppended = first->id;
    }
    return result;
}

/// Each child that stays leads to the next one, and the last to what was appended: no parent ends up with two
/// last children, nor with a child that leads to a deleted one. A parent is a leaf when it has none left.
void RelinkStayingChildren(TKvBillsData& bills, const std::vector<StayingChildren>& chains)
{
    TKvBillsModule& module = bills.Module();
    for (const StayingChildren& chain : chains) {
        for (std::size_t index = 0; index < chain.ids.size(); ++index) {
            // If 12 is deleted from 11, 12, 13 and 30 is appended, 11 now leads to 13 and 13 to
            // 30.
            const int next = index + 1 < chain.ids.size() ? chain.ids[index + 1] : chain.firstAppended;
            TKvBillsRecord* record = module.FindRecordByID(chain.ids[index]);
            // A link that is right already is left alone, which spares the record an edit.
            if (!record || record->NextSiblingID() == next)
                continue;
            const RecordEdit edit(*record);
            record->SetNextSiblingID(next);
        }
        const bool leaf = chain.ids.empty() && chain.firstAppended == kLastSibling;
        TKvBillsRecord* parent = module.FindRecordByID(chain.parentId);
        // There is no parent record for the top level, nor for a parent that was itself deleted as
        // part of a replaced subtree.
        if (parent && parent->IsLeaf() != leaf) {
            const RecordEdit edit(*parent);
            parent->SetIsLeaf(leaf);
        }
    }
}

// Used on the nodes below the top ones, so a skip mark counts on top nodes only. A skipped node
// further down would leave its children without a parent record, since WriteSiblings visits them
// all the same.
void ClearSkipMarks(std::vector<BillsImportNode>& nodes)
{
    for (BillsImportNode& node : nodes) {
        node.skipped = false;
        ClearSkipMarks(node.children);
    }
}

} // namespace

struct TKvBillsOpr::Walk
{
    TKvBillsData& bills;
    // Number of the next record for the progress callback. It runs through the whole import, not
    // anew for each level.
    int counter = 0;
};

// Adds one node as a record, with the links it carries; with the tree detached nothing else sets
// them. Modes in neither group write nothing, and a skip mark is heeded only for drawings.
void TKvBillsOpr::WriteNode(Walk& walk, const BillsImportNode& node)
{
    const bool drawing = AppendsDrawings(m_mode);
    if (!AppendsBills(m_mode) && !drawing)
        return;
    if (drawing && node.skipped)
        return;
    const bool leaf = node.children.empty();
    // In the three plain bills modes every record counts as priced, parents included. For priced
    // leaves and drawings only a leaf that the sheet marks as priced does; other records keep
    // their default flag and pricing.
    const bool priced = (m_mode == BillsImportMode::PricedLeaves || drawing) ? leaf && node.priced : true;
    walk.bills.Module().lmsBills().AddRecord([&](TKvBillsRecord& bill) {
        bill.SetID(node.id);
        bill.SetParentID(node.parentId);
        bill.SetNextSiblingID(node.nextSiblingId);
        bill.SetCode(node.code);
        bill.SetIsLeaf(leaf);
        SetOrClear(bill, Col::Quantity, node.quantity);
        SetOrClear(bill, Col::Quantity2, node.quantity2);
        bill.SetName(node.name);
        bill.SetUnits(node.units);
        SetOrClear(bill, Col::UnitPrice, node.unitPrice);
        SetOrClear(bill, Col::TotalPrice, node.totalPrice);
        bill.SetMemoStr(node.memo);
        bill.SetIsCreatePriceAnalysis(true);
        if (drawing) {
            SetOrClear(bill, Col::DesignQuantity, node.designQuantity);
            SetOrClear(bill, Col::DesignQuantity2, node.designQuantity2);
            SetOrClear(bill, Col::DesignPrice, node.designPrice);
            bill.SetIsPreDefine(node.predefined);
        }
        if (priced) {
            bill.SetFlag(1);
            bill.SetPricing(BillPricing::UnitPrice);
        }
    });
    if (OnImportProgress)
        OnImportProgress(walk.counter, node.name);
    ++walk.counter;
}

// Depth first: each parent is written before its children, and these before its next sibling, so
// progress follows the order of the sheet.
void TKvBillsOpr::WriteSiblings(Walk& walk, const std::vector<BillsImportNode>& nodes)
{
    for (const BillsImportNode& node : nodes) {
        WriteNode(walk, node);
        WriteSiblings(walk, node.children);
    }
}

// With `replace` all bills give way to the imported tree. Otherwise only the first top node is
// used: it updates the bill with its ID, and its children take the place of the collected bills.
std::optional<BillsImportFault> TKvBillsOpr::ImportBills(TKvBillsData& bills, const BillsImportTree& tree, bool replace)
{
    if (tree.IsEmpty())
        return std::nullopt;
    const BillsImportNode& top = tree.top.front();
    QSet<int> staying;
    if (!replace) {
        // The bills below the first top-level bill are to be deleted, so their IDs are free for
        // the import. With bill 1 over 101 and 102, and bill 2 beside it, only 1 and 2 stay: a
        // node may be 101 again, but not 2.
        CollectRootSubtrees(bills);
        staying = AllBillIDs(bills);
        for (const int id : m_rootSubtrees[0])
            staying.remove(id);
        if (!bills.Module().FindRecordByID(top.id))
            return BillsImportFault{u"找不到要更新的清单%1。"_s.arg(top.id)};
    }
    // In an update the top node itself is left out of the check, because its ID is meant to be in
    // use; its children find it among the staying bills.
    if (auto fault = CheckTree(replace ? tree.top : top.children, staying))
        return fault;

    // Declared outside the block below, so the step is still open when the tree is rebuilt and the
    // drawing lines are added.
    UndoStep step(bills.Project().OpManager(), u"导入"_s);
    {
        const DetachedTree detached(bills);
        BillsTable& table = bills.Module().lmsBills();
        Walk walk{.bills = bills};
        if (replace) {
            while (TKvBillsRecord* record = table.GetRecord(0)) {
                // Rations, formulas and the rest that belongs to the bill go first, while its
                // record still exists to give the ID.
                bills.DeleteBillData(record->ID());
                table.DeleteRecord(record);
            }
            WriteSiblings(walk, tree.top);
        } else {
            // The updated top bill counts as number 0, so its children start at 1.
            walk.counter = 1;
            if (TKvBillsRecord* record = bills.Module().FindRecordByID(top.id)) {
                const RecordEdit edit(*record);
                // The top bill keeps its quantities where the sheet has none to give.
                if (top.quantity.value_or(0) != 0)
                    record->SetQuantity(*top.quantity);
                if (top.quantity2.value_or(0) != 0)
                    record->SetQuantity2(*top.quantity2);
                // Unlike the quantities, a price that the sheet lacks is emptied in the record.
                SetOrClear(*record, Col::UnitPrice, top.unitPrice);
                SetOrClear(*record, Col::TotalPrice, top.totalPrice);
                record->SetMemoStr(top.memo);
            }
            // A top node without children changes only the bill's own figures, and the bills below
            // it stay.
            if (!top.children.empty()) {
                DeleteCollectedBills(bills);
                WriteSiblings(walk, top.children);
            }
        }
    }
    bills.DrawingQuantities().AddLines(tree.drawings);
    return std::nullopt;
}

std::optional<BillsImportFault> TKvBillsOpr::ImportDrawingBills(TKvBillsData& bills, BillsImportTree& tree,
                                                                const ParsedRowOptions& options)
{
    if (tree.IsEmpty())
        return std::nullopt;
    for (BillsImportNode& node : tree.top) {
        ClearSkipMarks(node.children);
        // A node passed over gets no record, so nothing can go under it.
        if (node.skipped && !node.children.empty())
            return BillsImportFault{u"导入的清单%1的父项不存在。"_s.arg(node.children.front().id)};
    }
    const TKvBillsTree& billsTree = bills.GetBillsTree();
    const std::vector<int> deletedIds = WithDescendants(billsTree, tree.replaced);
    const QSet<int> deleted(deletedIds.begin(), deletedIds.end());
    LinkTopNodes(tree.top);
    // The IDs of replaced bills count as free, so the import may use them again.
    if (auto fault = CheckTree(tree.top, AllBillIDs(bills) - deleted))
        return fault;
    // Has to be worked out before the deletion, since it reads the old children from the tree; it
    // is applied after the new records are written.
    const std::vector<StayingChildren> relink = ChildrenToRelink(billsTree, tree, deleted);
    UndoStep step(bills.Project().OpManager(), u"导入"_s);
    {
        const DetachedTree detached(bills);
        bills.Module().DeleteBillsByIDs(deletedIds);
        Walk walk{.bills = bills};
        WriteSiblings(walk, tree.top);
        RelinkStayingChildren(bills, relink);
    }
    // Comes after the block, when the bills that the rations belong to are in the rebuilt tree.
    bills.Project().RationData().AddRationsFromList(tree.rations, options);
    return std::nullopt;
}

// Fills one list for each of the first top-level bills, as many as the array holds. The lists
// contain what lies below a root, not the root itself, so deleting by them keeps the root.
void TKvBillsOpr::CollectRootSubtrees(TKvBillsData& bills)
{
    for (auto& list : m_rootSubtrees)
        list.clear();
    TKvBillsTree& tree = bills.GetBillsTree();
    int index = 0;
    for (TKvBillsItem* root : tree.TopLevelNodes()) {
        if (index == static_cast<int>(m_rootSubtrees.size()))
            break;
        for (TKvBillsItem* item : root->Descendants())
            m_rootSubtrees[index].push_back(item->ID());
        ++index;
    }
}

// Relies on CollectRootSubtrees having run for the same bills just before; only the list of the
// first root is used.
void TKvBillsOpr::DeleteCollectedBills(TKvBillsData& bills)
{
    bills.Module().DeleteBillsByIDs(m_rootSubtrees[0]);
}

// One object serves all imports, so its mode and lists last from one import to the next, and the
// mode must be right before each call.
TKvBillsOpr& GetBillsOpr()
{
    static TKvBillsOpr opr;
    return opr;
}

} // namespace kovalt
