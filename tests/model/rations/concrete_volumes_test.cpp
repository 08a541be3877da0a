#include "model/rations/concrete_volumes.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "model/project/digit_manager.h"
#include "model/ration_fixture.h"
#include "model/rations/glj_data.h"
#include "model/rations/project_ration_libs.h"

namespace kovalt {
namespace {

/// Rations from the sample budget book, which stands in for the national one.
class ConcreteVolumesTest : public RationProject
{
protected:
    static inline const QString kPierConcrete = u"1503101"_s;

    void SetUp() override
    {
        RationProject::SetUp();
        TKvProjectRationLibs& libs = Project().RationLibs();
        const auto* sample = libs.LibByName(u"示例预算定额"_s);
        ASSERT_NE(sample, nullptr);
        libs.SetActiveLib(sample->ID());
    }

    /// A pile of so many 10 m3 whose concrete the user has set to 10.2 per unit, as the given mix.
    TKvRationRecord& AddPile(int units, const QString& mix)
    {
        TKvRationRecord& pile = ApplyRation(u"4-4-8-1"_s);
        Type(pile, u"Quantity", QString::number(units * 10)); // typed in cubic metres
        TKvGLJRecord& line = Line(pile, kPierConcrete);
        const UndoStep step(Project().OpManager(), u"修改"_s);
        const RecordEdit edit(line);
        line.SetQuantity(10.2);
        line.SetCode(mix); // as if the mix had been replaced
        return pile;
    }

    ConcreteVolumes Volumes() const { return ConcreteVolumes(Project()); }
};

TEST_F(ConcreteVolumesTest, RubbleCountsWithItsShareAndEachUnitWithoutLosses)
{
    AddPile(5, kPierConcrete);
    AddPile(2, u"1503002"_s);

    const ConcreteTotals totals = Volumes().Calculate(Earthwork().ID());
    EXPECT_DOUBLE_EQ(totals.mixedWithLosses, 68.34);
    EXPECT_DOUBLE_EQ(totals.mixedWithoutLosses, 67);
    EXPECT_DOUBLE_EQ(totals.LossCoefficient(), 1.02);
    EXPECT_DOUBLE_EQ(totals.total, 71.4);

    // Another bill has none of it; without a bill the whole project counts.
    const int other = AddBill({.code = u"203-2"_s, .units = u"m3"_s, .quantity = u"10"_s}).ID();
    EXPECT_DOUBLE_EQ(Volumes().Calculate(other).total, 0);
    EXPECT_DOUBLE_EQ(Volumes().Calculate(-5).total, 71.4);

    // A ration's quantity is stored to the project's digits.
    Project().Digits().SetIsAlone(true);
    Project().Digits().SetDigit(Digit::RationQuantity, 4);
    TKvRationRecord& mixing = ApplyRation(u"4-11-11-15"_s);
    ASSERT_TRUE(Volumes().FillCurrentRation(totals.mixedWithLosses));
    EXPECT_DOUBLE_EQ(mixing.Quantity(), 0.6834);
    Undo();
    EXPECT_NE(mixing.Quantity(), 0.6834);
}

TEST_F(ConcreteVolumesTest, OnlyTheNationalBooksMix)
{
    const TKvRationRecord& pile = ApplyRation(u"4-4-8-1"_s);
    const TKvGLJRecord& concrete = Line(pile, kPierConcrete);
    EXPECT_TRUE(ConcreteVolumes::IsConcreteLine(concrete));
    EXPECT_TRUE(Volumes().NeedsMixing(concrete));
    EXPECT_TRUE(ConcreteVolumes::IsRubbleConcrete(u"1503004"_s));
    EXPECT_FALSE(ConcreteVolumes::IsRubbleConcrete(u"1503005"_s));
    EXPECT_DOUBLE_EQ(ConcreteVolumes::UnitConcrete(u"10m3"_s, 10.2), 10);
    EXPECT_DOUBLE_EQ(ConcreteVolumes::UnitConcrete(u"m³"_s, 1.02), 1);
    EXPECT_DOUBLE_EQ(ConcreteVolumes::UnitConcrete(u"t"_s, 5.1), 5);

    // The test library is no norm book, and mortar is no concrete.
    const ConcreteTotals before = Volumes().Calculate(Earthwork().ID());
    EXPECT_DOUBLE_EQ(before.mixedWithLosses, 1200);
    Project().RationLibs().SetActiveLib(LibID());
    TKvRationRecord& own = ApplyRation(u"1-1-1-4"_s);
    TKvGLJRecord& mix = Line(own, u"1501001"_s);
    {
        const UndoStep step(Project().OpManager(), u"修改"_s);
        const RecordEdit edit(mix);
        mix.SetCode(kPierConcrete);
    }
    const ConcreteTotals after = Volumes().Calculate(Earthwork().ID());
    EXPECT_DOUBLE_EQ(after.mixedWithLosses, 1200);
    EXPECT_DOUBLE_EQ(after.total, 1200 + 4 * own.Quantity());
}

TEST_F(ConcreteVolumesTest, AutoFillGivesEveryMixingRationTheWholeVolume)
{
    TKvRationRecord& first = ApplyRation(u"4-11-11-15"_s);
    TKvRationRecord& second = ApplyRation(u"4-11-11-15"_s);
    TKvRationRecord& pile = AddPile(5, kPierConcrete);
    Volumes().FillMixingRations(51);
    EXPECT_DOUBLE_EQ(first.Quantity(), 0.51);
    EXPECT_DOUBLE_EQ(second.Quantity(), 0.51);
    EXPECT_DOUBLE_EQ(pile.Quantity(), 5);
    EXPECT_EQ(Project().OpManager().GetUndoCaption(), u"自动填写混凝土需计拌和量"_s);
}

} // namespace
} // namespace kovalt
