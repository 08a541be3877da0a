/*
 * Runs RowCalculator over one row, a chosen set, the rows under a bill or the whole table, and
 * adds up the stored results for a bill or the project. The sums read the columns as they stand
 * and calculate nothing, so rows have to be calculated before their bill is. Only the calls for a
 * single row can carry on to the owning bill; the others leave bills to the caller.
 */
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/calculation/row_calculator.h"
#include "model/rations/ration_data.h"

#include <algorithm>

// Calculating rows, and adding up what they came to.

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;

// Settles two things for SumRationFee: which rows are gone through, and whether apportioned ones
// count.
enum class Scope {
    OneBill,       // without apportioned rows
    BillOrProject, // without apportioned rows
    BillOrAllRows, // apportioned rows count for the project only
    AnyRow,        // of the bill or the project
    AllRows,       // whatever the bill
    Equipment,
};

struct FeeSum
{
    RationFeeSum selector;
    MoneyColumn column;
    Scope scope;
};

// One column can serve several selectors with different scopes, as BuildingFee does for a bill and
// for equipment. A selector without an entry here sums to 0.
constexpr FeeSum kFeeSums[] = {
    {RationFeeSum::RationDirectFee, Col::RationDirectFee, Scope::BillOrProject},
    {RationFeeSum::DirectFee, Col::DirectFee, Scope::BillOrProject},
    {RationFeeSum::RationDirectWorkFee, Col::RationDirectWorkFee, Scope::OneBill},
    {RationFeeSum::DirectWorkFee, Col::DirectWorkFee, Scope::BillOrAllRows},
    {RationFeeSum::IndirectFee, Col::IndirectFee, Scope::OneBill},
    {RationFeeSum::EquipmentFee, Col::EquipmentFee, Scope::AllRows},
    {RationFeeSum::Profit, Col::Profit, Scope::AllRows},
    {RationFeeSum::Tax, Col::Tax, Scope::AllRows},
    {RationFeeSum::RationBuildingFee, Col::RationBuildingFee, Scope::OneBill},
    {RationFeeSum::BuildingFee, Col::BuildingFee, Scope::OneBill},
    {RationFeeSum::TenderRationBuildingFee, Col::TenderRationBuildingFee, Scope::OneBill},
    {RationFeeSum::TenderBuildingFee, Col::TenderBuildingFee, Scope::OneBill},
    {RationFeeSum::Fee109, Col::Fee109, Scope::AnyRow},
    {RationFeeSum::TenderFee109, Col::TenderFee109, Scope::AnyRow},
    {RationFeeSum::EquipmentBuildingFee, Col::BuildingFee, Scope::Equipment},
    {RationFeeSum::EquipmentRationBuildingFee, Col::RationBuildingFee, Scope::Equipment},
    {RationFeeSum::EquipmentTax, Col::Tax, Scope::Equipment},
};

void CalculateTable(TKvProject& project, RecordTable<TKvRationRecord>& table, Side side)
{
    const ControlsLock lock(table);
    const BulkUpdate bulk(table);
    // One calculator for the whole table, so rates and machines are looked up once and not for
    // every row.
    RowCalculator calculator(project, side);
    for (TKvRationRecord& row : table.Records())
        calculator.Calculate(row);
}

} // namespace

void TKvRationData::CalculateRation(TKvRationRecord& row, WithBill withBill)
{
    // Comes before the bill, which would otherwise be worked out from the row's old fees. Each
    // call builds a calculator of its own; for many rows CalculateRations shares one.
    RowCalculator(m_project, Side::Budget).Calculate(row);
    if (withBill == WithBill::Yes)
        RecalcOwnerOf(row);
}

void TKvRationData::RecalcOwnerOf(const TKvRationRecord& row)
{
    // Without real-time calculation the bill keeps its figures, even if the caller asked for
    // WithBill::Yes.
    if (!m_project.IsRealTimeCalc())
        return;
    m_project.BillsData().RecalcBill(row.BillsItemID());
    if (row.IsApportioned())
        m_project.FTBillsData().CalcFTBillByID(row.BillsItemID());
}

void TKvRationData::CalculateRationByID(int id, WithBill withBill)
{
    if (TKvRationRecord* row = FindRation(id))
        CalculateRation(*row, withBill);
}

void TKvRationData::CalculateRations(std::span<TKvRationRecord* const> rows, Side side)
{
    const ControlsLock lock(m_rows);
    RowCalculator calculator(m_project, side);
    for (TKvRationRecord* row : rows)
        calculator.Calculate(*row);
}

// Only rows of leaf bills are calculated. The node itself is looked at first, so a call on a leaf
// works as well. The rows are held by pointer until the run is over, so the table must not lose
// any in between.
void TKvRationData::CalculateNodeRations(const TKvBillsItem& node, Side side)
{
    std::vector<TKvRationRecord*> rows;
    const auto collect = [&](const TKvBillsItem* bill) {
        if (bill->IsLeaf())
            std::ranges::copy(ListBillRations(bill->Record().ID()).ToVector(), std::back_inserter(rows));
    };
    collect(&node);
    for (const TKvBillsItem* bill : node.Descendants())
        collect(bill);
    CalculateRations(rows, side);
}

void TKvRationData::CalculateAll()
{
    CalculateTable(m_project, m_rows, Side::Budget);
}

void TKvRationData::CalculateAllTender()
{
    CalculateTable(m_project, m_rows, Side::Tender);
}

// The bill's figures stay as they were, so a caller that needs them has to recalculate the bill.
// An unknown id changes nothing.
void TKvRationData::SetRationFeeKind(int id, int feeKind)
{
    if (TKvRationRecord* row = FindRation(id)) {
        row->SetGetFeeKind(feeKind);
        CalculateRation(*row, WithBill::No);
    }
}

Currency TKvRationData::SumRationFee(int billId, RationFeeSum selector) const
{
    const auto* rule = std::ranges::find(kFeeSums, selector, &FeeSum::selector);
    if (rule == std::end(kFeeSums))
        return {};
    const Scope scope = rule->scope;
    // OneBill looks up the id even if it is kAllBills, and AllRows ignores the id. The other
    // scopes go by it: DirectWorkFee for bill 7 adds that bill's rows without apportioned ones,
    // and for kAllBills it adds every row, apportioned ones included.
    const bool oneBill = scope == Scope::OneBill || (billId != kAllBills && scope != Scope::AllRows);
    const bool withApportioned =
        scope == Scope::AllRows || scope == Scope::AnyRow || (scope == Scope::BillOrAllRows && !oneBill);

    const Rows rows = oneBill                     ? ListBillRations(billId)
                      : scope == Scope::Equipment ? ListEquipment()
                                                  : m_rows.Records();
    Currency sum;
    for (const TKvRationRecord& row : rows) {
        if (row.IsApportioned() && !withApportioned)
            continue;
        // The kind is tested again because a sum for one bill starts from all its rows, not from
        // the equipment list.
        if (scope != Scope::Equipment || (row.IsEquipment() && IsUnderBillOne(row.BillsItemID())))
            sum += row.Get(rule->column);
    }
    return sum;
}

BillRowSums TKvRationData::SumBillRows(int billId, Side side) const
{
    BillRowSums sums;
    for (const TKvRationRecord& row : ListBillRations(billId)) {
        if (row.IsApportioned())
            continue;
        // Set only by rows that count, so a bill with nothing but apportioned rows looks empty,
        // and a bill whose fees are 0 can be told from one without rows.
        sums.hasRows = true;
        // On the tender side indirectFee stays 0.
        if (side == Side::Budget)
            sums.indirectFee += row.IndirectFee();
        sums.rationBuildingFee += row.RationBuildingFee(side);
        sums.buildingFee += row.BuildingFee(side);
    }
    return sums;
}

double TKvRationData::SumBillBuildingFee(int billId) const
{
    Currency sum;
    for (const TKvRationRecord& row : ListBillRations(billId)) {
        // A row that refers to an apportionment bill is left out even if it is not itself an
        // apportioned row.
        if (row.FTBillsItemID() == 0 && !row.IsApportioned())
            sum += row.BuildingFee();
    }
    // Added up as money and converted once, so no binary rounding error builds up from row to row.
    return sum.ToDouble();
}

} // namespace kovalt
