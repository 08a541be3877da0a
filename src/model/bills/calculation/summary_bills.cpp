/*
 * Settles the bills whose totals come from a formula or a fixed rule, and caches the two bases for
 * progressive fees. A formula bill is evaluated, written, and its change handed to its parent, one
 * bill at a time. The fixed summary bills read totals that are already stored in the tree, so the
 * chapters and day work have to be calculated before them.
 */
#include "foundation/numbers/money.h"
#include "model/bills/bills_module.h"
#include "model/bills/calculation/bills_calculator.h"
#include "model/bills/calculation/remark_source.h"
#include "model/bills/calculation/special_interim.h"
#include "model/formulas/bill_formulas.h"
#include "model/formulas/function_values.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

#include <ranges>

namespace kovalt {

namespace {

/// What a bid adds to its chapters, day work and provisional sum, where the project has such bills.
constexpr int kFurtherMembersOfBid[] = {11, 28, 39, 44, 45};

// On the budget side, the formula's total also becomes the ration total, and any indirect fee is
// reset. The tender side leaves these and the quantity alone, since they belong to the budget.
void WriteFormulaBill(TKvBillsRecord& bill, const FormulaFigures& figures, Side side)
{
    bill.SetUnitPrice(side, figures.unitPrice);
    bill.SetDesignPrice(side, figures.designPrice.ToDouble());
    bill.SetTotalPrice(side, figures.total);
    if (side == Side::Budget) {
        bill.SetQuantity(figures.quantity);
        bill.SetRationTotalPrice(figures.total);
        bill.SetIndirectFee({});
    }
}

} // namespace

void BillsCalculator::CalcFormulaBills(Side side)
{
    const TExprsGraph& graph = m_project.BillsData().Graph();
    // In a bills project those within the chapters come first, since the others build on their sum.
    std::vector<int> later;
    for (int index = 0; index < graph.Count(); ++index) {
        const TExprsGraphNode& node = graph.NodeAt(index);
        // Nodes without an expression, and those whose bill is no longer in the tree, are passed
        // over.
        const TKvBillsItem* item = node.HasExpression() ? m_project.BillsTree().FindItem(node.ID()) : nullptr;
        if (item && m_project.IsBillsProject() && !item->IsUnderBill(FixedBill::Chapters))
            later.push_back(item->ID());
        else if (item)
            CalcFormulaBill(item->ID(), side);
    }
    for (const int id : later)
        CalcFormulaBill(id, side);
}

void BillsCalculator::CalcFormulaBill(int id, Side side)
{
    TExprsGraphNode* node = m_project.BillsData().Formulas().GetFormulaNode(id);
    TKvBillsItem* item = m_project.BillsTree().FindItem(id);
    // Lets callers pass any ID: CalcFixedSummaryBills does so for top-level bills without checking
    // whether they have a formula.
    if (!node || !item)
        return;
    FormulaEvaluation evaluation(m_project.BillsTree(), side);
    const FormulaFigures figures = BillValues(m_project, evaluation, {}).Evaluate(*item, *node);

    const TKvBillsModule::EventsLock lock(m_project.BillsModule());
    // Has to be read before the write, since the parent receives only the difference. A total that
    // goes from 100 to 130 adds 30 to the parent, and the shares of the other children stay as
    // they are.
    const BillTotals before = item->Totals(side);
    {
        const RecordEdit edit(item->Record());
        WriteFormulaBill(item->Record(), figures, side);
        if (side == Side::Budget && CalculationWritesRemark(id))
            item->Record().SetMemoStr(node->ValueText());
    }
    if (TKvBillsItem* parent = item->Parent())
        parent->AddToTotals(side, item->Totals(side) - before);
}

void BillsCalculator::CalcFixedSummaryBills(Side side)
{
    using namespace FixedBill;
    if (!m_project.IsBillsProject())
        return;
    const TKvBillsTree& tree = m_project.BillsTree();
    const TKvBillsModule::EventsLock lock(m_project.BillsModule());

    const Currency chapters = TotalOf(Chapters, side);
    const Currency interim = CalcSpecialInterimAmount(m_project, side);
    const Currency dayWork = TotalOf(DayWork, side);
    // Stored before any formula below is evaluated, so that a formula naming one of these two
    // bills gets the new figure. With chapters of 1000 and an interim amount of 80, the second
    // bill gets 920.
    SetTotal(SpecialInterim, side, interim);
    SetTotal(ChaptersLessInterim, side, chapters - interim);
    if (TKvBillsItem* provisional = tree.FindItem(ProvisionalSum)) {
        CalcFormulaBill(ProvisionalSum, side);
        CalcBillRecursive(*provisional, side);
    }
    // Read only after the formula and the branch have been calculated; any earlier, it would be
    // the figure of the previous run.
    const Currency provisionalSum = TotalOf(ProvisionalSum, side);

    // Runs in tree order, so the grand total picks up the new totals of the bills that stand
    // before it. The first top-level bill is left out.
    for (const TKvBillsItem* item : tree.TopLevelNodes() | std::views::drop(1)) {
        const int id = item->ID();
        if (IsSummedGrandTotal(m_project, *item)) {
            Currency total = chapters + dayWork + provisionalSum;
            // A project may lack some of these bills; TotalOf then gives zero, so no check is
            // needed.
            for (const int member : kFurtherMembersOfBid)
                total += TotalOf(member, side);
            SetTotal(GrandTotal, side, total);
        } else if (id != SpecialInterim && id != ChaptersLessInterim && id != DayWork && id != ProvisionalSum) {
            CalcFormulaBill(id, side);
        }
    }
}

bool BillsCalculator::IsSummedGrandTotal(const TKvProject& project, const TKvBillsItem& item)
{
    // The index test matches the loop in CalcFixedSummaryBills, which skips the first top-level
    // bill and could never fill in a grand total there. Once the grand total has a formula,
    // CalcFormulaBill settles it instead.
    return item.ID() == FixedBill::GrandTotal && project.IsBillsProject() && !item.HasFormula() && !item.Parent() &&
           item.Index() > 0;
}

void BillsCalculator::CalcProgressiveBases()
{
    StoreProgressiveBases(ParentTotals::SumAfresh);
}

void BillsCalculator::FollowProgressiveBases()
{
    // Parents' totals can be relied on only if every edit is calculated at once and nobody can
    // type over a parent. Otherwise they may differ from the sum of their children.
    const bool upToDate = m_project.IsRealTimeCalc() && !m_project.Property().GetAllowEditParent();
    StoreProgressiveBases(upToDate ? ParentTotals::Trust : ParentTotals::SumAfresh);
}

void BillsCalculator::StoreProgressiveBases(ParentTotals parents)
{
    using enum FunctionValues::SpecialFees;
    FormulaEvaluation evaluation(m_project.BillsTree(), Side::Budget);
    const FunctionValues values(m_project, evaluation, {}, parents);
    const bool isBillsProject = m_project.IsBillsProject();
    const Currency first = isBillsProject ? values.ReducedRationCost(Included) : values.RationCostByFileRule(Excluded);
    // A bills project has one base, stored twice. Other projects get two separate figures, both
    // from the budget side.
    const Currency second = isBillsProject ? first : values.GetRationBuildingCost();

    const int digits = m_project.Digits().GetTotalPriceDigit();
    m_project.Property().SetCacheProgressiveBase1(RoundMoney(first, digits));
    m_project.Property().SetCacheProgressiveBase2(RoundMoney(second, digits));
}

Currency BillsCalculator::TotalOf(int id, Side side) const
{
    const TKvBillsItem* item = m_project.BillsTree().FindItem(id);
    return item ? item->GetTotalPriceValue(side) : Currency{};
}

void BillsCalculator::SetTotal(int id, Side side, Currency total)
{
    // Does nothing if the bill doesn't exist. Unlike CalcFormulaBill, it passes no change on to a
    // parent.
    if (const TKvBillsItem* item = m_project.BillsTree().FindItem(id))
        item->Record().SetTotalPrice(side, total);
}

} // namespace kovalt
