/*
 * Runs the code and title helpers over tables of inputs with fixed expected results: reading and
 * splitting codes, ordering bills and titles, and looking up values in named maps. The fixture
 * adds scripted prompts to gtest, so a test announces a hint or warning before the call that
 * raises it. Direct lookups and mapped query columns read the same maps, so one changed map row
 * can show up in several tests.
 */
#include "foundation/codes/chinese_numerals.h"
#include "foundation/codes/code_order.h"
#include "foundation/codes/code_parts.h"
#include "foundation/codes/ration_code.h"
#include "foundation/codes/value_maps.h"
#include "platform/strings.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <map>

namespace kovalt {
namespace {

class Codes : public testing::Test, public ScriptedPrompts
{};

TEST_F(Codes, RationCodesAreReadWithOrWithoutDashes)
{
    // At length 8 the parts after the first take 2, 2 and 3 digits: 1-2-3-4 is 1|02|03|004 =
    // 10203004. With three parts the last one still fills the final three digits, so 1-2-3 is
    // 1|02|00|003 = 10200003. At length 5, 1-1-1 is 1|01|01 = 10101.
    const struct
    {
        QString typed;
        int length;
        int kind;
        int code; // 0 when refused
        QString text;
    } cases[] = {
        {"1-2-3-4", 8, 0, 10203004, "1-2-3-4"},
        {"41107012", 0, 10, 41107012, "4-11-7-12"},
        {"补A1-1-1-1", 8, 1, 10101001, "补A1-1-1-1"},
        {"1-2-3", 8, 0, 10200003, "1-2-3"},
        {"1-1-1", 5, 0, 10101, "1-1-1"},
        {" 1101001", 7, 2, 1101001, "1-1-1-1"},
        {"12-34", 8, 3, 1234, "12-34"},
        {"123456", 6, 0, 123456, "123456"},
        {"1-2", 8, 0},
        {"-1-1-1", 8, 0},
        {"A-1-1-1", 8, 0},
        {"1-1-1-x", 8, 0},
        {"1-1-1-1-1", 8, 0},
        {"1010100", 8, 0},
        {"99999999999", 8, 0},
        {"1-1-1-1", 9, 0},
    };
    for (const auto& c : cases) {
        // A refusal becomes a default RationCode, which has to equal the rows that leave out code
        // and text.
        const auto parsed = ParseRationCode(c.typed, c.length, c.kind).value_or(RationCode{});
        EXPECT_EQ(parsed.code, c.code) << c.typed.toStdString();
        EXPECT_EQ(parsed.text, c.text);
    }
    // At length 8 the last part is the final three digits without leading zeros, 014 giving 14. At
    // length 6 it is what follows the first digit.
    EXPECT_EQ(RationCodeLastPart("10203014", 8, 0), "14");
    EXPECT_EQ(RationCodeLastPart("123456", 6, 0), "23456");
}

TEST_F(Codes, ARefusedRationCodeIsExplainedOnRequest)
{
    ExpectHint("定额号需大于或等于8位数字。请重新输入。");
    EXPECT_FALSE(ParseRationCode("1010100", 8, 0, CodeMessages::Show));
    ExpectHint("请按格式 [1-1-1] 或 [10101] 输入定额号。");
    EXPECT_FALSE(ParseRationCode("abc", 5, 0, CodeMessages::Show));
    // A length outside the range draws a warning but does not stop the reading, unlike the two
    // refusals above.
    ExpectWarning("定额号长度应在5位到8位之间！");
    EXPECT_TRUE(ParseRationCode("1234", 4, 0, CodeMessages::Show));
}

TEST_F(Codes, PartsArePaddedSplitAndCountedOn)
{
    using Columns = std::array<QString, 4>;
    // Digits are padded to three places and letters raised to upper case. A lone letter takes four
    // places, 000A, while "e 2" falls into two parts, 00E and 002.
    EXPECT_EQ(PadCodeParts("101-1-a"), "101-001-000A");
    EXPECT_EQ(PadCodeParts("1 - e 2"), "001-00E-002");
    // The number of parts picks the column, and the leading 1 is dropped. A second part that ends
    // the code is written as a Chinese numeral, so 12 gives 十二; with more parts the earlier
    // columns stay empty, and the fourth takes the whole rest, 5-6.
    EXPECT_EQ(SplitBudgetItemCode("1-12"), (Columns{"十二"}));
    EXPECT_EQ(SplitBudgetItemCode("1-2-3"), (Columns{"", "3"}));
    EXPECT_EQ(SplitBudgetItemCode("1-2-3-4-5-6"), (Columns{"", "", "", "5-6"}));
    EXPECT_EQ(SplitBudgetItemCode("100"), Columns{});
    EXPECT_EQ(SplitBudgetItemCode("GD01"), Columns{"GD01"});
    // The number keeps its width, so 09 goes to 10 and 010 to 009. A result that needs another
    // digit, falls to zero or starts from a letter gives an empty text.
    EXPECT_EQ(IncrementCodeNumber("A-09", 1), "A-10");
    EXPECT_EQ(IncrementCodeNumber("A-010", -1), "A-009");
    EXPECT_EQ(IncrementCodeNumber("A-99", 1), "");
    EXPECT_EQ(IncrementCodeNumber("1-1", -1), "");
    EXPECT_EQ(IncrementCodeNumber("1-a", 1), "");
    EXPECT_EQ(PrefixedLastDashPart("202", "101-3"), "202-3");
    EXPECT_EQ(PrefixedLastDashPart("", "101-"), "1");
    EXPECT_EQ(SplitCode7("20010031"), (std::array<QString, 3>{"20", "01", "0031"}));
    // Numerals are replaced where they stand, and the text around them is kept.
    EXPECT_EQ(ChineseDigitsToNumber("十、十五、二十、第二十五章"), "10、15、20、第25章");
}

TEST_F(Codes, StakeMarksGiveALength)
{
    // The marks read as 12345 and 13045 metres, whose difference of 700 is returned as 0.7
    // kilometres. The case of the K does not matter.
    EXPECT_EQ(StakeRangeLength("k12+345", "K13+045"), 0.7);
    // An empty mark gives 0 without a hint; a filled one that lacks the metres, such as K12 below,
    // also raises the hint.
    EXPECT_EQ(StakeRangeLength("", "K13+045"), 0);
    ExpectHint("您输入的起止桩号有误!");
    EXPECT_EQ(StakeRangeLength("K12", "K13+045"), 0);
}

TEST_F(Codes, BillsAreOrderedByCodeThenName)
{
    // Number parts compare by value, so 2 comes before 10 and 九 before 十一, and Arabic numbers come
    // before Chinese ones. Letters ignore case. The name decides when the codes are equal, and its
    // numbers also count by value, 200 before 1000.
    const std::array<QString, 4> ascending[] = {
        {"1-2", "", "1-10", ""},        {"101", "", "101-1", ""},
        {"101-1-a", "", "101-1-B", ""}, {"-5", "", "-12", ""},
        {"九", "", "十一", ""},         {"99", "", "一", ""},
        {"102", "", "GD01", ""},        {"", "清单 第200章", "", "清单 第1000章"},
        {"1", "路基", "1", "桥梁"},
    };
    for (const auto& [code1, name1, code2, name2] : ascending) {
        // Checking both directions proves that swapping the arguments flips the sign, which a sort
        // depends on.
        EXPECT_LT(CompareCodeNameItems(code1, name1, code2, name2), 0) << (code1 + name1).toStdString();
        EXPECT_GT(CompareCodeNameItems(code2, name2, code1, name1), 0) << (code1 + name1).toStdString();
    }
    EXPECT_EQ(CompareCodeNameItems("GD01", "", "GD02", ""), 1);
    EXPECT_GT(CompareCodeNameItems("", "……", "", "路基"), 0);
}

TEST_F(Codes, ReportTitlesAreOrderedNaturally)
{
    // The two runs of twenty digits exceed an unsigned 64-bit integer, so converting digit runs to
    // such numbers could not order them. For bracketed titles the kind counts before the number:
    // 估总2 precedes 预总1.
    const std::pair<QString, QString> ascending[] = {
        {"A2", "a10"},
        {"1-2", "1-10"},
        {"1-2", "1-2-1"},
        {"01表", "01-1表"},
        {"封面", "01表"},
        {"99999999999999999998", "99999999999999999999"},
        {"【预总1】", "封面"},
        {"【概总1】", "01表"},
        {"【估总2】", "【预总1】"},
        {"【预总1】", "【预总2】"},
        {"【招预总1】", "A2"},
    };
    for (const auto& [first, second] : ascending) {
        EXPECT_LT(CompareCodesNatural(first, second), 0) << first.toStdString();
        EXPECT_GT(CompareCodesNatural(second, first), 0) << first.toStdString();
    }
    EXPECT_EQ(CompareCodesNatural("封面", "【预总1】"), 1);
    EXPECT_EQ(CompareCodesNatural("【预总1】", "【预总1】"), 0);
}

TEST_F(Codes, ValueMapsTakeTheFirstRowThatMatchesIgnoringCase)
{
    const ValueMap& feeKinds = GetValueMap(u"Map_GetFeeKind_GS");
    // The two numbers are the column searched and the column returned: tf is sought in column 2
    // and answered from column 0.
    EXPECT_EQ(LookupValue(feeKinds, u"tf", 2, 0), u"1"_s);
    EXPECT_EQ(LookupValue(feeKinds, u"13", 0, 2), u"GCJGJG(BJYH)"_s);
    // Two rows give DEJAFⅡ; the first one's reference comes back.
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_Formula_Bill"), u"{DEJAFⅡ}", 2, 0), u"@523"_s);
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_Formula_Budget"), u"@17", 0, 2), u"{JRG}"_s);
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_WinterValues"), u"冬二区Ⅰ -1～-4", 0, 1), u"3"_s);
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_Area"), u"广东", 0, 1), u"440000"_s);
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_CarTaxLib"), u"广东车船税标准(2019)", 0, 1), u"CCSBZ-440000-2019"_s);
    // A row with an empty key is never the answer to an empty value.
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_CarTaxLib"), u"", 1, 0), QString());
    // An unknown map name yields an empty map instead of an error, so a lookup in it simply finds
    // nothing.
    EXPECT_EQ(GetValueMap(u"Map_Nothing").RowCount(), 0);
    EXPECT_EQ(LookupValue(GetValueMap(u"Map_Nothing"), u"1", 0, 1), QString());
}

TEST_F(Codes, ValueMapsHaveTheirRows)
{
    // Adding or dropping a row in one of these maps means changing its count here too.
    const struct
    {
        QStringView name;
        int rows;
    } maps[] = {{u"Map_GetFeeKind_GS", 18}, {u"Map_FeeParams", 19},     {u"Map_WinterValues", 11},
                {u"Map_RainValues", 22},    {u"Map_HighlandValues", 8}, {u"Map_SandValues", 10},
                {u"Map_DriveCarValues", 9}, {u"Map_WarmValues", 8},     {u"Map_YesNoValues", 2},
                {u"Map_Area", 31},          {u"Map_Formula_Bill", 27},  {u"Map_Formula_Budget", 35},
                {u"Map_FeeRateLib", 39},    {u"Map_CarTaxLib", 80},     {u"Map_RationLib", 260}};
    for (const auto& map : maps)
        EXPECT_EQ(GetValueMap(map.name).RowCount(), map.rows) << map.name.toString().toStdString();
    EXPECT_EQ(TenderPropertyMap().RowCount(), 21);
}

TEST_F(Codes, RationLibraryCodesAreUniqueAndInTheirForm)
{
    const ValueMap& libs = GetValueMap(u"Map_RationLib");
    std::map<QString, QString> nameOfCode;
    for (int row = 0; row < libs.RowCount(); ++row) {
        const QString name = libs.Cell(row, 0).toString();
        const QString code = libs.Cell(row, 1).toString();
        // Rows without a code would otherwise collide under the same empty key.
        if (code.isEmpty())
            continue;
        // For a repeated code emplace keeps the first name, and place points to that entry, so the
        // later name is compared with the first.
        const auto [place, added] = nameOfCode.emplace(code, name);
        // One library stands in the table twice, under the same name.
        EXPECT_TRUE(added || place->second == name) << code.toStdString();
    }
    EXPECT_EQ(LookupValue(libs, u"部颁公路工程预算定额(2018)", 0, 1), u"YSDE-000000-2018-86"_s);
    EXPECT_EQ(LookupValue(libs, u"广东省市政工程综合定额(2018)", 0, 1), u"GD 4 2018"_s);
    EXPECT_EQ(LookupValue(libs, u"新疆沙漠概算定额(2008)(营改增)2018格式", 0, 1), u"GSDE-650000 -2008-01"_s);
    EXPECT_EQ(LookupValue(libs, u"部颁单个工料机定额库(2018)", 0, 1), QString());
}

TEST_F(Codes, MappedQueryColumnsNameTheirTranslation)
{
    // The four parts are the field, the map, the column searched and the column returned.
    EXPECT_TRUE(IsMappedField(u"CostTypeNo@Map_GetFeeKind_GS@0@2"));
    EXPECT_FALSE(IsMappedField(u"CostTypeNo"));
    const auto mapped = MapFieldValue(u"CostTypeNo@Map_GetFeeKind_GS@0@2", u"13");
    ASSERT_TRUE(mapped);
    EXPECT_EQ(mapped->first, u"CostTypeNo"_s);
    EXPECT_EQ(mapped->second, u"GCJGJG(BJYH)"_s);
    // A column beyond the map still gives a result with an empty value, whereas a missing part or
    // columns that are not numbers give no result at all.
    EXPECT_EQ(MapFieldValue(u"CostTypeNo@Map_GetFeeKind_GS@0@9", u"13")->second, QString());
    EXPECT_FALSE(MapFieldValue(u"CostTypeNo@Map_GetFeeKind_GS@0", u"13"));
    EXPECT_FALSE(SplitMappedField(u"a@b@c@d"));
}

} // namespace
} // namespace kovalt
