#include "foundation/expressions/exprs_graph_node.h"

#include "foundation/ascii.h"
#include "foundation/expressions/evaluator.h"
#include "foundation/expressions/exprs_graph.h"
#include "foundation/numbers/rounding.h"
#include "platform/number_format.h"

#include <algorithm>

namespace kovalt {
namespace {

/// Copies the formula, letting `append` write each "@index" whose index is below `count`.
QString Substituted(QStringView formula, size_t count, const std::function<void(QString&, size_t index)>& append)
{
    QString text;
    for (qsizetype start = 0, end = 0; start < formula.size(); start = end) {
        end = start + 1;
        while (formula[start] == u'@' && end < formula.size() && ascii::IsDigit(formula[end].unicode()))
            ++end;
        bool isReference = false;
        const size_t index = end > start + 1 ? formula.sliced(start + 1, end - start - 1).toUInt(&isReference) : 0;
        if (isReference && index < count)
            append(text, index);
        else
            text += formula.sliced(start, end - start);
    }
    return text;
}

void AppendValue(QString& text, double value)
{
    // In 2F1 the value multiplies the 2; it must not become further digits of it.
    const bool followsNumber = !text.isEmpty() && (ascii::IsDigit(text.back().unicode()) || text.back() == u'.');
    text += followsNumber ? u'(' + FloatToStr(value) + u')' : FloatToStr(value);
}

} // namespace

TExprsGraphNode::TExprsGraphNode(TExprsGraph& graph, int id)
    : m_graph(graph)
    , m_id(id)
{
}

QString TExprsGraphNode::GetDisplayExpression(int kind) const
{
    return Substituted(m_formula, m_references.size(), [&](QString& text, size_t index) {
        text += m_graph.DoGetNodeName(m_references[index]->ID(), kind);
    });
}

bool TExprsGraphNode::ReferencesID(int id) const
{
    return std::ranges::find(m_references, id, &TExprsGraphNode::m_id) != m_references.end();
}

// A chain of formulas can be thousands long, so the walk keeps its own stack.
double TExprsGraphNode::Calculate(FormulaContext context, FormulaPath path, FormulaMemo* memo)
{
    struct Visit
    {
        TExprsGraphNode* node;
        size_t firstValue; // where the values of its references begin
        size_t pathLength; // before the node joined the path
    };
    std::vector<Visit> visits;
    std::vector<double> values;
    std::vector<int> fullPath(path.begin(), path.end());

    const auto enter = [&](TExprsGraphNode& node) {
        if (node.m_cachedValue) {
            values.push_back(*node.m_cachedValue);
            return;
        }
        const size_t pathLength = fullPath.size();
        if (std::ranges::find(path, node.m_id) == path.end())
            fullPath.push_back(node.m_id);
        if (const auto known = memo ? memo->Recall(node.m_id, context, fullPath) : std::nullopt) {
            values.push_back(*known);
            fullPath.resize(pathLength);
            return;
        }
        visits.push_back({&node, values.size(), pathLength});
    };

    for (enter(*this); !visits.empty();) {
        const Visit visit = visits.back();
        const auto known = std::span(values).subspan(visit.firstValue);
        if (known.size() < visit.node->m_references.size()) {
            enter(*visit.node->m_references[known.size()]);
            continue;
        }
        const double value = visit.node->Finish(known, context, fullPath);
        if (memo)
            memo->Keep(visit.node->m_id, context, fullPath, value);
        values.resize(visit.firstValue);
        values.push_back(value);
        fullPath.resize(visit.pathLength);
        visits.pop_back();
    }
    return values.back();
}

void TExprsGraphNode::Clear()
{
    for (TExprsGraphNode* reference : m_references)
        --reference->m_referrerCount;
    m_references.clear();
    m_formula.clear();
}

int TExprsGraphNode::AddReference(TExprsGraphNode& node)
{
    const auto index = std::ranges::find(m_references, &node) - m_references.begin();
    if (index == std::ssize(m_references)) {
        m_references.push_back(&node);
        ++node.m_referrerCount;
    }
    return static_cast<int>(index);
}

double TExprsGraphNode::Finish(std::span<const double> referencedValues, FormulaContext context, FormulaPath path)
{
    m_valueText = Substituted(m_formula, referencedValues.size(),
                              [&](QString& text, size_t index) { AppendValue(text, referencedValues[index]); });
    const bool isPlainValue = m_references.empty() && !HasExpression();
    const double value = isPlainValue ? m_graph.DoGetValue(m_id, context, path)
                                      : RoundToDigits(CalcExpression(m_valueText), m_graph.Digits());
    if (m_graph.DoCalculated(m_id, context, value))
        m_cachedValue = value;
    return value;
}

} // namespace kovalt
