/*
 * Joins the bills of a project to what hangs on them: formulas, totals, price files, rations,
 * drawing quantities and loans. SetActive loads the parts that live outside the records, and undo
 * or an import brings them into line again. After an edit the calculator works first, then the
 * bases of the progressive fees are renewed, and only then do the signals go out, so listeners
 * find finished figures. A change of the current bill refilters the rations and drawing
 * quantities, unless a lock holds the counter above zero.
 */
#include "model/bills/bills_data.h"

#include "foundation/messages/progress.h"
#include "foundation/settings/config_info.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bill_price_libs.h"
#include "model/bills/bills_module.h"
#include "model/bills/calculation/bills_calculator.h"
#include "model/bills/drawing_quantities.h"
#include "model/bills/expand_state.h"
#include "model/bills/tree_repair.h"
#include "model/formulas/bill_formulas.h"
#include "model/formulas/formula_functions.h"
#include "model/formulas/formula_values.h"
#include "model/grading/bills_grade_data.h"
#include "model/loans/build_loan.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <limits>

namespace kovalt {

namespace {

constexpr int kRenumberProgress = 20;

// Brings one record into line with its place in the tree. A parent or a bill with a formula
// becomes Derived, while a plain leaf keeps the pricing it has. Grade group, leaf mark and full
// code are compared first and set only when they differ.
void Renumber(const TKvBillsItem& item, bool withGradeGroups)
{
    TKvBillsRecord& bill = item.Record();
    const RecordEdit edit(bill);
    if (withGradeGroups) {
        if (const int group = GradeGroupOf(item); group != bill.GradeID())
            bill.SetGradeID(group);
    }
    bill.SetSerialNo(item.FlatIndex());
    bill.SetChapterID(item.GetChapterID());
    if (item.HasChildren() || item.HasFormula())
        bill.SetPricing(BillPricing::Derived);
    if (bill.IsLeaf() != item.IsLeaf())
        bill.SetIsLeaf(item.IsLeaf());
    if (const QString fullCode = item.GetFullCode(); !SameText(fullCode, bill.FullCode()))
        bill.SetFullCode(fullCode);
}

} // namespace

// The formula values are built on the graph inside `m_formulas`, so that member has to be declared
// before `m_values`: members are initialised in the order of their declaration, not of this list.
TKvBillsData::TKvBillsData(TKvProject& project)
    : m_project(project)
    , m_formulas(std::make_unique<BillFormulas>(project))
    , m_values(std::make_unique<FormulaValues>(project, m_formulas->Graph()))
    , m_calculator(std::make_unique<BillsCalculator>(project))
    , m_buildLoan(std::make_unique<TBuildLoanDM>(project))
    , m_drawingQuantities(std::make_unique<TDrawingQuantityDM>(project))
    , m_priceLibs(std::make_unique<TKvGLJPriceLibs>(project))
    , m_expandState(std::make_unique<ExpandState>())
{
}

TKvBillsData::~TKvBillsData() = default;

TKvBillsModule& TKvBillsData::Module() const
{
    return m_project.BillsModule();
}

TKvBillsTree& TKvBillsData::GetBillsTree() const
{
    return Module().Tree();
}

TKvBillsExprsGraph& TKvBillsData::Graph() const
{
    return m_formulas->Graph();
}

// The flag is set first because CurrentBillChanged, called at the end to fill the panes, returns
// at once while IsActive is false. By then the loans and drawing quantities have been switched on
// as well.
void TKvBillsData::SetActive(bool active)
{
    m_active = active;
    if (active) {
        LoadFormulas();
        m_priceLibs->LoadPriceLibs();
        m_project.OpManager().AddDataSet(Module().lmsBills());
    } else {
        m_priceLibs->Clear();
    }
    m_buildLoan->SetActive(active);
    m_drawingQuantities->SetActive(active);
    if (active)
        CurrentBillChanged(GetCurrentBillID());
}

bool TKvBillsData::IsActive() const
{
    return m_active && Module().IsOpen();
}

bool TKvBillsData::IsModified() const
{
    return m_buildLoan->IsModified();
}

void TKvBillsData::Save()
{
    // Serial numbers, chapter IDs and codes are written into the records before the module
    // prepares them for saving.
    RenumberBills();
    Module().PrepareForSave();
    m_project.RationData().SaveData();
    m_drawingQuantities->Save();
    m_buildLoan->SaveLoans();
    CalcProgressiveBases();
}

void TKvBillsData::RenumberBills()
{
    SetMainStatusProgress(kRenumberProgress, u"计算流水号..."_s);
    {
        const BulkUpdate bulk(Module().lmsBills());
        // Grading sums its statistics by these groups; a bills project keeps the ones it has.
        const bool withGradeGroups = GetConfigInfo().GetRegionalVariant() && !m_project.IsBillsProject();
        for (const TKvBillsItem* item : GetBillsTree().Nodes())
            Renumber(*item, withGradeGroups);
    }
    m_formulas->StoreFormulaDescriptions();
    SetMainStatusProgress(kRenumberProgress, u"流水号计算完毕..."_s);
}

void TKvBillsData::CheckBillsTree()
{
    // Rows may move or vanish during the repair, and the panes must not follow each step.
    const CurrentChangeLock lock(*this);
    // The stored totals were summed over the tree as it was before the damage.
    if (RepairBillsTree(GetBillsTree(), [this] { return NewBillID(); }) && m_project.IsRealTimeCalc())
        CalculateAll(Side::Budget, WithRations::No);
}

void TKvBillsData::CheckOrphanBills()
{
    const CurrentChangeLock lock(*this);
    m_orphans = Module().RemoveOrphanBills();
    // The stored totals still count them.
    if (!m_orphans.empty() && m_project.IsRealTimeCalc())
        CalculateAll(Side::Budget, WithRations::No);
}

void TKvBillsData::DetachTree()
{
    GetBillsTree().SetDataView(nullptr);
}

void TKvBillsData::AttachTree()
{
    // When OpenAll throws, the formulas stay as they are and TreeAttached is not emitted, so no
    // listener is told of a tree that was not built.
    try {
        Module().OpenAll();
    } catch (const ElmTree&) {
        return; // an import that failed half way has left links that make no tree; its undo brings the old ones back
    }
    m_formulas->FollowStore();
    emit TreeAttached();
}

void TKvBillsData::FollowHistory()
{
    // Undo brings back records and their columns, but neither the live graph nor the open price
    // files, so both are read from the records and the store again.
    m_formulas->FollowStore();
    m_priceLibs->LoadPriceLibs();
    // No step of the history holds the bases of the progressive fees: they are worked out from the totals that it
    // brought back, and announced as after an edit.
    AfterTotalsChanged();
}

int TKvBillsData::GetBillsRecordCount() const
{
    return Module().lmsBills().RecordCount();
}

// The stored maximum takes part so that the ID of a deleted bill can stay reserved. With 120 in
// the module, 130 among the apportionment bills and a stored maximum of 125, the answer is 131,
// and NewBillID gives 132.
int TKvBillsData::GetHighestBillID() const
{
    return std::max({FixedBill::HighestID, Module().HighestID(), m_project.FTBillsData().HighestFTBillID() + 1,
                     m_project.GetMaxBillID()});
}

// Steps over the function numbers: after 499 comes 1000, not 500. At the largest int, where adding
// 1 would overflow, numbering starts again just above the fixed bills.
int TKvBillsData::BillIDAfter(int id)
{
    if (id == std::numeric_limits<int>::max())
        return FixedBill::HighestID + 1;
    return IsFunctionNumber(id + 1) ? Function::Last + 1 : id + 1;
}

TKvBillsItem* TKvBillsData::GetCurrentBill() const
{
    return GetBillsTree().CurrentItem();
}

int TKvBillsData::GetCurrentBillID() const
{
    return TKvBillsItem::IdOf(GetCurrentBill());
}

void TKvBillsData::CurrentBillChanged(int id)
{
    if (!IsActive() || m_currentChangeLock > 0)
        return;
    TKvRationData& rations = m_project.RationData();
    // While the tree is updating, the filters stay as they are, but the unit change and the signal
    // still go out.
    if (!GetBillsTree().IsUpdating()) {
        TKvBillsItem* item = GetBillsTree().FindItem(id);
        // An empty row below the bills is no bill: the panes below show nothing rather than the bill before it.
        if (!item && GetCurrentBill())
            return;
        // The lock makes any call that comes back from MakeCurrent return at the top, so the panes
        // are filtered once.
        if (item && item != GetCurrentBill()) {
            const CurrentChangeLock lock(*this);
            item->MakeCurrent();
        }
        // A parent shows the rations of all bills below it only when the option asks for that;
        // otherwise it is filtered like a leaf.
        if (item && item->HasChildren() && GetConfigInfo().GetNeedGatherRations())
            rations.ShowSubtreeRations(*item);
        else
            rations.FilterByBill(TKvBillsItem::IdOf(item));
        m_drawingQuantities->FilterByBill(TKvBillsItem::IdOf(item));
    }
    rations.FireUnitsChanged();
    emit CurrentChanged(id);
}

void TKvBillsData::CalculateAll(Side side, WithRations rations)
{
    m_calculator->CalculateAll(side, rations);
}

void TKvBillsData::RecalcBill(int id)
{
    RecalcBills({&id, 1});
}

// When the calculator returns false, neither the bases are renewed nor the signals sent.
void TKvBillsData::RecalcBills(std::span<const int> ids)
{
    if (!m_calculator->RecalcBills(ids, Side::Budget))
        return;
    m_calculator->FollowProgressiveBases();
    AnnounceTotals();
}

// Tender figures touch neither the bases of the progressive fees nor the signals, which carry the
// budget total.
void TKvBillsData::RecalcBillTender(int id)
{
    m_calculator->RecalcBills({&id, 1}, Side::Tender);
}

void TKvBillsData::CalcFormulaBills(Side side)
{
    m_calculator->CalcFormulaBills(side);
}

void TKvBillsData::CalcFixedSummaryBills(Side side)
{
    m_calculator->CalcFixedSummaryBills(side);
}

void TKvBillsData::CalcProgressiveBases()
{
    m_calculator->CalcProgressiveBases();
}

// The bases come first, since listeners to the signals may read them.
void TKvBillsData::AfterTotalsChanged()
{
    CalcProgressiveBases();
    AnnounceTotals();
}

void TKvBillsData::AnnounceTotals()
{
    emit TotalChanged(GetProjectTotal());
    emit Calculated();
}

// Without real-time calculation only the formulas are cleared, and the totals wait for the next
// calculation.
void TKvBillsData::RefreshFormulaTotals()
{
    Module().ClearReferenceFormulas();
    if (m_project.IsRealTimeCalc()) {
        CalcFormulaBills();
        CalcFixedSummaryBills();
    }
}

void TKvBillsData::ClearSubtreeRationQuantities()
{
    const TKvBillsItem* current = GetCurrentBill();
    if (!current)
        return;
    // Collects the bill and everything below it, so that the quantities are cleared in one call
    // and the totals worked out once instead of bill by bill.
    std::vector ids{current->ID()};
    for (const TKvBillsItem* item : current->Descendants())
        ids.push_back(item->ID());
    m_project.RationData().ClearBillsQuantities(ids);
    RecalcBills(ids);
}

Currency TKvBillsData::GetProjectTotal() const
{
    return Module().GetGrandTotal(Side::Budget);
}

Currency TKvBillsData::GetProjectTenderTotal() const
{
    return Module().GetGrandTotal(Side::Tender);
}

// Reads the one fixed bill `Chapters`, not a sum over the tree. A project without that bill gives
// 0.
Currency TKvBillsData::GetBill1Total() const
{
    const TKvBillsRecord* bill = Module().FindRecordByID(FixedBill::Chapters);
    return bill ? bill->TotalPrice() : Currency{};
}

Currency TKvBillsData::GetBill8Total() const
{
    const TKvBillsRecord* bill = Module().FindRecordByID(FixedBill::BudgetGrandTotal);
    return bill ? bill->TotalPrice() : Currency{};
}

Currency TKvBillsData::GetBuildLoanBase()
{
    return m_values->GetBuildLoanBase();
}

void TKvBillsData::LoadFormulas()
{
    m_formulas->LoadFormulas();
}

bool TKvBillsData::SetBillFormula(int id, const QString& storedText)
{
    return m_formulas->SetBillFormula(id, storedText);
}

// Store and graph must both let go: LoadFormulas reads the store into the graph, so an expression
// left there would come back.
void TKvBillsData::DeleteBillFormulas(int id)
{
    m_project.ExprsData().DeleteRecordExprs(ExprOwner::Bill, id);
    m_formulas->Release(id);
}

void TKvBillsData::DeleteBillPriceFormulas(int id)
{
    m_project.ExprsData().DeleteBillPriceFormulas(id);
    m_formulas->Release(id);
}

void TKvBillsData::ClearCurrentFormula()
{
    const TKvBillsItem* item = GetCurrentBill();
    if (!item || item->Record().Pricing() == BillPricing::Derived)
        return;
    item->Record().SetPricing(BillPricing::Derived);
    DeleteBillFormulas(item->ID());
}

bool TKvBillsData::DeleteNodeByID(int id)
{
    return GetBillsTree().DeleteNodeByID(id);
}

// Must look at the graph before DeleteBillFormulas releases the bill. If bill 150 is the highest
// and a formula still refers to it, the stored maximum becomes 150 and the next new bill gets 151.
void TKvBillsData::DeleteBillData(int id)
{
    // A formula that still refers to this bill must not find a later one under its ID.
    if (Graph().FindNode(id) && id > m_project.GetMaxBillID())
        m_project.SetMaxBillID(id);
    m_project.RationData().DeleteBillRations(id);
    DeleteBillFormulas(id);
    m_priceLibs->Release(id);
    m_drawingQuantities->DeleteLinesOfBill(id);
    m_project.FTBillsData().DeleteReceiverRows(id);
}

void TKvBillsData::SetBillPriceLib(int id, const QString& fileName)
{
    m_priceLibs->SetBillPriceLib(id, fileName);
}

void TKvBillsData::SaveExpandState()
{
    m_expandState->Save(GetBillsTree());
}

// The saved state goes by row, so it is shifted to the new row numbers before it is applied to the
// tree.
void TKvBillsData::ShiftExpandState(int index, int count)
{
    m_expandState->Shift(index, count);
    ApplyExpandState();
}

void TKvBillsData::ApplyExpandState()
{
    m_expandState->Apply(GetBillsTree());
}

// Marks are held as IDs and looked up on each call, so a deleted bill gives null and not a
// dangling pointer.
TKvBillsItem* TKvBillsData::MarkedItem() const
{
    return GetBillsTree().FindItem(m_markedItemId);
}

TKvBillsItem* TKvBillsData::MarkedNode() const
{
    return GetBillsTree().FindItem(m_markedNodeId);
}

} // namespace kovalt
