/*
 * Runs template formulas as lists of steps on a stack. SetExpression resolves the text against the
 * report; Evaluate then pushes operands and replaces those of each call or operator by one result
 * column. What is left on the stack is dropped, so a formula counts only by what it changes in the
 * report.
 */
#include "reporting/engine/formula/formula.h"

#include "platform/errors.h"
#include "reporting/engine/formula/formula_functions.h"

namespace kovalt {

TPrintComFormula::TPrintComFormula(ReportTemplate& report)
    : m_report(report)
{
}

void TPrintComFormula::SetExpression(const QString& text)
{
    m_syntaxOK = CheckFormulaSyntax(text);
    // A failed check or conversion also clears the steps of the previous expression, so Evaluate
    // cannot run them by mistake.
    m_steps = m_syntaxOK ? ConvertFormula(text, m_report) : std::nullopt;
}

void TPrintComFormula::Evaluate(const ReportDataHooks& hooks)
{
    if (!m_steps)
        return;
    std::vector<FormulaOperand> stack;
    for (const FormulaStep& step : *m_steps) {
        if (const auto* operand = std::get_if<FormulaOperand>(&step)) {
            stack.push_back(*operand);
            continue;
        }
        const auto* call = std::get_if<FunctionStep>(&step);
        // The operands are a view into the stack, so they must be used before the resize. last()
        // does not check its count: the steps before must have left enough operands.
        const auto operands = std::span<const FormulaOperand>(stack).last(call ? call->argumentCount : 2);
        ValueColumn result = call ? call->function->Call({operands, m_report, hooks})
                                  : ApplyOperator(std::get<FormulaOperator>(step), operands[0], operands[1]);
        stack.resize(stack.size() - operands.size());
        stack.push_back({.values = std::move(result)});
    }
}

void EvaluateFormulas(ReportTemplate& report, const ReportDataHooks& hooks)
{
    TPrintComFormula formula(report);
    for (const FormulaItem& item : report.Formulas) {
        formula.SetExpression(item.Expression);
        try {
            formula.Evaluate(hooks);
        } catch (const Abort&) {
            throw;
        } catch (const ReportQueryLimitError&) {
            // This type derives from Error, so its handler has to stand before the general one.
            throw; // names the report already
        } catch (const Error& error) {
            const QString& name = item.Name.isEmpty() ? item.Expression : item.Name;
            throw Error(u"报表计算式“%1”出错：%2"_s.arg(name, error.Message()));
        }
    }
}

} // namespace kovalt
