#include "interchange/excel/summary_placement.h"

#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"
#include "platform/strings.h"

#include <QHash>
#include <QSet>

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kTopLevel = -1;
constexpr int kLastSibling = -1;

/// The bills that an import never takes away, and so the only ones a row can land on.
bool IsKept(const TKvBillsItem& bill)
{
    return !bill.Parent() || bill.IsPreDefine();
}

bool HasPredefinedBelow(const TKvBillsItem& bill)
{
    return std::ranges::any_of(bill.Descendants(), &TKvBillsItem::IsPreDefine);
}

/// The bills and the rations that the table lists below the nodes.
int CountRows(const std::vector<BillsImportNode>& nodes, const QHash<int, int>& rationsOfBill)
{
    int count = 0;
    for (const BillsImportNode& node : nodes)
        count += 1 + rationsOfBill.value(node.id) + CountRows(node.children, rationsOfBill);
    return count;
}

QString RowText(const QString& code, const QString& name)
{
    return QStringList({code, name}).join(u' ').trimmed();
}

void LinkSiblings(std::vector<BillsImportNode>& nodes)
{
    for (std::size_t index = 0; index < nodes.size(); ++index)
        nodes[index].nextSiblingId = index + 1 < nodes.size() ? nodes[index + 1].id : kLastSibling;
}

class SummaryPlacement
{
public:
    SummaryPlacement(const TKvBillsTree& bills, const std::vector<ParsedRationRow>& rations)
        : m_bills(bills)
    {
        for (const ParsedRationRow& ration : rations)
            ++m_rationsOfBill[ration.billId];
    }

    QStringList Place(BillsImportTree& tree)
    {
        FindLanded(tree.top);
        FindReplaced();
        for (BillsImportNode& node : tree.top)
            Place(node, kTopLevel, m_top, true);
        tree.top = std::move(m_top);
        tree.replaced = std::move(m_replaced);
        return m_passedOver;
    }

private:
    void FindLanded(const std::vector<BillsImportNode>& nodes)
    {
        for (const BillsImportNode& node : nodes) {
            if (const TKvBillsItem* bill = m_bills.FindItem(node.id); bill && IsKept(*bill)) {
                m_landed.insert(node.id);
                if (!node.children.empty())
                    m_refilled.push_back(node.id);
            }
            FindLanded(node.children);
        }
    }

    /// What lies below a bill that a row with rows below it lands on, but for the predefined bills, which stay where
    /// they are. A summary row alone leaves its bill as it was.
    void FindReplaced()
    {
        for (const int id : m_refilled) {
            for (const TKvBillsItem* child : m_bills.FindItem(id)->Children()) {
                if (child->IsPreDefine() || HasPredefinedBelow(*child))
                    continue;
                m_replaced.push_back(child->ID());
                m_deleted.insert(child->ID());
                for (const TKvBillsItem* below : child->Descendants())
                    m_deleted.insert(below->ID());
            }
        }
    }

    void Place(BillsImportNode& node, int parentId, std::vector<BillsImportNode>& siblings, bool atTop)
    {
        if (m_landed.contains(node.id)) {
            const TKvBillsItem& bill = *m_bills.FindItem(node.id);
            const bool takesRows = m_bills.AcceptsChildren(&bill, node.id);
            const QString refusal =
                u"在“%1”下面，该项目下面不能添加子项"_s.arg(RowText(bill.GetCode(), bill.GetName()));
            for (BillsImportNode& child : node.children) {
                if (takesRows)
                    Place(child, node.id, m_top, false);
                else
                    PassOver(child, refusal);
            }
            return;
        }
        // A fixed bill that the import deletes comes back with its ID; one that stays elsewhere, or that the project
        // does not have, has no place.
        const bool fixed = node.id <= FixedBill::HighestID;
        if (atTop || (fixed && !m_deleted.contains(node.id))) {
            PassOver(node);
            return;
        }
        std::vector<BillsImportNode> children = std::move(node.children);
        node.children.clear();
        node.parentId = parentId;
        for (BillsImportNode& child : children)
            Place(child, node.id, node.children, false);
        LinkSiblings(node.children);
        siblings.push_back(std::move(node));
    }

    void PassOver(const BillsImportNode& node, const QString& reason = u"在项目中没有对应的清单"_s)
    {
        const QString row = RowText(node.code, node.name);
        const int below = m_rationsOfBill.value(node.id) + CountRows(node.children, m_rationsOfBill);
        m_passedOver << (below == 0 ? u"“%1”%2，未导入。"_s.arg(row, reason)
                                    : u"“%1”%2，连同其下%3行未导入。"_s.arg(row, reason).arg(below));
    }

    const TKvBillsTree& m_bills;
    QHash<int, int> m_rationsOfBill;
    QSet<int> m_landed;
    std::vector<int> m_refilled; // landed on, with rows below
    QSet<int> m_deleted;
    std::vector<int> m_replaced;
    std::vector<BillsImportNode> m_top;
    QStringList m_passedOver;
};

} // namespace

QStringList PlaceSummaryRows(const TKvBillsTree& bills, BillsImportTree& tree)
{
    return SummaryPlacement(bills, tree.rations).Place(tree);
}

} // namespace kovalt
