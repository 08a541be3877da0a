/*
 * Supplies tests with a small tree kept in an in-memory table, a short notation for its shape and
 * a check of its consistency. Stored rows link nodes by the IDs of parent and next sibling, and a
 * tree reads them through a data view. RowMirror follows the tree by its notices, and IsSound then
 * compares tree, records and mirror row by row.
 */
#pragma once

#include "data/dataset/record_table.h"
#include "data/provider/custom_provider.h"
#include "data/tree/typed_tree.h"
#include "platform/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace kovalt::test {

// The list takes a macro as its argument, so KOVALT_RECORD_COLUMNS can expand every column in the
// form it needs.
#define KOVALT_OUTLINE_COLUMNS(COLUMN, TWINS)                                                                          \
    COLUMN(ID, Integer, .key = true)                                                                                   \
    COLUMN(ParentID, Integer)                                                                                          \
    COLUMN(NextID, Integer)                                                                                            \
    COLUMN(Amount, Integer)

class OutlineRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_OUTLINE_COLUMNS)
};

class OutlineNode : public TypedTreeNode<OutlineNode, OutlineRecord>
{
public:
    using TypedTreeNode::TypedTreeNode;
};

class OutlineTree : public TypedTree<OutlineNode>
{
public:
    OutlineTree()
    {
        SetFieldNames(u"ID"_s, u"ParentID"_s, u"NextID"_s);
        SetExpandNewNodes(true);
        // Lets a test add a node by position alone and read the new ID from the result.
        SetAutoCreateKey(true);
    }
};

// Siblings are chained through next, and -1 means no parent or no next sibling. In kSampleRows, 2
// names 3, 3 names 6, and 6 ends the chain under 1.
struct StoredRow
{
    int id;
    int parent;
    int next;
};

class OutlineTable : public RecordTable<OutlineRecord>
{
public:
    explicit OutlineTable(const std::vector<StoredRow>& rows = {})
    {
        OpenInMemory(*this);
        for (const StoredRow& row : rows) {
            AddRecord([&](OutlineRecord& record) {
                record.SetID(row.id);
                record.SetParentID(row.parent);
                record.SetNextID(row.next);
            });
        }
        AcceptChanges();
    }
};

/// 1(2 3(4 5) 6) 7
inline const std::vector<StoredRow> kSampleRows = {{1, -1, 7}, {2, 1, 3},  {3, 1, 6},  {4, 3, 5},
                                                   {5, 3, -1}, {6, 1, -1}, {7, -1, -1}};

/// The IDs, with children in brackets.
inline std::string Outline(std::span<TlmIDTreeNode* const> nodes)
{
    // The text is empty only before the first node, which therefore gets no leading space.
    // Brackets follow the ID directly, as in 3(4 5).
    std::string text;
    for (const TlmIDTreeNode* node : nodes) {
        text += (text.empty() ? "" : " ") + std::to_string(node->ID());
        if (node->HasChildren())
            text += '(' + Outline(node->Children()) + ')';
    }
    return text;
}

inline std::string Outline(const TlmIDTree& tree)
{
    return Outline(tree.TopLevelNodes());
}

/// Keeps rows as a grid does, from the tree's notices alone, and logs these.
class RowMirror : public IlmIDTreeListener
{
public:
    explicit RowMirror(TlmIDTree& tree)
        : m_tree(tree)
    {
        // Takes in the nodes already present as if they had just been inserted, then clears the
        // log so that it holds later notices only.
        NodesInserted(tree, 0, tree.Count());
        log.clear();
        tree.AddListener(this);
    }
    ~RowMirror() override { m_tree.RemoveListener(this); }

    void NodesRemoved(TlmIDTree&, int index, int count) override
    {
        visible.erase(visible.begin() + index, visible.begin() + index + count);
        Log("removed", index, count);
    }
    // Reads the flags from the tree, so the new nodes must already stand in their rows when the
    // notice comes. Going upwards keeps each flag at its own row.
    void NodesInserted(TlmIDTree& tree, int index, int count) override
    {
        for (int row = index; row < index + count; ++row)
            visible.insert(visible.begin() + row, tree.GetNode(row)->Visible());
        Log("inserted", index, count);
    }
    void NodesChanged(TlmIDTree&, int index, int count) override { Log("changed", index, count); }
    void NodeVisibleChanged(TlmIDTreeNode& node, bool shown) override
    {
        visible.at(node.FlatIndex()) = shown;
        Log("visible", node.ID(), shown);
    }
    void NodesStateChanged(TlmIDTree&, const std::vector<bool>& flags, int index) override
    {
        std::copy(flags.begin(), flags.end(), visible.begin() + index);
        Log("state", index, static_cast<int>(flags.size()));
    }
    void NodeWritten(int id, NodeWrite kind) override { Log("written", id, static_cast<int>(kind)); }

    // Flags come from the mirror but IDs from the tree, so both must have the same rows. Flags
    // true, false, true over the IDs 1, 2, 3 give "13".
    std::string VisibleIds() const
    {
        std::string ids;
        for (int row = 0; row < std::ssize(visible); ++row)
            ids += visible[row] ? std::to_string(m_tree.GetNode(row)->ID()) : "";
        return ids;
    }

    std::vector<bool> visible;
    std::vector<std::string> log;

private:
    void Log(const std::string& notice, int a, int b)
    {
        log.push_back(notice + ' ' + std::to_string(a) + ' ' + std::to_string(b));
    }

    TlmIDTree& m_tree;
};

/// Whether rows, links, records and the mirror all tell the same story.
inline testing::AssertionResult IsSound(const TlmIDTree& tree, const RowMirror& mirror)
{
    // Comes first because the loop uses the tree's rows as indexes into the mirror.
    if (std::ssize(mirror.visible) != tree.Count() || tree.DataView()->RecordCount() != tree.Count())
        return testing::AssertionFailure() << "the counts differ";
    for (int row = 0; row < tree.Count(); ++row) {
        const TlmIDTreeNode& node = *tree.GetNode(row);
        const auto& record = static_cast<const OutlineRecord&>(*node.GetRecord());
        const TlmIDTreeNode* const previous = node.PrevSibling();
        const TlmIDTreeNode* const parent = node.Parent();
        // A node stands right after the whole branch of its previous sibling, or else right below
        // its parent. In kSampleRows, 3 is in row 2 with two descendants, so 6 belongs in row 2 +
        // 2 + 1 = 5.
        const int expectedRow =
            previous ? previous->FlatIndex() + previous->DescendantCount() + 1 : tree.IndexOfNode(parent) + 1;
        if (node.FlatIndex() != row || row != expectedRow || tree.NodeOf(&record) != &node)
            return testing::AssertionFailure() << node.ID() << " is in the wrong row";
        if (!record.IsInDataSet() || record.ID() != node.ID() || record.ParentID() != node.ParentID() ||
            record.NextID() != node.NextSiblingID())
            return testing::AssertionFailure() << "the record of " << node.ID() << " is stale";
        // Visible depends on the direct parent alone: a node under an expanded parent counts as
        // visible even if a higher ancestor is collapsed.
        if (node.Visible() != (!parent || parent->GetExpanded()) || mirror.visible[row] != node.Visible())
            return testing::AssertionFailure() << node.ID() << " is wrongly shown or hidden";
    }
    return testing::AssertionSuccess();
}

// Gives an empty string when the action throws nothing. Exceptions not derived from Error pass
// through to the caller.
template <class Action>
QString ErrorOf(Action action)
{
    try {
        action();
    } catch (const Error& error) {
        return error.Message();
    }
    return {};
}

} // namespace kovalt::test
