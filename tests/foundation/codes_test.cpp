#include "foundation/codes/chinese_numerals.h"
#include "foundation/codes/code_order.h"
#include "foundation/codes/code_parts.h"
#include "foundation/codes/ration_code.h"
#include "platform/strings.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class Codes : public testing::Test, public ScriptedPrompts
{};

TEST_F(Codes, RationCodesAreReadWithOrWithoutDashes)
{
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
        const auto parsed = ParseRationCode(c.typed, c.length, c.kind).value_or(RationCode{});
        EXPECT_EQ(parsed.code, c.code) << c.typed.toStdString();
        EXPECT_EQ(parsed.text, c.text);
    }
    EXPECT_EQ(RationCodeLastPart("10203014", 8, 0), "14");
    EXPECT_EQ(RationCodeLastPart("123456", 6, 0), "23456");
}

TEST_F(Codes, ARefusedRationCodeIsExplainedOnRequest)
{
    ExpectHint("定额号需大于或等于8位数字。请重新输入。");
    EXPECT_FALSE(ParseRationCode("1010100", 8, 0, CodeMessages::Show));
    ExpectHint("请按格式 [1-1-1] 或 [10101] 输入定额号。");
    EXPECT_FALSE(ParseRationCode("abc", 5, 0, CodeMessages::Show));
    ExpectWarning("定额号长度应在5位到8位之间！");
    EXPECT_TRUE(ParseRationCode("1234", 4, 0, CodeMessages::Show));
}

TEST_F(Codes, PartsArePaddedSplitAndCountedOn)
{
    using Columns = std::array<QString, 4>;
    EXPECT_EQ(PadCodeParts("101-1-a"), "101-001-000A");
    EXPECT_EQ(PadCodeParts("1 - e 2"), "001-00E-002");
    EXPECT_EQ(SplitBudgetItemCode("1-12"), (Columns{"十二"}));
    EXPECT_EQ(SplitBudgetItemCode("1-2-3"), (Columns{"", "3"}));
    EXPECT_EQ(SplitBudgetItemCode("1-2-3-4-5-6"), (Columns{"", "", "", "5-6"}));
    EXPECT_EQ(SplitBudgetItemCode("100"), Columns{});
    EXPECT_EQ(SplitBudgetItemCode("GD01"), Columns{"GD01"});
    EXPECT_EQ(IncrementCodeNumber("A-09", 1), "A-10");
    EXPECT_EQ(IncrementCodeNumber("A-010", -1), "A-009");
    EXPECT_EQ(IncrementCodeNumber("A-99", 1), "");
    EXPECT_EQ(IncrementCodeNumber("1-1", -1), "");
    EXPECT_EQ(IncrementCodeNumber("1-a", 1), "");
    EXPECT_EQ(PrefixedLastDashPart("202", "101-3"), "202-3");
    EXPECT_EQ(PrefixedLastDashPart("", "101-"), "1");
    EXPECT_EQ(SplitCode7("20010031"), (std::array<QString, 3>{"20", "01", "0031"}));
    EXPECT_EQ(ChineseDigitsToNumber("十、十五、二十、第二十五章"), "10、15、20、第25章");
}

TEST_F(Codes, StakeMarksGiveALength)
{
    EXPECT_EQ(StakeRangeLength("k12+345", "K13+045"), 0.7);
    EXPECT_EQ(StakeRangeLength("", "K13+045"), 0);
    ExpectHint("您输入的起止桩号有误!");
    EXPECT_EQ(StakeRangeLength("K12", "K13+045"), 0);
}

TEST_F(Codes, BillsAreOrderedByCodeThenName)
{
    const std::array<QString, 4> ascending[] = {
        {"1-2", "", "1-10", ""},        {"101", "", "101-1", ""},
        {"101-1-a", "", "101-1-B", ""}, {"-5", "", "-12", ""},
        {"九", "", "十一", ""},         {"99", "", "一", ""},
        {"102", "", "GD01", ""},        {"", "清单 第200章", "", "清单 第1000章"},
        {"1", "路基", "1", "桥梁"},
    };
    for (const auto& [code1, name1, code2, name2] : ascending) {
        EXPECT_LT(CompareCodeNameItems(code1, name1, code2, name2), 0) << (code1 + name1).toStdString();
        EXPECT_GT(CompareCodeNameItems(code2, name2, code1, name1), 0) << (code1 + name1).toStdString();
    }
    EXPECT_EQ(CompareCodeNameItems("GD01", "", "GD02", ""), 1);
    EXPECT_GT(CompareCodeNameItems("", "……", "", "路基"), 0);
}

TEST_F(Codes, ReportTitlesAreOrderedNaturally)
{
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

} // namespace
} // namespace kovalt
