#pragma once

#include "reporting/engine/data/report_data.h"
#include "reporting/engine/formula/formula_operand.h"

#include <string_view>

namespace kovalt {

// The arguments of one call of a formula function.
struct FormulaCall
{
    std::span<const FormulaOperand> arguments;
    const ReportTemplate& report;
    const ReportDataHooks& hooks;

    int Count() const { return static_cast<int>(arguments.size()); }
    const FormulaOperand& operator[](int index) const { return arguments[index]; }
    TFieldRec& Field(int index) const { return *arguments[index].field; }
    // Count arguments from first on; empty unless the call has them all and each is a field.
    std::vector<TFieldRec*> Fields(int first, int count) const;
    // The fields among the arguments from first on, each once, without one that the function treats apart.
    std::vector<TFieldRec*> OtherFields(int first, const TFieldRec* apart = nullptr) const;
};

// A named function of the formula language. It either gives a column or works on its arguments; a few reserved names
// do neither.
struct FormulaFunction
{
    QStringView name;
    // A letter for each argument: f a field, p a parameter, n a written number, ? anything. A closing + allows more.
    std::string_view arguments = "+";
    void (*effect)(const FormulaCall&) = nullptr;
    ValueColumn (*value)(const FormulaCall&) = nullptr;

    // Does nothing, and gives an empty column, when the arguments do not fit.
    ValueColumn Call(const FormulaCall& call) const;
};

// In any case; null for an unknown name.
const FormulaFunction* FindFormulaFunction(QStringView name);

std::span<const FormulaFunction> MathFunctions();
std::span<const FormulaFunction> NumberingFunctions();
std::span<const FormulaFunction> TextFunctions();
std::span<const FormulaFunction> LineBreakFunctions();
std::span<const FormulaFunction> TableFunctions();
std::span<const FormulaFunction> TreeFunctions();

// Consecutive rows, from first up to but not including end.
struct RowRun
{
    int first = 0;
    int end = 0;
};

// Cuts so many rows wherever one of the keys differs from the row before.
std::vector<RowRun> RunsOfEqualRows(std::span<TFieldRec* const> keys, int rowCount);
std::vector<RowRun> RunsOfEqualRows(TFieldRec& key);

} // namespace kovalt
