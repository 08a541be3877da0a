/*
 * Keeps the rows of all bills in one table and shows them through four views, each with its own
 * filter. A view lists either one bill, by a range on the shared index, or a whole subtree, by the
 * set of bill IDs that the filters consult. Changing the filter mode or the apportionment mode
 * ends in FilterByBill, which drops the subtree, sets the ranges and signals Changed. Lookups such
 * as IsLibUsed read the table itself and so do not depend on what the views show. SetActive has to
 * open the table before there are rows to show.
 */
#include "model/rations/ration_data.h"

#include "data/history/operation_manager.h"
#include "data/provider/table_provider.h"
#include "foundation/settings/config_info.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/ration_expert.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/fixed_bill.h"
#include "model/project/project.h"
#include "model/rations/editing/ration_editor.h"
#include "platform/strings.h"

#include <algorithm>

// The table and its views, and finding rows. Fees, quantities, adding and deleting have files of their own.

namespace kovalt {
namespace {

const QString kTableName = u"RationCalcList"_s;
// All four views sort by this index. Its first field is BillsItemID, so a range from a bill's ID
// to the same ID selects the rows of that bill.
const QString kViewOrder = u"idxSN"_s;

// Each name needs a column with Tender in front of it as well, since ApplyDisplayFormats formats
// both.
constexpr QStringView kFeeColumns[] = {
    u"BuildingFee",    u"LabourFee", u"MaterialFee", u"MachineFee",  u"DirectWorkFee", u"OtherFee1", u"OtherFee2",
    u"OtherDirectFee", u"DirectFee", u"ManageFee",   u"IndirectFee", u"Profit",        u"Tax",
};

// Keeps the order of first appearance: 5, 3, 5 gives 5, 3.
void AddOnce(std::vector<int>& ids, int id)
{
    if (std::ranges::find(ids, id) == ids.end())
        ids.push_back(id);
}

} // namespace

// Members are built in the order in which the class declares them, so the table and its indexes
// must stay declared before the views, which ask for an index by name.
TKvRationData::TKvRationData(TKvProject& project)
    : m_project(project)
    , m_rows(kTableName)
    , m_bySerialNo(m_rows.AddIndex(kViewOrder, u"BillsItemID;SerialNo"))
    , m_byId(m_rows.AddIndex(u"idxID", u"ID"))
    , m_byResource(m_rows.AddIndex(u"idxGLJID", u"GLJID"))
    , m_byFTBill(m_rows.AddIndex(u"idxFTBill", u"FTBillsItemID"))
    , m_byEquipment(m_rows.AddIndex(u"idxEquipment", u"IsMECalc"))
    , m_allRowsView(m_rows, kViewOrder)
    , m_rationsView(m_rows, kViewOrder)
    , m_itemsView(m_rows, kViewOrder)
    , m_equipmentView(m_rows, kViewOrder)
    , m_gljData(std::make_unique<TKvGLJData>(project))
    , m_adjustData(std::make_unique<TKvRAdjustData>(*this))
    , m_expert(std::make_unique<TKvRationSQLExpert>(project))
{
    BindTable(m_rows, project.GetConnection(), kTableName);
    using Col = TKvRationRecord::Col;
    // Without the extra characters these three fields could not take a typed expression.
    for (const int column : std::initializer_list<int>{Col::Quantity, Col::BuildingUnitPrice, Col::UnitDirectFee})
        m_rows.Fields().GetField(column)->AddValidChars(kExpressionCharacters);
    SetUpViews();
    m_editor = std::make_unique<RationEditor>(*this);
}

// Defined here because the header only declares the editor, the adjustments and the expert, and a
// unique_ptr needs the complete type to delete its object.
TKvRationData::~TKvRationData() = default;

std::array<TKvRationData::View*, 4> TKvRationData::Views()
{
    return {&m_allRowsView, &m_rationsView, &m_itemsView, &m_equipmentView};
}

void TKvRationData::SetUpViews()
{
    // The filter reads the subtree set and tests the row each time it runs, so a later change of
    // the set needs no new predicate. An empty set places no limit on the bills.
    const auto show = [this](View& view, auto accepts) {
        view.SetFilterPredicate([this, accepts](const TKvRationRecord& row) {
            return accepts(row) && (!ShowsSubtree() || m_shownSubtree.contains(row.BillsItemID()));
        });
        view.SetFiltered(true);
        view.ResetColumns();
        view.AddColumn(u"FeeKindName"_s);
        view.AddColumn(u"Custom"_s);
    };
    show(m_allRowsView, [](const TKvRationRecord& row) { return !row.IsEquipment(); });
    // Only this view obeys the filter mode; the other three have fixed conditions.
    show(m_rationsView, [this](const TKvRationRecord& row) { return PassesFilterMode(row); });
    show(m_itemsView, [](const TKvRationRecord& row) { return row.IsQuantityPriceItem(); });
    show(m_equipmentView, [](const TKvRationRecord& row) { return row.IsItem() && row.IsEquipment(); });
}

bool TKvRationData::PassesFilterMode(const TKvRationRecord& row) const
{
    switch (m_filterMode) {
    case RationFilter::AllButEquipment:
        return !row.IsEquipment();
    case RationFilter::Rations:
        return row.IsRation();
    case RationFilter::QuantityPriceItems:
        return row.IsQuantityPriceItem();
    case RationFilter::Equipment:
        break;
    }
    return true;
}

// The two directions mirror each other: views go inactive before the table closes and active only
// after it has opened. Loaded rows are upgraded before the operation manager gets the table and
// before a view shows them.
void TKvRationData::SetActive(bool active)
{
    if (active == GetActive())
        return;
    if (!active) {
        SetViewsActive(false);
        m_project.OpManager().RemoveDataSet(m_rows);
        m_rows.Close();
        return;
    }
    m_rows.Open();
    UpgradeLoadedRows();
    m_project.OpManager().AddDataSet(m_rows);
    SetViewsActive(true);
    FilterByBill(CurrentBillID());
}

void TKvRationData::SetViewsActive(bool active)
{
    for (View* view : Views())
        view->SetActive(active);
}

// Asks the same three stores that SaveData writes. A store added to one method belongs in the
// other too, or its changes would go unnoticed or unsaved.
bool TKvRationData::IsModified() const
{
    return m_rows.HasChanges() || m_gljData->IsModified() || m_adjustData->IsModified();
}

void TKvRationData::SaveData()
{
    m_adjustData->SaveData();
    m_gljData->Save();
    m_rows.Save();
}

void TKvRationData::ApplyDisplayFormats()
{
    // The column must exist in the view, as the result of the search is used at once.
    const auto format = [this](View& view, QStringView column, Digit digits) {
        view.FindColumn(column)->SetDisplayFormat(m_project.Digits().GetDisplayFormat(digits));
    };
    for (View* view : {&m_rationsView, &m_itemsView}) {
        format(*view, u"Quantity", Digit::RationQuantity);
        format(*view, u"BuildingUnitPrice", Digit::RationBuildPrice);
        for (const QStringView column : kFeeColumns) {
            format(*view, column, Digit::RationFees);
            format(*view, u"Tender%1"_s.arg(column), Digit::RationFees);
        }
    }
    format(m_rationsView, u"RationDirectFee", Digit::RationFees);
    format(m_itemsView, u"UnitDirectFee", Digit::RationBuildPrice);
}

bool TKvRationData::ConvertsAmounts() const
{
    return m_convertAmount && GetConfigInfo().GetAutoConvertAmount();
}

// Also the way out of a subtree display: emptying the set switches that condition off and leaves
// the range as the only limit on the bills.
void TKvRationData::FilterByBill(int billId)
{
    m_shownSubtree.clear();
    for (View* view : Views())
        view->SetRange(billId, billId);
    CheckSerialOrder(m_equipmentView);
    DoChange();
}

void TKvRationData::ShowSubtreeRations(const TKvBillsItem& parent)
{
    // The parent itself is included, so the set is never empty here, which is what ShowsSubtree
    // relies on. Parent 5 with descendants 6 and 7 gives 5, 6 and 7.
    m_shownSubtree = {parent.Record().ID()};
    for (const TKvBillsItem* bill : parent.Descendants())
        m_shownSubtree.insert(bill->Record().ID());
    // A range covers a single bill and would hide the rest of the subtree.
    for (View* view : Views())
        view->CancelRange();
    DoChange();
}

void TKvRationData::ShowCurrentOwner()
{
    FilterByBill(m_apportionMode ? m_project.FTBillsData().GetCurrentFTBillID() : CurrentBillID());
}

void TKvRationData::SetFilterMode(RationFilter mode)
{
    // The mode has to be stored first, because the filter reads it when the views are set to their
    // bill again.
    m_filterMode = mode;
    ShowCurrentOwner();
}

void TKvRationData::SetApportionMode(bool on)
{
    m_apportionMode = on;
    ShowCurrentOwner();
}

int TKvRationData::CurrentBillID() const
{
    return m_project.BillsData().GetCurrentBillID();
}

int TKvRationData::CurrentRationID() const
{
    const TKvRationRecord* row = CurrentRation();
    return row ? row->ID() : -1;
}

void TKvRationData::GotoRation(int id)
{
    m_rationsView.Locate(u"ID", id);
}

void TKvRationData::GotoEquipment(int id)
{
    m_equipmentView.Locate(u"ID", id);
}

bool TKvRationData::BillHasRows(int billId) const
{
    // Only a row of the bill's own counts. For no rows at all all_of is true, so the answer is
    // false, as it is when every row found is apportioned.
    return !std::ranges::all_of(ListBillRations(billId), &TKvRationRecord::IsApportioned);
}

bool TKvRationData::IsLibUsed(int libId) const
{
    return std::ranges::any_of(m_rows.Records(), [libId](const TKvRationRecord& row) {
        // The null test keeps a ration without a library from matching through whatever number an
        // empty field reads as.
        return row.IsRation() && !row.IsNull(TKvRationRecord::Col::LibID) && row.LibID() == libId;
    });
}

bool TKvRationData::IsGLJUsedByItems(int gljId) const
{
    return !std::ranges::all_of(ListRowsByGLJ(gljId), &TKvRationRecord::IsRation);
}

std::vector<int> TKvRationData::GetItemIDsByGLJ(int gljId) const
{
    std::vector<int> ids;
    for (const TKvRationRecord& row : ListRowsByGLJ(gljId))
        ids.push_back(row.ID());
    return ids;
}

bool TKvRationData::IsBillUnder(int billId, int ancestorId) const
{
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(billId);
    return bill && bill->IsUnderBill(ancestorId);
}

bool TKvRationData::IsUnderBillOne(int billId) const
{
    return IsBillUnder(billId, FixedBill::BuildingWorks);
}

std::vector<int> TKvRationData::GetLibIDsUnderBills(std::span<const int> billIds) const
{
    QSet<int> covered;
    for (const int id : billIds) {
        const TKvBillsItem* bill = m_project.BillsTree().FindItem(id);
        // A covered bill had its descendants added along with it. With 6 below 5, the list 5, 6
        // skips 6, while 6, 5 walks both and ends with the same set.
        if (!bill || covered.contains(id))
            continue;
        covered.insert(id);
        for (const TKvBillsItem* below : bill->Descendants())
            covered.insert(below->Record().ID());
    }
    std::vector<int> libIds;
    for (const TKvRationRecord& row : m_rows.Records()) {
        // BillsItemID of an apportioned row is the ID of an apportionment bill, which must not be
        // looked up among ordinary bills.
        if (!row.IsApportioned() && covered.contains(row.BillsItemID()))
            AddOnce(libIds, row.LibID());
    }
    return libIds;
}

std::vector<int> TKvRationData::GetLibIDsOfViewRange(const View& view, int firstRow, int lastRow)
{
    std::vector<int> libIds;
    // Both ends are inclusive and cut to the view: -2 to 10 in a view of 4 rows reads 0 to 3.
    for (int position = std::max(firstRow, 0); position <= lastRow && position < view.RecordCount(); ++position)
        AddOnce(libIds, view.GetRecord(position)->LibID());
    return libIds;
}

std::vector<TKvRationRecord*> TKvRationData::RationsWithoutResources() const
{
    std::vector<TKvRationRecord*> rations;
    for (TKvRationRecord& row : m_byId.Records()) {
        if (row.IsRation() && !m_gljData->idxRationID().FindRecord(row.ID()))
            rations.push_back(&row);
    }
    return rations;
}

std::vector<TKvRationRecord*> TKvRationData::RowsWithoutQuantity() const
{
    // The pointers are copied out first, so erasing shortens only this list and leaves the table
    // alone.
    std::vector<TKvRationRecord*> rows = m_bySerialNo.Records().ToVector();
    std::erase_if(rows, [](const TKvRationRecord* row) { return row->Quantity() != 0; });
    return rows;
}

int TKvRationData::NewRationID()
{
    const TKvRationRecord* last = m_byId.LastRecord();
    // A highest ID of 41 gives 42, and an empty table gives 0. If a bulk update has meanwhile
    // added row 45, the result is 46.
    int id = last ? last->ID() + 1 : 0;
    // The index has yet to hear of rows added during a bulk update.
    if (const TKvRationRecord* newest = m_rows.GetRecord(m_rows.RecordCount() - 1); newest && m_rows.IsUpdating())
        id = std::max(id, newest->ID() + 1);
    // No row is reserved: two calls without a row added in between return the same ID.
    m_project.SetMaxRationID(id);
    return id;
}

} // namespace kovalt
