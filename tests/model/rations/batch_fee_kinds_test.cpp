/*
 * Checks that a fee kind set for one chosen ration reaches either that row alone or every ration
 * with its code, and that one Undo takes back the whole batch. Each test compares the kinds of all
 * four rations before and after.
 */
#include "data/history/operation_manager.h"
#include "model/fees/fee_rates.h"
#include "model/ration_fixture.h"
#include "model/rations/editing/batch_fee_kinds.h"

namespace kovalt {
namespace {

/// 1-1-1-1 under three bills, and 1-1-1-2 beside it under the first.
class BatchFeeKinds : public RationProject
{
protected:
    void SetUp() override
    {
        RationProject::SetUp();
        m_first = &ApplyRation();
        m_other = &ApplyRation(u"1-1-1-2"_s);
        // ApplyRation types under the current bill, so these calls must stay in turn with AddBill.
        AddBill({.code = u"203-2"_s, .units = u"m3"_s, .quantity = u"10"_s});
        m_second = &ApplyRation();
        AddBill({.code = u"203-3"_s, .units = u"m3"_s, .quantity = u"20"_s});
        m_third = &ApplyRation();
        m_kind = Project().FeeRates().GetFeeKindList().back().code;
        // If the first ration already had this kind, a change could not be seen.
        ASSERT_NE(m_first->GetFeeKind(), m_kind);
    }

    std::vector<int> Kinds() const
    {
        return {m_first->GetFeeKind(), m_other->GetFeeKind(), m_second->GetFeeKind(), m_third->GetFeeKind()};
    }

    TKvRationRecord* m_first = nullptr;
    TKvRationRecord* m_other = nullptr;
    TKvRationRecord* m_second = nullptr;
    TKvRationRecord* m_third = nullptr;
    int m_kind = 0;
};

TEST_F(BatchFeeKinds, ReachChosenRowsOrEveryRationOfTheirCode)
{
    const std::vector<int> before = Kinds();
    const int chosen[] = {m_first->ID()};
    SetRationsFeeKind(Project(), chosen, m_kind, FeeKindReach::ChosenRows);
    EXPECT_EQ(Kinds(), (std::vector{m_kind, before[1], before[2], before[3]}));
    Undo();
    EXPECT_EQ(Kinds(), before);

    SetRationsFeeKind(Project(), chosen, m_kind, FeeKindReach::SameCodeEverywhere);
    // Only the first row was chosen; the second and third follow by their code, while 1-1-1-2
    // under the same bill keeps its kind.
    EXPECT_EQ(Kinds(), (std::vector{m_kind, before[1], m_kind, m_kind}));
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"批量修改定额取费类别"_s);
    Undo();
    EXPECT_EQ(Kinds(), before);
}

} // namespace
} // namespace kovalt
