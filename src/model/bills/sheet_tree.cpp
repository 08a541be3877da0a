/*
 * Gathers the rows of a spreadsheet import as a tree and copies them into a BillsImportTree.
 * AddNode needs the parent to be there already, so rows go in from the top down. The nodes belong
 * to m_nodes; the child lists and the two ID indexes hold plain pointers to them. Rations and
 * drawing quantities lie in flat lists and refer to their bill by ID.
 */
#include "model/bills/sheet_tree.h"

#include "model/bills/bills_data.h"
#include "model/project/fixed_bill.h"
#include "model/rations/ration_record.h"

#include <algorithm>

namespace kovalt {

TXlsTree::TXlsTree()
{
    m_root.id = kRootID;
}

TXlsNode* TXlsTree::AddNode(int id, int parentId)
{
    // The root is in neither index, so FindNode cannot return it and its ID is handled here.
    TXlsNode* parent = parentId == kRootID ? &m_root : FindNode(parentId);
    if (!parent)
        return nullptr;
    TXlsNode* node = m_nodes.emplace_back(std::make_unique<TXlsNode>()).get();
    node->id = id;
    node->parent = parent;
    parent->children.push_back(node);
    if (id <= FixedBill::HighestID) {
        m_fixedNodes.push_back(node);
    } else {
        // FindNode searches this list by halves and depends on the rising order. IDs that arrive
        // in rising order go to the end, and a lower one is put in its place.
        const auto place = std::ranges::upper_bound(m_ordinary, id, {}, &TXlsNode::id);
        m_ordinary.insert(place, node);
    }
    return node;
}

TXlsNode* TXlsTree::FindNode(int id) const
{
    if (id <= FixedBill::HighestID) {
        const auto found = std::ranges::find(m_fixedNodes, id, &TXlsNode::id);
        return found == m_fixedNodes.end() ? nullptr : *found;
    }
    const auto found = std::ranges::lower_bound(m_ordinary, id, {}, &TXlsNode::id);
    // lower_bound gives the first ID that is not smaller, which may be a different one, hence the
    // comparison.
    return found != m_ordinary.end() && (*found)->id == id ? *found : nullptr;
}

void TXlsTree::AdvanceNextID()
{
    // AddNode does not move the counter, so the importer has to call this between ordinary rows or
    // two of them get the same ID.
    m_nextId = TKvBillsData::BillIDAfter(m_nextId);
}

TDrawingQuantityItem& TXlsTree::AddDrawingQuantity(int billId)
{
    // The returned reference holds until the next drawing quantity is added, since the vector may
    // then move its items.
    TDrawingQuantityItem& item = m_drawings.emplace_back();
    item.id = m_nextDrawingId++;
    item.billsId = billId;
    return item;
}

TXlsRation& TXlsTree::AddRation(int billId)
{
    TXlsRation& ration = m_rations.emplace_back();
    ration.id = static_cast<int>(m_rations.size());
    ration.billId = billId;
    // A bill with rations gives up the price from the sheet, so `priced` comes out false in
    // Convert. A flag set after this call would stand. A ration whose bill is not in the tree is
    // kept all the same.
    if (TXlsNode* bill = FindNode(billId))
        bill->priceFromSheet = false;
    return ration;
}

void TXlsTree::Convert(const TXlsNode& node, std::vector<BillsImportNode>& out) const
{
    for (std::size_t index = 0; index < node.children.size(); ++index) {
        const TXlsNode& child = *node.children[index];
        BillsImportNode& converted = out.emplace_back();
        converted.id = child.id;
        converted.parentId = node.id;
        converted.nextSiblingId = index + 1 < node.children.size() ? node.children[index + 1]->id : -1;
        converted.code = child.code;
        converted.name = child.name;
        converted.units = child.units;
        converted.memo = child.memo;
        converted.quantity = child.quantity;
        converted.quantity2 = child.quantity2;
        converted.unitPrice = child.unitPrice;
        converted.totalPrice = child.totalPrice;
        converted.designQuantity = child.designQuantity;
        converted.designQuantity2 = child.designQuantity2;
        converted.designPrice = child.designPrice;
        converted.predefined = child.isPreDefine;
        // `filled` counts at the top level only; the same flag on a deeper row does not skip it.
        converted.skipped = child.filled && node.id == kRootID;
        converted.priced = child.priceFromSheet;
        // The call appends to the children of `converted` and not to `out`, so the reference stays
        // valid.
        Convert(child, converted.children);
    }
}

BillsImportTree TXlsTree::ToImportTree(int firstRationId) const
{
    BillsImportTree tree;
    Convert(m_root, tree.top);
    tree.drawings = m_drawings;
    int id = firstRationId;
    for (const TXlsRation& ration : m_rations) {
        const bool equipment = ration.subKind == TXlsRation::SubKind::Equipment;
        ParsedRationRow& row = tree.rations.emplace_back();
        // The running number in ration.id is dropped here. With firstRationId 500, three rations
        // get 500, 501 and 502.
        row.id = id++;
        row.billId = ration.billId;
        row.serialNo = ration.rationId;
        row.type = ration.kind == TXlsRation::Kind::Ration ? RowType::Ration : RowType::Item;
        row.itemKind = equipment ? ItemKind::Machine : ItemKind::Material;
        row.feeKind = ration.feeRateId;
        row.code = ration.code;
        row.name = ration.name;
        row.unit = ration.units;
        row.quantity = ration.quantity.value_or(0);
        if (ration.subKind == TXlsRation::SubKind::Calculated)
            row.price = Currency::FromFloat(ration.value);
        row.libKind = ration.isBudgetRation ? DefaultLibKind::Budget : DefaultLibKind::Estimate;
    }
    return tree;
}

} // namespace kovalt
