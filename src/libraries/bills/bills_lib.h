#pragma once

#include "data/dataset/record_table.h"
#include "data/tree/typed_tree.h"

#include <QHash>

namespace kovalt {

class SqlDatabase;

// clang-format off
#define KOVALT_STD_BILL_COLUMNS(COLUMN, TWINS) \
    COLUMN(ID, Integer, .key = true) COLUMN(ParentID, Integer) COLUMN(NextID, Integer) \
    COLUMN(Code, WideString) COLUMN(B_Code, WideString) COLUMN(Name, WideString) COLUMN(Unit, WideString) \
    COLUMN(MemoStr, WideString) COLUMN(Fee, WideString) COLUMN(Expr, WideString) \
    COLUMN(OfficialCode, WideString) COLUMN(JobContent, WideString) \
    COLUMN(StaticID, Integer) COLUMN(RelateBillID, Integer) COLUMN(IsQDYS, Boolean) COLUMN(GroundKindID, Integer)
// clang-format on

class StdBillRecord : public TlmDataRecord
{
public:
    using TlmDataRecord::TlmDataRecord;
    KOVALT_RECORD_COLUMNS(KOVALT_STD_BILL_COLUMNS)
};

enum class StdBillText { Code, B_Code, Name, Unit, MemoStr, Fee, Expr, OfficialCode, JobContent };

/// An item of a bill library or of the land-compensation library.
class TStdBillNode : public TypedTreeNode<TStdBillNode, StdBillRecord>
{
public:
    using TypedTreeNode::TypedTreeNode;

    QString GetText(StdBillText text) const;
    /// In memory only.
    void SetText(StdBillText text, const QString& value);
    /// The fixed bill that it stands for, or -1.
    int StaticID() const;
    bool IsQDYS() const { return GetRecord() && GetRecord()->IsQDYS(); }
    int GroundKindID() const { return GetRecord() ? GetRecord()->GroundKindID() : 0; }
};

/// In a library file 0, -1 and null all mean "no parent" and "no next sibling".
class TStdBillsTree : public TypedTree<TStdBillNode>
{
protected:
    bool MeansTopLevel(int parentId) const override { return parentId <= 0; }
};

/// A drawing quantity that comes with a library item.
struct StdDrawingItem
{
    QString name;
    QString units;
    double designQuantity = 0;
    QString memoStr;
};

/// A library of standard bills. The file is only read.
class TBillsLibData
{
public:
    struct Entry
    {
        QString code;
        QString name;
        QString unit;

        bool operator==(const Entry&) const = default;
    };
    /// The code and name of the project's bill with an ID, if it has one.
    using ProjectBillFinder = std::function<std::optional<Entry>(int id)>;

    TBillsLibData();

    const QString& FileName() const { return m_fileName; }
    void SetFileName(const QString& fileName) { m_fileName = fileName; }
    /// Throws when the file cannot be read.
    void Open();
    bool IsOpen() const { return m_tree.IsActive(); }

    TStdBillsTree& Tree() { return m_tree; }
    const TStdBillsTree& Tree() const { return m_tree; }
    RecordTable<StdBillRecord>& Table() { return m_table; }
    RecordView<StdBillRecord>& View() { return m_view; }

    /// Appends the parent, its parent and so on, and gives the top-level node, which may be the node itself.
    static TStdBillNode* CollectAncestors(TStdBillNode& node, std::vector<TStdBillNode*>& ancestors);

    /// Name and unit are empty when the library lacks the code.
    Entry LookupNameUnit(const QString& code) const;
    /// Without a child in the library, only the code with "01" added. Nothing for an empty code.
    std::optional<Entry> FirstChildOf(const QString& code) const;
    /// The first item from that row on whose code or B_Code begins with `code`, and whose name holds `name`.
    /// Null also when both are empty.
    TStdBillNode* FindItem(const QString& code, const QString& name, int firstRow) const;
    /// By ID.
    std::vector<StdDrawingItem> DrawingItemsOf(int libBillId) const { return m_drawingItems.value(libBillId); }

    /// Whether the item is a fixed bill whose ID the project uses already. If another bill has it, the user is told.
    static bool IsStaticIDTaken(const TStdBillNode& node, const ProjectBillFinder& findProjectBill);
    /// The IsQDYS of the item with that name and the code, or, without a code, the B_Code. When there is none, a
    /// project's bill takes its parent's mark.
    std::optional<bool> FindIsQDYS(const QString& code, const QString& bCode, const QString& name) const;

    /// By the index of `Code` or `B_Code`; null for an empty code.
    StdBillRecord* FindByCode(const QString& code) const;
    StdBillRecord* FindBySubItemCode(const QString& bCode) const;

private:
    void LoadDrawingItems(SqlDatabase& database);

    QString m_fileName;
    RecordTable<StdBillRecord> m_table;
    RecordView<StdBillRecord> m_view;
    TStdBillsTree m_tree;
    QHash<int, std::vector<StdDrawingItem>> m_drawingItems;
};

} // namespace kovalt
