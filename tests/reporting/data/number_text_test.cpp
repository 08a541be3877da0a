/*
 * Pins the exact text in which report values are printed, from bare numbers up to complete field
 * and total values. The rounding and grouping tests work on text, so a value can keep digits that
 * a double would lose, while the capitals start from doubles and dates. The last test joins these
 * steps: data type, display settings and options together decide rounding, grouping and the
 * enclosing prefix and suffix. No state is shared between the tests.
 */
#include "reporting/engine/data/number_text.h"

#include "platform/errors.h"
#include "reporting/engine/data/value_text.h"
#include "support/printers.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

TEST(ReportNumberText, RecognisesNumbers)
{
    // A blank inside a number is accepted by default, so "1 2" passes here and fails below with
    // Blanks::Refuse. An exponent needs digits on both sides, and a leading plus or a full-width
    // digit is refused.
    for (const QString text : {"12", "-2", "1.5E-3", ".5", "1 2"})
        EXPECT_TRUE(IsNumberText(text)) << text.toStdString();
    for (const QString text : {"", " ", "-", "1.2.3", "E5", "1E", "1-2", "+1", "１"})
        EXPECT_FALSE(IsNumberText(text)) << text.toStdString();
    EXPECT_FALSE(IsNumberText(u"1 2", Blanks::Refuse));
    EXPECT_TRUE(IsIntegerText(u"-3"));
    EXPECT_FALSE(IsIntegerText(u"1.0"));
    EXPECT_TRUE(LooksNumeric(u" -12.5% "));
    EXPECT_FALSE(LooksNumeric(u"12-5"));
}

TEST(ReportNumberText, RoundsInDecimalAtAnySize)
{
    // With decimal places, a half rounds away from zero on the written digits: 1.005 gives 1.01,
    // although the nearest double lies below 1.005. At zero places a half goes to the even
    // neighbour, so 2.5 gives 2 and 3.5 gives 4. A result of zero loses its minus sign,
    // 040101001001 keeps its leading zero, and a negative place count or a text that is no number
    // changes nothing.
    const struct
    {
        QString text;
        int decimals;
        QString filled;
        QString bare;
    } cases[] = {{"3.14159", 2, "3.14", "3.14"},
                 {"2.996", 2, "3.00", "3"},
                 {"1.5", 3, "1.500", "1.5"},
                 {"1.005", 2, "1.01", "1.01"},
                 {"-0.125", 2, "-0.13", "-0.13"},
                 {"2.5", 0, "2", "2"},
                 {"3.5", 0, "4", "4"},
                 {"2.51", 0, "3", "3"},
                 {"-0.001", 2, "0.00", "0"},
                 {"-0.4", 0, "0", "0"},
                 {"2147483647.126", 2, "2147483647.13", "2147483647.13"},
                 {"99999999999.5", 0, "100000000000", "100000000000"},
                 {"1.25E-6", 7, "0.0000013", "0.0000013"},
                 {"1E-7", 2, "0.00", "0"},
                 {"1.5E15", 1, "1500000000000000.0", "1500000000000000"},
                 {"040101001001", 0, "040101001001", "040101001001"},
                 {"1.239", -1, "1.239", "1.239"},
                 {"101-1", 2, "101-1", "101-1"},
                 {".", 2, ".", "."}};
    for (const auto& [text, decimals, filled, bare] : cases) {
        EXPECT_EQ(FormatNumberText(text, decimals, ZeroFill::On), filled);
        EXPECT_EQ(FormatNumberText(text, decimals, ZeroFill::Off), bare);
    }
}

TEST(ReportNumberText, GroupsThousands)
{
    // The sign does not count as a digit, so -123 gets no separator, and digits after the point
    // stay ungrouped.
    const std::pair<QString, QString> cases[] = {{"1234567.5", "1,234,567.5"},
                                                 {"-123456", "-123,456"},
                                                 {"-123", "-123"},
                                                 {"1000.12345", "1,000.12345"},
                                                 {"K1000", "K1000"}};
    for (const auto& [text, grouped] : cases)
        EXPECT_EQ(GroupThousands(text, u","), grouped);
}

TEST(ReportNumberText, WritesAmountsAndDatesInCapitals)
{
    // Amounts are rounded to two places first, so -0.004 becomes zero and loses its sign word. A
    // gap between digits is written as a single 零 however many zeros it spans, as in 100000500.
    // 1e12 can still be written, 1e13 throws.
    const std::pair<double, QString> cases[] = {{0, "零元整"},
                                                {-0.004, "零元整"},
                                                {-0.5, "负伍角整"},
                                                {0.05, "伍分"},
                                                {1.005, "壹元零壹分"},
                                                {100.05, "壹佰元零伍分"},
                                                {1234.5, "壹仟贰佰叁拾肆元伍角整"},
                                                {10000, "壹万元整"},
                                                {100500, "壹拾万零伍佰元整"},
                                                {100000000, "壹亿元整"},
                                                {100000500, "壹亿零伍佰元整"},
                                                {100005000, "壹亿零伍仟元整"},
                                                {2000300000.07, "贰拾亿零叁拾万元零柒分"},
                                                {1e12, "壹万亿元整"}};
    for (const auto& [amount, capitals] : cases)
        EXPECT_EQ(AmountInCapitals(amount), capitals);
    EXPECT_THROW(AmountInCapitals(1e13), ArithmeticError);
    EXPECT_EQ(DateInCapitals({2026, 12, 21}, u"YMD"), u"二零二六年十二月二十一日"_s);
    EXPECT_EQ(DateInCapitals({2030, 10, 5}, u"M/D"), u"十月/五日"_s);
}

TEST(ReportValueText, FormatsByDataType)
{
    // With ShowZero off, a zero Double, Int or Date prints nothing, but a zero Decimal still
    // prints 0.00 and the Char "0" stays. Zero is judged after rounding: 0.004 at two places
    // vanishes too. An empty text gets no prefix or suffix.
    const TShowInfoRec show{.ShowZero = false, .Precision = 2, .Thousands = ",", .Prefix = "(", .Suffix = ")"};
    const struct
    {
        ReportDataType type;
        Variant value;
        QString text;
    } cases[] = {{ReportDataType::Double, 1234.565, "(1,234.57)"},
                 {ReportDataType::Double, 0.004, ""},
                 {ReportDataType::Decimal, 0.0, "(0.00)"},
                 {ReportDataType::Int, 1234, "(1234)"},
                 {ReportDataType::Int, 0, ""},
                 {ReportDataType::String, "1234", "(1,234.00)"},
                 {ReportDataType::Char, "0", "(0)"},
                 {ReportDataType::Bool, true, "(TRUE)"},
                 {ReportDataType::Date, DateTime(36526.5), "(2000-01-01)"},
                 {ReportDataType::Date, 0, ""}};
    for (const auto& [type, value, text] : cases)
        EXPECT_EQ(FieldValueText({.DataType = type, .Values = {value}}, 0, show, {.ThousandsSeparator = true}), text);

    TSumRec total;
    total.ShowInfo = show;
    EXPECT_EQ(TotalText(1200.5, total, {.PadDecimals = false}), u"(1200.5)"_s);
    total.Capital = true;
    EXPECT_EQ(TotalText(20, total, {}), u"(贰拾元整)"_s);
}

} // namespace
} // namespace kovalt
