/*
 * Saves projects, some altered to look like older files, and checks what opening them makes of the
 * data. Bills are found by ID after reopening, because references into the closed project do not
 * last.
 */
#include "bills_fixture.h"
#include "data/archive/file_probes.h"
#include "model/project/project_base_data.h"

namespace kovalt {
namespace {

TEST_F(Budget, AnOldFileTakesItsPricingFromTheFlag)
{
    const int id = AddBill({.amount = u"60"_s}).ID();
    Save();
    // Stores a wrong pricing on purpose, after the normal save. With the older version in the
    // header, opening must ignore it, and the total of 60 survives.
    Bill(id).Record().SetPricing(BillPricing::Derived);
    Project().BillsModule().lmsBills().Save();
    ASSERT_TRUE(Project().BaseData().SaveArchive());
    UpdateDataFileHeader(Project().BaseData().FileName(),
                         [](TKvFileHeader& header) { header.SetFileVersion(u"9.1.0.87"_s); });

    Reopen();
    Calculate();
    EXPECT_EQ(Total(id), 60_yuan);
}

TEST_F(Budget, OldLoanBasesAreRenumberedOrDropped)
{
    for (const bool hasSuccessor : {false, true}) {
        // The second round works on the project reopened by the first, where formula 513 already
        // reads =@1 and must still do so.
        Project().ExprsData().SetExpr(AmountFormulaKey(83), hasSuccessor ? u"=@2"_s : u"=@1"_s);
        if (hasSuccessor)
            Project().ExprsData().SetExpr(AmountFormulaKey(90), u"=@3"_s);
        SaveAndReopen();
        EXPECT_FALSE(Project().ExprsData().HasExpr(AmountFormulaKey(83)));
        EXPECT_EQ(Project().ExprsData().GetExpr(AmountFormulaKey(513)), u"=@1"_s);
    }
}

TEST_F(ModelFixture, EveryKindOfProjectStartsCalculatedAndStaysUnchanged)
{
    for (int type = 0; type <= 5; ++type) {
        NewProject(static_cast<ProjectType>(type), u"标段%1"_s.arg(type));
        AddBill({.quantity = u"1"_s, .amount = u"1000000"_s});
        Calculate();
        const Currency total = GrandTotal();
        // At least, not exactly, since fees may come on top of the amount.
        EXPECT_GE(total, 1000000_yuan) << type;
        SaveAndReopen();
        EXPECT_FALSE(Project().IsModified()) << type;
        Calculate();
        EXPECT_EQ(GrandTotal(), total) << type;
    }
}

} // namespace
} // namespace kovalt
