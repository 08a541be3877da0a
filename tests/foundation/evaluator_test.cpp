/*
 * Feeds the evaluator formulas with known values, formulas with known errors, and long or random
 * texts it must survive. A result carries a value, an error and a position, and the tests hold
 * these three to one another: a failure has the value 0 and a position counted from 1, while a
 * valid result has position 0. The last test covers assignments whose placeholders are filled in
 * through hooks.
 */
#include "foundation/expressions/evaluator.h"
#include "foundation/expressions/uni_expression.h"
#include "platform/strings.h"
#include "support/printers.h"

#include <gtest/gtest.h>

#include <numbers>
#include <random>

namespace kovalt {
namespace {

using std::numbers::e;
using std::numbers::pi;

TEST(Evaluator, WorksOutValues)
{
    // A missing operator means multiplication of the same rank as division, so 6/2(3) is 3*3 = 9.
    // The minus sign binds more loosely than a power, so -2^2 is -4. Different kinds of bracket
    // may close one another, functions need no brackets, and EXP(-100), about 4E-44, counts as 0.
    const std::pair<const char*, double> cases[] = {
        {"1 + 2*3", 7},
        {"2PI", 2 * pi},
        {"2(3)", 6},
        {"(2)3", 6},
        {"[1+2}{4)", 12},
        {"6/2(3)", 9},
        {"50%", 0.5},
        {"3!", 6},
        {"(1+2)!", 6},
        {"-2^2", -4},
        {"3*-2^2", 12},
        {"2--3", 5},
        {"2^-3", 0.125},
        {"(-2)^3", -8},
        {"1.5e2+.5", 150.5},
        {"1E-2", 0.01},
        {"2EXP(1)", 2 * e},
        {"EXP(-100)", 0},
        {"sqrt(4)", 2},
        {"SQR9", 81},
        {"SQRT9", 3},
        {"ABS(-3)", 3},
        {"LOG1000", 3},
        {"LNG(EXP2)", 2},
        {"FACT0", 1},
        {"10^36", 1e36},
        {"SIN(PI/6)", 0.5},
        {"COS0", 1},
        {"TAN(PI/4)", 1},
        {"COT(PI/4)", 1},
        {"SEC(PI/3)", 2},
        {"CSC(PI/6)", 2},
        {"SINH(LNG2)", 0.75},
        {"COSH(LNG2)", 1.25},
        {"TANH(LNG2)", 0.6},
        {"COTH(LNG3)", 1.25},
        {"SECH(LNG2)", 0.8},
        {"CSCH(LNG3)", 0.75},
        {"ASIN.5", pi / 6},
        {"ASIN(-1)", -pi / 2},
        {"ACOS(-.5)", 2 * pi / 3},
        {"ACOS(-1)", pi},
        {"ACOS1", 0},
        {"ATAN1", pi / 4},
        {"12\r\n", 12},
    };
    for (const auto& [text, expected] : cases) {
        const auto result = EvaluateExpression(QString(text));
        EXPECT_TRUE(result.IsValid()) << text;
        EXPECT_DOUBLE_EQ(result.value, expected) << text;
    }
    // Powers group from the left: (2^3)^2 is 64, where grouping from the right would give 2^9 =
    // 512.
    EXPECT_EQ(CalcExpression(u"2^3^2"), 64);
}

TEST(Evaluator, ReportsErrorsWithTheirPosition)
{
    using enum ExpressionError;
    // An error found while calculating is placed at the last character of the operand: LNG0 gives
    // 4 and SQRT(-1) gives 8, its closing bracket. The overflow limit lies between 10^36, accepted
    // above, and 33!, about 8.7E36. A percent sign may follow a number but not a bracket, unlike
    // the factorial sign.
    const std::tuple<const char*, ExpressionError, int> cases[] = {
        {"1,5", InvalidCharacter, 2},
        {"1+米", InvalidCharacter, 3},
        {"1\r+2", InvalidCharacter, 2},
        {"", UnexpectedCharacter, 1},
        {"1 +", UnexpectedCharacter, 3},
        {"1)", UnexpectedCharacter, 2},
        {"(2)%", UnexpectedCharacter, 4},
        {"(1+2", Bracket, 5},
        {"(1,2)", Bracket, 3},
        {"2E", MalformedNumber, 2},
        {".", MalformedNumber, 1},
        {"1E999", MalformedNumber, 5},
        {"ABC(1)", UnknownFunction, 1},
        {"FACT(2.5)", Factorial, 9},
        {"10^37", Overflow, 5},
        {"FACT(33)", Overflow, 8},
        {"EXP(100)", Overflow, 8},
        {"LNG0", Overflow, 4},
        {"1E20*1E20", Overflow, 9},
        {"1/1E-320", Overflow, 8},
        {"0^2", Domain, 3},
        {"SQRT(-1)", Domain, 8},
        {"(-8)^.5", Domain, 7},
        {"ASIN2", Domain, 5},
        {"1/0", DivisionByZero, 3},
        {"(1/0)+1", DivisionByZero, 4},
        {"COT0", DivisionByZero, 4},
    };
    for (const auto& [text, error, position] : cases) {
        const auto result = EvaluateExpression(QString(text));
        EXPECT_EQ(result.error, error) << text;
        EXPECT_EQ(result.position, position) << text;
        EXPECT_EQ(result.value, 0) << text;
    }
}

TEST(Evaluator, SurvivesAnyText)
{
    // Nesting this deep would exhaust the stack of an evaluator that recursed without a limit, so
    // it has to end in an ordinary error.
    for (const QString& opening : {u"("_s, u"SIN"_s, u"-(2^"_s}) {
        const auto result = EvaluateExpression(opening.repeated(100'000));
        EXPECT_FALSE(result.IsValid());
        EXPECT_GT(result.position, 0);
    }
    // Length alone is no error: a flat sum of 100,001 ones is still worked out.
    EXPECT_EQ(CalcExpression(u"1+"_s.repeated(100'000) + u'1'), 100'001);

    const QStringList pieces = u"0 1 9E300 . E ( ) + - * / ^ ! % PI SQR EXP COTH TAN ACOS X 米"_s.split(u' ');
    // The fixed seed gives the same texts on each run, so a failure can be repeated.
    std::mt19937 random(1);
    for (int i = 0; i < 20'000; ++i) {
        QString text;
        for (int length = i % 10; length > 0; --length)
            text += pieces[random() % pieces.size()];
        const auto result = EvaluateExpression(text);
        ASSERT_TRUE(std::isfinite(result.value)) << text.toStdString();
        ASSERT_EQ(result.IsValid(), result.position == 0) << text.toStdString();
        // An error at the end of the text may point one place past its last character; for an
        // empty text that is 1.
        ASSERT_LE(result.position, text.size() + 1) << text.toStdString();
    }
}

TEST(UniExpression, AssignsTheRoundedValueOfItsPlaceholders)
{
    // The value of {y} holds another placeholder, and {loop} refers to itself.
    const QMap<QString, QString> values = {
        {u"{x}"_s, u"1.5"_s}, {u"{y}"_s, u"{x}*2"_s}, {u"{loop}"_s, u"{loop}{loop}"_s}};
    QString assigned;
    TKvUniExpression expression;
    // Without the hooks there is nowhere to send a value, so even a plain assignment is refused.
    EXPECT_FALSE(expression.Execute(u"A=1"_s, {}, 0));
    expression.SetOnGetValue([&](const QString& name, const QString&) { return values.value(name); });
    expression.SetOnSetValue([&](const QString& target, const QString& context, const QString& value) {
        assigned = context + u':' + target + u'=' + value;
    });
    // The text in assigned survives from earlier runs, so it is read only after a success.
    const auto run = [&](const QString& text) { return expression.Execute(text, u"R1"_s, -2) ? assigned : QString(); };

    EXPECT_EQ(run(u"A = {x}*2"_s), u"R1:A=3"_s);
    // The sum is 1.5 + 1.5 + 1 = 4, with {X} read like {x} and the wide brackets like plain ones.
    // Divided by {y} = 3 and rounded to two decimals by the -2, it gives 1.33.
    EXPECT_EQ(run(u"{B}=（{x}+{X}+【1】）/({y})"_s), u"R1:{B}=1.33"_s);
    // A broken placeholder does not stop the assignment; the target receives 0.
    EXPECT_EQ(run(u"A=2*{x"_s), u"R1:A=0"_s);
    EXPECT_EQ(run(u"A=}+{x}"_s), u"R1:A=0"_s);
    // A placeholder that contains itself is refused, and nothing is assigned.
    EXPECT_EQ(run(u"A={loop}"_s), QString());
    EXPECT_EQ(run(u"{x}*2"_s), QString());
}

} // namespace
} // namespace kovalt
