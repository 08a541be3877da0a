/*
 * Reads adjustment texts into lists of TResiveInfo items and compares them with the expected ones,
 * with no project or ration involved. One resolver takes texts by line, the other takes segments
 * closed by semicolons, and both produce the same item type, so whatever applies the items need
 * not know the notation. The last test covers the text form of the labour, material and machine
 * factors, both written and read.
 */
#include "model/adjustments/glj_factors.h"
#include "model/adjustments/texts/resolvers.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

using enum ResiveKind;

struct Case
{
    QString text;
    // In the order in which the resolver must return them. One text may give several items or
    // none.
    std::vector<TResiveInfo> items;
};

// Bad or partial input is mostly tolerated here. An unreadable factor counts as 1, as does a
// factor that is left out; a proportion without a figure is 0, and a figure without a name is
// dropped. In a Factors item with code 1, Factor is labour, Value material and Value2 machine.
// Grades move behind the name, so "M7.5混" becomes "混M7.5". The sh codes follow no plain offset:
// sh5 gives 10005, but sh60 gives 10040.
TEST(AdjustTexts, LineDialect)
{
    const Case cases[] = {
        {u"[1001001] 量 2.5"_s, {{.Kind = Quantity, .Code = u"1001001"_s, .Value = 2.5}}},
        {u"[3005004]水 量 3"_s, {{.Kind = Quantity, .Code = u"3005004"_s, .Name = u"水"_s, .Value = 3}}},
        {u"[3005004]水 价 4"_s, {{.Kind = Price, .Code = u"3005004"_s, .Name = u"水"_s, .Value = 4}}},
        {u"[sh5] 换 [sh60]砼"_s, {{.Kind = ReplaceByCode, .Code = u"10005"_s, .NewCode = u"10040"_s, .Text = u"砼"_s}}},
        {u"定额*1.05\r\n定额*abc"_s,
         {{.Kind = Factors, .Code = u"0"_s, .Factor = 1.05}, {.Kind = Factors, .Code = u"0"_s, .Factor = 1}}},
        {u"人*1.1;材*1.2;机*1.3"_s, {{.Kind = Factors, .Code = u"1"_s, .Value = 1.2, .Value2 = 1.3, .Factor = 1.1}}},
        {u"材*1.2"_s, {{.Kind = Factors, .Code = u"1"_s, .Value = 1.2, .Value2 = 1, .Factor = 1}}},
        {u"+8 * 2"_s, {{.Kind = MinorRation, .Code = u"8"_s, .Factor = 2}}},
        {u"实际厚度 18cm"_s, {{.Kind = MinorRation, .Code = u"-1"_s, .Name = u"压实厚cm"_s, .Factor = 18}}},
        {u"M7.5混 换 M10混"_s, {{.Kind = ReplaceByName, .Name = u"混M7.5"_s, .Text = u"混M10"_s}}},
        {u"M5混 换 [sh2]"_s, {{.Kind = ReplaceByName, .NewCode = u"10002"_s, .Name = u"混M5"_s}}},
        {u"增:[897]砂\n增:M5混"_s,
         {{.Kind = Addition, .Code = u"897"_s, .Name = u"砂"_s},
          {.Kind = Addition, .Code = u"-1"_s, .Name = u"混M5"_s}}},
        {u"删 [897]砂\n删 水"_s, {{.Kind = Quantity, .Code = u"897"_s}, {.Kind = Quantity, .Name = u"水"_s}}},
        {u"配比[水泥：碎 石]=[6：94：1]"_s, {{.Kind = Proportions, .Proportions = {{u"水泥"_s, 6}, {u"碎石"_s, 94}}}}},
        {u"配比[石油沥青：砂]=[5]"_s, {{.Kind = AsphaltRate, .Proportions = {{u"石油沥青"_s, 5}, {u"砂"_s, 0}}}}},
        {u"固化材料: *1.15"_s, {{.Kind = Coefficient, .Name = u"粉体喷射搅拌桩桩径65cm"_s, .Text = u"*1.15"_s}}},
        {u"实际桩径(cm)：定额*0.940"_s,
         {{.Kind = Coefficient, .Name = u"桩径130cm以内"_s, .Text = u"桩径220cm以内"_s}}},
        {u"钢筋抽换: [2001001] 换 [2001002]"_s,
         {{.Kind = Coefficient, .Name = u"用HRB400替换HPB300"_s, .Text = u"[2001001] 换 [2001002]"_s}}},
        {u"碎石改砾石: 删 水"_s, {{}, {.Kind = Quantity, .Name = u"水"_s}}},
        {u"["_s, {{.Kind = Price}}},
        {u" "_s, {}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(TRationResolver().Resolve(c.text) == c.items) << qPrintable(c.text);
    // Every line gives one item, and the line break at the very end adds none.
    EXPECT_EQ(TRationResolver().Resolve(u"定额*2\n"_s.repeated(50'000)).size(), 50'000u);
}

// A segment counts only once its semicolon is there, so the same text without it gives nothing,
// and an empty segment ends the reading: in "添897;;添898;" the second addition is lost. An addition
// with a quantity becomes two items, one without gets the value 1. A list of factors is taken as
// such only if each part is a factor; otherwise the whole segment is kept as coefficient text.
TEST(AdjustTexts, SegmentDialect)
{
    const Case cases[] = {
        {u"添1001001量2;"_s,
         {{.Kind = Addition, .Code = u"1001001"_s}, {.Kind = Quantity, .Code = u"1001001"_s, .Value = 2}}},
        {u"添1001001量2"_s, {}},
        {u"添897;;添898;"_s, {{.Kind = Addition, .Code = u"897"_s, .Value = 1}}},
        {u"+8×-2; +12/20×25×3;"_s,
         {{.Kind = MinorRation, .Code = u"8"_s, .Factor = -2},
          {.Kind = MinorRation, .Code = u"12"_s, .Value = 20, .Value2 = 25, .Value3 = 23, .Factor = -999}}},
        {u"[定额×1.2];"_s, {{.Kind = Factors, .Code = u"0"_s, .Factor = 1.2}}},
        {u"[人工×1.1, 机械×0.9];"_s, {{.Kind = Factors, .Code = u"1"_s, .Value = 1, .Value2 = 0.9, .Factor = 1.1}}},
        // Without the brackets, as the national standard's files give them back.
        {u"人工×1.1;+2;"_s,
         {{.Kind = Factors, .Code = u"1"_s, .Value = 1, .Value2 = 1, .Factor = 1.1},
          {.Kind = MinorRation, .Code = u"2"_s}}},
        {u"人工×1.1, 机械×0.9;定额×1.2;"_s,
         {{.Kind = Factors, .Code = u"1"_s, .Value = 1, .Value2 = 0.9, .Factor = 1.1},
          {.Kind = Factors, .Code = u"0"_s, .Factor = 1.2}}},
        {u"人工×1.1, 挖湿土;"_s, {{.Kind = Coefficient, .Text = u"人工×1.1, 挖湿土"_s}}},
        {u"5509001换5509002;"_s, {{.Kind = ReplaceByCode, .Code = u"5509001"_s, .NewCode = u"5509002"_s}}},
        {u"M7.5换M10;"_s,
         {{.Kind = ReplaceByName,
           .NewCode = u"0"_s,
           .Name = u"M7.5水泥砂浆"_s,
           .Text = u"M10水泥砂浆"_s,
           .OldText = u"M7.5"_s,
           .NewText = u"M10"_s}}},
        {u"6:94;"_s, {{.Kind = ProportionsByPosition, .Proportions = {{{}, 6}, {{}, 94}}}}},
        {u"换土，用量加倍;"_s, {{.Kind = Coefficient, .Text = u"换土，用量加倍"_s}}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(TDrawingRationResolver().Resolve(c.text) == c.items) << qPrintable(c.text);
    // A quantity that is no number throws here, unlike the unreadable factor of the line notation,
    // which becomes 1.
    EXPECT_THROW(TDrawingRationResolver().Resolve(u"897量多;"_s), ConversionError);
}

TEST(AdjustTexts, FactorsAreReadAsFarAsTheyGo)
{
    const GLJFactors factors{1.1, 1, 0.9};
    EXPECT_EQ(FormatGLJFactors(factors), u"人工×1.1;材料×1;机械×0.9"_s);
    // The parts may come in any order, with blanks around them, and the material part may be
    // missing.
    EXPECT_TRUE(ParseGLJFactors(u" 机械 × 0.9; 人工×1.1"_s).wellFormed);

    const ParsedFactors damaged = ParseGLJFactors(u"人工×1.1;材料×多;机械×0.9"_s);
    EXPECT_FALSE(damaged.wellFormed);
    // The unreadable material factor stays at 1, which is also its value in the expected set, and
    // reading goes on after it: the machine factor behind it still arrives as 0.9.
    EXPECT_EQ(damaged.factors, factors);
}

} // namespace
} // namespace kovalt
