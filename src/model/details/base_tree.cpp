/*
 * Keeps the detail rows of one bill priced and the sums above them current. A post through m_rows
 * runs Price before it and Posted after it, and the two communicate through the column marks of
 * the cursor. When the total is marked, Posted has the rows above summed again and, in a project
 * that calculates in real time, the bill as well.
 */
#include "model/details/base_tree.h"

#include "foundation/numbers/money.h"
#include "model/bills/bills_data.h"
#include "model/details/leaf_trees.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "platform/strings.h"

namespace kovalt {

using Col = DetailRecord::Col;

TKvProject& TBaseNode::GetProject() const
{
    return static_cast<TBaseTree&>(Tree()).GetProject();
}

void TBaseNode::CalcFromChildren()
{
    if (!HasChildren())
        return;
    Currency sum;
    for (const TBaseNode* child : Children())
        sum += child->GetRecord()->TotalPrice();
    GetProject().LeafTrees().WriteRowTotal(ID(), RoundMoney(sum, GetProject().Digits().GetTotalPriceDigit()));
}

void TBaseNode::PropagateUp()
{
    // The nearest parent comes first, because each row above adds up totals that the step before
    // has just renewed.
    for (TBaseNode* above = Parent(); above; above = above->Parent())
        above->CalcFromChildren();
    if (GetProject().IsRealTimeCalc())
        GetProject().BillsData().RecalcBill(GetRecord()->BillID());
}

TBaseTree::TBaseTree(TKvProject& project, DetailKind kind, int billId)
    : m_project(project)
    , m_kind(kind)
    , m_billId(billId)
    , m_rows(&project.LeafTrees().cdsAll(), u"BillID;ID"_s)
{
    SetExpandNewNodes(true);
    SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextSiblingID"_s);
    m_rows.AfterInsert = ForRecord<DetailRecord>([this](DetailRecord& row) {
        row.SetID(m_project.LeafTrees().GetNextID());
        row.SetBillID(m_billId);
        row.SetType(static_cast<int>(m_kind));
    });
    m_rows.BeforePost = ForRecord<DetailRecord>([this](DetailRecord& row) { Price(row); });
    m_rows.AfterPost = ForRecord<DetailRecord>([this](DetailRecord& row) { Posted(row); });
}

TBaseTree::~TBaseTree()
{
    // The members die before the base class does, so the tree must let go of m_rows while it still
    // exists.
    SetDataSet(nullptr);
}

void TBaseTree::Initialize()
{
    m_rows.Open();
    m_rows.SetRange(m_billId, m_billId);
    SetDataSet(&m_rows);
    SetActive(true);
}

void TBaseTree::Price(DetailRecord& row)
{
    const TKvDigitManager& digits = m_project.Digits();
    // Quantity and unit price win over a total typed in the same post. 4 at 2.5 gives 10, whatever
    // total was entered.
    if (m_rows.IsMarked(Col::Quantity) || m_rows.IsMarked(Col::UnitPrice)) {
        const Extended total = row.UnitPrice().ToExtended() * row.Quantity().ToExtended();
        row.SetTotalPrice(RoundMoneyExtended(total, digits.GetTotalPriceDigit()));
        m_rows.SetMarked(Col::TotalPrice, true);
    } else if (m_rows.IsMarked(Col::TotalPrice)) {
        // The typed total stays as it is, even if the rounded price no longer multiplies back to
        // it. A total of 10 over 3 gives 3.33 at two digits, and the total remains 10.
        row.SetUnitPrice(RoundMoneyExtended(row.AveragePrice(), digits.GetUnitPriceDigit()));
    }
}

void TBaseTree::Posted(const DetailRecord& row)
{
    // The marks are about this row; the next one that is posted must not inherit them.
    const bool totalChanged = m_rows.IsMarked(Col::TotalPrice);
    // This clears the mark on TotalPrice too, which is why totalChanged is read before the loop.
    for (int column = 0; column < row.ValueCount(); ++column)
        m_rows.SetMarked(column, false);

    if (m_project.BillsData().GetCurrentBillID() == m_billId)
        m_project.BillsData().ClearCurrentFormula();
    if (TBaseNode* node = FindNode(row.ID()); node && totalChanged)
        node->PropagateUp();
}

} // namespace kovalt
