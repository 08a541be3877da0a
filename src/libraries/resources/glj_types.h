#pragma once

#include "data/dataset/record_table.h"
#include "data/tree/typed_tree.h"
#include "foundation/resources/resource_types.h"

namespace kovalt {

// clang-format off
#define KOVALT_TYPE_TREE_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(ParentID, Integer) COLUMN(NextSiblingID, Integer) \
    COLUMN(Name, WideString) COLUMN(Type, Integer) COLUMN(DetailType, Integer) COLUMN(CalculateType, Integer)
// clang-format on

class TKvGLJTypeTreeRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_TYPE_TREE_COLUMNS)
};

class GLJTypeNode : public TypedTreeNode<GLJTypeNode, TKvGLJTypeTreeRecord>
{
public:
    using TypedTreeNode::TypedTreeNode;
};

/// The tree that classifies resources: "全部", below it the types, below those the categories, whose numbers
/// (DetailType) begin the codes of their resources.
class TGLJTypeData
{
public:
    struct Category
    {
        QString text; // "20 - 金属及制品"
        int detailType = 0;

        bool operator==(const Category&) const = default;
    };

    TGLJTypeData();

    /// Throws when the file cannot be read.
    void Load();
    TypedTree<GLJTypeNode>& Tree() { return m_tree; }
    RecordView<TKvGLJTypeTreeRecord>& View() { return m_view; }

    // Filter texts for a list of resources; empty for "全部" and for what is not in the tree.
    QString GetNodeFilter(int nodeId) const;
    QString GetDetailTypeFilter(int detailType) const;

    // These move the view; 0 goes to "全部".
    bool LocateType(int type);
    bool LocateDetailType(int detailType);

    std::vector<Category> GetFirstLevelCodes() const;
    std::vector<Category> GetSecondLevelCodes(int detailType) const;
    QString GetDetailTypeName(int detailType) const;
    // -1 when there is none.
    int GetDetailTypeByName(const QString& name) const;
    /// Where several types have a category of that name, this type's.
    int GetDetailTypeByName(const QString& name, ResourceType type) const;
    static int GetNodeType(const GLJTypeNode* node);
    GLJTypeNode* FindTypeNode(ResourceType type) const;

private:
    GLJTypeNode* FindCategoryNode(int detailType) const;
    bool LocateOrAll(QStringView field, int value);

    RecordTable<TKvGLJTypeTreeRecord> m_table;
    RecordView<TKvGLJTypeTreeRecord> m_view;
    TypedTree<GLJTypeNode> m_tree;
};

TGLJTypeData& GetGLJTypeData();

} // namespace kovalt
