#pragma once

#include <QString>

#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class TExprsGraph;

/// What an evaluation is for. The graph only hands it on to its hooks.
struct FormulaContext
{
    int ownerId = -1; // the node whose value was asked for
    int side = 0;     // which of the owner's sets of figures; the bills have 0 for the budget and 1 for the tender
};

/// The IDs of the nodes being evaluated, outermost first.
using FormulaPath = std::span<const int>;

/// Remembers values for the length of one evaluation, for a graph whose values depend on the path to them.
/// Each path ends with the node in question.
class FormulaMemo
{
public:
    virtual ~FormulaMemo() = default;

    virtual std::optional<double> Recall(int id, FormulaContext context, FormulaPath path) = 0;
    virtual void Keep(int id, FormulaContext context, FormulaPath path, double value) = 0;
};

/// One cell of a formula graph: a formula, or a plain value that formulas refer to.
class TExprsGraphNode
{
public:
    TExprsGraphNode(TExprsGraph& graph, int id);
    Q_DISABLE_COPY_MOVE(TExprsGraphNode)

    int ID() const { return m_id; }

    /// With each reference written as "@" and its index in References().
    const QString& Formula() const { return m_formula; }
    bool HasExpression() const { return !m_formula.isEmpty(); }
    /// With each reference written by the name that the graph's hook gives for `kind`.
    QString GetDisplayExpression(int kind = 1) const;

    const std::vector<TExprsGraphNode*>& References() const { return m_references; }
    bool ReferencesID(int id) const;
    bool IsReferenced() const { return m_referrerCount > 0; }

    /// Evaluates the referenced nodes, then the formula. A formula that cannot be worked out is 0.
    double Calculate(FormulaContext context, FormulaPath path = {}, FormulaMemo* memo = nullptr);
    /// Calculate on its own behalf, for side 0.
    double GetValue() { return Calculate({.ownerId = m_id}); }
    /// The formula with the referenced values written in, as last evaluated.
    const QString& ValueText() const { return m_valueText; }

    /// Drops the formula and its references.
    void Clear();

private:
    friend class TExprsGraph;

    int AddReference(TExprsGraphNode& node);
    double Finish(std::span<const double> referencedValues, FormulaContext context, FormulaPath path);

    TExprsGraph& m_graph;
    int m_id;
    QString m_formula;
    QString m_valueText;
    std::vector<TExprsGraphNode*> m_references;
    int m_referrerCount = 0;
    std::optional<double> m_cachedValue;
    quint64 m_lastSearch = 0; // the cycle search that last came by
};

} // namespace kovalt
