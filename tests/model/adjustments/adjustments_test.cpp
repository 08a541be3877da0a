/*
 * Applies rations to a project, types adjustments as the pane would and checks the resulting
 * quantities, fees, names and description texts. Adjustments holds the tests on the small built
 * library, while SampleAdjustments uses the shipped sample library. An entry triggers a
 * recalculation of the ration, so a test sets up steps and factors before it types. Refused
 * entries are checked by comparing Picture before and after, which shows that no value of the
 * ration, its lines or its adjustments moved.
 */
#include "data/history/operation_manager.h"
#include "model/adjustments/adjust_fixture.h"
#include "model/adjustments/ration_expert.h"
#include "model/rations/project_ration_libs.h"

namespace kovalt {
namespace {

const QString kBasePrice = u"9999001"_s;
const QString kTruck = u"8007017"_s;
const QString kExcavator = u"8001027"_s;
const QString kLime = u"5503003"_s;

using Adjustments = AdjustProject;
using SampleAdjustments = SampleLibrary;

TEST_F(Adjustments, LabourCoefficientRepricesTheRationAndIsOneUndoStep)
{
    TKvRationRecord& ration = ApplyRation();
    TypeFactor(FactorPart::Labour, u"1.1"_s);
    EXPECT_EQ(ration.AdjustState(), u"人工×1.1"_s);
    EXPECT_EQ(ration.BuildingFee(), 240417_yuan);
    EXPECT_TRUE(ration.CodeForReport().endsWith(u"1～1～1～1 改"));
    EXPECT_EQ(Line(ration, kBasePrice).RQuantity(), 1600);
    EXPECT_EQ(QuantityOf(ration, kBasePrice), 1620);

    // A single undo takes back the fee and the text together, so the entry and its recalculation
    // form one step.
    Undo();
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);
    EXPECT_EQ(ration.AdjustState(), QString());

    TypeFactor(FactorPart::WholeRation, u"1.2"_s);
    EXPECT_EQ(ration.AdjustState(), u"定额×1.2"_s);
    // "1..2" is not a number, so it raises the hint and changes nothing. Clearing the factor then
    // brings back the library's fee, but the code for reports keeps its mark.
    ExpectHint(u"此处只能输入数值或计算式"_s);
    TypeFactor(FactorPart::Machine, u"1..2"_s);
    TypeFactor(FactorPart::WholeRation, {});
    EXPECT_EQ(ration.BuildingFee(), 236690_yuan);
    EXPECT_TRUE(ration.CodeForReport2().endsWith(u"1-1-1-1 改"));
}

TEST_F(Adjustments, MainCoefficientComesBeforeTheAuxiliaryRationsAndCustomAfter)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-1-5"_s);
    EXPECT_EQ(ration.Name(), u"垫层厚15cm"_s);
    // The main coefficient applies to the library quantity before the two steps of ration 6 are
    // added. Applied after them it would give (10 + 2) × 0.8 × 2 = 19.2 instead of 20.
    Adjust().SetRationCoefFactors(ration.ID(), RationCoef::Main, {.labour = 0.8}).SetSelected(true);
    TypeParameter(1, u"17"_s);
    TypeFactor(FactorPart::Labour, u"2"_s);
    EXPECT_EQ(QuantityOf(ration, kLabour), 20); // (10 × 0.8 + 2) × 2
    EXPECT_EQ(ration.AdjustState(), u"人工×0.8; +6×2; 人工×2"_s);
}

TEST_F(Adjustments, StepCountFollowsTheRoundingOfItsParameter)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-1-5"_s);
    TKvFZAdjustRecord& thickness = *Adjust().FindParameter(ration.ID(), 1);
    const struct
    {
        // Labour starts at 10 for 15 cm and changes by 1 for each step. Mode 0 rounds to the
        // nearest: 5 / 2 = 2.5 gives 3 steps. Mode 2 rounds down, 5.5 / 2 = 2.75 to 2, and mode 1
        // rounds up, 0.2 / 2 = 0.1 to 1. A thinner layer counts backwards, and a step of 0 adds
        // nothing instead of dividing by zero.
        double step;
        int mode;
        QString value;
        double labour;
    } cases[] = {
        {2, 0, u"20"_s, 13}, {2, 2, u"20.5"_s, 12}, {2, 1, u"15.2"_s, 11}, {1, 0, u"13"_s, 8}, {0, 0, u"30"_s, 10}};
    for (const auto& c : cases) {
        thickness.SetIncStep(c.step);
        thickness.SetRoundMode(c.mode);
        TypeParameter(1, c.value);
        EXPECT_EQ(QuantityOf(ration, kLabour), c.labour) << qPrintable(c.value);
        EXPECT_EQ(ration.Name(), u"垫层厚%1cm"_s.arg(c.value));
    }

    Type(ration, u"Name", u"自定名称"_s);
    // An empty entry returns the parameter to its library value of 15, while a name typed by hand
    // is no longer rebuilt from it.
    TypeParameter(1, {});
    EXPECT_EQ(thickness.NewValue(), 15);
    EXPECT_EQ(ration.Name(), u"自定名称"_s);
}

TEST_F(Adjustments, NameTakesTheGradeOfTheLibraryOrOfACoefficient)
{
    auto tables = LibraryTables();
    // The %Z in the second name is the place for the grade: C25 at first, and C30 once coefficient
    // 90 is ticked.
    tables[u"RationItems.csv"_s] += u"7,10101007,1-1-1-7,基础C25砼,基础C%Z砼,10m3,0,1,1\n"_s;
    tables[u"Ration_GLJ.csv"_s] += u"7,1,1,10,0\n"_s;
    tables[u"Coelist.csv"_s] = u"ID,Name,Content,Type,G,L,J,MutexCoeID\n90,改用C30,C30,+,1,0,0,0\n"
                               u"7,定量,定量,=,2,0,0,0\n8,除零,除零,/,0,0,0,0\n"_s;
    tables[u"Ration_Coe.csv"_s] = u"SectionID,RationID,CoeID,Order\n1,7,90,1\n1,7,7,2\n1,-1,7,3\n1,7,8,4\n"_s;
    BuildRationLib(u"标号定额"_s, tables);
    UseLibrary(u"标号定额"_s);

    TKvRationRecord& ration = ApplyRation(u"1-1-1-7"_s);
    EXPECT_EQ(ration.Name(), u"基础C25砼"_s);
    // The rows are 90, 7, 8 and the custom coefficient. Coefficient 7 is assigned twice, to the
    // ration and with RationID -1, but is listed once.
    EXPECT_EQ(Adjust().lmvXSAdjust().RecordCount(), 4);
    Tick(90);
    Tick(7);
    Tick(8);
    EXPECT_EQ(ration.Name(), u"基础C30砼"_s);
    EXPECT_EQ(QuantityOf(ration, kLabour), 3); // by ID: first = 2, then + 1
    // Coefficient 8 divides by 0: it is skipped and leaves neither a quantity nor a text, although
    // it is ticked.
    EXPECT_EQ(ration.AdjustState(), u"定量; C30"_s);
}

TEST_F(Adjustments, WithoutItsLibraryARationTakesOnlyItsCustomCoefficient)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-1-5"_s);
    Project().RationLibs().CloseLib(LibID());
    // The parameter has no effect without the library, but the custom factor still doubles the 10
    // of labour.
    TypeParameter(1, u"20"_s);
    TypeFactor(FactorPart::Labour, u"2"_s);
    EXPECT_EQ(QuantityOf(ration, kLabour), 20);
    EXPECT_EQ(ration.AdjustState(), QString());
}

TEST_F(Adjustments, RefusedCodesLeaveTheRowAlone)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-1-5"_s);
    const QString before = Picture(ration.ID());
    TKvRationSQLExpert& expert = Rations().RationExpert();
    const struct
    {
        QString code;
        int libId;
        RationCodeCheck check;
        QString warning;
    } cases[] = {
        {u"1-1-1-1"_s, 99, RationCodeCheck::NoLibrary, u"没有选择定额库"_s},
        {{}, LibID(), RationCodeCheck::Empty, u"定额编号不能为空"_s},
        {u"abc"_s, LibID(), RationCodeCheck::Malformed, u"定额编号有错误"_s},
        {u"9-9-9-9"_s, LibID(), RationCodeCheck::NotFound, u"找不到指定的定额9-9-9-9!"_s},
    };
    for (const auto& c : cases) {
        // The check only returns the reason; the warning is expected from ApplyRationCode alone,
        // and Quiet::Yes suppresses it there.
        EXPECT_EQ(expert.CheckRationCode(c.code, c.libId), c.check);
        ExpectWarning(c.warning);
        EXPECT_FALSE(expert.ApplyRationCode(ration, c.code, c.libId));
    }
    EXPECT_FALSE(expert.ApplyRationCode(ration, u"9-9-9-9"_s, LibID(), Quiet::Yes));
    EXPECT_EQ(Picture(ration.ID()), before);

    // 10101005 is the long form of 1-1-1-5, so applying it succeeds and leaves the ration as it
    // was.
    EXPECT_TRUE(expert.ApplyRationCode(ration, u"10101005"_s, LibID()));
    EXPECT_EQ(Picture(ration.ID()), before);
}

TEST_F(SampleAdjustments, SecondParameterIsScaledOrCrossed)
{
    TKvRationRecord& scaled = ApplyRation(u"1-2-11-1"_s);
    TypeParameter(1, u"25"_s);
    TypeParameter(2, u"8"_s);
    // The second parameter is 3 above its library value of 5, and its share of 3.4 applies to 20
    // cm, so it is scaled to the 25 cm typed first.
    EXPECT_EQ(QuantityOf(scaled, kLime), 34); // 17 + 5 × 0.85 + 25/20 × 3 × 3.4
    EXPECT_EQ(scaled.AdjustState(), u"+2×5; +3/20×25×3"_s);
    EXPECT_EQ(scaled.Name(), u"路基掺石灰 压实厚度25cm 掺灰量8％"_s);

    TKvRationRecord& crossed = ApplyRation(u"2-3-1-1"_s);
    TypeParameter(1, u"8"_s);
    TypeParameter(2, u"4"_s);
    // The thickness is 2 below its library value and the other parameter 3 above. The last term is
    // their product, −2 × 3 = −6 times an auxiliary ration of its own, which corrects one change
    // for the other.
    EXPECT_EQ(QuantityOf(crossed, kTruck), 0.92); // 0.7 − 2 × 0.07 + 3 × 0.15 − 6 × 0.015
    EXPECT_EQ(crossed.AdjustState(), u"+2×-2; +3×3; +4×-6"_s);
}

TEST_F(SampleAdjustments, DistanceChoosesTheVariantAlsoForAReplacedTruck)
{
    TKvRationRecord& ration = ApplyRation(u"1-1-11-3"_s);
    TKvGLJRecord& truck = Line(ration, kTruck);
    // The reference taken before the replacement is used after it, so the line has to remain the
    // same record. The distances go up to 21 and back to 2, which makes the variant switch in both
    // directions.
    Adjust().ReplaceLineGLJ(truck, KeyOf(u"8007014"_s), m_libId);
    const std::pair<QString, double> cases[] = {{u"5"_s, 9.8}, {u"6"_s, 10.2}, {u"21"_s, 25.8}, {u"2"_s, 6.2}};
    for (const auto& [distance, shifts] : cases) {
        TypeParameter(1, distance);
        EXPECT_EQ(truck.Quantity(), shifts) << qPrintable(distance);
    }

    ChooseVariant(1);
    EXPECT_EQ(ration.AdjustState(), u"+5×2; 8007017换8007014"_s);
    auto& variants = Adjust().lmvMultiMinorRation();
    EXPECT_EQ(variants.GetCellDisplayText(1, variants.FindColumn(u"Selected")->Index()), u"True"_s);
}

TEST_F(SampleAdjustments, CoefficientChoosesThePlantAndUntickingRestoresIt)
{
    TKvRationRecord& ration = ApplyRation(u"2-1-7-1"_s);
    TypeParameter(1, u"30"_s);
    Tick(11);
    // The coefficient moves the work from one plant to the other: the first drops to 0 and the
    // second takes over. Unticking has to restore both.
    EXPECT_EQ(QuantityOf(ration, u"8003011"_s), 0);
    EXPECT_EQ(QuantityOf(ration, u"8003012"_s), 0.27); // 10 × 0.009 + 0.24 × 0.75

    Tick(11, false);
    EXPECT_EQ(QuantityOf(ration, u"8003011"_s), 0.36);
    EXPECT_EQ(QuantityOf(ration, u"8003012"_s), 0);

    ChooseVariant(1);
    // The link works both ways: choosing the variant ticks the coefficient that belongs to it.
    EXPECT_TRUE(Adjust().FindCoefficient(ration.ID(), 11)->Selected());
}

TEST_F(SampleAdjustments, LibraryCoefficients)
{
    TKvRationRecord& digging = ApplyRation(u"1-1-9-2"_s);
    Tick(2);
    Tick(1);
    EXPECT_EQ(QuantityOf(digging, kLabour), 3.68);
    EXPECT_EQ(QuantityOf(digging, kExcavator), 1.955);
    // Coefficient 2 was ticked first, but the text does not follow the order of ticking.
    EXPECT_EQ(digging.AdjustState(), u"土方不需装车时; 挖湿土"_s);
    auto& view = Adjust().lmvXSAdjust();
    EXPECT_EQ(view.GetCellDisplayText(2, view.FindColumn(u"Name")->Index()), u"洞内用洞外项目"_s);
    EXPECT_EQ(view.GetCellDisplayText(3, view.FindColumn(u"Name")->Index()), u"自定义系数"_s);

    TKvRationRecord& base = ApplyRation(u"2-1-4-1"_s);
    Tick(9);
    Tick(10);
    EXPECT_EQ(QuantityOf(base, kLabour), 17);
    // Both 9 and 10 were ticked, yet the text names one choice.
    EXPECT_EQ(base.AdjustState(), u"分3层拌和、碾压"_s);

    TKvRationRecord& steel = ApplyRation(u"4-4-8-2"_s);
    Tick(16);
    EXPECT_EQ(QuantityOf(steel, u"2001001"_s), 0);
    EXPECT_EQ(QuantityOf(steel, u"2001002"_s), 1.025);

    TKvRationRecord& bought = ApplyRation(u"4-6-1-3"_s);
    Tick(19);
    // 10.2 × 1.01.
    EXPECT_EQ(QuantityOf(bought, u"1601030"_s), 10.302);
    Tick(19, false);
    EXPECT_EQ(QuantityOf(bought, u"1601030"_s), 10.2);
}

TEST_F(SampleAdjustments, ProportionsBalanceAndFollowAReplacedMaterial)
{
    TKvRationRecord& ration = ApplyRation(u"2-1-4-1"_s);
    TypeProportion(kLime, u"6.004"_s);
    // 6.004 is rounded to 6, and the next material gives up the 1 that was added, 80 to 79. Lime
    // goes from 21.6 to 21.6 × 6 / 5 = 25.92.
    EXPECT_EQ(ration.AdjustState(), u"15:6:79"_s);
    EXPECT_EQ(QuantityOf(ration, kLime), 25.92);
    TypeProportion(u"5505016"_s, u"84"_s);
    // For the last material the balance wraps round to the first, 100 − 6 − 84 = 10.
    EXPECT_EQ(Adjust().GetProportionInfo(ration.ID()), u"配比[5501009:5503003:5505016]=[10:6:84]"_s);

    ExpectQuestion(u"编号[5509001]已被工料机[5509001-32.5级水泥--t]占用"_s, Answer::Ok);
    TypeLine(Line(ration, kLime), u"Code", kCement);
    // The new material takes over the share of the lime it replaces, and with it the quantity.
    EXPECT_EQ(QuantityOf(ration, kCement), 25.92);
    ExpectHint(u"不能重复添加"_s);
    EXPECT_FALSE(Adjust().ReplaceLineGLJ(Line(ration, kCement), KeyOf(u"5505016"_s), m_libId));

    // Setting the share directly skips the balancing, so the sum is no longer 100. The
    // recalculation then warns and ignores the proportions, which puts the line back to 21.6.
    Adjust().ProportionsOf(ration.ID()).front().SetProportion(9.4);
    ExpectWarning(u"配合比加起来不等于100%"_s);
    Adjust().AdjustRation(ration);
    EXPECT_EQ(QuantityOf(ration, kCement), 21.6);
}

TEST_F(SampleAdjustments, AShareThatLeavesTheMixOutOfAHundredIsRefused)
{
    TKvRationRecord& ration = ApplyRation(u"2-1-4-1"_s); // 粉煤灰 15, 熟石灰 5, 碎石 80
    const QString before = Picture(ration.ID());
    const struct
    {
        QString typed;
        QString warning;
    } cases[] = {
        {u"150"_s, u"[粉煤灰]的配合比应在0到100之间。"_s},
        {u"1e300"_s, u"[粉煤灰]的配合比应在0到100之间。"_s},
        {u"-5"_s, u"[粉煤灰]的配合比应在0到100之间。"_s},
        // 熟石灰 would take 100 − (30 + 80).
        {u"30"_s, u"将[粉煤灰]的配合比改为30会使[熟石灰]的配合比成为-10，配合比不能为负数，已恢复原值。"_s},
    };
    for (const auto& c : cases) {
        ExpectWarning(c.warning);
        TypeProportion(u"5501009"_s, c.typed);
        EXPECT_EQ(Picture(ration.ID()), before) << qPrintable(c.typed);
    }

    TypeProportion(u"5501009"_s, u"20"_s);               // 熟石灰 takes the 0 that is left
    EXPECT_EQ(QuantityOf(ration, u"5501009"_s), 85.333); // 64 × 20 / 15
    EXPECT_EQ(QuantityOf(ration, kLime), 0);
}

TEST_F(SampleAdjustments, AnEntryThatLeavesAResourceBelowNothingIsRefused)
{
    TKvRationRecord& haul = ApplyRation(u"1-1-6-2"_s); // 人工 146, and 6 more for each 10 m beyond 20 m
    const QString before = Picture(haul.ID());
    // (−1000 − 20) / 10 is −102 steps of 6, and 146 − 612 = −466.
    ExpectWarning(u"将辅助定额“运距m”改为-1000会使[人工]的消耗量成为-466，消耗量不能为负数，已恢复原值。"_s);
    TypeParameter(1, u"-1000"_s);
    EXPECT_EQ(Picture(haul.ID()), before);
    ExpectWarning(u"将自定义系数改为“人工×-1; 材料×1; 机械×1”会使[人工]的消耗量成为-146"_s);
    TypeFactor(FactorPart::Labour, u"-1"_s);
    EXPECT_EQ(Picture(haul.ID()), before);
    ExpectWarning(u"消耗量不能为负数。"_s);
    TypeLine(Line(haul, kLabour), u"CustomQuantity", u"-1"_s);
    EXPECT_EQ(Picture(haul.ID()), before);
    ExpectHint(u"数值超出范围。"_s);
    TypeParameter(1, u"1e300"_s);
    EXPECT_EQ(Picture(haul.ID()), before);
    ExpectHint(u"数值超出范围。"_s); // it fits, but the ration's fees would not
    TypeLine(Line(haul, kLabour), u"CustomQuantity", u"10000000000000"_s);
    EXPECT_EQ(Picture(haul.ID()), before);

    TypeParameter(1, u"10"_s); // a shorter haul: 146 − 6
    EXPECT_EQ(QuantityOf(haul, kLabour), 140);
    // (−223 − 20) / 10 = −24.3 counts as 24 steps. A 25th would give 146 − 150 = −4 and be
    // refused.
    TypeParameter(1, u"-223"_s); // 24 steps short: 146 − 144
    EXPECT_EQ(QuantityOf(haul, kLabour), 2);
}

TEST_F(SampleAdjustments, OilStoneRatioAndAsphaltFollowEachOther)
{
    const QString asphalt = u"3001001"_s;
    bool hasRate = false;
    QObject pane;
    // The connection ends with "pane". As hasRate is declared before it, the flag outlives the
    // lambda that writes to it.
    QObject::connect(&Adjust(), &TKvRAdjustData::RateRowsChanged, &pane, [&](bool has) { hasRate = has; });
    TKvRationRecord& ration = ApplyRation(u"2-2-11-1"_s);
    EXPECT_TRUE(hasRate);
    TKvYSRateRecord& rate = *Adjust().lmvYSRate().GetRecord(0);

    Type(Adjust().lmvYSRate(), rate, u"YSRate", u"5"_s);
    // The ratio and the asphalt are proportional: 106 belongs to 4.5, so 5 gives 106 × 5 / 4.5 =
    // 117.778. The other way round, 127.2 / 106 × 4.5 = 5.4.
    EXPECT_EQ(ration.AdjustState(), u"3001001量117.778"_s);
    TypeLine(Line(ration, asphalt), u"CustomQuantity", u"127.2"_s);
    EXPECT_EQ(Adjust().GetYSRateValue(ration.ID()), 5.4);
    // Clearing the ratio returns both it and the asphalt to the library values.
    Type(Adjust().lmvYSRate(), rate, u"YSRate", {});
    EXPECT_EQ(Adjust().GetYSRateValue(ration.ID()), rate.RYSRate());
    EXPECT_EQ(QuantityOf(ration, asphalt), 106);

    ApplyRation(u"1-1-9-2"_s);
    EXPECT_FALSE(hasRate);
}

} // namespace
} // namespace kovalt
