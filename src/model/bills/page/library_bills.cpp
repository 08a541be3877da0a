/*
 * Copies items of a standard list into the project's bills tree, level by level, reusing the bills
 * that are already there. One LibraryBillAdder serves one undo step: it is asked first whether an
 * item may be added, then finds or creates the path, and gathers what needs calculating. Finish
 * comes last and calculates once for all items. The other functions copy drawing quantities, set
 * the QDYS marks and wrap the library as a source of standard items.
 */
#include "model/bills/page/library_bills.h"

#include "data/dataset/guards.h"
#include "data/history/operation_manager.h"
#include "foundation/codes/code_order.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "libraries/bills/bills_lib.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/drawing_quantities.h"
#include "model/bills/page/bill_entry.h"
#include "model/formulas/bill_formulas.h"
#include "model/project/project.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QFileInfo>
#include <QScopeGuard>

#include <algorithm>

namespace kovalt {

namespace {

const QString kAddStandardItems = u"从标准项目表新增项目节"_s;

// Code and name must both agree, so items that share a code but not a name stay apart.
bool IsSameItem(const TStdBillNode& item, const TKvBillsItem& bill)
{
    return SameText(item.GetRecord()->Code(), bill.GetCode()) && SameText(item.GetRecord()->Name(), bill.GetName());
}

int Compare(const TStdBillNode& item, const TKvBillsItem& bill)
{
    return CompareCodeNameItems(item.GetRecord()->Code(), item.GetRecord()->Name(), bill.GetCode(), bill.GetName());
}

/// From the top level down to the item itself.
std::vector<const TStdBillNode*> PathTo(const TStdBillNode& item)
{
    // Stops at the first node without a record. For an item that has none itself the path is
    // empty, and the adder's methods need at least one level, so IsTaken has to be asked first.
    std::vector<const TStdBillNode*> path;
    for (const TStdBillNode* node = &item; node && node->GetRecord(); node = node->Parent())
        path.push_back(node);
    std::ranges::reverse(path);
    return path;
}

// Holds the library and the hook by reference, so it must not outlive the arguments of the call
// that made it.
class LibraryBillAdder
{
public:
    LibraryBillAdder(TKvProject& project, const TBillsLibData& library, const NewLeafHook& onNewLeaf)
        : m_project(project)
        , m_tree(project.BillsTree())
        , m_library(library)
        , m_onNewLeaf(onNewLeaf)
    {
    }

    /// Tells the user when another bill has the item's fixed ID.
    bool IsTaken(const TStdBillNode& item) const
    {
        // An item without a record counts as taken, which keeps empty paths away from the methods
        // below. For the rest, the lambda reports which bill holds an ID, or nothing when the ID
        // is free.
        return !item.GetRecord() ||
               TBillsLibData::IsStaticIDTaken(item, [this](int id) -> std::optional<TBillsLibData::Entry> {
                   const TKvBillsItem* bill = m_tree.FindItem(id);
                   if (!bill)
                       return {};
                   return TBillsLibData::Entry{bill->GetCode(), bill->GetName(), {}};
               });
    }

    TKvBillsItem* AddLibBill(const TStdBillNode& item)
    {
        const auto path = PathTo(item);
        // Reset for each item, so that it can only name a bill made on this path.
        m_created = nullptr;
        TKvBillsItem* bill = FindOrAddRoot(*path.front());
        // A level that cannot be made ends the walk with null; the levels made before it stay.
        for (auto step = path.begin() + 1; bill && step != path.end(); ++step)
            bill = FindOrAddChild(*bill, **step);
        // The hook is for a bill made just now: adding the same leaf a second time finds it,
        // leaves m_created null and skips the hook. The flag is never reset, so one bill with
        // rations is enough for the full calculation in Finish.
        if (m_onNewLeaf && bill && bill == m_created && !item.HasChildren() && m_onNewLeaf(*bill))
            m_leavesGotRations = true;
        return bill;
    }

    /// The top level of a partial list is only its heading.
    TKvBillsItem* AddUnderMatchingBill(const TStdBillNode& item)
    {
        // When the item is the heading itself nothing is left of the path, and the current bill is
        // returned unchanged.
        auto path = PathTo(item);
        path.erase(path.begin());
        TKvBillsItem* bill = path.empty() ? m_tree.CurrentItem() : FindStartBill(*path.front());
        for (auto step = path.begin(); bill && step != path.end(); ++step) {
            const auto children = bill->Children();
            // Children are matched by code alone here; a different name does not lead to a second
            // bill.
            const auto same = std::ranges::find(children, (*step)->GetRecord()->Code(), &TKvBillsItem::GetCode);
            // Calls Create directly, so bills of a partial list get a new ID and bring no formula
            // from the library.
            bill = same != children.end() ? *same : Create(**step, NewID(), bill->ID(), kNoNode);
        }
        return bill;
    }

    /// New bills are worth nothing, unless they bring a formula.
    TKvBillsItem* Finish(TKvBillsItem* result, UndoStep& step)
    {
        // The full calculation makes a separate one for the formula bills unnecessary, hence one
        // branch or the other.
        if (m_leavesGotRations && m_project.IsRealTimeCalc()) {
            const ProgressScope progress(100, u"正在处理，请稍候>>>"_s);
            SetProgress(90, u"正在进行造价计算……"_s);
            m_project.BillsData().CalculateAll(Side::Budget, WithRations::Yes);
        } else if (!m_formulaBills.empty() && m_project.IsRealTimeCalc()) {
            m_project.BillsData().RecalcBills(m_formulaBills);
        }
        // When the whole path was found, nothing has changed and no undo step should remain.
        step.CancelIfEmpty();
        if (result)
            result->MakeCurrent();
        return result;
    }

private:
    TKvBillsItem* FindStartBill(const TStdBillNode& topItem) const
    {
        // Climbs from the current bill. If it or a bill above it is already the first item of the
        // path, the start is that bill's parent, so the walk finds the bill again instead of
        // nesting a copy. With the path A, B and the current bill inside an existing A, only B is
        // added.
        for (const TKvBillsItem* bill = m_tree.CurrentItem(); bill; bill = bill->Parent()) {
            if (IsSameItem(topItem, *bill))
                return bill->Parent();
        }
        return m_tree.CurrentItem();
    }

    TKvBillsItem* FindOrAddRoot(const TStdBillNode& item)
    {
        const int fixedId = item.StaticID();
        // Without a fixed ID, code and name decide, and a new root gets no next sibling.
        if (fixedId <= 0) {
            for (TKvBillsItem* bill : m_tree.TopLevelNodes()) {
                if (IsSameItem(item, *bill))
                    return bill;
            }
            return CreateWithFormula(item, kNoNode, kNoNode);
        }
        // A fixed ID settles the match by itself, even if the user has changed the code or name.
        if (TKvBillsItem* bill = m_tree.FindItem(fixedId))
            return bill;
        // The new root goes directly behind the fixed root that precedes it; if that one is
        // absent, no next sibling is given.
        const TKvBillsItem* previous = m_tree.FindItem(m_project.BillsData().PreviousFixedRootID(fixedId));
        return CreateWithFormula(item, kNoNode, previous ? previous->NextSiblingID() : kNoNode);
    }

    TKvBillsItem* FindOrAddChild(const TKvBillsItem& parent, const TStdBillNode& item)
    {
        // Searches the whole tree, so the bill found may stand under another parent.
        if (TKvBillsItem* fixed = item.StaticID() > 0 ? m_tree.FindItem(item.StaticID()) : nullptr)
            return fixed;
        // The user may have reordered the children, so the same item can stand behind a greater one.
        const TKvBillsItem* next = nullptr;
        for (TKvBillsItem* child : parent.Children()) {
            if (IsSameItem(item, *child))
                return child;
            // The first greater child stays the insertion point; from then on the order is held at
            // 1 and the loop only looks for the same item. Among children 1, 3, 2, item 2 marks 3
            // as next, then finds and returns the existing 2.
            const int order = next ? 1 : Compare(item, *child);
            if (order == 0)
                return child;
            if (order < 0)
                next = child;
        }
        return CreateWithFormula(item, parent.ID(), TKvBillsItem::IdOf(next));
    }

    int NewID() const { return m_project.BillsData().NewBillID(); }

    TKvBillsItem* CreateWithFormula(const TStdBillNode& item, int parentId, int nextSiblingId)
    {
        TKvBillsItem* bill = Create(item, item.StaticID() > 0 ? item.StaticID() : NewID(), parentId, nextSiblingId);
        const QString formula = item.GetRecord()->Expr().trimmed();
        if (!bill || formula.isEmpty())
            return bill;
        TKvBillsData& bills = m_project.BillsData();
        const TKvBillsExprsGraph& graph = bills.Graph();
        // The formula is set by ID, so the bill must exist first. Only a formula that was accepted
        // is queued for calculation.
        if (bills.SetBillFormula(bill->ID(), graph.ResolveRowReferences(graph.DisplayToStored(formula))))
            m_formulaBills.push_back(bill->ID());
        return bill;
    }

    TKvBillsItem* Create(const TStdBillNode& item, int id, int parentId, int nextSiblingId)
    {
        // A refusal stops the path at this level, after the user has been told that nodes may be
        // missing.
        TKvBillsItem* bill = m_tree.AddItemWithID(id, parentId, nextSiblingId);
        if (!bill) {
            ShowWarningMessage(u"不能在含有定额、数量单价、土地拆迁补偿、勘察设计、监理服务等的清单下添加子项。\r\n"
                               u"部分节点可能未正确添加。"_s);
            return nullptr;
        }
        // Fixed IDs from the library may exceed the highest so far, so the maximum has to follow
        // them.
        if (id > m_project.GetMaxBillID())
            m_project.SetMaxBillID(id);
        m_project.BillsData().SetBillIsLeaf(parentId, false);
        FillBillFromLib(*bill, *item.GetRecord());
        m_created = bill;
        CopyDrawingItems(m_project, m_library, item.ID(), id);
        return bill;
    }

    static void FillBillFromLib(TKvBillsItem& bill, const StdBillRecord& item)
    {
        TKvBillsRecord& record = bill.Record();
        const RecordEdit edit(record);
        record.SetCode(item.Code());
        record.SetOfficialCode(item.OfficialCode());
        // Reads the parent's mark, so the bill must already stand in the tree. A top-level bill is
        // always marked.
        record.SetIsQDYS(!bill.Parent() || bill.Parent()->GetIsQDYS());
        record.SetName(item.Name());
        record.SetStandardLibBillID(item.ID());
        record.SetUnits(item.Unit());
    }

    TKvProject& m_project;
    TKvBillsTree& m_tree;
    const TBillsLibData& m_library;
    const NewLeafHook& m_onNewLeaf;
    // Collected over all items of a call and recalculated together in Finish.
    std::vector<int> m_formulaBills;
    TKvBillsItem* m_created = nullptr;
    bool m_leavesGotRations = false;
};

} // namespace

TKvBillsItem* AddLibraryBill(TKvProject& project, const TBillsLibData& library, const TStdBillNode& item,
                             const NewLeafHook& onNewLeaf)
{
    LibraryBillAdder adder(project, library, onNewLeaf);
    if (HasFixedRows(project) || adder.IsTaken(item))
        return nullptr;

    // For other project types the file name is not looked at, so their items always go through
    // AddLibBill.
    const bool isStandardTable = project.IsBudgetType() || project.GetProjType() == ProjectType::BillsBudget;
    const QString title = isStandardTable ? QFileInfo(library.FileName()).completeBaseName() : QString();
    const bool isPartial = title.contains(u"项目分表") || title.contains(u"互通专用");
    // The partial test comes first: a file name with both kinds of words is still accepted.
    if (!isPartial && title.contains(u"工程量清单"))
        return nullptr;

    UndoStep step(project.OpManager(), isStandardTable ? kAddStandardItems : u"从清单范本新增清单"_s);
    return adder.Finish(isPartial ? adder.AddUnderMatchingBill(item) : adder.AddLibBill(item), step);
}

TKvBillsItem* AddLibraryBills(TKvProject& project, const TBillsLibData& library,
                              std::span<const TStdBillNode* const> items, const NewLeafHook& onNewLeaf)
{
    if (HasFixedRows(project))
        return nullptr;
    const TKvWaitCursor wait;
    UndoStep step(project.OpManager(), kAddStandardItems);
    TKvBillsData& bills = project.BillsData();
    bills.NotifyGradeListeners({.ended = false});
    // Declared after the undo step, so listeners hear of the end before that step closes,
    // whichever way the function returns.
    const auto announceEnd = qScopeGuard([&bills] { bills.NotifyGradeListeners({.ended = true}); });

    LibraryBillAdder adder(project, library, onNewLeaf);
    TKvBillsItem* last = nullptr;
    {
        // Ends with this block, before the one notice of the current bill below.
        const TKvBillsData::CurrentChangeLock lock(bills);
        for (const TStdBillNode* item : items) {
            if (adder.IsTaken(*item))
                continue;
            TKvBillsItem* bill = adder.AddLibBill(*item);
            // A taken item is merely skipped, but a failed one ends the loop; `last` still holds
            // the previous success.
            if (!bill)
                break;
            last = bill;
        }
    }
    bills.CurrentBillChanged(bills.GetCurrentBillID());
    return adder.Finish(last, step);
}

void CopyDrawingItems(TKvProject& project, const TBillsLibData& library, int libBillId, int projectBillId)
{
    TDrawingQuantityDM& drawings = project.BillsData().DrawingQuantities();
    // IDs run on from the next free one and serial numbers start at 1: with 41 next, three lines
    // become 41 to 43, numbered 1 to 3.
    int id = drawings.GetNextID();
    int serialNo = 1;
    for (const StdDrawingItem& line : library.DrawingItemsOf(libBillId)) {
        drawings.AddLine({.id = id++,
                          .billsId = projectBillId,
                          .name = line.name,
                          .units = line.units,
                          .quantity1 = line.designQuantity,
                          .memo = line.memoStr},
                         serialNo++);
    }
}

// With neither a library mark nor a parent, the bill keeps the mark it has.
void UpdateIsQDYS(const TBillsLibData& library, TKvBillsItem& bill)
{
    if (const auto mark = library.FindIsQDYS(bill.GetCode(), bill.GetB_Code(), bill.GetName()))
        bill.Record().SetIsQDYS(*mark);
    else if (bill.Parent())
        bill.Record().SetIsQDYS(bill.Parent()->GetIsQDYS());
}

void UpdateAllIsQDYS(TKvProject& project, const TBillsLibData& library)
{
    const UndoStep step(project.OpManager(), u"根据指南标准勾选清单预算标记"_s);
    const BulkUpdate bulk(project.BillsModule().lmsBills());
    // Parents must come first, because a bill the library does not know copies its parent's mark,
    // which has to be up to date by then.
    for (TKvBillsItem* bill : project.BillsTree().Nodes())
        UpdateIsQDYS(library, *bill);
}

StandardBillSource StandardItemsOf(const TBillsLibData& library)
{
    const auto convert = [](const TBillsLibData::Entry& entry) {
        return StandardBillItem{entry.code, entry.name, entry.unit};
    };
    // `convert` is a local and is captured by value, while the library is captured by reference
    // and must live as long as the result.
    return {.itemOfCode = [&library, convert](const QString& code) { return convert(library.LookupNameUnit(code)); },
            .firstChildOf =
                [&library, convert](const QString& code) {
                    return convert(library.FirstChildOf(code).value_or(TBillsLibData::Entry{}));
                }};
}

} // namespace kovalt
