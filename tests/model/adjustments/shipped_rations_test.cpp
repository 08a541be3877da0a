/*
 * Applies every ration of a sample library and takes each adjustment it offers, one on top of the
 * other. Check wraps each edit and makes sure that it has an effect and comes through undo, redo
 * and another adjusting unchanged. At the end all rations are compared with their state before
 * saving, once the project has been reopened.
 */
#include "libraries/rations/ration_lib.h"
#include "model/adjustments/adjust_fixture.h"
#include "model/rations/project_ration_libs.h"
#include "platform/number_format.h"

namespace kovalt {
namespace {

class ShippedRations : public AdjustProject, public testing::WithParamInterface<QString>
{
protected:
    /// The edit changes the ration, and stands when it is adjusted again, and when it is undone and redone.
    void Check(const char* what, const std::function<void()>& edit)
    {
        SCOPED_TRACE(what);
        const int id = Rations().CurrentRationID();
        const QString before = Picture(id);
        edit();
        const QString after = Picture(id);
        // An edit without effect would let the comparisons below pass without proving anything.
        EXPECT_NE(after, before);
        Undo();
        EXPECT_EQ(Picture(id), before);
        Redo();
        EXPECT_EQ(Picture(id), after);
        Adjust().AdjustCurrentRation();
        EXPECT_EQ(Picture(id), after);
    }

    // Check leaves its edit in place, so each one starts from the results of those before it.
    // Every value is picked to differ from the present one, because Check fails on an edit that
    // changes nothing.
    void TakeEveryAdjustment(int rationId)
    {
        // Three steps from the base value: with a base of 20 and a step of 1 it would type 23.
        for (const TKvFZAdjustRecord& row : Adjust().ParametersOf(rationId))
            Check("parameter",
                  [&] { TypeParameter(row.ParamIndex(), FloatToStr(row.BaseValue() + 3 * row.IncStep())); });
        for (int row = 1; row < Adjust().lmvMultiMinorRation().RecordCount(); ++row)
            Check("variant", [&] { ChooseVariant(row); });
        for (const TKvXSAdjustRecord& row : Adjust().CoefficientsOf(rationId)) {
            // The ration coefficients are left out here; a factor for the whole ration is typed as
            // the last edit.
            if (!row.IsRationCoef())
                Check("coefficient", [&] { Tick(row.CoeID(), !row.Selected()); });
        }
        for (const TKvPBAdjustRecord& row : Adjust().ProportionsOf(rationId))
            Check("proportion", [&] { TypeProportion(row.GLJCode(), FloatToStr(row.Proportion() + 1)); });
        if (TKvYSRateRecord* rate = Adjust().FindYSRate(rationId))
            Check("rate", [&] { Type(Adjust().lmvYSRate(), *rate, u"YSRate", u"6"_s); });
        for (TKvGLJRecord& line : Project().GLJData().GetLinesOfRation(rationId)) {
            // A line that already holds the target mix is passed over, as replacing it with itself
            // would change nothing.
            if (line.GetResourceType() == ResourceType::SemiFinished && line.Code() != kStrongMix)
                Check("mix", [&] { Adjust().ReplaceLineGLJ(line, KeyOf(kStrongMix), kActiveLib); });
        }
        Check("quantity", [&] { TypeLine(*Adjust().lmvGLJAdjust().GetRecord(0), u"CustomQuantity", u"7.777"_s); });
        Check("factor", [&] { TypeFactor(FactorPart::WholeRation, u"1.05"_s); });
    }

    static inline const QString kStrongMix = u"1503035"_s;
    // Stands in for a library ID when a mix is replaced, as the ID from UseLibrary is local to the
    // test.
    static constexpr int kActiveLib = -1;
};

TEST_P(ShippedRations, TakeEveryAdjustmentAndKeepIt)
{
    const int libId = UseLibrary(GetParam());
    std::vector<int> ids;
    for (const LibRation& source : Project().RationLibs().LibByID(libId)->RationLib()->Book().Rations()) {
        SCOPED_TRACE(qPrintable(source.code));
        const TKvRationRecord& ration = ApplyRation(source.code);
        EXPECT_EQ(ration.AdjustState(), QString());
        // The placeholder in a name must have been filled in by the time the ration is applied.
        EXPECT_FALSE(ration.Name().contains(u"%s"));
        // Each line of the library's ration must have arrived before any edit is tried on them.
        ASSERT_EQ(Adjust().lmvGLJAdjust().RecordCount(), std::ssize(source.lines));
        TakeEveryAdjustment(ration.ID());
        ids.push_back(ration.ID());
    }
    ASSERT_FALSE(ids.empty());

    // The pictures are taken only after the calculation, so they show the figures that are about
    // to be saved.
    Calculate();
    std::map<int, QString> pictures;
    for (const int id : ids)
        pictures[id] = Picture(id);
    SaveAndReopen();
    for (const int id : ids) {
        EXPECT_EQ(Picture(id), pictures[id]);
        // Adjusting an unchanged ration after loading must not write anything, which the check
        // after the loop confirms for all of them.
        Adjust().AdjustRation(*Rations().FindRation(id));
    }
    EXPECT_FALSE(Rations().IsModified());
}

INSTANTIATE_TEST_SUITE_P(Libraries, ShippedRations,
                         testing::Values(u"示例预算定额"_s, u"示例概算定额"_s, u"示例估算指标"_s));

} // namespace
} // namespace kovalt
