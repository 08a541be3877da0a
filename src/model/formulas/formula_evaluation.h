#pragma once

#include "data/dataset/column.h"
#include "foundation/expressions/exprs_graph_node.h"

#include <unordered_map>
#include <vector>

namespace kovalt {

class TKvBillsTree;

/// One evaluation of a formula, with all that it leads to. No bill changes meanwhile.
///
/// A sum leaves out the formula bills in it when one of the formulas being evaluated is part of that sum, so a value
/// can depend on the chain of formulas that led to it. Every such question about the chain is asked here, and a value
/// is worked out once for each way in which the questions are answered, not once for each chain.
class FormulaEvaluation : public FormulaMemo
{
public:
    /// What is asked of each bill of the chain.
    enum class Test {
        LiesBelow,
        LiesBelowOutside100,
        IsCodedPart,   // it has a `B_Code`, and lies in one of the parts that are summed by that code
        IsUncodedWork, // it has none, and lies in the building works
    };

    FormulaEvaluation(const TKvBillsTree& tree, Side side);

    Side GetSide() const { return m_side; }
    /// Whether a bill of the chain passes the test.
    bool ChainHas(FormulaPath chain, Test test, int billId = 0);
    /// A value has been taken from the bill whose formula was asked for.
    void NoteOwnerUsed() { m_ownerUsed = true; }

    std::optional<double> Recall(int id, FormulaContext context, FormulaPath path) override;
    void Keep(int id, FormulaContext context, FormulaPath path, double value) override;

private:
    struct Question
    {
        Test test;
        int billId;

        bool operator==(const Question&) const = default;
    };
    struct Known
    {
        double value;
        std::vector<bool> answers; // to the questions that had been asked by then
        std::optional<int> ownerId;
    };

    bool Answer(Question question, FormulaPath chain) const;
    std::vector<bool> Answers(FormulaPath chain) const;

    const TKvBillsTree& m_tree;
    Side m_side;
    std::vector<Question> m_questions;
    std::unordered_map<int, std::vector<Known>> m_known;
    bool m_ownerUsed = false;
};

} // namespace kovalt
