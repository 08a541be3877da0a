/*
 * Connects the expression graph to the amounts of the project. The constructor gives the graph a
 * callback; Calculate sets m_evaluation while a node runs, so that the callback answers from the
 * same evaluation and its remembered values. With none running, the callback goes through
 * GetFormulaValue, which starts a fresh one. GetBuildLoanBase uses the same path for its nodes and
 * guards itself against being entered twice.
 */
#include "model/formulas/formula_values.h"

#include "foundation/expressions/exprs_graph.h"
#include "model/bills/bills_tree.h"
#include "model/formulas/formula_functions.h"
#include "model/formulas/function_values.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"

#include <QScopedValueRollback>

namespace kovalt {

FormulaValues::FormulaValues(TKvProject& project, TExprsGraph& graph)
    : m_project(project)
    , m_graph(graph)
{
    // The callback holds this object's address, so the object must stay in place for as long as
    // the graph may call it.
    graph.SetOnGetValue([this](int number, FormulaContext context, FormulaPath chain) {
        if (!m_evaluation)
            return GetFormulaValue(number, context.ownerId, static_cast<Side>(context.side));
        return FunctionValues(m_project, *m_evaluation, chain).Value(number, context.ownerId);
    });
}

double FormulaValues::Calculate(TExprsGraphNode& node, FormulaEvaluation& evaluation, FormulaPath chain)
{
    // Puts back the previous pointer on leaving, so an evaluation started inside another hands
    // control back to the outer one.
    const QScopedValueRollback running(m_evaluation, &evaluation);
    // Formulas follow the project's own digits even while it otherwise uses those of the installation.
    m_graph.SetDigits(m_project.Digits().GetOwnDigit(Digit::TotalPrice));
    // The node is its own owner. The side travels through the context as an int, and the callback
    // casts it back.
    return node.Calculate({.ownerId = node.ID(), .side = static_cast<int>(evaluation.GetSide())}, chain, &evaluation);
}

double FormulaValues::GetFormulaValue(int number, int ownerId, Side side)
{
    FormulaEvaluation evaluation(m_project.BillsTree(), side);
    // Both count as formulas being evaluated, so questions about the chain take in the owner's
    // bill as well as the number's.
    const int chain[] = {ownerId, number};
    return FunctionValues(m_project, evaluation, chain).Value(number, ownerId);
}

Currency FormulaValues::GetBuildLoanBase()
{
    // A nested call gets zero instead of recursing without end. FunctionValues::LoanInterest
    // checks the same flag, since interest rests on this base.
    if (m_loanBaseBusy)
        return {};
    const QScopedValueRollback busy(m_loanBaseBusy, true);
    const TKvProjProperty& property = m_project.Property();
    FormulaEvaluation evaluation(m_project.BillsTree(), Side::Budget);
    // A base mode other than 0 adds up the parts directly. Otherwise expense mode 1 takes node
    // 513, and any other mode takes the expression of node 512 if it has one.
    if (property.GetBuildLoanBaseMode() != 0)
        return SumLoanBaseParts(evaluation);
    if (property.GetBuildLoanExpMode() == 1)
        return Currency::FromFloat(ValueOfNode(Function::LoanBaseParts, evaluation));

    // Unless the file says otherwise, the total cost is all but the interest itself.
    const TExprsGraphNode* own = m_graph.FindNode(Function::LoanBaseTotalCost);
    if (own && own->HasExpression())
        return Currency::FromFloat(ValueOfNode(Function::LoanBaseTotalCost, evaluation));
    return Currency::FromFloat(ValueOfNode(FixedBill::FourParts, evaluation)) +
           Currency::FromFloat(ValueOfNode(FixedBill::AddedCosts, evaluation));
}

double FormulaValues::ValueOfNode(int id, FormulaEvaluation& evaluation)
{
    TExprsGraphNode* node = m_graph.FindNode(id);
    // Without a node there is no formula to run, so the value is read directly, with an empty
    // chain and the ID as its own owner.
    return node ? Calculate(*node, evaluation) : FunctionValues(m_project, evaluation, {}).Value(id, id);
}

Currency FormulaValues::SumLoanBaseParts(FormulaEvaluation& evaluation)
{
    const TKvProjProperty& property = m_project.Property();
    constexpr int kInterest[] = {FixedBill::LoanInterest, Function::LoanInterest};
    // Unless the calculation mode is 1, both interest numbers pose as formulas being evaluated,
    // which affects what the sums leave out.
    const FormulaPath chain = property.GetBuildLoanBaseCalcMode() == 1 ? FormulaPath() : kInterest;
    const BillValues bills(m_project, evaluation, chain);
    const auto value = [&bills](int id) { return bills.GetBillValue(id, {FixedBill::LoanInterest}); };

    Currency base = value(FixedBill::BuildingWorks) + value(FixedBill::Land) + value(FixedBill::OtherCosts);
    // With expense mode 1 the base ends at the first three parts; otherwise the reserve, whole or
    // without its basic part, and the added costs join it.
    if (property.GetBuildLoanExpMode() != 1) {
        base += property.GetBuildLoanIncludeBaseRsvFee() == 1
                    ? value(FixedBill::Reserve)
                    : bills.GetBillValue(FixedBill::Reserve, {FixedBill::BasicReserve});
        base += value(FixedBill::AddedCosts);
    }
    return base;
}

} // namespace kovalt
