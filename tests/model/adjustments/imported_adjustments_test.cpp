/*
 * Turns adjustment texts in two notations into code items, applies them to a ration of the sample
 * library and checks what becomes of it. Each test applies a fresh ration, passes the text through
 * Import, and then looks at the returned adjustment state, the resource quantities and the
 * project's lists of what could not be resolved. Adjusting again afterwards must not move the
 * result, since the imported state has to be enough to reproduce it.
 */
#include "model/adjustments/adjust_fixture.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

class ImportedAdjustments : public SampleLibrary
{
protected:
    /// Segments when the text ends with ";", else lines.
    QString Import(TKvRationRecord& ration, const QString& text)
    {
        // The closing semicolon decides more than the resolver: the same flag goes on as
        // exactCoefText. A semicolon between segments does not count, only one at the very end.
        const bool drawing = text.endsWith(u';');
        const auto items = drawing ? TDrawingRationResolver().Resolve(text) : TRationResolver().Resolve(text);
        return Adjust().ApplyCodeItems(items, ration,
                                       {.libId = m_libId, .exactCoefText = drawing, .billRow = 7, .adjustText = text});
    }
};

TEST_F(ImportedAdjustments, ItemsGiveQuantitiesThatAdjustingAgainKeeps)
{
    // A few figures can be traced. The abutment's 10.2 of C25 holds 3.417 cement, or 0.335 a unit,
    // so a typed 10 gives 3.35; the mix with 42.5 cement takes 0.35 a unit, and 10.2 × 0.35 =
    // 3.57. Changing to bought concrete sets the mix line to 0 and adds a new line with the same
    // 10.2, so the cement drops to 0.
    const struct
    {
        QString ration;
        QString text;
        // The state as the ration writes it, which is normalised and may differ from the text:
        // "定额*1.5" comes back with "×", and a deletion comes back as quantity 0.
        QString state;
        QString resource;
        double quantity;
    } cases[] = {
        {u"1-1-9-2"_s, u"[人工×1.1, 机械×2];"_s, u"人工×1.1, 机械×2"_s, kLabour, 3.52},
        {u"1-1-9-2"_s, u"定额*1.5"_s, u"定额×1.5"_s, u"8001027"_s, 3},
        {u"1-1-9-2"_s, u"添3005004量2;"_s, u"添3005004量2"_s, u"3005004"_s, 2},
        {u"1-1-9-2"_s, u"删 人工"_s, u"1001001量0"_s, kLabour, 0},
        {u"1-1-9-2"_s, u"不装车"_s, u"土方不需装车时"_s, u"8001027"_s, 1.7},
        {u"1-1-9-2"_s, u"挖湿土;"_s, u"挖湿土"_s, kLabour, 3.68},
        {u"1-1-11-3"_s, u"+5×10;"_s, u"+5×10"_s, u"8007017"_s, 10.2},
        {u"1-1-11-3"_s, u"实际运距 3km"_s, u"+4×4"_s, u"8007017"_s, 7.4},
        {u"2-3-1-1"_s, u"+2×-2;+3×3;+4×-6;"_s, u"+2×-2; +3×3; +4×-6"_s, u"8007017"_s, 0.92},
        {u"2-3-1-1"_s, u"+3×3;"_s, u"+3×3"_s, u"8007017"_s, 1.15},
        {u"2-1-4-1"_s, u"14:6:80:9;"_s, u"14:6:80:9"_s, u"5503003"_s, 25.92},
        {u"2-1-7-1"_s, u"配比[32.5级水泥：碎 石]=[6：94]"_s, u"6:94"_s, kCement, 27.12},
        // 296 of stone at 95 % is 299.1157… at 96 %, held to three decimals in either form.
        {u"2-1-7-1"_s, u"配比[32.5级水泥：碎 石]=[4：96]"_s, u"4:96"_s, u"5505016"_s, 299.116},
        {u"2-1-7-1"_s, u"96:4;"_s, u"96:4"_s, u"5505016"_s, 299.116},
        {u"4-6-2-2"_s, u"1503033量10;"_s, u"1503033量10"_s, kCement, 3.35},
        {u"4-6-2-2"_s, u"1503033换1503035;"_s, u"普C25-32.5-4换普C30-42.5-4"_s, u"5509002"_s, 3.57},
        {u"4-6-2-2"_s, u"1503033换1601030;"_s, u"1503033量0; 添1601030量10.2"_s, kCement, 0},
        {u"4-6-2-2"_s, u"普C25-32.5-4 换 [1503035]"_s, u"普C25-32.5-4换普C30-42.5-4"_s, u"5509002"_s, 3.57},
        {u"4-6-2-2"_s, u"普C25-32.5-4 换 C30商品混凝土"_s, u"1503033量0; 添1601030量10.2"_s, u"1601030"_s, 10.2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.text));
        // A new ration for each case keeps one text's adjustments out of the next.
        TKvRationRecord& ration = ApplyRation(c.ration);
        EXPECT_EQ(Import(ration, c.text), c.state);
        // Rounding noise is allowed straight after the import, but once the ration has been
        // adjusted again the quantity must be exact.
        EXPECT_NEAR(QuantityOf(ration, c.resource), c.quantity, 1e-9);
        Adjust().AdjustRation(ration);
        EXPECT_EQ(QuantityOf(ration, c.resource), c.quantity);
    }
    // One project serves the whole loop, so the list is looked at once at the end.
    EXPECT_EQ(Project().ProjectGLJ().FailedCodes(), QStringList());
}

// The 25 of the second segment reaches the ration's name as its thickness, so both segments have
// to be applied together for the name and the lime quantity to come out.
TEST_F(ImportedAdjustments, ThreeFiguresScaleTheSecondAuxiliaryRation)
{
    TKvRationRecord& ration = ApplyRation(u"1-2-11-1"_s);
    EXPECT_EQ(Import(ration, u"+2×5;+3/20×25×3;"_s), u"+2×5; +3/20×25×3"_s);
    EXPECT_NEAR(QuantityOf(ration, u"5503003"_s), 34, 1e-9);
    EXPECT_EQ(ration.Name(), u"路基掺石灰 压实厚度25cm 掺灰量8％"_s);
    Adjust().AdjustRation(ration);
    EXPECT_EQ(QuantityOf(ration, u"5503003"_s), 34);
}

// "+5" without "×" and a count is still understood: it stays in the state and raises no message,
// but no quantity moves.
TEST_F(ImportedAdjustments, AnAuxiliaryRationWithoutStepsChangesNothingAndKeepsItsText)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-11-3"_s);
    const QString before = Picture(ration.ID());
    EXPECT_EQ(Import(ration, u"+5;"_s), u"+5"_s);
    EXPECT_EQ(Picture(ration.ID()), before);
    EXPECT_EQ(Adjust().UnresolvedMessages(), QStringList());
}

TEST_F(ImportedAdjustments, PriceIsTheRationsOwnAndRateIsStored)
{
    TKvRationRecord& ration = ApplyRation(u"2-2-11-1"_s);
    // The text does not end with a semicolon, so it is read line by line. The price goes to a
    // variant of the labour resource, 1001001-1, and the shared one keeps 120 yuan. Neither line
    // leaves anything in the adjustment state.
    EXPECT_EQ(Import(ration, u"[1001001]人工 价 200\n配比[石油沥青：碎石]=[5：95]"_s), QString());
    EXPECT_EQ(Line(ration, u"1001001-1"_s).BudgetPrice(), 200_yuan);
    EXPECT_EQ(Resource(kLabour).BudgetPrice(), 120_yuan);
    EXPECT_EQ(Adjust().GetYSRateValue(ration.ID()), 5);
}

TEST_F(ImportedAdjustments, WhatIsNotUnderstoodIsListedAndChangesNothing)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-9-2"_s);
    const QString before = Picture(ration.ID());
    EXPECT_EQ(Import(ration, u"甲换乙;7777777量2;挖冻土;"_s), QString());
    EXPECT_EQ(Picture(ration.ID()), before);
    // A replacement with an unknown target and a quantity for an unknown code are listed by what
    // was not found. The ration's own code also appears, with two trailing blanks, so the
    // comparison must keep them.
    EXPECT_EQ(Project().ProjectGLJ().FailedCodes(), (QStringList{u"乙"_s, u"7777777"_s, u"1-1-9-2  "_s}));
    // The row number and the full text in the message are the billRow and adjustText that Import
    // passes along.
    EXPECT_EQ(
        Adjust().UnresolvedMessages(),
        QStringList(u"【清单】第7行　【定额】1-1-9-2　【调整状态】甲换乙;7777777量2;挖冻土;　【未识别】挖冻土"_s));
}

} // namespace
} // namespace kovalt
