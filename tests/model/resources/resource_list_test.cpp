/*
 * Covers the project's list of resources: where a missing one is looked up, how variants are
 * numbered, what makes a key unique, what the page shows and how undo treats the list. A key is
 * code, name, specification and unit joined by semicolons. Resources enter the list from a library
 * or as variants of one already there, and stay when the ration that brought them is undone.
 * Several tests change one row step by step, so the order of their statements matters.
 */
#include "libraries/resources/user_glj_lib.h"
#include "model/rations/project_ration_libs.h"
#include "model/resources/resource_fixture.h"

namespace kovalt {
namespace {

// Adds a look at the resource page as it is displayed, next to the stored values.
class ResourceList : public ResourceProject
{
protected:
    // The resource must pass the page's current filter, or it has no row to read from.
    QString Shown(const QString& code, QStringView field) const
    {
        const auto& view = Resources().lmvProjectGLJ();
        return view.GetCellDisplayText(view.IndexOf(&Resource(code)), view.FindColumn(field)->Index());
    }
};

TEST_F(ResourceList, ResolvesFromTheGivenLibraryThenTheNationalOneThenTheUsers)
{
    const QString sand = u"5503005;;;"_s;
    // The sand is missing from the given library, so a search limited to it fails. The next key
    // has only three parts and fails wherever it is sought.
    EXPECT_EQ(Resources().AddGLJGetID(LibID(), sand, ResourceSearch::GivenLibrary), -1);
    EXPECT_EQ(Resources().AddGLJGetID(LibID(), u"5503005;;"_s, ResourceSearch::Everywhere), -1);

    const auto found = Resources().AddGLJ(LibID(), sand, ResourceSearch::Everywhere);
    ASSERT_TRUE(found.record);
    EXPECT_EQ(found.libId, Project().RationLibs().LibByName(u"示例预算定额"_s)->ID());
    EXPECT_EQ(found.record->LibID(), found.libId);
    EXPECT_EQ(found.record->BudgetPrice(), 92_yuan);
    EXPECT_EQ(found.record->PeriodQtyCoe(), 1);
    // The resource is in the project by now, so the search returns the same record and adds no
    // second one.
    EXPECT_EQ(Resources().AddGLJ(kActiveLibID, sand, ResourceSearch::GivenLibrary).record, found.record);

    const ResourceKey key{u"5599001"_s, u"火山灰"_s, {}, u"t"_s};
    auto* own = GetGLJLib().AddGLJ({.key = key, .basePrice = 30_yuan, .type = 4});
    // The user's library is not consulted here, although it has the code. FindCodeAnywhere below
    // does reach it; it ignores outer spaces but wants the whole code, so 559900 does not find
    // 5599001.
    EXPECT_FALSE(Resources().AddGLJByCode(LibID(), key.code, key.name));
    EXPECT_EQ(Resources().FindCodeAnywhere(u" 5599001 "_s, LibID()), own);
    EXPECT_FALSE(Resources().FindCodeAnywhere(u" 559900 "_s, LibID()));
    const auto ash = Resources().AddGLJ(LibID(), MakeGLJKey(key), ResourceSearch::Everywhere);
    ASSERT_TRUE(ash.record);
    EXPECT_EQ(ash.libId, kUserLibID);
    EXPECT_TRUE(ash.record->New());

    // The user's library overwrites a row only while nothing uses it.
    own->SetBasePrice(35_yuan);
    EXPECT_EQ(Resources().AddGLJ(kUserLibID, MakeGLJKey(key), ResourceSearch::GivenLibrary).record, ash.record);
    EXPECT_EQ(ash.record->BasePrice(), 35_yuan);
    // The item makes the resource a used one, so the next search returns it at 35 and ignores the
    // library's 40.
    AddItem(key.code, 1);
    own->SetBasePrice(40_yuan);
    Resources().AddGLJ(kUserLibID, MakeGLJKey(key), ResourceSearch::GivenLibrary);
    EXPECT_EQ(ash.record->BasePrice(), 35_yuan);
}

TEST_F(ResourceList, VariantsCountOnFromTheHighestOfTheirFamily)
{
    const int cement = Resource(kCement).ID();
    auto* first = Resources().AddVariant(cement);
    EXPECT_EQ(first->Code(), u"5509001-1"_s);
    EXPECT_EQ(first->BudgetPrice(), 400_yuan);
    EXPECT_TRUE(first->New());

    // A variant of a variant joins the same family. The code is changed while the record is still
    // open, which leaves a gap at 2.
    auto* third = FillNewRecord(Resources().AddVariant(first->ID(), EditState::Open), [](auto& variant) {
        variant.SetCode(u"5509001-3"_s);
        variant.SetSpecs(u"袋装"_s);
    });
    EXPECT_EQ(third->ID(), first->ID() + 1);
    // The next number is one above the highest, so the gap at 2 is not filled. A code that is
    // merely the beginning of another, 550900, has no family yet and starts at 1.
    EXPECT_EQ(Resources().NextVariantCode(kCement), u"5509001-4"_s);
    EXPECT_EQ(Resources().NextVariantCode(u"550900"_s), u"550900-1"_s);
    // The search ignores the suffix and the case of the unit, but the specification must match.
    EXPECT_EQ(Resources().FindVariant(u"5509001-1;32.5级水泥;袋装;T"), third);
    EXPECT_FALSE(Resources().FindVariant(u"5509001;32.5级水泥;散装;t"));
    EXPECT_FALSE(Resources().AddVariant(9999));
}

TEST_F(ResourceList, ACodeMeansTheRowWithoutADashAndAKeyIsUnique)
{
    auto* other = Resources().AddVariant(Resource(kCement).ID());
    other->SetName(u"1-水泥"_s);
    EXPECT_EQ(Resources().FindByCode(other->Code()), other);
    // Two rows now share the code, and the one whose name has no dash is found.
    other->SetCode(kCement);
    EXPECT_EQ(Resources().FindByCode(kCement)->Name(), u"32.5级水泥"_s);

    const auto rename = [&] {
        const UndoStep step(Project().OpManager(), u"改名"_s);
        // The name was all that kept the two keys apart, so this change is refused. The undo step
        // ends as the exception leaves the lambda, and the old name is back.
        other->SetName(u"32.5级水泥"_s);
    };
    EXPECT_THROW(rename(), EKvProjectGLJ);
    EXPECT_EQ(other->Name(), u"1-水泥"_s);
}

TEST_F(ResourceList, ThePageFiltersAndFollowsTheCurrentResource)
{
    constexpr auto kFirst = TProjectGLJ::Position::First;
    const auto& ration = ApplyRation();
    // The page hides resources by their amount, so the amounts have to be gathered before the
    // filter means anything.
    Resources().GatherAmounts();
    const auto& view = Resources().lmvProjectGLJ();

    ASSERT_TRUE(Resources().LocateID(Resource(kCement).ID()));
    Resources().SetHideUnused(true);
    EXPECT_EQ(view.Filter(), u"Amount <> 0"_s);
    EXPECT_TRUE(Resources().IsCurrentMaterial());
    EXPECT_TRUE(Resources().IsRelatedBill(Earthwork().ID()));
    EXPECT_TRUE(Resources().IsRelatedRation(ration.ID()));
    // Amount includes a loss of 1%, 300 × 1.01 = 303, which AmountNoSH leaves out.
    EXPECT_EQ(Shown(kCement, u"Amount"), u"303.000"_s);
    EXPECT_EQ(Shown(kCement, u"AmountNoSH"), u"300"_s);
    EXPECT_EQ(Shown(kCement, u"CalculateType"), u"一般材料"_s);

    // Asking for the first position moves the page to diesel. No bill is related to it, because it
    // reaches the ration only through the bulldozer's shift.
    Resources().SetFilter(u"Type = 4"_s, {}, kFirst);
    EXPECT_EQ(view.RecordCount(), 2);
    EXPECT_EQ(Resources().CurrentID(), Resource(kDiesel).ID());
    EXPECT_EQ(Resources().RelatedBillCount(), 0);
    Resources().SetFilter(u"default"_s, u"BudgetPrice > 100"_s, kFirst);
    EXPECT_EQ(view.RecordCount(), 1);
    // Only the first part of the filter is dropped here. The condition on the price stays, and
    // four resources meet it.
    Resources().SetFilter({}, kKeepFilterPart, kFirst);
    EXPECT_EQ(view.RecordCount(), 4);

    AddItem(kCement, 1);
    EXPECT_EQ(Resources().lmvRelatedRations().RecordCount(), 0);
    // The related rations follow the bill selected in the related list, and the list was empty
    // until one was selected.
    Resources().lmvRelatedBills().GotoRecord(Earthwork().GetRecord());
    EXPECT_EQ(Resources().lmvRelatedRations().RecordCount(), 1);
}

TEST_F(ResourceList, UndoKeepsTheResourcesThatARationBrought)
{
    ApplyRation();
    const int count = Resources().RecordCount();
    Undo();
    // Undo removes the ration but not its resources, so their prices are still there when redo
    // brings the ration back.
    EXPECT_EQ(Resources().RecordCount(), count);
    EXPECT_EQ(Resource(kBulldozer).BudgetPrice(), 820_yuan);
    Redo();
    SaveAndReopen();
    Calculate();
    EXPECT_EQ(Rations().ListBillRations(Earthwork().ID()).front().BuildingFee(), 236690_yuan);
}

TEST_F(ResourceList, UndoingOneOfTwoTypedPricesLeavesTheOtherInTheTotal)
{
    ApplyRation();
    Project().SetRealTimeCalc(true);
    const auto total = [this] { return Earthwork().Record().TotalPrice(); };
    // This total, with the dear cement alone, is what must remain later when only the labour price
    // is undone. The cement then goes back to 400 to give both edits the same start.
    TypePrice(kCement, u"500"_s);
    Calculate();
    const Currency withDearCement = total();
    TypePrice(kCement, u"400"_s);
    Calculate();

    // Both prices are typed while the resource page is active, and SettleActiveView brings them
    // into the totals together. They must still be undone one at a time, each with its own total.
    Project().SetActiveView(ProjectPage::Resources);
    TypePrice(kCement, u"500"_s);
    TypePrice(kLabour, u"150"_s);
    Project().SettleActiveView();
    Project().SetActiveView(ProjectPage::Bills);
    const Currency withBoth = total();

    Undo();
    EXPECT_EQ(total(), withDearCement);
    Undo();
    EXPECT_EQ(total(), 236690_yuan);
    Redo();
    EXPECT_EQ(total(), withDearCement);
    Redo();
    EXPECT_EQ(total(), withBoth);
}

TEST_F(ResourceList, LabourNeedsANationalNormBook)
{
    EXPECT_TRUE(Resources().EnsureLabourResources());
    // The operator resource is deleted to show that it is fetched again from the national norm
    // book.
    Resource(kOperator).Delete();
    EXPECT_FALSE(Resources().MachineLabourGLJ());
    const auto restored = Resources().EnsureLabourResources();
    EXPECT_TRUE(restored);
    EXPECT_EQ(Resources().MachineLabourGLJ(), restored.machineLabour);

    Resource(kOperator).Delete();
    // Without that book there is nothing to restore it from, and the call throws instead of going
    // on without operators.
    Project().RationLibs().RemoveLib(Project().RationLibs().LibByName(u"示例预算定额"_s)->ID());
    EXPECT_THROW(Resources().EnsureLabourResources(), EKvProjectGLJ);
}

} // namespace
} // namespace kovalt
