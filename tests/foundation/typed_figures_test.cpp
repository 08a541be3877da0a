#include "foundation/numbers/typed_figures.h"
#include "platform/strings.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

namespace kovalt {
namespace {

class TypedFigures : public testing::Test, public ScriptedPrompts
{};

// The figure a cell stores is the one typed: a formula worked out, never the digits left when its signs are dropped.
TEST_F(TypedFigures, AFormulaStoresTheFigureItWorksOutTo)
{
    const struct
    {
        QString typed;
        QString stored;
    } cases[] = {
        {u"2*3"_s, u"6"_s},       {u"100*1.2"_s, u"120"_s}, {u"1.1*0.9"_s, u"0.99"_s},
        {u"(2+1)"_s, u"3"_s},     {u"2^3"_s, u"8"_s},       {u"80000*0.9"_s, u"72000"_s},
        {u"（2+1）*2"_s, u"6"_s}, {u"1。5"_s, u"1.5"_s},    {u"-0.25"_s, u"-0.25"_s},
        {u" 1e3 "_s, u" 1e3 "_s}, {u""_s, u""_s},
    };
    for (const auto& [typed, stored] : cases) {
        SCOPED_TRACE(typed.toStdString());
        EXPECT_EQ(WorkOutTypedFigure(typed), stored);
    }
}

TEST_F(TypedFigures, WhatIsNoFigureIsRefusedWholeWithTheHint)
{
    const struct
    {
        QString typed;
        QString told;
        FigureKind kind = FigureKind::Decimal;
    } cases[] = {
        {u"abc"_s, u"此处只能输入数值或计算式"_s},
        {u"2*"_s, u"此处只能输入数值或计算式"_s},
        {u"6..7"_s, u"此处只能输入数值或计算式"_s},
        {u"0.51.2"_s, u"此处只能输入数值或计算式"_s},
        {u"1e16"_s, u"数值超出范围。"_s},
        {u"10^300"_s, u"数值超出范围。"_s},
        {u"2.5"_s, u"此处只能输入整数或计算式"_s, FigureKind::Whole},
        {u"6/4"_s, u"此处只能输入整数或计算式"_s, FigureKind::Whole},
    };
    for (const auto& [typed, told, kind] : cases) {
        SCOPED_TRACE(typed.toStdString());
        ExpectHint(told);
        EXPECT_EQ(WorkOutTypedFigure(typed, kind), std::nullopt);
        VerifyPrompts();
    }
    EXPECT_EQ(WorkOutTypedFigure(u"2*3"_s, FigureKind::Whole), u"6"_s);
}

} // namespace
} // namespace kovalt
