#pragma once

#include "reporting/engine/data/report_data.h"
#include "reporting/engine/formula/formula_parser.h"

namespace kovalt {

// A formula of a report template. It has no result: it works by changing the report's fields and parameters.
class TPrintComFormula
{
public:
    explicit TPrintComFormula(ReportTemplate& report);

    // Resolves the names in the text at once.
    void SetExpression(const QString& text);
    bool SyntaxOK() const { return m_syntaxOK; }
    bool Valid() const { return m_steps.has_value(); }

    // Does nothing unless valid. Throws for arithmetic on text that is not a number, and the like.
    void Evaluate(const ReportDataHooks& hooks = {});

private:
    ReportTemplate& m_report;
    bool m_syntaxOK = false;
    std::optional<std::vector<FormulaStep>> m_steps;
};

// Runs the template's formulas in order, skipping invalid ones. An error names the formula it came from.
void EvaluateFormulas(ReportTemplate& report, const ReportDataHooks& hooks);

} // namespace kovalt
