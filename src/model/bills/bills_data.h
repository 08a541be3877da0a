#pragma once

#include "model/bills/bills_tree.h"
#include "model/bills/orphan_bills.h"
#include "model/formulas/exprs_data.h"

#include <QObject>

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace kovalt {

class BillFormulas;
class BillsCalculator;
class ExpandState;
class FormulaValues;
class TBuildLoanDM;
class TDrawingQuantityDM;
class TKvBillsExprsGraph;
class TKvBillsModule;
class TKvGLJPriceLibs;
struct ExchangeBill;

/// Whether a full calculation begins with the rations.
enum class WithRations { No, Yes };
/// Whether a check tells the user why it refuses.
enum class Explain { No, Yes };

/// The start or the end of a change of many bills, such as an import.
struct BillsUpdate
{
    bool ended = false;
    bool withTree = true;
};

/// Everything that is done with the bills of a project. IDs that name no bill are no error: such calls do nothing, or
/// answer with nothing, 0 or false.
class TKvBillsData : public QObject
{
    Q_OBJECT

public:
    /// While one lives, nothing follows the current bill.
    class [[nodiscard]] CurrentChangeLock
    {
    public:
        explicit CurrentChangeLock(TKvBillsData& bills)
            : m_bills(bills)
        {
            ++m_bills.m_currentChangeLock;
        }
        ~CurrentChangeLock() { --m_bills.m_currentChangeLock; }
        Q_DISABLE_COPY_MOVE(CurrentChangeLock)

    private:
        TKvBillsData& m_bills;
    };

    explicit TKvBillsData(TKvProject& project);
    ~TKvBillsData() override;

    TKvProject& Project() const { return m_project; }
    TKvBillsModule& Module() const;
    TKvBillsTree& GetBillsTree() const;
    TKvBillsExprsGraph& Graph() const;
    BillFormulas& Formulas() const { return *m_formulas; }
    FormulaValues& Values() const { return *m_values; }
    BillsCalculator& Calculator() const { return *m_calculator; }
    TDrawingQuantityDM& DrawingQuantities() const { return *m_drawingQuantities; }
    TBuildLoanDM& BuildLoan() const { return *m_buildLoan; }
    TKvGLJPriceLibs& PriceLibs() const { return *m_priceLibs; }

    /// Needs the bills module and the formula store open. Includes the loans and the drawing quantities.
    void SetActive(bool active);
    bool IsActive() const;
    /// What the undo history does not know of: the loans.
    bool IsModified() const;
    /// Also saves the rations, drawing quantities and loans.
    void Save();
    /// Brings `SerialNo`, `ChapterID`, `IsLeaf` and `FullCode` up to date.
    void RenumberBills();

    /// Rewrites, with the user's leave, the bills that a damaged file had put in rings or under a shared ID.
    void CheckBillsTree();
    /// Deletes the bills whose parent is missing. They are kept in mind until a window takes them to show.
    void CheckOrphanBills();
    std::vector<OrphanBill> TakeOrphanBills() { return std::exchange(m_orphans, {}); }

    /// Around an import that writes records with their links itself.
    void DetachTree();
    void AttachTree();
    /// After undo or redo: what is not held in records follows them.
    void FollowHistory();
    void NotifyGradeListeners(BillsUpdate update) { emit Updating(update); }

    int GetBillsRecordCount() const;
    /// At least 99. Apportionment bills share these numbers.
    int GetHighestBillID() const;
    /// New IDs come from these two only, since 500 to 999 are the numbers of the formula functions.
    int NewBillID() const { return BillIDAfter(GetHighestBillID()); }
    static int BillIDAfter(int id);

    TKvBillsItem* GetCurrentBill() const;
    int GetCurrentBillID() const;
    /// Points the rations and the drawing quantities at the bill, and emits CurrentChanged.
    void CurrentBillChanged(int id);

    void CalculateAll(Side side = Side::Budget, WithRations rations = WithRations::Yes);
    /// After a change of one bill or its rations: the bill, those above it, the formulas and the summary bills.
    void RecalcBill(int id);
    /// The same for many bills, with the formulas and summary bills worked out once, at the end.
    void RecalcBills(std::span<const int> ids);
    void RecalcBillTender(int id);
    void CalcFormulaBills(Side side = Side::Budget);
    void CalcFixedSummaryBills(Side side = Side::Budget);
    void CalcProgressiveBases();
    void AfterTotalsChanged();
    /// After the scale of the progressive fees has changed to one that lacks some of them.
    void RefreshFormulaTotals();
    /// Of the current bill and all below it.
    void ClearSubtreeRationQuantities();

    Currency GetProjectTotal() const;
    Currency GetProjectTenderTotal() const;
    Currency GetBill1Total() const;
    Currency GetBill8Total() const;
    Currency GetBuildLoanBase();

    /// Reads the amount formulas of the store into the graph again.
    void LoadFormulas();
    /// Stores "=@511" or the like and makes it the bill's live formula; an empty text removes it.
    /// False, and nothing changes, when the graph refuses the formula.
    bool SetBillFormula(int id, const QString& storedText);
    void DeleteBillFormulas(int id);
    /// Those of the unit price and the amount, which give way to rations.
    void DeleteBillPriceFormulas(int id);
    void ClearCurrentFormula();

    bool CanAddRation(int id, Explain explain = Explain::Yes) const;
    bool BillHasOwnRations(int id) const;
    bool CanEditCurrentRations() const;
    bool IsCurrentParentBill() const;
    /// Asks before the rows from `first` to `last` are deleted.
    bool ConfirmDeleteBills(int first, int last) const;
    bool HasLimitViolation() const;

    bool DeleteNodeByID(int id);
    /// What belongs to a bill whose record is deleted: rations, formulas, drawing quantities, apportionment shares.
    void DeleteBillData(int id);

    QString GetBillFullCode(int id) const;
    /// Full code and name, fit for a file name; of the current bill for kNoNode.
    QString GetBillCaption(int id = kNoNode) const;
    QString GetCodePath(int id) const;
    int GetCodeLevel(const QString& code) const;
    /// The bill for a pasted row, placed by its code with respect to the current bill.
    TKvBillsItem* InsertBillByCode(const TKvBillsItem* anchor, const QString& code);
    /// Below the bill, or everywhere.
    void RenumberSubtreeCodes(TKvBillsItem* item = nullptr);
    void NumberChildCodes(TKvBillsItem& item, const QString& prefix, const QString& start);
    void ToggleFullCodes();
    void RefreshCodeIDs();
    void RefreshSubtreeCodeIDs(TKvBillsItem& item);
    struct NamedBill
    {
        int id;
        QString name;
        int depth = 0; // below the top of the list
    };
    /// The children of the first top-level bill.
    std::vector<NamedBill> FillTopChildList() const;
    /// What 定位至 offers: the chapters of a bills list; in a budget every part, with the items of the first under it.
    std::vector<NamedBill> ListChapterMenu() const;
    static bool IsFixedRootID(int id) { return id >= 1 && id <= 9; }
    int PreviousFixedRootID(int id) const;

    void ClearQuantities();
    void ClearDesignQuantities();
    void ClearSourceColumns(const std::function<void(int row)>& progress = {});
    void SetBillIsLeaf(int id, bool isLeaf);
    void ClearAskQuest(int id);
    void SetBillMemo(int id, const QString& text);
    void ToggleBookmark();
    /// Gives the bill a unit-price file of its own; an empty name takes it away.
    void SetBillPriceLib(int id, const QString& fileName);

    /// Updates the first bill with that code, or adds a last top-level one. False, with nothing done, without a code.
    bool ApplyExchangeBill(const ExchangeBill& bill);
    /// Reports the figures of the bill that was handed over last. Throws FileError.
    void WriteExchangeFile() const;

    void SaveExpandState();
    /// After `count` rows were inserted behind row `index`, or deleted when negative. Also applies the state.
    void ShiftExpandState(int index, int count);
    void ApplyExpandState();

    /// The bill whose rations are to be cloned, and the one that gets them. Null once they are deleted.
    TKvBillsItem* MarkedItem() const;
    TKvBillsItem* MarkedNode() const;
    void SetMarkedItem(const TKvBillsItem* item) { m_markedItemId = TKvBillsItem::IdOf(item); }
    void SetMarkedNode(const TKvBillsItem* item) { m_markedNodeId = TKvBillsItem::IdOf(item); }

signals:
    void CurrentChanged(int id);
    void TotalChanged(kovalt::Currency grandTotal);
    /// Follows TotalChanged.
    void Calculated();
    void Updating(kovalt::BillsUpdate update);
    /// The tree has been built anew, and is no longer linked to any other.
    void TreeAttached();

private:
    void AnnounceTotals();

    TKvProject& m_project;
    std::unique_ptr<BillFormulas> m_formulas;
    std::unique_ptr<FormulaValues> m_values;
    std::unique_ptr<BillsCalculator> m_calculator;
    std::unique_ptr<TBuildLoanDM> m_buildLoan;
    std::unique_ptr<TDrawingQuantityDM> m_drawingQuantities;
    std::unique_ptr<TKvGLJPriceLibs> m_priceLibs;
    std::unique_ptr<ExpandState> m_expandState;
    std::vector<OrphanBill> m_orphans;
    bool m_active = false;
    int m_currentChangeLock = 0;
    int m_markedItemId = kNoNode;
    int m_markedNodeId = kNoNode;
    int m_exchangeBillId = kNoNode;
    QString m_exchangeFileName;
    QString m_exchangeSection;
};

} // namespace kovalt
