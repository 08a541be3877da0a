#pragma once

#include "model/formulas/formula_evaluation.h"

#include <QSet>

namespace kovalt {

class TKvBillsItem;
class TKvProject;

/// What a formula's result comes to for its bill.
struct FormulaFigures
{
    Currency total;
    double quantity = 0;
    Currency unitPrice;
    Currency designPrice;
};

enum class BillAmount { Total, RationTotal };

/// Whether the stored total of a branch without formulas may stand for the sum of its leaves.
enum class ParentTotals { SumAfresh, Trust };

/// The values of bills as a formula sees them, at one point of an evaluation.
class BillValues
{
public:
    using Excluded = std::initializer_list<int>;

    BillValues(TKvProject& project, FormulaEvaluation& evaluation, FormulaPath chain,
               ParentTotals parents = ParentTotals::SumAfresh);

    /// Evaluates the bill's formula and sets its formula value, but writes no record.
    FormulaFigures Evaluate(TKvBillsItem& item, TExprsGraphNode& node) const;

    /// The sum of the bill's leaves, without the branches of the excluded bills.
    Currency GetBillValue(int id, Excluded excluded = {}, BillAmount amount = BillAmount::Total) const;
    Currency GetBillValueOutside100(int id, Excluded excluded = {}) const;
    enum class Codes { All, Outside100 };
    /// The sum of the leaves below the bill that have a `B_Code`.
    Currency GetCodedValue(int id, Codes codes) const;

private:
    struct Walk
    {
        Excluded excluded;
        MoneyColumn column;
        bool skipsFormulas = false;
        bool skipsChapter100 = false;
        const QSet<int>* openBranches = nullptr; // all when null
    };

    QSet<int> BranchesToOpen(Excluded excluded) const;
    Currency Sum(TKvBillsItem& item, const Walk& walk) const;
    Currency LeafValue(TKvBillsItem& leaf, MoneyColumn column) const;
    Currency Rounded(Currency amount) const;

    TKvProject& m_project;
    FormulaEvaluation& m_evaluation;
    FormulaPath m_chain;
    ParentTotals m_parents;
};

} // namespace kovalt
