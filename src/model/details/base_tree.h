#pragma once

#include "data/tree/cursor_tree.h"
#include "data/tree/typed_tree.h"
#include "model/details/detail_record.h"

namespace kovalt {

class TKvProject;

/// A detail row's place in its tree. Its figures are those of its record.
class TBaseNode : public TypedTreeNode<TBaseNode, DetailRecord, TWqIDTreeNode>
{
public:
    using TypedTreeNode::TypedTreeNode;

    /// Nothing for a leaf.
    void CalcFromChildren();
    /// The rows above it, and the bill if the project calculates in real time.
    void PropagateUp();

private:
    TKvProject& GetProject() const;
};

/// The detail rows of one bill, each priced as quantity times unit price. Posting through Rows() runs the rules.
class TBaseTree : public TypedTree<TBaseNode, TWqIDTree>
{
public:
    TBaseTree(TKvProject& project, DetailKind kind, int billId);
    ~TBaseTree() override;

    /// Opens the rows and loads the nodes.
    void Initialize();

    TKvProject& GetProject() const { return m_project; }
    DetailKind Kind() const { return m_kind; }
    int BillID() const { return m_billId; }
    RecordCursor<DetailRecord>& Rows() { return m_rows; }

protected:
    /// Before a post. It leaves `TotalPrice` marked when the rows above must follow.
    virtual void Price(DetailRecord& row);

private:
    void Posted(const DetailRecord& row);

    TKvProject& m_project;
    DetailKind m_kind;
    int m_billId;
    RecordCursor<DetailRecord> m_rows;
};

} // namespace kovalt
