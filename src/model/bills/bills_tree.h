#pragma once

#include "model/bills/bills_item.h"

namespace kovalt {

class TKvBillsModule;

enum class BillPlace { After = 1, Before = 2, Child = 3 };

/// What a standard item list says of a code.
struct StandardBillItem
{
    QString code;
    QString name;
    QString units;
};

/// The standard item list (项目表) from which a bill inserted into a budget takes its code, name and unit.
struct StandardBillSource
{
    std::function<StandardBillItem(const QString& code)> itemOfCode;
    std::function<StandardBillItem(const QString& parentCode)> firstChildOf;
};

/// The bills as a tree, with the rules for adding and deleting them. It keeps the parents' totals right.
/// The current bill is the current record of the module's view, and the selected row follows it.
class TKvBillsTree : public TypedTree<TKvBillsItem>
{
public:
    explicit TKvBillsTree(TKvBillsModule& module);

    TKvBillsModule& Module() const { return m_module; }

    TKvBillsItem* FindItem(int id) const { return FindNode(id); }
    /// By row.
    TKvBillsItem* GetItem(int position) const { return GetNode(position); }
    TKvBillsItem* CurrentItem() const;
    void SelectCurrentItem();

    /// As the user adds a bill: the current bill has a say in the place (a top-level one takes the new bill as its
    /// last child), and a refusal is explained. The new bill becomes the current one.
    TKvBillsItem* AddItem(int parentId, int nextSiblingId = kNoNode) { return ItemOf(Add(parentId, nextSiblingId)); }
    /// Exactly at that place; null, without a word, when the place takes no bill. See TKvBillsData::NewBillID.
    TKvBillsItem* AddItemWithID(int id, int parentId, int nextSiblingId = kNoNode);
    /// Beside or below the current bill, as one undo step. `standard` is null while the item list is not open.
    TKvBillsItem* InsertBill(BillPlace place, const StandardBillSource* standard = nullptr);

    /// Finds or makes the counterpart under bill 2 of a bill under bill 1.
    void CreateRelatedBill(TKvBillsItem& item);
    /// The same for the bill, the siblings after it, and all below them.
    void CreateRelatedBills(TKvBillsItem* first);

    bool ShowWarnings() const { return m_showWarnings; }
    void SetShowWarnings(bool show) { m_showWarnings = show; }

    /// Whether a predefined bill may have bills below it at all: the sums that add up other bills may not.
    bool AcceptsChildren(const TKvBillsItem* parent, int parentId) const;
    bool CanInsert(int parentId, int nextSiblingId = kNoNode) const override;
    bool CanDelete(const TlmIDTreeNode* node) const override;
    TlmIDTreeNode* Add(int parentId, int nextSiblingId = kNoNode) override;
    /// The bill goes to the recycle bin with all that belongs to it.
    bool DeleteNode(TlmIDTreeNode* node) override;
    void WriteNode(TlmIDTreeNode* node, NodeWrite kind) override;

    /// Gives a record that undo or redo has brought back its node again.
    TKvBillsItem& LinkRecord(TKvBillsRecord& record);

protected:
    void NodeLoaded(TlmIDTreeNode& node) override;

private:
    friend class TKvBillsItem;

    bool IsHeadUnder(int parentId) const;
    void Warn(const QString& text) const;

    TKvBillsModule& m_module;
    bool m_inUserOperation = false;
    bool m_showWarnings = true;
};

} // namespace kovalt
