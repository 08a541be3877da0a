/*
 * Checks rounding of doubles, money and other precisions, then the reading of numbers from unit
 * texts and loosely typed values. Tables fix the results for ties and near-ties, where the binary
 * value may lie just off the decimal one. Two larger tests run generated amounts through
 * RoundToDigits() twice, as money and as a double, and want the same bits, so a change to one way
 * must be matched in the other.
 */
#include "foundation/numbers/money.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/numbers/rounding.h"
#include "foundation/numbers/variant_values.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <bit>
#include <random>
#include <vector>

namespace kovalt {
namespace {

using enum RoundMode;

TEST(Rounding, DoublesRoundAsStoredTotalsExpect)
{
    // 2.675 is stored a little below its written value and still gives 2.68, so Nearest nudges
    // upwards before it rounds. -2.5 thus goes up to -2, though with a positive exponent -1250
    // goes down to -1300. Up has no such tolerance: 2.0000000000000004 gives 3.
    const struct
    {
        int exponent;
        RoundMode mode;
        double value;
        double expected;
    } cases[] = {
        {-2, Nearest, 2.675, 2.68},
        {-2, Nearest, 1.005, 1.01},
        {-2, Nearest, -1.005, -1.00},
        {0, Nearest, 2.5, 3},
        {0, Nearest, -2.5, -2},
        {-1, Nearest, -0.25, -0.2},
        {0, Nearest, -2.51, -3},
        {-2, Nearest, 123456789.125, 123456789.13},
        {-2, Nearest, 1e30, 1e30},
        {2, Nearest, 1250, 1300},
        {2, Nearest, -1250, -1300},
        {-2, Up, 1.001, 1.01},
        {0, Up, -1.5, -1},
        {0, Up, 2.0000000000000004, 3},
        {-2, Up, 5, 5},
        {-2, TowardZero, 1.019, 1.01},
        {0, TowardZero, 2.9999999999999996, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<double>(RoundDoubleTo(c.exponent, c.mode, c.value)), c.expected) << c.value;
    // A small negative amount must become plain zero, not a negative zero that still carries its
    // sign.
    EXPECT_FALSE(std::signbit(RoundToDigits(-0.001, 2)));
}

TEST(Rounding, MoneyTakesTheSameStepsOnEitherSideOfAHundredBillion)
{
    // Expected values are in ten-thousandths of a yuan: 1234.5678 to two digits is 1234.57, or
    // 12345700. In the case ending in .994 the nudge makes it .995, which rounds up to a full
    // hundred billion.
    const struct
    {
        double yuan;
        int digits;
        std::int64_t tenThousandths;
    } cases[] = {
        {1234.5678, 2, 12345700},
        {-1234.5678, 2, -12345700},
        {2.675, 2, 26800},
        {-1.005, 2, -10000},
        {7.5, 0, 80000},
        {-7.5, 0, -70000},
        {7, 0, 70000},
        {0.00005, 4, 1},
        {123456789.12345, 4, 1234567891235},
        // The nudge grows with the value: a thousandth here.
        {99999999999.994, 2, 1000000000000000},
        {250000000000.126, 2, 2500000000001300},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundMoney(c.yuan, c.digits).Raw(), c.tenThousandths) << c.yuan;
    EXPECT_EQ(RoundToDigits(0.0123456, 3), 0.012);
    EXPECT_EQ(RoundToDigits(-5.4321, 1), -5.4);
    EXPECT_EQ(RoundToDigits(1e15, 2), 1e15);
}

TEST(Rounding, AnAmountInTenThousandthsRoundsToTheSameDoubleAsItsDouble)
{
    const struct
    {
        std::int64_t tenThousandths;
        int digits;
        double expected;
    } cases[] = {
        {26750, 2, 2.68}, {26749, 2, 2.67},    {50, 2, 0.01},        {49, 2, 0},         {70000, 0, 7},
        {75000, 0, 8},    {123456, 3, 12.346}, {123455, 6, 12.3455}, {-26750, 2, -2.67},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RoundToDigits(Currency::FromRaw(c.tenThousandths), c.digits), c.expected) << c.tenThousandths;

    // Every digit count, halves and near-halves, up to and past the billion yuan where the general way takes over.
    std::mt19937_64 random(7);
    for (int i = 0; i < 1'000'000; ++i) {
        // The range widens with i up to 2^47 ten-thousandths, about 14 billion yuan, then starts
        // again; the fixed seed repeats the same amounts on every run.
        const std::int64_t scale = std::int64_t{1} << (i % 48);
        const std::int64_t raw = static_cast<std::int64_t>(random() % scale) * (i % 5 ? 1 : -1) + (i % 7 ? 0 : 50);
        const int digits = i % 7;
        const Currency amount = Currency::FromRaw(raw);
        // Compared as bits because == would take 0 and -0 for equal.
        ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundToDigits(amount, digits)),
                  std::bit_cast<std::uint64_t>(RoundToDigits(amount.ToDouble(), digits)))
            << raw << " to " << digits;
    }
}

// The amounts where the whole-number way could part from the general one: ties and their neighbours at every
// magnitude, and on either side of the bound above which the general way takes over for each count of digits.
TEST(Rounding, AnAmountRoundsLikeItsDoubleAtTiesAndBounds)
{
    std::vector<std::int64_t> anchors;
    for (std::int64_t power = 1; power <= 100'000'000'000'000; power *= 10)
        anchors.insert(anchors.end(), {power, 3 * power, 7 * power - 10000});
    std::vector<std::int64_t> amounts;
    for (const std::int64_t anchor : anchors) {
        for (std::int64_t offset = -12; offset <= 12; ++offset)
            amounts.push_back(anchor + offset);
        // Half a yuan, half a tenth, half a hundredth and half a thousandth, each with its two
        // neighbours.
        for (const std::int64_t half : {5000, 500, 50, 5}) {
            for (std::int64_t offset = -1; offset <= 1; ++offset)
                amounts.push_back(anchor + half + offset);
        }
    }
    for (const std::int64_t raw : amounts) {
        for (const std::int64_t sign : {1, -1}) {
            const Currency amount = Currency::FromRaw(sign * raw);
            for (int digits = -2; digits <= 8; ++digits) {
                ASSERT_EQ(std::bit_cast<std::uint64_t>(RoundToDigits(amount, digits)),
                          std::bit_cast<std::uint64_t>(RoundToDigits(amount.ToDouble(), digits)))
                    << sign * raw << " to " << digits;
            }
        }
    }
}

TEST(Rounding, EachPrecisionHasItsOwnEpsilon)
{
    // 2.675f lies just under 2.675: the wider tolerance for singles reaches it, the one for
    // doubles does not.
    EXPECT_EQ(static_cast<double>(RoundSingleTo(-2, Nearest, 2.675f)), 2.68);
    EXPECT_EQ(static_cast<double>(RoundDoubleTo(-2, Nearest, 2.675f)), 2.67);
    // 2^-50 is between the two epsilons; the further 2^-62 does not fit a double.
    EXPECT_EQ(RoundExtendedTo(0, Nearest, 0.5L - 0x1p-50L), 1);
    EXPECT_EQ(RoundExtendedTo(0, Nearest, 0.5L - 0x1p-50L - 0x1p-62L), 0);
    EXPECT_EQ(RoundToSixSignificant(1234.5678f), 1234.57);
    EXPECT_EQ(RoundToSixSignificant(0.123456789f), 0.123457);
}

TEST(Rounding, TruncationAgreesWithAConversionToInteger)
{
    std::mt19937_64 random(1);
    for (int i = 0; i < 100'000; ++i) {
        // 64 random bits scaled by 2^-1 or less stay below 2^63, so the conversion to int64 cannot
        // overflow; the smallest scale, 2^-70, leaves pure fractions.
        const long double x = std::ldexp(static_cast<long double>(random()), -1 - i % 70) * (i % 3 ? 1 : -1);
        ASSERT_EQ(RoundToPowerOfTen(0, TowardZero, x), static_cast<std::int64_t>(x));
    }
}

TEST(Rounding, ValuesOutOfRangeAreErrors)
{
    EXPECT_THROW(RoundToDigits(1e19, 0), ArithmeticError);
    // Scaled by four digits this is above 10^19, past what 64 signed bits hold, although 1e15 to
    // two digits is still accepted.
    EXPECT_THROW(RoundToDigits(1e15 + 0.5, 4), ArithmeticError);
    EXPECT_THROW(RoundToDigits(INFINITY, 2), ArithmeticError);
    EXPECT_THROW(RoundToDigits(NAN, 2), ArithmeticError);
}

TEST(NumberTexts, UnitsAreReadByTheirLeadingNumber)
{
    EXPECT_EQ(StrToFloatDefOne(u" 12.5kg"), 12.5);
    EXPECT_EQ(StrToFloatDefOne(u"kg"), 1);
    EXPECT_EQ(DivideIntTexts(u"100m3", u"10m3"), 10);
    // A unit with no leading number counts as 1, so this is 1 / 10; the 3 of m3 does not lead.
    EXPECT_EQ(DivideIntTexts(u"m3", u"10m3"), 0.1);
    EXPECT_EQ(DivideIntTexts(u"100m3", u"0", false), 1);
    EXPECT_THROW(DivideIntTexts(u"1", u"0m"), ArithmeticError);
    EXPECT_EQ(UnitRatio(u"T"_s, u"kg"_s), 1000);
    EXPECT_EQ(UnitRatio(u"100kg"_s, u"t"_s), 0.1);
    // Tonnes and cubic metres do not convert into each other, so what remains is 10 / 1.
    EXPECT_EQ(UnitRatio(u"10t"_s, u"m3"_s), 10);
}

TEST(NumberTexts, TwoNumbersAreWrittenWithAtMostFourDecimals)
{
    // Two numbers fill two of the three places and the last %s stays as it is; 2 gets no trailing
    // zeros.
    EXPECT_EQ(FormatTwoRoundedNumbers(u"%s换%s，%s"_s, 1.23456, 2), u"1.2346换2，%s"_s);
}

TEST(VariantValues, EmptyReadsAsZeroAndNonsenseIsAnError)
{
    EXPECT_EQ(VariantToInt(u""), 0);
    EXPECT_EQ(VariantToCurrency(u"12.35"), 12.35_yuan);
    EXPECT_FALSE(VariantToBool({}));
    EXPECT_THROW(VariantToFloat(u"十"), ConversionError);
    EXPECT_EQ(VariantToFloatSafe(u"十"), 0);
    // Day 0 is 30 December 1899, which puts 2 January 2016 at 42371.
    EXPECT_EQ(VariantToDateTime(u"2016/1/2").Days(), 42371);
    EXPECT_TRUE(CopyVariantNullIfEmpty(u"").IsNull());
    EXPECT_FALSE(CopyVariantNullIfEmpty(0).IsNull());
}

} // namespace
} // namespace kovalt
