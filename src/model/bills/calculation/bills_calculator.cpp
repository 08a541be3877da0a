/*
 * Works out the amounts of bills for the budget or the tender side, from the leaves up.
 * `CalculateAll` recomputes rations, then the tree, then formulas and summaries, while
 * `RecalcBills` reprices single bills and passes only the difference to their parents. Both meet
 * in `CalcBranch`, which leaves leaf prices to `LeafPricing` and writes each parent from the sum
 * of its children. Events are locked during these writes, since they would otherwise start the
 * rules meant for a user's edits.
 */
#include "model/bills/calculation/bills_calculator.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_module.h"
#include "model/bills/calculation/leaf_pricing.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"

#include <QScopedValueRollback>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

bool IsFilledAsSummary(int id)
{
    // In a bills project `CalculateAll` leaves these out of the tree pass.
    return id == FixedBill::SpecialInterim || id == FixedBill::ChaptersLessInterim || id == FixedBill::ProvisionalSum;
}

} // namespace

BillsCalculator::BillsCalculator(TKvProject& project)
    : m_project(project)
{
}

void BillsCalculator::CalculateAll(Side side, WithRations rations)
{
    TKvBillsModule& module = m_project.BillsModule();
    if (module.Tree().Count() == 0)
        return;
    // `CalcBillRecursive` and `RecalcBills` read this member when they set up `LeafPricing`, so it
    // has to hold for the whole run.
    const QScopedValueRollback withRations(m_withRations, rations);
    const ControlsLock controls(module.lmsBills());
    const BulkUpdate bulk(module.lmsBills());

    // All formula values are emptied first, so that no result of an earlier run enters this one.
    for (TKvBillsItem* item : module.Tree().Nodes())
        item->SetFormulaValue({});
    if (rations == WithRations::Yes)
        CalculateRations(side);
    for (TKvBillsItem* item : module.Tree().TopLevelNodes()) {
        if (!m_project.IsBillsProject() || !IsFilledAsSummary(item->ID()))
            CalcBillRecursive(*item, side);
    }

    // Formulas refer to summary bills and progressive bases, and those to formulas: so many passes settle them.
    TKvBillsData& bills = m_project.BillsData();
    CalcFormulaBills(side);
    CalcFixedSummaryBills(side);
    bills.AfterTotalsChanged();
    CalcFormulaBills(side);
    bills.AfterTotalsChanged();
    CalcFormulaBills(side);
}

void BillsCalculator::CalculateRations(Side side)
{
    if (side == Side::Budget) {
        m_project.RationData().CalculateAll();
        return;
    }
    m_project.RationData().CalculateAllTender();
}

bool BillsCalculator::RecalcBills(std::span<const int> ids, Side side)
{
    const LeafPricing pricing(m_project, m_withRations == WithRations::Yes);
    bool found = false;
    for (const int id : ids) {
        if (TKvBillsItem* item = m_project.BillsTree().FindItem(id)) {
            RecalcBill(*item, side, pricing);
            found = true;
        }
    }
    // Formulas and summaries may depend on several of the bills, so they run once after the loop.
    // IDs without a node are skipped, and if none is found nothing is recalculated.
    if (found) {
        CalcFormulaBills(side);
        CalcFixedSummaryBills(side);
    }
    return found;
}

void BillsCalculator::RecalcBill(TKvBillsItem& item, Side side, const LeafPricing& pricing)
{
    if (side == Side::Tender)
        m_project.RationData().CalculateNodeRations(item, side);
    const bool isOrdinary = !item.HasFormula() && item.Record().Type() == 0;
    // Bills with a formula or a nonzero `Type` are not priced from their branch; `ProvisionalSum`
    // is the exception.
    if (!isOrdinary && item.ID() != FixedBill::ProvisionalSum)
        return;

    const TKvBillsModule::EventsLock lock(m_project.BillsModule());
    // The parent receives only the change: a bill that goes from 100 to 130 adds 30, and its
    // siblings need not be read.
    const BillTotals before = item.Totals(side);
    CalcBranch(item, side, pricing);
    if (TKvBillsItem* parent = item.Parent())
        parent->AddToTotals(side, item.Totals(side) - before);
}

void BillsCalculator::CalcBillRecursive(TKvBillsItem& item, Side side)
{
    const TKvBillsModule::EventsLock lock(m_project.BillsModule());
    CalcBranch(item, side, LeafPricing(m_project, m_withRations == WithRations::Yes));
}

void BillsCalculator::CalcBranch(TKvBillsItem& item, Side side, const LeafPricing& pricing)
{
    if (!m_project.IsBackgroundOpen())
        StepProgress();
    if (item.IsLeaf()) {
        side == Side::Budget ? pricing.CalcLeafBill(item) : pricing.CalcLeafBillTender(item);
        return;
    }
    // Children come first, because the parent's sum reads the totals just written to them.
    for (TKvBillsItem* child : item.Children())
        CalcBranch(*child, side, pricing);
    WriteParent(item, SumChildren(item, side), side);
}

BillTotals BillsCalculator::SumChildren(const TKvBillsItem& parent, Side side) const
{
    BillTotals sums;
    for (const TKvBillsItem* child : parent.Children()) {
        try {
            sums += child->Totals(side);
        } catch (const ArithmeticError&) {
            // The message names the child at which the addition failed; the abort then ends the
            // calculation before this parent is written.
            ShowWarningMessage(u"RecursiveCalcItem, I=%1, Rec.ID=%2, Rec.Name=%3"_s.arg(child->Index())
                                   .arg(child->ID())
                                   .arg(child->GetName()));
            throw Abort();
        }
    }
    return sums;
}

void BillsCalculator::WriteParent(TKvBillsItem& parent, const BillTotals& sums, Side side)
{
    TKvBillsRecord& bill = parent.Record();
    const double quantity = bill.DesignQuantity();
    // Without a design quantity there is nothing to divide by, and the price is zero. A total of
    // 1000 over a quantity of 4 gives 250, rounded to the project's unit price digits.
    const Currency designPrice = quantity == 0 ? Currency{}
                                               : RoundMoneyExtended(Over(sums.total, quantity).ToExtended(),
                                                                    m_project.Digits().GetUnitPriceDigit());
    const bool isBillsProject = m_project.IsBillsProject();
    // An unchanged parent is not opened for editing. On the tender side the total alone is
    // compared, and a bills project skips this shortcut, so its parents are always written.
    const bool isSettled = side == Side::Budget ? parent.Totals() == sums : bill.TenderTotalPrice() == sums.total;
    if (!isBillsProject && isSettled && Currency::FromFloat(bill.DesignPrice(side)) == designPrice)
        return;

    const RecordEdit edit(bill);
    bill.SetTotalPrice(side, sums.total);
    // The tender side ends here, before the budget columns below are touched.
    if (side == Side::Tender) {
        parent.RecalcUnitPrice(side);
        return;
    }
    bill.SetRationTotalPrice(sums.rationTotal);
    // Such a parent shows only totals. The return also leaves its `IndirectFee` and design price
    // as they were.
    if (isBillsProject && !m_project.Property().GetAllowEditParent()) {
        bill.Clear(Col::UnitPrice);
        bill.Clear(Col::Quantity);
        return;
    }
    parent.RecalcUnitPrice(side);
    bill.SetIndirectFee(sums.indirectFee);
    bill.SetDesignPrice(designPrice.ToDouble());
}

} // namespace kovalt
