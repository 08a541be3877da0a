/*
 * Finds the functions that formulas name and checks their arguments before running them. A call is
 * matched against the function's pattern of letters, and only then do its effect and its value
 * run. The remaining helpers pick fields out of the arguments and cut rows into runs of equal
 * keys, for the function groups that are looked up here.
 */
#include "reporting/engine/formula/formula_functions.h"

#include "platform/text_encoding.h"
#include "reporting/engine/data/value_text.h"

#include <algorithm>

namespace kovalt {
namespace {

// Templates may call these, to no effect.
constexpr FormulaFunction kReservedNames[] = {
    {u"hypot"},        {u"distance"},      {u"mod"},      {u"div"},       {u"not"},        {u"f_xor"},
    {u"f_and"},        {u"f_or"},          {u"sum_p"},    {u"sum_sect"},  {u"sum_psect"},  {u"day"},
    {u"hour"},         {u"minute"},        {u"second"},   {u"minsecond"}, {u"encodedate"}, {u"getmapwidth"},
    {u"getmapheight"}, {u"chapterinsert"}, {u"getindex"}, {u"copy"}};

bool Fits(char letter, const FormulaOperand& argument)
{
    return letter == '?' || (letter == 'f' && argument.field) || (letter == 'p' && argument.param) ||
           (letter == 'n' && argument.literal);
}

bool Fits(std::string_view letters, std::span<const FormulaOperand> arguments)
{
    // The letters before the + are a minimum: "ff+" takes two fields and anything after them, but
    // one field alone fails, as two letters then face one argument. A bare "+" accepts any call,
    // even one without arguments.
    if (letters.ends_with('+')) {
        letters.remove_suffix(1);
        arguments = arguments.first(std::min(letters.size(), arguments.size()));
    }
    return std::ranges::equal(letters, arguments,
                              [](char letter, const FormulaOperand& argument) { return Fits(letter, argument); });
}

} // namespace

std::vector<TFieldRec*> FormulaCall::Fields(int first, int count) const
{
    // Checked before subspan, which does not test its range. With three arguments, first 1 and
    // count 3 ask for more than the two that are left.
    if (count < 0 || count > Count() - first)
        return {};
    std::vector<TFieldRec*> fields;
    for (const FormulaOperand& argument : arguments.subspan(first, count)) {
        if (!argument.field)
            return {};
        fields.push_back(argument.field);
    }
    return fields;
}

std::vector<TFieldRec*> FormulaCall::OtherFields(int first, const TFieldRec* apart) const
{
    std::vector<TFieldRec*> fields;
    for (const FormulaOperand& argument : arguments.subspan(first)) {
        if (argument.field && argument.field != apart && std::ranges::count(fields, argument.field) == 0)
            fields.push_back(argument.field);
    }
    return fields;
}

ValueColumn FormulaFunction::Call(const FormulaCall& call) const
{
    if (!Fits(arguments, call.arguments))
        return {};
    // The effect runs first, so a function that has both computes its value from the changed
    // arguments.
    if (effect)
        effect(call);
    return value ? value(call) : ValueColumn();
}

const FormulaFunction* FindFormulaFunction(QStringView name)
{
    // The first match wins, and the reserved names come last, so a working function of the same
    // name in another group takes precedence.
    for (const auto group : {MathFunctions(), NumberingFunctions(), TextFunctions(), LineBreakFunctions(),
                             TableFunctions(), TreeFunctions(), std::span<const FormulaFunction>(kReservedNames)}) {
        for (const FormulaFunction& function : group) {
            if (SameText(function.name, name))
                return &function;
        }
    }
    return nullptr;
}

std::vector<RowRun> RunsOfEqualRows(std::span<TFieldRec* const> keys, int rowCount)
{
    std::vector<RowRun> runs;
    for (int row = 0; row < rowCount; ++row) {
        const auto changes = [row](const TFieldRec* key) { return !SameReportValue(key->At(row), key->At(row - 1)); };
        // Row 0 opens a run before any key is compared, which keeps At(row - 1) in range and gives
        // runs.back() an element. Keys A, A, B give the runs 0 to 2 and 2 to 3; without keys all
        // rows form one run.
        if (row == 0 || std::ranges::any_of(keys, changes))
            runs.push_back({.first = row});
        runs.back().end = row + 1;
    }
    return runs;
}

std::vector<RowRun> RunsOfEqualRows(TFieldRec& key)
{
    return RunsOfEqualRows(std::array{&key}, key.Count());
}

} // namespace kovalt
