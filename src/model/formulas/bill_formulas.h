#pragma once

#include "model/formulas/bills_exprs_graph.h"

#include <unordered_map>

namespace kovalt {

class TKvBillsItem;

/// Keeps three things in step: the amount formulas in the store, the graph, and the bills' formula flags.
class BillFormulas
{
public:
    explicit BillFormulas(TKvProject& project);

    TKvBillsExprsGraph& Graph() { return m_graph; }
    /// Null unless that number has a live formula.
    TExprsGraphNode* GetFormulaNode(int id) const;

    /// Gives a budget the formulas of its summary bills, then follows the store.
    void LoadFormulas();
    /// After the store or the tree was changed from outside, as by undo or an import.
    void FollowStore();

    /// See TKvBillsData::SetBillFormula.
    bool SetBillFormula(int id, const QString& storedText);
    /// Ends the live formula and leaves the store alone.
    void Release(int id);

    void StoreFormulaDescriptions();
    /// The `Type` of a budget's bill: it tells which progressive fee the formula refers to. 0 for none.
    int ProgressiveTypeOf(int id) const;

private:
    void WriteFixedFormulas();
    bool Link(int id, const QString& storedText);
    void SetFlag(int id, bool hasFormula);

    TKvProject& m_project;
    TKvBillsExprsGraph m_graph;
    std::unordered_map<int, QString> m_texts; // as last given to the graph, whether it took them or not
};

} // namespace kovalt
