/*
 * Merges two bills trees into one tree of nodes, each holding the audited figures in its Compare
 * fields and the submitted ones in its Source fields. The audited bills go in first and are
 * indexed by parent node and text key. Each submitted bill then either fills in the node it pairs
 * with or gets a node of its own, placed among its siblings by NextOf. Running the two passes the
 * other way round would leave the submitted bills no index to pair with.
 */
#include "gather/compare/bills_list.h"

#include "foundation/codes/code_order.h"
#include "foundation/numbers/rounding.h"
#include "gather/bills/item_codes.h"
#include "model/bills/bills_item.h"
#include "model/bills/bills_tree.h"

#include <QSet>

namespace kovalt {
namespace {

/// Builds the bills list: every bill of both files, the audited file's first, with the submitted bills paired by code
/// and name under their paired parents.
class BillsListBuilder
{
public:
    // Numbers from firstFreeId upwards are handed out without a look in the tree, so the caller
    // must start them clear of the IDs that top-level bills keep.
    BillsListBuilder(TCacheAuditLeafTree& tree, ProjectType type, int firstFreeId)
        : m_type(type)
        , m_nextId(firstFreeId)
        , m_tree(tree)
    {
        m_tree.SetProjectType(static_cast<int>(type));
    }

    void AddAudited(const TKvBillsTree& bills)
    {
        Walk(bills, [&](const TKvBillsItem& bill) {
            // Walk visits a parent before its children, so the parent's node is already in the
            // map.
            TCacheNode* parent = bill.Parent() ? m_nodeOfAudited.value(bill.Parent()->ID()) : nullptr;
            const int id = parent ? m_nextId++ : TakeTopLevelID(bill.ID());
            TCacheAuditLeafNode& node = m_tree.AddLeafNode(id, parent ? parent->ID : -1, -1);
            FillTexts(node, bill);
            node.CompareQuantity = QuantityOf(bill, !bill.GetCode().isEmpty());
            node.CompareID = bill.ID();
            node.CompareUnitPrice = bill.Record().UnitPrice().ToDouble();
            node.Flag = bill.Record().Flag();
            node.IsLeaf = bill.IsLeaf();
            node.TotalPriceIsZero = bill.Record().TotalPrice().IsZero();
            m_nodeOfAudited.insert(bill.ID(), &node);
            // Siblings with equal keys are appended in file order; Pair relies on that when it
            // picks the k-th of them.
            m_auditedByKey[{parent ? static_cast<TCacheNode*>(parent) : &m_tree.Root(), KeyOf(bill)}].push_back(&node);
        });
    }

    void AddSubmitted(const TKvBillsTree& bills)
    {
        Walk(bills, [&](const TKvBillsItem& bill) {
            TCacheNode* parent = bill.Parent() ? m_nodeOfSubmitted.value(bill.Parent()->ID()) : nullptr;
            TCacheNode& holder = parent ? *parent : m_tree.Root();
            TCacheAuditLeafNode* node = Pair(bill, holder);
            if (node) {
                // The audited node's code decides which quantity is read, so both quantities of a
                // paired row are of the same kind even where only one file has a code.
                node->SourceQuantity = QuantityOf(bill, !node->Code.isEmpty());
                // The flags of a pair are merged: a submitted flag of 1 wins, a leaf in either
                // file makes the node a leaf, and the total counts as zero only when it is zero in
                // both.
                if (bill.Record().Flag() == 1)
                    node->Flag = 1;
                if (bill.IsLeaf())
                    node->IsLeaf = true;
                if (!bill.Record().TotalPrice().IsZero())
                    node->TotalPriceIsZero = false;
            } else {
                node = &AddUnpaired(bill, holder);
                node->SourceQuantity = QuantityOf(bill, !bill.GetCode().isEmpty());
                node->Flag = bill.Record().Flag();
                node->IsLeaf = bill.IsLeaf();
                node->TotalPriceIsZero = bill.Record().TotalPrice().IsZero();
            }
            node->SourceID = bill.ID();
            node->SourceUnitPrice = bill.Record().UnitPrice().ToDouble();
            m_nodeOfSubmitted.insert(bill.ID(), node);
        });
    }

private:
    // Every bill at every depth: a bill, the rest of its siblings, then its children.
    template <typename Visit>
    static void Walk(const TKvBillsTree& bills, Visit visit)
    {
        std::vector<const TKvBillsItem*> pending;
        if (const TKvBillsItem* first = bills.FirstNode())
            pending.push_back(first);
        QSet<const TKvBillsItem*> seen; // a damaged file may link its bills in a ring
        while (!pending.empty()) {
            const TKvBillsItem* bill = pending.back();
            pending.pop_back();
            if (seen.contains(bill))
                continue;
            seen.insert(bill);
            visit(*bill);
            if (const TKvBillsItem* child = bill->FirstChild())
                pending.push_back(child);
            // Pushed after the child and so popped before it. For A with child a, followed by B
            // with child b, the visits run A, B, b, a; siblings stay in file order, but the
            // branches below them come last to first.
            if (const TKvBillsItem* next = bill->NextSibling())
                pending.push_back(next);
        }
    }

    bool BudgetKind() const { return m_type >= ProjectType::Budget && m_type <= ProjectType::BillsBudget; }

    double QuantityOf(const TKvBillsItem& bill, bool coded) const
    {
        const TKvBillsRecord& record = bill.Record();
        // Budget kinds compare the design quantity of a coded bill; an uncoded bill, or any other
        // project type, uses the plain quantity.
        return RoundToDigits(BudgetKind() && coded ? record.DesignQuantity() : record.Quantity(), 3);
    }

    void FillTexts(TCacheAuditLeafNode& node, const TKvBillsItem& bill) const
    {
        node.Code = bill.GetCode();
        node.PairCode = PairingCode(bill);
        if (m_type == ProjectType::BillsBudget)
            node.B_Code = bill.GetB_Code();
        node.FullCode = bill.Record().FullCode();
        node.Name = bill.GetName();
        node.Units = bill.Record().Units();
    }

    QString KeyOf(const TKvBillsItem& bill) const
    {
        // The separator keeps the parts apart: without it, code "1" with name "2x" and code "12"
        // with name "x" would give the same key.
        QString key = PairingCode(bill).toLower() + u'\x1f' + bill.GetName().toLower();
        if (m_type == ProjectType::BillsBudget)
            key += u'\x1f' + bill.GetB_Code().toLower();
        return key;
    }

    // A top-level node keeps its bill's ID where that is free, which is what lets Pair find it by
    // the submitted bill's ID.
    int TakeTopLevelID(int billId) { return m_tree.FindNode(billId) ? m_nextId++ : billId; }

    // A top-level bill pairs by its ID; any other with the k-th audited sibling of its code and name, when it is the
    // k-th of them under its parent.
    TCacheAuditLeafNode* Pair(const TKvBillsItem& bill, TCacheNode& holder)
    {
        if (&holder == &m_tree.Root()) {
            TCacheNode* node = m_tree.FindNode(bill.ID());
            // A node with a parent merely happens to have this number and is no match. The insert
            // lets a top-level node be paired once; a second bill with the same ID gets a node of
            // its own.
            return node && !node->Parent() && m_pairedTopLevel.insert(node->ID).second
                       ? static_cast<TCacheAuditLeafNode*>(node)
                       : nullptr;
        }
        const std::pair<TCacheNode*, QString> key{&holder, KeyOf(bill)};
        // Counts from 0 for each parent and key. With two audited siblings of one key and three
        // submitted ones, k = 0 and 1 pair, while k = 2 is past the end and gives null.
        const int k = m_submittedCount[key]++;
        const auto found = m_auditedByKey.constFind(key);
        // Under a parent that was itself unpaired no audited bill is indexed, so its whole
        // submitted branch is added as new nodes.
        return found != m_auditedByKey.cend() && k < found->size() ? found->at(k) : nullptr;
    }

    TCacheAuditLeafNode& AddUnpaired(const TKvBillsItem& bill, TCacheNode& holder)
    {
        const bool top = &holder == &m_tree.Root();
        const int id = top ? TakeTopLevelID(bill.ID()) : m_nextId++;
        TCacheAuditLeafNode& node = m_tree.AddLeafNode(id, top ? -1 : holder.ID, NextOf(bill, holder));
        FillTexts(node, bill);
        return node;
    }

    // By code order among the children, or first when the bill has no number to order by.
    int NextOf(const TKvBillsItem& bill, const TCacheNode& holder) const
    {
        const bool type5 = m_type == ProjectType::BillsBudget;
        const bool numbered = !bill.GetCode().isEmpty() || (type5 && !bill.GetB_Code().isEmpty());
        if (!numbered)
            return holder.FirstChild() ? holder.FirstChild()->ID : -1;
        const QString code = type5 ? QString() : PairingCode(bill);
        for (const TCacheNode* child = holder.FirstChild(); child; child = child->NextSibling()) {
            // A tie also stops the scan, so a new bill goes in front of its equal. Submitted bills
            // added earlier are among the children compared.
            if (CompareCodeNameItems(code, bill.GetName(), child->PairCode, child->Name) <= 0)
                return child->ID;
        }
        return -1;
    }

    ProjectType m_type;
    int m_nextId;
    TCacheAuditLeafTree& m_tree;
    // One map for each file, because the same bill ID can stand for different bills in the two.
    // The nodes belong to the tree.
    QHash<int, TCacheAuditLeafNode*> m_nodeOfAudited, m_nodeOfSubmitted;
    QHash<std::pair<TCacheNode*, QString>, QList<TCacheAuditLeafNode*>> m_auditedByKey;
    QHash<std::pair<TCacheNode*, QString>, int> m_submittedCount;
    std::set<int> m_pairedTopLevel;
};

} // namespace

// The tree is not emptied first, and a node already in it could be taken by its ID for the pair of
// a top-level bill, so it should arrive without nodes.
void BuildBillsListTree(TCacheAuditLeafTree& tree, const TKvBillsTree& audited, const TKvBillsTree& submitted,
                        ProjectType type, int firstFreeId)
{
    BillsListBuilder builder(tree, type, firstFreeId);
    builder.AddAudited(audited);
    builder.AddSubmitted(submitted);
}

} // namespace kovalt
