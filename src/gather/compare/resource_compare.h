#pragma once

#include <QHash>
#include <QString>

#include <array>
#include <memory>
#include <vector>

namespace kovalt {

class GatherTable;
class SqlDatabase;
enum class GatherSide;

/// What pairs a resource of one file with one of the other: its code, name, specs and unit, in any case, the unit's
/// spellings taken as one.
QString ResourcePairKey(const QString& code, const QString& name, const QString& specs, const QString& unit);

/// One resource of the resource comparison, with the price, quantity and total of each file.
struct TGLJCompareNode
{
    TGLJCompareNode(QString code, QString name)
        : Code(std::move(code))
        , Name(std::move(name))
    {
    }

    QString Code, Name, Unit, Specs;
    int Type = 0;
    double SourcePrice = 0, SourceQuantity = 0, ComparePrice = 0, CompareQuantity = 0;
    double SourceTotal = 0, CompareTotal = 0;
};

/// The resources in the order they were first met.
class TGLJCompareList
{
public:
    TGLJCompareNode& Append(const QString& code, const QString& name);
    void Clear() { m_nodes.clear(); }
    const std::vector<std::unique_ptr<TGLJCompareNode>>& Nodes() const { return m_nodes; }

private:
    std::vector<std::unique_ptr<TGLJCompareNode>> m_nodes;
};

/// Pairs the project resources of an audited and a submitted file and totals them by type.
class TGLJComparer
{
public:
    TGLJComparer();

    /// Reads the audited file, then the submitted one, then works out the totals.
    void Compare(SqlDatabase& submitted, SqlDatabase& audited);
    /// Empties the sheet, then a row per resource in list order.
    void WriteNodes(GatherTable& sheet) const;
    /// A row per type total after the resources.
    void WriteTypeTotals(GatherTable& sheet) const;

    const TGLJCompareList& List() const { return m_list; }

private:
    void ReadFile(SqlDatabase& database, GatherSide side);
    void CalcTotals();
    TGLJCompareNode* TypeTotalOf(int type);

    TGLJCompareList m_list;
    // A resource is one by its code, name, specification and unit.
    QHash<QString, TGLJCompareNode*> m_byKey;
    std::array<TGLJCompareNode, 4> m_typeTotals;
};

} // namespace kovalt
