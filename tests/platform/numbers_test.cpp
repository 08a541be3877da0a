#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/values/decimal_digits.h"
#include "platform/variant.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <limits>
#include <random>

namespace kovalt {
namespace {

TEST(Currency, ProductsAndQuotientsRoundTiesToEven)
{
    EXPECT_EQ(0.0005_yuan * 0.5_yuan, 0.0002_yuan);
    EXPECT_EQ(0.0007_yuan * 0.5_yuan, 0.0004_yuan);
    EXPECT_EQ(-0.0007_yuan * 0.5_yuan, -0.0004_yuan);
    EXPECT_EQ(2_yuan / 3_yuan, 0.6667_yuan);
    EXPECT_EQ(2_yuan / -3_yuan, -0.6667_yuan);
    EXPECT_EQ(0.0001_yuan / 2, 0_yuan);
    EXPECT_EQ(900'000'000'000.0001_yuan * 1000_yuan, 900'000'000'000'000.1_yuan);
    EXPECT_EQ((7.5_yuan).ToInteger(), 8);
    EXPECT_EQ((-6.5_yuan).ToInteger(), -6);
    EXPECT_EQ(Currency::FromFloat(1.23456), 1.2346_yuan);
}

TEST(Currency, NeverWrapsAround)
{
    const Currency large = 900'000'000'000'000_yuan;
    EXPECT_THROW(large + large, ArithmeticError);
    EXPECT_THROW(-large - large, ArithmeticError);
    EXPECT_THROW(large * 2, ArithmeticError);
    EXPECT_THROW(large * large, ArithmeticError);
    EXPECT_THROW(large / 0.5_yuan, ArithmeticError);
    EXPECT_THROW(1_yuan / 0_yuan, ArithmeticError);
    EXPECT_THROW(Currency::FromFloat(1e15), ArithmeticError);
    EXPECT_THROW(Currency::FromFloat(std::nan("")), ArithmeticError);
}

TEST(Currency, TextIsExactToTheLastDigit)
{
    for (const QString& text : {u"0"_s, u"-0.0001"_s, u"1200"_s, u"922337203685477.5807"_s, u"-922337203685477.5808"_s})
        EXPECT_EQ(Currency::Parse(text).ToString(), text);
    EXPECT_EQ(Currency::Parse(u" 1.00005 "), 1_yuan);
    EXPECT_EQ(Currency::Parse(u"1.000051"), 1.0001_yuan);
    EXPECT_EQ(Currency::Parse(u"9.99995"), 10_yuan);
    EXPECT_EQ(Currency::Parse(u"1.5e3"), 1500_yuan);
    EXPECT_EQ(Currency::Parse(u"9e-9"), 0_yuan);
    EXPECT_THROW(Currency::Parse(u"922337203685477.5808"), ConversionError);
}

TEST(NumberFormat, GeneralFormHasFifteenDigits)
{
    const std::pair<double, const char*> cases[] = {
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {1200, "1200"},
        {2.0 / 3, "0.666666666666667"},
        {0.00001, "0.00001"},
        {-1e-6, "-1E-6"},
        {1e15, "1E15"},
        {999999999999999, "999999999999999"},
        {1.5e300, "1.5E300"},
        {1234567.89, "1234567.89"},
        {123456789012345.6, "123456789012346"},
        {std::numeric_limits<double>::denorm_min(), "4.94065645841247E-324"},
    };
    for (const auto& [value, text] : cases)
        EXPECT_EQ(FloatToStr(value).toStdString(), text);
    EXPECT_EQ(FloatToStr(1.0L / 3), u"0.333333333333333"_s);
    EXPECT_EQ(FormatFixed(2.675, 2), u"2.68"_s);
    EXPECT_EQ(FormatFixed(-0.004, 2), u"0.00"_s);
    EXPECT_EQ(FormatFixed(0.05_yuan, 3), u"0.050"_s);
}

TEST(NumberFormat, Patterns)
{
    const std::tuple<QStringView, double, const char*> cases[] = {
        {u"#,##0.##", 1234567.891, "1,234,567.89"},
        {u"#,##0.##", -999.999, "-1,000"},
        {u"#,##0.##", 0, "0"},
        {u"0.00", -0.001, "0.00"},
        {u"0.0##", 0.0625, "0.063"},
        {u"#.##", 0.5, ".5"},
        {u"#.##", 0, ""},
        {u".00", 12.5, "12.50"},
        {u"0000", 12, "0012"},
        {u"0", 0.5, "1"},
        {u"0.00%", 12.5, "12.50%"},
        {u"\"No.\"00-00", 12345, "No.123-45"},
        {u"0.0;(0.0);-", -2, "(2.0)"},
        {u"0.0;(0.0);-", -0.01, "-"},
        {u"0.0;(0.0)", -0.01, "0.0"},
        {u"0.##;;''", 0, ""},
        {u"0.00E+00", 12345, "1.23E+04"},
        {u"0.00E+00", 0.09999, "1.00E-01"},
        {u"", 1.25, "1.25"},
    };
    for (const auto& [pattern, value, text] : cases)
        EXPECT_EQ(FormatFloat(pattern, value).toStdString(), text) << pattern.toString().toStdString();
    EXPECT_EQ(FormatFloat(u"#,##0.0000", 123456789012345.6789_yuan), u"123,456,789,012,345.6789"_s);
}

TEST(NumberFormat, ParsingAcceptsOnlyWholeNumerals)
{
    EXPECT_EQ(StrToFloat(u" -1.5E+2 "), -150);
    EXPECT_EQ(StrToFloat(u".1"), 0.1L);
    EXPECT_EQ(StrToFloat(u"3.14159265358979323846264"), 3.14159265358979323846264L);
    for (const char16_t* text : {u"", u".", u"-", u"1e", u"1,000", u"1 2", u"+-1", u"nan", u"inf", u"1e999", u"１"})
        EXPECT_FALSE(TryStrToFloat(text)) << QString::fromUtf16(text).toStdString();

    EXPECT_EQ(StrToInt(u" -12"), -12);
    EXPECT_EQ(StrToInt(u"0x1F"), 31);
    EXPECT_EQ(StrToInt(u"$FFFFFFFF"), -1);
    for (const char16_t* text : {u"", u"$", u"1.0", u"12 ", u"--1", u"2147483648"})
        EXPECT_FALSE(TryStrToInt(text)) << QString::fromUtf16(text).toStdString();
}

TEST(NumberFormat, HalfEvenAndDecimalColumns)
{
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(-3.5), -4);
    EXPECT_EQ(RoundHalfEven(2.675, 2), 2.68);
    EXPECT_EQ(RoundHalfEven(2.665, 2), 2.66);
    EXPECT_EQ(RoundHalfEven(0.005, 2), 0);
    EXPECT_EQ(RoundHalfEven(-1250, -2), -1200);
    EXPECT_EQ(ToDecimal(0.1 + 0.2), 0.3);
    EXPECT_EQ(ToDecimal(1.0 / 3), 0.333333333333333);
    EXPECT_THROW(ToDecimal(1e400L), ArithmeticError);
}

// Short decimals and their neighbours are seen without printing them, with the result that printing gives.
TEST(NumberFormat, ADecimalColumnTakesWhatFifteenDigitsGive)
{
    EXPECT_EQ(ToDecimal(std::nextafter(0.3, 1.0)), 0.3);
    EXPECT_EQ(ToDecimal(std::nextafter(123.45678, 0.0)), 123.45678);
    std::mt19937_64 random(3);
    for (int i = 0; i < 200'000; ++i) {
        const auto steps = static_cast<std::int64_t>(random() % (std::uint64_t{1} << (i % 50))) * (i % 3 ? 1 : -1);
        const long double step = i % 2 ? 1e-5L : 1e-6L;
        double value = static_cast<double>(step * steps);
        if (i % 5 == 0)
            value = std::nextafter(value, i % 10 ? 1e300 : -1e300);
        ASSERT_EQ(ToDecimal(value), DecimalDigits::Of(value).ToDouble()) << steps;
    }
}

// Where a neighbour of a short decimal could print otherwise: below powers of ten and of two, at the smallest and
// largest short decimals, at the rounding's halves, and in extended precision.
TEST(NumberFormat, TheNeighboursOfShortDecimalsTakeWhatFifteenDigitsGive)
{
    const double centres[] = {1e8,
                              999999999.999999,
                              999999999.5,
                              1e9,
                              1e-6,
                              1.5e-6,
                              5e-7,
                              1e-5,
                              0.1,
                              0.3,
                              0.5,
                              1,
                              8,
                              10,
                              100,
                              1e6,
                              8388608,
                              1e15,
                              123456.789012,
                              0.000999,
                              2e-7,
                              1e-300,
                              5e-324};
    for (const double centre : centres) {
        for (const double sign : {1.0, -1.0}) {
            double below = sign * centre;
            double above = sign * centre;
            for (int step = 0; step < 3; ++step) {
                for (const double value : {below, above}) {
                    ASSERT_EQ(std::bit_cast<std::uint64_t>(ToDecimal(value)),
                              std::bit_cast<std::uint64_t>(DecimalDigits::Of(value).ToDouble()))
                        << std::hexfloat << value;
                }
                below = std::nextafter(below, -1e300);
                above = std::nextafter(above, 1e300);
            }
            for (const Extended value : {sign * static_cast<Extended>(centre) * (1 + 0x1p-60L),
                                         sign * static_cast<Extended>(centre) * (1 - 0x1p-60L)}) {
                ASSERT_EQ(ToDecimal(value), DecimalDigits::Of(value).ToDouble()) << std::hexfloat << value;
            }
        }
    }
}

TEST(DateTime, DayNumbersAndTexts)
{
    EXPECT_EQ(DateTime::Parse(u"2016-1-1"), DateTime(42370));
    EXPECT_EQ(DateTime::Parse(u"2016年1月2日 18:00"), DateTime(42371.75));
    EXPECT_EQ(DateTime::Parse(u"6:00:00"), DateTime(0.25));
    EXPECT_EQ(DateTime::Parse(u"1899/12/29 6:00"), DateTime(-1.25));
    for (const char16_t* text : {u"", u"2015-2-29", u"2016-1-1 25:00", u"2016-1-1x", u"abc"})
        EXPECT_FALSE(DateTime::TryParse(text));

    EXPECT_EQ(DateTime(42370).ToString(), u"2016-01-01"_s);
    EXPECT_EQ(DateTime(-1.25).ToString(), u"1899-12-29 6:00:00"_s);
    EXPECT_EQ(DateTime(42370.9999999999).ToString(), u"2016-01-02"_s);
    const DateTime moment = DateTime::FromDate({2024, 3, 5}, {14, 7, 1, 9});
    EXPECT_EQ(moment.Format(u"YYYY-MM-DD hh.mm.ss.zzz"), u"2024-03-05 14.07.01.009"_s);
    EXPECT_EQ(moment.Format(u"yy年m月d日 dddd 'day' h:nn am/pm"), u"24年3月5日 星期二 day 2:07 pm"_s);
}

TEST(Variant, Converts)
{
    EXPECT_EQ(Variant().ToCurrency(), 0_yuan);
    EXPECT_EQ(Variant("2.5").ToInt(), 2);
    EXPECT_EQ(Variant(true).ToString(), u"True"_s);
    EXPECT_FALSE(Variant("FALSE").ToBool());
    EXPECT_TRUE(Variant("-1").ToBool());
    EXPECT_EQ(Variant(922337203685477).ToCurrency(), 922337203685477_yuan);
    EXPECT_EQ(Variant("2016-01-01").ToDateTime(), DateTime(42370));
    EXPECT_THROW(Variant("").ToDouble(), ConversionError);
    EXPECT_THROW(Variant(1e10).ToInt(), ConversionError);
}

TEST(Variant, ComparesAcrossTypes)
{
    const Variant ascending[] = {{}, -1, false, 0.1_yuan, 0.5, DateTime(2), "10", "B", "a", "啊", "一"};
    for (const Variant& a : ascending) {
        for (const Variant& b : ascending) {
            EXPECT_EQ(CompareVariants(a, b) < 0, &a < &b);
            EXPECT_EQ(a == b, &a == &b);
        }
    }
    EXPECT_EQ(Variant(0.1), Variant(0.1_yuan));
    EXPECT_EQ(Variant("1"), Variant(1));
}

} // namespace
} // namespace kovalt
