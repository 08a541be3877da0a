#pragma once

#include "foundation/expressions/exprs_graph.h"

namespace kovalt {

class TKvProject;

/// The live amount formulas of the bills. They are stored with "@" and a number; the user reads and types F and a row
/// for a bill, and a name in braces for a function.
class TKvBillsExprsGraph : public TExprsGraph
{
public:
    explicit TKvBillsExprsGraph(TKvProject& project);

    std::optional<int> ParseReference(const QString& name) const override;

    /// The names in braces.
    QString DisplayToStored(const QString& text) const;
    /// The rows.
    QString ResolveRowReferences(const QString& text) const;
    QString StoredToDisplay(const QString& text) const;

private:
    QString DisplayName(int number) const;
    QString GetFormulaNodeName(int number, int flags) const;

    TKvProject& m_project;
};

} // namespace kovalt
