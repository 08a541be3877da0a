#pragma once

#include "gather/bills/cache_trees.h"

#include <deque>

namespace kovalt {

class TlmDataView;

/// One line of a compared bill's detail: a quantity of each side.
struct TCacheDetailNode
{
    QString Name, Units, MemoContext;
    double SourceQuantity = 0, CompareQuantity = 0;
    double Difference() const { return CompareQuantity - SourceQuantity; }
};

/// One compared bill. The source side is the submitted file, the compare side the audited or later one; every
/// difference is compare minus source.
class TCacheAuditNode : public TCacheNode
{
public:
    using TCacheNode::TCacheNode;

    QString SourceQuantity, CompareQuantity, SourceEcoLine, CompareEcoLine;
    double SourceQuantity1 = 0, SourceQuantity2 = 0, CompareQuantity1 = 0, CompareQuantity2 = 0;
    double SourcePrice = 0, ComparePrice = 0, SourceUnitPrice = 0, CompareUnitPrice = 0;
    double SourceProportion = 0, CompareProportion = 0;
    QString DifferQuantity, DifferEcoLine, DifferPtQuantity, DifferPtEcoLine;
    double DifferPrice = 0, DifferUnitPrice = 0, DifferProportion = 0, DifferPtPrice = 0;
    double Proportion = 0;
    int SerialNo = 0;
    QString FullCode;

    const std::deque<TCacheDetailNode>& Details() const { return m_details; }
    TCacheDetailNode* FindDetail(const QString& name);
    TCacheDetailNode& AddDetail(const QString& name);
    TCacheDetailNode& FindOrAddDetail(const QString& name);
    /// The price difference per unit of the quantity difference; 0 without one.
    double DifferDesignPrice() const;
    /// The price difference in percent of the source price.
    double StageProportion() const;

private:
    std::deque<TCacheDetailNode> m_details;
};

/// The tree of a submitted-versus-audited comparison.
class TCacheAuditTree : public TCacheTree
{
public:
    TCacheAuditNode& AddAuditNode(int id, int parentId, int nextId)
    {
        return static_cast<TCacheAuditNode&>(AddNode(id, parentId, nextId));
    }
    TCacheAuditNode* FindAuditNode(int id) const { return static_cast<TCacheAuditNode*>(FindNode(id)); }

    /// The differences of every node against the grand totals of both sides; merges the fixed nodes first.
    void CalcDifferences();
    /// Removes the leaves whose compare price is within (1 + ratio) of the source price, and then the parents that are
    /// left without children by the same rule, children first.
    void RemoveWithinRange(double ratio);
    /// `SerialNo` in pre-order from 0.
    void NumberNodes();
    /// A row for each node from the start node on, in pre-order, each followed by its details.
    void WriteTree(TlmDataView& view, const TCacheNode* start) const;
    /// Empties the view's table and writes every node of the main list.
    void WriteAll(TlmDataView& view) const;

protected:
    std::unique_ptr<TCacheNode> CreateNode() override { return std::make_unique<TCacheAuditNode>(*this); }
};

/// A leaf of the bills sheet of a comparison.
class TCacheAuditLeafNode : public TCacheNode
{
public:
    using TCacheNode::TCacheNode;

    QString FullCode;
    int SourceID = 0, CompareID = 0, Flag = 0, SerialNo = 0;
    double SourceQuantity = 0, SourceUnitPrice = 0, CompareQuantity = 0, CompareUnitPrice = 0;
    bool IsLeaf = false, TotalPriceIsZero = false;
};

class TCacheAuditLeafTree : public TCacheTree
{
public:
    TCacheAuditLeafNode& AddLeafNode(int id, int parentId, int nextId)
    {
        return static_cast<TCacheAuditLeafNode&>(AddNode(id, parentId, nextId));
    }
    /// Numbers every node in pre-order, then writes the main list.
    void WriteLeaves(TlmDataView& view) const;

protected:
    std::unique_ptr<TCacheNode> CreateNode() override { return std::make_unique<TCacheAuditLeafNode>(*this); }
};

} // namespace kovalt
