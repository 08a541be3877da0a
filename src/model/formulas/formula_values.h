#pragma once

#include "model/formulas/formula_evaluation.h"

namespace kovalt {

class TExprsGraph;
class TKvProject;

/// Answers the graph's questions for the values of bills and functions.
class FormulaValues
{
public:
    FormulaValues(TKvProject& project, TExprsGraph& graph);

    /// The value of a node on its own behalf, rounded to the graph's digits.
    double Calculate(TExprsGraphNode& node, FormulaEvaluation& evaluation, FormulaPath chain = {});
    /// What "@number" would be worth in a formula of the owner, leaving aside a formula of that number itself.
    double GetFormulaValue(int number, int ownerId, Side side = Side::Budget);

    Currency GetBuildLoanBase();
    bool IsLoanBaseBusy() const { return m_loanBaseBusy; }

private:
    double ValueOfNode(int id, FormulaEvaluation& evaluation);
    Currency SumLoanBaseParts(FormulaEvaluation& evaluation);

    TKvProject& m_project;
    TExprsGraph& m_graph;
    FormulaEvaluation* m_evaluation = nullptr; // the innermost one that is running
    bool m_loanBaseBusy = false;
};

} // namespace kovalt
