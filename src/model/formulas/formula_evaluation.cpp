/*
 * Keeps the values found during one evaluation and decides when one may be used again. ChainHas
 * records each distinct question in m_questions, Keep stores a value with the answers that its
 * path gives to the questions so far, and Recall returns it only when the present path gives those
 * same answers. This rests on m_questions only growing at its end, so that an old list of answers
 * still lines up with the first questions.
 */
#include "model/formulas/formula_evaluation.h"

#include "foundation/text/text_helpers.h"
#include "model/bills/bills_tree.h"
#include "model/project/fixed_bill.h"

#include <algorithm>

namespace kovalt {

namespace {

// Starts from the parent, so the bill's own ID plays no part, and a bill without a parent lies
// below nothing.
bool LiesBelow(const TKvBillsItem& item, int id)
{
    return item.Parent() && item.Parent()->IsUnderBill(id);
}

bool Passes(const TKvBillsItem& item, FormulaEvaluation::Test test, int billId)
{
    using enum FormulaEvaluation::Test;
    constexpr int kCodedParts[] = {FixedBill::BuildingWorks, FixedBill::Land, FixedBill::OtherCosts, FixedBill::Reserve,
                                   FixedBill::AddedCosts};
    switch (test) {
    case LiesBelow:
        // The qualifier is needed: the enumerator of the same name hides the function here.
        return kovalt::LiesBelow(item, billId);
    case LiesBelowOutside100:
        return kovalt::LiesBelow(item, billId) && !item.IsInChapter100();
    case IsCodedPart:
        return !Trim(item.GetB_Code()).isEmpty() &&
               std::ranges::any_of(kCodedParts, [&](int part) { return kovalt::LiesBelow(item, part); });
    case IsUncodedWork:
        return Trim(item.GetB_Code()).isEmpty() && item.IsUnderBill(FixedBill::BuildingWorks);
    }
    return false;
}

} // namespace

FormulaEvaluation::FormulaEvaluation(const TKvBillsTree& tree, Side side)
    : m_tree(tree)
    , m_side(side)
{
}

bool FormulaEvaluation::ChainHas(FormulaPath chain, Test test, int billId)
{
    const Question question{test, billId};
    if (std::ranges::find(m_questions, question) == m_questions.end())
        m_questions.push_back(question);
    return Answer(question, chain);
}

bool FormulaEvaluation::Answer(Question question, FormulaPath chain) const
{
    return std::ranges::any_of(chain, [&](int id) {
        const TKvBillsItem* item = m_tree.FindItem(id);
        // A number in the chain that has no bill in the tree, such as a function's, passes no
        // test.
        return item && Passes(*item, question.test, question.billId);
    });
}

std::vector<bool> FormulaEvaluation::Answers(FormulaPath chain) const
{
    std::vector<bool> answers;
    for (const Question& question : m_questions)
        answers.push_back(Answer(question, chain));
    return answers;
}

std::optional<double> FormulaEvaluation::Recall(int id, FormulaContext context, FormulaPath path)
{
    const auto found = m_known.find(id);
    if (found == m_known.end())
        return {};
    const std::vector<bool> answers = Answers(path);
    for (const Known& known : found->second) {
        // Compares only as many answers as were kept. A value kept after two questions with {true,
        // false} still fits a path that now answers {true, false, true}, as the third had not been
        // asked when it was worked out. An entry without an owner fits any owner.
        if (known.ownerId.value_or(context.ownerId) == context.ownerId &&
            std::equal(known.answers.begin(), known.answers.end(), answers.begin()))
            return known.value;
    }
    return {};
}

void FormulaEvaluation::Keep(int id, FormulaContext context, FormulaPath path, double value)
{
    // Once m_ownerUsed is set it stays set, so each value kept later in this evaluation is tied to
    // its owner.
    m_known[id].push_back({value, Answers(path), m_ownerUsed ? std::optional(context.ownerId) : std::nullopt});
}

} // namespace kovalt
