#pragma once

#include "data/history/operation_manager.h"
#include "model/bills/bills_tree.h"
#include "model/bills/orphan_bills.h"

#include <array>
#include <memory>
#include <span>

namespace kovalt {

class BillChangeRules;
class BillsUndoRepair;
class BillTextRules;
class TKvProjBaseData;

/// The table of bills with its view and tree. Typing into the view is the whole edit: the rules are its events.
class TKvBillsModule
{
public:
    /// While one lives, changes of bills start none of the rules.
    class [[nodiscard]] EventsLock
    {
    public:
        explicit EventsLock(TKvBillsModule& module)
            : m_module(module)
        {
            ++m_module.m_eventsLockCount;
        }
        ~EventsLock() { --m_module.m_eventsLockCount; }
        Q_DISABLE_COPY_MOVE(EventsLock)

    private:
        TKvBillsModule& m_module;
    };

    explicit TKvBillsModule(TKvProjBaseData& baseData);
    ~TKvBillsModule();
    Q_DISABLE_COPY_MOVE(TKvBillsModule)

    TKvProjBaseData& BaseData() const { return m_baseData; }
    /// Only once the project has been built.
    TKvProject& Project() const;

    BillsTable& lmsBills() { return m_bills; }
    BillsView& lmvBills() { return m_view; }
    TKvBillsTree& Tree() { return m_tree; }
    RecordIndex<TKvBillsRecord> IDIndex() const { return m_byId; }
    RecordIndex<TKvBillsRecord> SpecialInterimIndex() const { return m_bySpecialInterim; }

    /// Opening loads the table from the base data's connection, upgrades old rows and builds the tree.
    /// Neither needs the project.
    void SetActive(bool active);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }
    /// Also brings back a view or tree that was closed meanwhile.
    void OpenAll();
    bool IsOpen() const { return m_bills.Active(); }
    bool EventsLocked() const { return m_eventsLockCount > 0; }

    /// Fills the columns that only files and reports read, and writes the table.
    void PrepareForSave();
    /// `Flag` from `CalcFlag`.
    void RefreshFlags();
    void ApplyDisplayFormats();

    TKvBillsRecord* FindRecordByID(int id) const;
    /// The highest ID of a bill, also of those added in the running bulk update; 0 for none.
    int HighestID() const;
    Currency GetGrandTotal(Side side = Side::Budget) const;

    /// Copies a `Name`, `Units` or `Quantity` into the bill.
    void SetRecordValues(int id, TlmValue value);
    void SetQuantityWhenUnitIs(const QString& units, double quantity);
    enum class CodeColumn { Code, B_Code };
    void RewriteChildCodes(TKvBillsItem& item, CodeColumn column);
    /// Empties bills 17, 18 and 19 where they hold nothing but their progressive fee.
    void ClearReferenceFormulas();
    /// Deletes the records and what belongs to them, but not their nodes: for use while the tree is detached.
    void DeleteBillsByIDs(std::span<const int> ids);
    /// Deletes the bills whose parent is missing, and lists them.
    std::vector<OrphanBill> RemoveOrphanBills();

    /// The text of the last edit when it was refused as an amount that cannot be worked out.
    const QString& LastInvalidExpression() const;

    /// Lays the branches below the children of a bill side by side in lmvXX.
    void BuildCodeSummary(const TKvBillsItem& node);
    static bool IsSummaryCode(QStringView text);
    TlmDataView& lmvXX() { return m_summaryView; }

    // For the hooks of the operation manager. Steps of other datasets are ignored, but every operation must be told.
    void BeforeReplayOperation();
    void AfterUndoRecord(const HistoryStep& step);
    void AfterRedoRecord(const HistoryStep& step);
    void AfterUndoOperation(const TlmOperationItem& operation);
    void AfterRedoOperation(const TlmOperationItem& operation);

private:
    void InitNewBill(TKvBillsRecord& bill);
    void NoteID(int id);
    void FollowCurrentRecord();
    void FinishReplay(const QString& operationName);
    bool IsProjectOpen() const;

    TKvProjBaseData& m_baseData;
    BillsTable m_bills;
    RecordIndex<TKvBillsRecord> m_byId;
    RecordIndex<TKvBillsRecord> m_byUnits;
    RecordIndex<TKvBillsRecord> m_bySpecialInterim;
    BillsView m_view;
    TKvBillsTree m_tree;
    TlmDataSet m_summary;
    TlmDataView m_summaryView;
    std::unique_ptr<BillChangeRules> m_changeRules;
    std::unique_ptr<BillTextRules> m_textRules;
    std::unique_ptr<BillsUndoRepair> m_undoRepair;
    int m_eventsLockCount = 0;
    int m_highestUnindexedId = 0;
    /// The current bill before an undo or redo, then the bills beside and above it: a step that takes the bill away
    /// leaves the user where it stood.
    std::array<int, 4> m_placeBeforeReplay{kNoNode, kNoNode, kNoNode, kNoNode};
};

} // namespace kovalt
