/*
 * Checks the tokenizer for formulas and the graph in which formulas refer to one another by ID.
 * Setting a formula turns its names into references and refuses cycles; asking for a value then
 * works through the references and keeps the results. The fixture's hook supplies the values of
 * nodes without a formula and records the path by which each was reached, so the tests can see
 * what was calculated again.
 */
#include "foundation/expressions/exp_parser.h"
#include "foundation/expressions/exprs_graph.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "support/printers.h"
#include "support/scripted_prompts.h"

#include <gmock/gmock.h>

namespace kovalt {
namespace {

using testing::ElementsAre;

const QString kCycleWarning = u"输入的公式不能被正确计算，因为计算某些变量被循环引用"_s;

TEST(ExpParser, CutsAFormulaIntoTokens)
{
    using enum TokenKind;
    const std::pair<TokenKind, const char*> tokens[] = {
        {Symbol, "F_12"}, {Operator, "*"},   {Float, "1.5e-3"}, {Character, "@"}, {Integer, "$1F"}, {Integer, "2"},
        {Symbol, "E"},    {Character, "费"}, {String, "it'sA"}, {Integer, "3"},   {Character, "."}, {End, ""},
    };
    // The parser already stands on its first token once built, so the loop checks before it moves
    // on. In the text, 2E has no exponent digits and splits in two, while the doubled quote and
    // #65 join into the single string it'sA.
    TExpParser parser(u" F_12*1.5e-3@$1F\n2E费'it''s'#65 3."_s);
    for (const auto& [kind, text] : tokens) {
        EXPECT_EQ(parser.Token(), kind) << text;
        EXPECT_EQ(parser.TokenString(), QString(text));
        parser.NextToken();
    }
    EXPECT_EQ(TExpParser(u"$1F"_s).TokenInt(), 31);
    EXPECT_THAT([] { TExpParser(u"\n'open"_s); }, testing::ThrowsMessage<Error>("Invalid string constant on line 2"));
}

/// A node without a formula is worth its own ID.
class FormulaGraph : public testing::Test, public ScriptedPrompts
{
protected:
    FormulaGraph()
    {
        graph.SetOnGetValue([this](int id, FormulaContext, FormulaPath path) {
            paths.emplace_back(path.begin(), path.end());
            return id;
        });
    }

    TExprsGraphNode& Node(int id) const { return *graph.FindNode(id); }

    TExprsGraph graph;
    std::vector<std::vector<int>> paths;
};

TEST_F(FormulaGraph, NamesBecomeReferences)
{
    // A cell name becomes an ID of row * 65536 + column: A1 is 65537, and AB12 is 12 * 65536 + 28
    // = 786460. In the stored formula @0 and @1 count the node's own references, so a1 shares @0
    // with A1.
    graph.SetExpression(7, u"SQRT(A1) + ab12 * 2 - a1"_s);
    EXPECT_EQ(Node(7).Formula(), u"SQRT(@0)+@1*2-@0"_s);
    EXPECT_EQ(Node(7).GetDisplayExpression(), u"SQRT(##65537)+##786460*2-##65537"_s);
    graph.SetOnGetNodeName([](int id, int kind) { return id == 65537 ? u"{甲%1}"_s.arg(kind) : QString(); });
    EXPECT_EQ(Node(7).GetDisplayExpression(2), u"SQRT({甲2})+##786460*2-{甲2}"_s);
}

TEST_F(FormulaGraph, EveryFormulaIsRoundedBeforeItIsUsed)
{
    graph.SetDigits(2);
    graph.SetExpression(10, u"-@1/3"_s);
    // Node 10 is rounded to -0.33 first, so this is 2 + 0.99 + 2*4 = 10.99; unrounded thirds would
    // give 11.
    graph.SetExpression(11, u"2-@10*3+2@4"_s);
    graph.SetExpression(12, u"@11/0"_s);
    EXPECT_EQ(Node(11).GetValue(), 10.99);
    // The brackets around 4 keep 2@4 a product; without them it would read as 24.
    EXPECT_EQ(Node(11).ValueText(), u"2--0.33*3+2(4)"_s);
    EXPECT_EQ(Node(12).GetValue(), 0);
}

TEST_F(FormulaGraph, ValuesAreKeptUntilResetUnlessTheHookForbidsIt)
{
    graph.SetExpression(10, u"@1+@11"_s);
    graph.SetExpression(11, u"@1+@2"_s);
    const int outerPath[] = {99, 10};
    EXPECT_EQ(Node(10).Calculate({}, outerPath), 4);
    EXPECT_EQ(Node(10).GetValue(), 4);
    // Node 1 is asked for once and its value serves node 11 as well; the second request for node
    // 10 asks for nothing.
    EXPECT_THAT(paths, ElementsAre(ElementsAre(99, 10, 1), ElementsAre(99, 10, 11, 2)));

    paths.clear();
    graph.SetOnCalculated([](int, FormulaContext, std::optional<double>) { return false; });
    // The 4 kept from before has to go first, or the hook's refusal would not show. After that
    // node 1 is asked for twice, once along each path.
    graph.ResetValues();
    EXPECT_EQ(Node(10).GetValue(), 4);
    EXPECT_THAT(paths, ElementsAre(ElementsAre(10, 1), ElementsAre(10, 11, 1), ElementsAre(10, 11, 2)));
}

TEST_F(FormulaGraph, ANodeStaysWhileItIsReferenced)
{
    graph.SetExpression(1, u"@2"_s);
    graph.SetExpression(2, u"40"_s);
    // A blank text removes the formula, but node 1 still refers to node 2, which is now worth its
    // own ID.
    graph.SetExpression(2, u" "_s);
    EXPECT_EQ(Node(1).GetValue(), 2);
    graph.SetExpression(1, {});
    graph.SetExpression(2, {});
    EXPECT_EQ(graph.Count(), 0);
}

TEST_F(FormulaGraph, CyclesAreRefused)
{
    ExpectWarning(u"节点被循环引用"_s);
    EXPECT_THROW(graph.SetExpression(7, u"@7"_s), Abort);

    graph.SetExpression(1, u"@2"_s);
    // A longer cycle is refused with a false result, whereas a node that names itself throws
    // Abort.
    ExpectWarning(kCycleWarning);
    EXPECT_FALSE(graph.SetExpression(2, u"@1"_s));
    EXPECT_FALSE(Node(2).HasExpression());
}

TEST_F(FormulaGraph, AFormulaGivenUpHalfWayLeavesNoCycle)
{
    graph.SetExpression(1, u"@2"_s);
    ExpectWarning(u"非法表达式@1+@x"_s);
    EXPECT_FALSE(graph.SetExpression(2, u"@1 + @x"_s));
    // @1 was read before the error; had its reference stayed, nodes 1 and 2 would form a cycle.
    EXPECT_FALSE(Node(2).ReferencesID(1));
    // An unclosed string throws from the tokenizer instead of raising a warning, and the reference
    // must be dropped on that way out too.
    EXPECT_THROW(graph.SetExpression(2, u"@1+'"_s), Error);
    EXPECT_FALSE(Node(2).ReferencesID(1));

    ExpectWarning(u"非法表达式"_s);
    graph.SetExpression(3, u"@4+@"_s);
    EXPECT_EQ(Node(3).GetValue(), 0);
}

TEST_F(FormulaGraph, LongChainsWithManyPathsTakeLinearWork)
{
    constexpr int kLast = 5000;
    // Each node works out to its own ID, as 2(n-1) - (n-2) = n. The number of paths grows like the
    // Fibonacci numbers, so following them one by one would never finish.
    for (int id = 3; id <= kLast; ++id)
        graph.SetExpression(id, u"2*@%1-@%2"_s.arg(id - 1).arg(id - 2));
    EXPECT_EQ(Node(kLast).GetValue(), kLast);

    EXPECT_TRUE(graph.SetExpression(kLast - 1, u"@%1"_s.arg(kLast - 2)));
    ExpectWarning(kCycleWarning);
    // This link closes a cycle through the whole chain, so the search for cycles must also visit a
    // node once and not once per path.
    EXPECT_FALSE(graph.SetExpression(1, u"@%1"_s.arg(kLast)));
}

} // namespace
} // namespace kovalt
