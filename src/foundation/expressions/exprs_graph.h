#pragma once

#include "foundation/expressions/exprs_graph_node.h"

#include <functional>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace kovalt {

/// Formulas that refer to one another by ID ("@17") or by name. It never holds a cycle.
class TExprsGraph
{
public:
    /// Gives the value of a node that has no formula. `path` ends with that node. It may calculate other nodes.
    using ValueHook = std::function<double(int id, FormulaContext context, FormulaPath path)>;
    using NameHook = std::function<QString(int id, int kind)>;
    /// Told each value, and with no value when one is forgotten. Answers whether the value may be kept.
    using CalculatedHook = std::function<bool(int id, FormulaContext context, std::optional<double> value)>;

    TExprsGraph() = default;
    virtual ~TExprsGraph() = default;
    Q_DISABLE_COPY_MOVE(TExprsGraph)

    /// The decimals that the result of every formula is rounded to.
    int Digits() const { return m_digits; }
    void SetDigits(int digits) { m_digits = digits; }

    void SetOnGetValue(ValueHook hook) { m_onGetValue = std::move(hook); }
    void SetOnGetNodeName(NameHook hook) { m_onGetNodeName = std::move(hook); }
    void SetOnCalculated(CalculatedHook hook) { m_onCalculated = std::move(hook); }

    /// Nodes are kept in the order in which they were first mentioned.
    int Count() const { return static_cast<int>(m_nodes.size()); }
    TExprsGraphNode& NodeAt(int index) const { return *m_nodes.at(index); }
    TExprsGraphNode* FindNode(int id) const;
    TExprsGraphNode& FindOrAddNode(int id);

    /// Stores a node's formula; an empty text removes it, and the node too unless something refers to it.
    /// A formula that closes a cycle or has a bad reference gives a warning and false, and the node is left without
    /// one. A reference to the node itself gives a warning and the silent abort. Kept values are not touched.
    bool SetExpression(int id, const QString& text);
    void ClearNodeByID(int id);
    void Clear();

    /// Forgets every kept value.
    void ResetValues();

    /// The ID that a name in a formula stands for. By default cell names: A1 is column 1 + (row 1 << 16).
    virtual std::optional<int> ParseReference(const QString& name) const;

private:
    friend class TExprsGraphNode;

    double DoGetValue(int id, FormulaContext context, FormulaPath path) const;
    QString DoGetNodeName(int id, int kind) const;
    bool DoCalculated(int id, FormulaContext context, std::optional<double> value) const;

    void RemoveExpression(int id);
    std::optional<QString> Translate(TExprsGraphNode& node, const QString& text);
    bool DropCycleThrough(TExprsGraphNode& node);

    std::vector<std::unique_ptr<TExprsGraphNode>> m_nodes;
    std::unordered_map<int, TExprsGraphNode*> m_nodesById;
    int m_digits = 0;
    quint64 m_searchCount = 0;
    ValueHook m_onGetValue;
    NameHook m_onGetNodeName;
    CalculatedHook m_onCalculated;
};

} // namespace kovalt
