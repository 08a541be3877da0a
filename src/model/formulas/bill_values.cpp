/*
 * Finds what bills are worth during the evaluation of a formula by adding up the leaves of the
 * tree. GetBillValue and GetBillValueOutside100 describe in a Walk what to leave out, and Sum
 * descends with it; GetCodedValue goes through the descendants itself. A leaf with a formula is
 * evaluated on the spot, so LeafValue and Evaluate can call each other through the formula's
 * functions, and m_chain stops a bill from counting itself. No record is written; Evaluate sets
 * just the item's formula value.
 */
#include "model/formulas/bill_values.h"

#include "foundation/numbers/money.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/formulas/bill_formulas.h"
#include "model/formulas/formula_values.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;
using Test = FormulaEvaluation::Test;

} // namespace

BillValues::BillValues(TKvProject& project, FormulaEvaluation& evaluation, FormulaPath chain, ParentTotals parents)
    : m_project(project)
    , m_evaluation(evaluation)
    , m_chain(chain)
    , m_parents(parents)
{
}

FormulaFigures BillValues::Evaluate(TKvBillsItem& item, TExprsGraphNode& node) const
{
    const TKvDigitManager& digits = m_project.Digits();
    const int totalDigits = digits.GetTotalPriceDigit();
    const TKvBillsRecord& bill = item.Record();
    const bool followsUnitPrice = m_project.Property().GetUnitPriceMode() == 1;

    FormulaFigures figures;
    figures.total = RoundMoney(m_project.BillsData().Values().Calculate(node, m_evaluation, m_chain), totalDigits);
    figures.quantity = RoundToDigits(bill.Quantity(), digits.GetBillQuantityDigit());
    if (!m_project.IsBudgetType()) {
        // A bill without a quantity counts as one unit, so its unit price comes from the whole
        // total and no division by zero arises.
        if (figures.quantity == 0)
            figures.quantity = 1;
        figures.unitPrice = RoundMoney(Over(figures.total, figures.quantity), digits.GetUnitPriceDigit());
        // In this mode the total is rebuilt from the rounded price: 100 over quantity 3 gives
        // 33.33 at two digits, and the total becomes 99.99.
        if (followsUnitPrice)
            figures.total = RoundMoney(Times(figures.unitPrice, figures.quantity), totalDigits);
    } else if (const double quantity = RoundToDigits(bill.DesignQuantity(), digits.GetBillQuantityDigit());
               quantity != 0) {
        // A budget is priced by its design quantity. When that rounds to zero this branch is
        // passed over: designPrice keeps its default and the total stays as calculated.
        figures.designPrice = RoundMoney(Over(figures.total, quantity), digits.GetUnitPriceDigit());
        if (followsUnitPrice)
            figures.total = RoundMoneyExtended(Times(figures.designPrice, quantity).ToExtended(), totalDigits);
    }
    // LeafValue falls back on this value when the bill has a formula flag but no live node.
    item.SetFormulaValue(figures.total);
    return figures;
}

Currency BillValues::GetBillValue(int id, Excluded excluded, BillAmount amount) const
{
    TKvBillsItem* item = m_project.BillsTree().FindItem(id);
    if (!item)
        return {};
    const Side side = m_evaluation.GetSide();
    // Kept in a local because the Walk holds only a pointer to it, which must stay valid until Sum
    // is done.
    const auto open = m_parents == ParentTotals::Trust ? std::optional(BranchesToOpen(excluded)) : std::nullopt;
    // skipsFormulas depends on the chain as well as on the bill, so one ID can give different sums
    // at different points of an evaluation.
    const Walk walk{
        .excluded = excluded,
        .column = amount == BillAmount::Total ? Col::TotalPrice[side] : Col::RationTotalPrice[side],
        .skipsFormulas = item->HasChildren() && m_evaluation.ChainHas(m_chain, Test::LiesBelow, id),
        .openBranches = open ? &*open : nullptr,
    };
    return Rounded(Sum(*item, walk));
}

Currency BillValues::GetBillValueOutside100(int id, Excluded excluded) const
{
    TKvBillsItem* item = m_project.BillsTree().FindItem(id);
    if (!item || item->IsInChapter100())
        return {};
    const bool hasChapters = m_project.IsBillsProject();
    // openBranches stays null even when parent totals are trusted: a stored branch total could not
    // leave out the bills of chapter 100.
    const Walk walk{
        .excluded = excluded,
        .column = Col::TotalPrice[m_evaluation.GetSide()],
        .skipsFormulas =
            hasChapters && item->HasChildren() && m_evaluation.ChainHas(m_chain, Test::LiesBelowOutside100, id),
        .skipsChapter100 = hasChapters,
    };
    return Rounded(Sum(*item, walk));
}

Currency BillValues::GetCodedValue(int id, Codes codes) const
{
    const TKvBillsItem* part = m_project.BillsTree().FindItem(id);
    if (!part)
        return {};
    const bool skipsFormulas = m_evaluation.ChainHas(m_chain, Test::IsCodedPart) ||
                               (codes == Codes::All && m_evaluation.ChainHas(m_chain, Test::IsUncodedWork));
    Currency sum;
    for (TKvBillsItem* item : part->Descendants()) {
        const QString code = Trim(item->GetB_Code());
        // With Outside100 a code such as "101-1" is left out and "203-1" counts. Leaves without a
        // code count in neither case.
        const bool counts = !code.isEmpty() && (codes == Codes::All || !code.startsWith(u'1'));
        if (counts && item->IsLeaf() && !(skipsFormulas && item->HasFormula()))
            sum += LeafValue(*item, Col::TotalPrice[m_evaluation.GetSide()]);
    }
    return Rounded(sum);
}

/// Those that hold a formula or an excluded bill.
QSet<int> BillValues::BranchesToOpen(Excluded excluded) const
{
    QSet<int> branches;
    const auto openUpTo = [&](int id) {
        // The ancestors go in along with the bill, so that Sum meets an open branch at each level
        // on the way down to it.
        for (const TKvBillsItem* item = m_project.BillsTree().FindItem(id); item; item = item->Parent())
            branches.insert(item->ID());
    };
    std::ranges::for_each(excluded, openUpTo);
    for (const TKvExprsRecord& formula : m_project.ExprsData().ListExprs(ExprOwner::Bill, ExprKind::Amount))
        openUpTo(formula.RecdID());
    return branches;
}

Currency BillValues::Sum(TKvBillsItem& item, const Walk& walk) const
{
    if (item.IsLeaf())
        return LeafValue(item, walk.column);
    // Nothing below a closed branch needs a fresh look, so its stored total stands for the whole
    // branch.
    if (walk.openBranches && !walk.openBranches->contains(item.ID()))
        return item.Record().Get(walk.column);
    // Below a bill with a code of its own, every full code begins with that code.
    Walk below = walk;
    // Sum passes this copy on, so once a bill with a code is passed, the chapter test stays off
    // for all that lies below it.
    below.skipsChapter100 = walk.skipsChapter100 && Trim(item.GetCode()).isEmpty();

    Currency sum;
    for (TKvBillsItem* child : item.Children()) {
        // The tests are made on children, so the bill where the walk starts is not left out by
        // them. A child that fails one takes its whole branch with it.
        const bool leftOut = (walk.skipsFormulas && child->HasFormula()) ||
                             std::ranges::find(walk.excluded, child->ID()) != walk.excluded.end() ||
                             (below.skipsChapter100 && child->IsInChapter100());
        if (!leftOut)
            sum += Sum(*child, below);
    }
    return sum;
}

Currency BillValues::LeafValue(TKvBillsItem& leaf, MoneyColumn column) const
{
    // The column matters only to a leaf without a formula; one with a formula gives its total,
    // whichever column was asked for.
    if (!leaf.HasFormula())
        return leaf.Record().Get(column);
    // A function can lead back to the very bill that uses it, which then adds nothing to its own base.
    if (std::ranges::find(m_chain, leaf.ID()) != m_chain.end())
        return {};
    TExprsGraphNode* node = m_project.BillsData().Formulas().GetFormulaNode(leaf.ID());
    return node ? Evaluate(leaf, *node).total : leaf.FormulaValue();
}

// Applied to a finished sum, so stored amounts are added up as they are; formula leaves arrive
// already rounded by Evaluate.
Currency BillValues::Rounded(Currency amount) const
{
    return RoundMoney(amount, m_project.Digits().GetTotalPriceDigit());
}

} // namespace kovalt
