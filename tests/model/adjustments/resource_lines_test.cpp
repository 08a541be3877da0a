/*
 * Changes the resource lines of a ration by replacing, typing, adding and deleting, and checks the
 * quantities, the adjustment state and undo. The plain tests work on single lines or on chosen
 * bills. The later ones use BatchAdjustment, which is created before the edits, watches them on
 * one ration, and on Commit carries the chosen kinds over to the candidate bills; if it goes out
 * of scope without a commit, the edits are rolled back. A failed commit leaves it open for another
 * try.
 */
#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_fixture.h"
#include "model/adjustments/batch_adjustment.h"
#include "model/project/project_properties.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

// The abutment takes 10.2 of C25 concrete: 3.417 cement, 4.896 sand and 8.466 stone.
const QString kAbutment = u"4-6-2-2"_s;
const QString kC25 = u"1503033"_s;
const QString kC30 = u"1503034"_s;
// This mix uses kStrongCement, while kC25 and kC30 share kCement. Changing to it therefore moves
// the cement to another line instead of only altering a quantity.
const QString kStrongC30 = u"1503035"_s;
const QString kBoughtC30 = u"1601030"_s;
const QString kStrongCement = u"5509002"_s;
const QString kSand = u"5503005"_s;
const QString kWater = u"3005004"_s;
const QString kLime = u"5503003"_s;

using ResourceLines = SampleLibrary;

TEST_F(ResourceLines, ComponentsFollowTheirMix)
{
    TKvRationRecord& ration = ApplyRation(kAbutment);
    TKvGLJRecord& mix = Line(ration, kC25);
    Adjust().ReplaceLineGLJ(mix, KeyOf(kC30), m_libId);
    // C30 takes 0.375 cement a unit where C25 takes 0.335: 10.2 × 0.375 = 3.825.
    EXPECT_EQ(QuantityOf(ration, kCement), 3.825);
    EXPECT_EQ(QuantityOf(ration, kSand), 4.692);
    EXPECT_EQ(ration.AdjustState(), u"普C25-32.5-4换普C30-32.5-4"_s);

    Adjust().ReplaceLineGLJ(mix, KeyOf(kStrongC30), m_libId);
    // The ration's own cement line stays at 0, and the other cement comes in on a line of its own
    // with 10.2 × 0.35 = 3.57.
    EXPECT_EQ(QuantityOf(ration, kCement), 0);
    EXPECT_EQ(QuantityOf(ration, kStrongCement), 3.57);
    TypeLine(Line(ration, kStrongCement), u"CustomQuantity", u"4"_s);
    TypeLine(mix, u"CustomQuantity", u"10"_s);
    // The typed 4 outlasts the change of the mix quantity; by the recipe it would have become 10 ×
    // 0.35 = 3.5.
    EXPECT_EQ(QuantityOf(ration, kStrongCement), 4);
    EXPECT_EQ(ration.AdjustState(), u"普C25-32.5-4换普C30-42.5-4; 1503035量10"_s);

    // Going back to the original mix drops the line that the other mix had brought, even though
    // its quantity was typed. The mix keeps its typed 10, so the cement is 10 × 0.335 = 3.35, and
    // the state names the quantity but no replacement.
    Adjust().ReplaceLineGLJ(mix, KeyOf(kC25), m_libId);
    EXPECT_FALSE(HasLine(ration, kStrongCement));
    EXPECT_EQ(QuantityOf(ration, kCement), 3.35);
    EXPECT_EQ(ration.AdjustState(), u"1503033量10"_s);
}

// An amount holds a little over 9.2 × 10^14 yuan: a line's quantity or price beyond it is refused as it is typed.
TEST_F(ResourceLines, AFigureThatNoAmountCanHoldIsRefusedWhereItIsTyped)
{
    TKvRationRecord& ration = ApplyRation(kAbutment);
    TKvGLJRecord& sand = Line(ration, kSand);
    // Compared after each refused entry, to show that the figure did not get into the totals
    // either.
    const Currency fee = ration.BuildingFee();
    for (const QStringView field : {u"CustomQuantity", u"BudgetPrice"}) {
        for (const QString& text : {u"1e300"_s, u"1000000000000000"_s}) {
            SCOPED_TRACE(u"%1 %2"_s.arg(field, text).toStdString());
            // The hint has to be announced before the typing that raises it.
            ExpectHint(u"数值超出范围。"_s);
            TypeLine(sand, field, text);
            EXPECT_EQ(QuantityOf(ration, kSand), 4.896);
            EXPECT_EQ(ration.BuildingFee(), fee);
        }
    }
    // A large figure within the limit is still accepted.
    TypeLine(sand, u"CustomQuantity", u"1000000"_s);
    EXPECT_EQ(QuantityOf(ration, kSand), 1000000);
}

// The cement line is replaced by hand first, with the very cement that the new mix needs. The swap
// must reuse that line: it keeps its original 3.417 and takes the new mix's 10.2 × 0.35 = 3.57.
TEST_F(ResourceLines, MixSwapKeepsALineThatTheUserHadReplaced)
{
    TKvRationRecord& ration = ApplyRation(kAbutment);
    TKvGLJRecord& cement = Line(ration, kCement);
    Adjust().ReplaceLineGLJ(cement, KeyOf(kStrongCement), m_libId);
    Adjust().ReplaceLineGLJ(Line(ration, kC25), KeyOf(kStrongC30), m_libId);
    Adjust().AdjustRation(ration);
    // Stops the test if the record has left the data set, because the next lines read through the
    // same reference.
    ASSERT_TRUE(cement.IsInDataSet());
    EXPECT_EQ(cement.OrgRQuantity(), 3.417);
    EXPECT_EQ(cement.Quantity(), 3.57);

    // The original cement counts as present although its line now shows another one, so it cannot
    // be added a second time.
    ExpectHint(u"已存在定额工料机[5509001]32.5级水泥，不能重复添加。"_s);
    EXPECT_TRUE(Adjust().AddGLJLines({KeyOf(kCement)}, m_libId).empty());
}

// The new line must start from 10.2 and be scaled once, to 10.2 × 1.1 = 11.22. Had it started from
// the mix's scaled quantity, the coefficient would apply twice and give 12.342.
TEST_F(ResourceLines, BoughtConcreteTakesTheQuantityFromBeforeTheCoefficient)
{
    TKvRationRecord& ration = ApplyRation(kAbutment);
    TypeFactor(FactorPart::Material, u"1.1"_s);
    // The callback supplies the fee kind that the ration takes on with the replacement.
    Adjust().ReplaceGLJLine(Line(ration, kC25), KeyOf(kBoughtC30), m_libId, [] { return 9; });
    EXPECT_EQ(QuantityOf(ration, kBoughtC30), 11.22);
    EXPECT_EQ(QuantityOf(ration, kCement), 0);
    EXPECT_EQ(ration.AdjustState(), u"1503033量0; 添1601030量10.2; 材料×1.1"_s);
    EXPECT_EQ(ration.GetFeeKind(), 9);

    // The new line and the fee kind belong to the same undo step.
    Undo();
    EXPECT_FALSE(HasLine(ration, kBoughtC30));
    EXPECT_EQ(ration.GetFeeKind(), 8);
}

// A line that belongs to the ration is never removed, only set to 0, so the deletion shows up in
// the state as "1001001量0". A line that was added goes away together with its state text.
TEST_F(ResourceLines, OnlyAddedLinesAreDeletedAndZeroSurvivesASave)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-9-2"_s);
    const int id = ration.ID();
    TKvGLJRecord& water = *Adjust().AddGLJLines({KeyOf(kWater)}, m_libId).at(0);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"新增工料机\"水\""_s);
    TypeLine(water, u"CustomQuantity", u"2.5004"_s);
    // Adding a resource that was already added gives back the existing line instead of a second
    // one. The typed 2.5004 appears in the state as 2.5.
    EXPECT_EQ(Adjust().AddGLJLines({KeyOf(kWater)}, m_libId).at(0), &water);
    EXPECT_EQ(ration.AdjustState(), u"添3005004量2.5"_s);

    ExpectWarning(u"只能删除新添加的工料机！"_s);
    // The view refuses to delete an original line, while DeleteGLJLine below accepts the same line
    // and sets it to 0.
    EXPECT_FALSE(Adjust().lmvGLJAdjust().DeleteRecord(&Line(ration, kLabour)));
    Adjust().DeleteGLJLine(Line(ration, kLabour));
    Adjust().DeleteGLJLine(water);
    EXPECT_EQ(ration.AdjustState(), u"1001001量0"_s);
    EXPECT_EQ(ration.MaterialFee(), 0_yuan);

    SaveAndReopen();
    // The ration is looked up again by its ID, as the project has been loaded anew.
    TKvRationRecord& reopened = *Rations().FindRation(id);
    Adjust().AdjustRation(reopened);
    // Adjusting must not bring back the quantity of the deleted labour.
    EXPECT_EQ(QuantityOf(reopened, kLabour), 0);
    EXPECT_EQ(QuantityOf(reopened, u"8001027"_s), 2);
}

// A changed name or specification belongs to this ration only, so the line moves to a variant with
// a numbered code. The second edit goes into the same variant, which ends up with both texts as
// 3005004-1.
TEST_F(ResourceLines, RenamingMakesOneVariantAndLeavesTheSharedResource)
{
    TKvRationRecord& ration = ApplyRation(kAbutment);
    TKvGLJRecord& water = Line(ration, kWater);
    Adjust().lmvGLJAdjust().GotoRecord(&water);
    TypeLine(water, u"Specs", u"河水"_s);
    TypeLine(water, u"Name", u"养护用水"_s);
    EXPECT_EQ(Project().ProjectGLJ().GetKeyText(water.GLJID()), u"3005004-1;养护用水;河水;m3"_s);
    EXPECT_EQ(ration.AdjustState(), u"3005004换3005004-1"_s);

    Undo();
    Undo();
    TypeLine(water, u"Specs", u"井水"_s);
    // The shared water still has no specification, however the line was renamed.
    EXPECT_EQ(Resource(kWater).Specs(), QString());

    TypeLine(water, u"Code", u"300500"_s);
    EXPECT_EQ(water.Code(), u"3005004-2"_s);
    // The code of another existing resource leads to a question. Cancel leaves the line as it was,
    // so the unused code typed next still goes with the name and specification from before.
    ExpectQuestion(u"已被工料机"_s, Answer::Cancel);
    TypeLine(water, u"Code", kLime);
    TypeLine(water, u"Code", u"7999999"_s);
    EXPECT_EQ(Project().ProjectGLJ().GetKeyText(water.GLJID()), u"7999999;水;井水;m3"_s);
    // Moving the line from resource to resource must not lose the current row of the view.
    EXPECT_EQ(Adjust().lmvGLJAdjust().CurrentRecord(), &water);
}

// A price belongs to the project's resource, not to the line, so the ration that was not touched
// shows 150 as well.
TEST_F(ResourceLines, TypedPriceReachesEveryRationButComputedPricesAreRefused)
{
    TKvRationRecord& other = ApplyRation(kAbutment);
    TKvRationRecord& ration = ApplyRation(u"1-1-9-2"_s);
    const Variant wageBefore = Project().Property().GetValue(kLabourPriceProperty);
    TypeLine(Line(ration, kLabour), u"BudgetPrice", u"150"_s);
    EXPECT_EQ(Line(other, kLabour).BudgetPrice(), 150_yuan);
    EXPECT_EQ(Project().Property().GetString(kLabourPriceProperty), u"150"_s);
    // The wage that 高寒高海拔 scales goes back and forth with the price.
    Undo();
    EXPECT_EQ(Project().Property().GetValue(kLabourPriceProperty), wageBefore);
    Redo();
    EXPECT_EQ(Project().Property().GetString(kLabourPriceProperty), u"150"_s);

    // Neither the price of 8001027 nor the quantity of 9999001 can be typed; both entries must
    // leave the ration as it was.
    const QString before = Picture(ration.ID());
    TypeLine(Line(ration, u"8001027"_s), u"BudgetPrice", u"1"_s);
    TypeLine(Line(ration, u"9999001"_s), u"CustomQuantity", u"1"_s);
    EXPECT_EQ(Picture(ration.ID()), before);
}

TEST_F(ResourceLines, BatchReplacementKeepsToTheChosenBills)
{
    // Applied before the new bill exists, so it lies outside the chosen bills and must keep its
    // 3.417 cement.
    TKvRationRecord& outside = ApplyRation(kAbutment);
    TKvBillsItem& bill = AddBill({.code = u"410-1"_s, .units = u"m3"_s, .quantity = u"10"_s});
    TKvRationRecord& first = ApplyRation(kAbutment);
    TKvRationRecord& second = ApplyRation(kAbutment);
    const int bills[] = {bill.ID()};

    Adjust().BatchChangeGLJ(bills, Resource(kC25).ID(), KeyOf(kC30), m_libId);
    EXPECT_EQ(QuantityOf(second, kCement), 3.825);
    EXPECT_EQ(QuantityOf(outside, kCement), 3.417);

    // The IDs of the rations that were changed are returned, here both rations of the bill.
    EXPECT_EQ(Adjust().BatchReplaceGLJ(bills, Resource(kC30).ID(), KeyOf(kBoughtC30), m_libId, 9),
              (std::vector{first.ID(), second.ID()}));
    EXPECT_EQ(QuantityOf(first, kBoughtC30), 10.2);
    EXPECT_EQ(second.GetFeeKind(), 9);
    // The batch has already brought the totals up to date, so a full calculation must not change
    // them.
    const Currency total = GrandTotal();
    Calculate();
    EXPECT_EQ(GrandTotal(), total);
}

/// Two rations of stabilised base under two bills; the second is current.
class BatchAdjusting : public SampleLibrary
{
protected:
    void SetUp() override
    {
        SampleLibrary::SetUp();
        // The order matters: the bill added in between separates the two rations, and the one
        // applied last becomes the current one.
        m_target = &ApplyRation(u"2-1-4-1"_s);
        AddBill({.code = u"304-1"_s, .units = u"m2"_s, .quantity = u"2000"_s});
        m_source = &ApplyRation(u"2-1-4-1"_s);
    }

    // One edit of each kind: parameter, coefficient, proportion, replacement, addition and
    // quantity. The proportion of the lime is typed while the lime is still there, since the next
    // edit replaces it with cement.
    void AdjustEveryKind()
    {
        TypeParameter(1, u"22"_s);
        Tick(9);
        TypeProportion(kLime, u"6"_s);
        Adjust().ReplaceLineGLJ(Line(*m_source, kLime), KeyOf(kCement), m_libId);
        TypeLine(*Adjust().AddGLJLines({KeyOf(kWater)}, m_libId).at(0), u"CustomQuantity", u"3"_s);
        TypeLine(Line(*m_source, u"7801001"_s), u"CustomQuantity", u"100"_s);
    }

    // The ration that is edited; m_target only changes through Commit or where a test touches it
    // directly.
    TKvRationRecord* m_source = nullptr;
    TKvRationRecord* m_target = nullptr;
};

TEST_F(BatchAdjusting, CopiesEveryKindAsOneUndoStep)
{
    const QString before = Picture(m_source->ID()) + Picture(m_target->ID());
    {
        // Leaving the block without a commit must restore both rations.
        const BatchAdjustment cancelled(Project());
        AdjustEveryKind();
    }
    EXPECT_EQ(Picture(m_source->ID()) + Picture(m_target->ID()), before);

    BatchAdjustment batch(Project());
    AdjustEveryKind();
    ASSERT_TRUE(batch.Commit({batch.EditedKinds(), batch.CandidateBills()}));
    EXPECT_EQ(m_target->AdjustState(),
              u"+2×2; 添3005004量3; 5503003换5509001; 7801001量100; 15:79:6; 分2层拌和、碾压"_s);
    EXPECT_EQ(QuantityOf(*m_target, kCement), QuantityOf(*m_source, kCement));
    // The copied line has to carry the quantity and bill of the ration it now belongs to, not
    // those of its source.
    EXPECT_EQ(Line(*m_target, kWater).RationItemQuantity(), m_target->Quantity());
    EXPECT_EQ(Line(*m_target, kWater).BillsItemID(), m_target->BillsItemID());

    // The edits on the source and their copies on the target are undone together.
    Undo();
    EXPECT_EQ(Picture(m_source->ID()) + Picture(m_target->ID()), before);
}

TEST_F(BatchAdjusting, KindsThatAreNotChosenAreTakenBack)
{
    const QString before = Picture(m_source->ID()) + Picture(m_target->ID());
    {
        BatchAdjustment batch(Project());
        AdjustEveryKind();
        // Parameter, coefficient, replacement and addition are not chosen, so they are withdrawn
        // from the source too. The lime is therefore back on its line, with the 6 % that was typed
        // for it.
        ASSERT_TRUE(batch.Commit({{.quantities = true, .proportions = true}, batch.CandidateBills()}));
    }
    for (const TKvRationRecord* ration : {m_source, m_target}) {
        EXPECT_EQ(ration->AdjustState(), u"7801001量100; 15:6:79"_s);
        EXPECT_EQ(QuantityOf(*ration, kLime), 25.92);
    }

    const QString after = Picture(m_source->ID()) + Picture(m_target->ID());
    Undo();
    EXPECT_EQ(Picture(m_source->ID()) + Picture(m_target->ID()), before);
    Redo();
    EXPECT_EQ(Picture(m_source->ID()) + Picture(m_target->ID()), after);
    SaveAndReopen();
}

TEST_F(BatchAdjusting, PairsCoefficientsByKeyAndRefusesOtherMixes)
{
    // Both changes to the target come before the batch is opened and so are not part of it. The
    // replaced lime gives the target a mix that differs from the source's.
    Adjust().SetRationCoef(m_target->ID(), RationCoef::Main);
    Adjust().ReplaceLineGLJ(Line(*m_target, kLime), KeyOf(kCement), m_libId);
    BatchAdjustment batch(Project());
    Tick(9);
    ExpectHint(u"不能进行稳定土批量调整"_s);
    EXPECT_FALSE(batch.Commit({{.proportions = true}, batch.CandidateBills()}));

    // The refused commit has ended nothing: the same batch can still pass on the coefficients.
    ASSERT_TRUE(batch.Commit({{.coefficients = true}, batch.CandidateBills()}));
    EXPECT_EQ(QuantityOf(*m_target, kLabour), 15.5);
    // The target's own main coefficient survives, although the source does not have it.
    EXPECT_TRUE(Adjust().FindRationCoef(m_target->ID(), RationCoef::Main));
    Save();
}

} // namespace
} // namespace kovalt
