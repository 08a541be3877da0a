/*
 * Holds the bills table of a project with the view and the tree built on it, and keeps the three
 * in step. Table events give new bills their ID and defaults and remove what belongs to deleted
 * ones; view events move the tree's selection and tell the bills data. Opening goes from table to
 * view to tree. Much depends on whether the project is open, because while it loads the events
 * must not reach the rest of its data. Undo and redo pass through in three stages: remember the
 * place, follow the records, then repair the tree and select again.
 */
#include "model/bills/bills_module.h"

#include "data/provider/table_provider.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/money.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_storage.h"
#include "model/bills/editing/change_rules.h"
#include "model/bills/editing/text_rules.h"
#include "model/bills/editing/undo_repair.h"
#include "model/bills/page/comparison_source.h"
#include "model/formulas/bill_formulas.h"
#include "model/formulas/formula_functions.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/rations/ration_data.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

// The total stays and the price gives way: a total of 1000 with quantity 8 gives 125.00, and
// quantity 0 gives a price of 0 instead of a division. A budget project keeps the result in the
// design columns and empties the ordinary ones.
void SetQuantityOfAlike(const TKvBillsItem& item, double quantity)
{
    constexpr int kPriceDigits = 2;
    TKvBillsRecord& bill = item.Record();
    const Currency price = quantity == 0 ? Currency{} : RoundMoney(Over(bill.TotalPrice(), quantity), kPriceDigits);
    const RecordEdit edit(bill);
    if (item.Project().IsBudgetType()) {
        for (const ColumnId column : {ColumnId(Col::Quantity), ColumnId(Col::Quantity2), ColumnId(Col::UnitPrice)})
            bill.Clear(column);
        bill.SetDesignQuantity(quantity);
        // An indicator that was typed prices the bill, whatever its quantity.
        if (bill.Pricing() != BillPricing::DesignPrice)
            bill.SetDesignPrice(price.ToDouble());
        return;
    }
    bill.SetQuantity(quantity);
    // Only a parent has its price derived here. A leaf keeps its unit price.
    if (item.HasChildren()) {
        for (const DecimalColumn column : {Col::DesignQuantity, Col::DesignQuantity2, Col::DesignPrice[Side::Budget]})
            bill.Clear(column);
        bill.SetUnitPrice(price);
    }
}

} // namespace

// The text rules take a reference to the change rules, so those have to be constructed first.
TKvBillsModule::TKvBillsModule(TKvProjBaseData& baseData)
    : m_baseData(baseData)
    , m_bills(u"lmsBills"_s)
    , m_byId(m_bills.AddIndex(u"idxID", u"ID"))
    , m_byUnits(m_bills.AddIndex(u"idxUnits", u"Units"))
    , m_bySpecialInterim(m_bills.AddIndex(u"idxSpecialInterim", u"IsSpecialInterim"))
    , m_view(m_bills, u"idxID"_s)
    , m_tree(*this)
    , m_summary(u"lmsXX"_s)
    , m_summaryView(&m_summary)
    , m_changeRules(std::make_unique<BillChangeRules>(*this))
    , m_textRules(std::make_unique<BillTextRules>(*this, *m_changeRules))
    , m_undoRepair(std::make_unique<BillsUndoRepair>(m_tree))
{
    m_bills.AddIndex(u"idxB_Code", u"B_Code");
    m_bills.AddIndex(u"idxSerialNo", u"SerialNo");
    // These fields also accept the characters of an expression. The total accepts "=" as well,
    // with which an amount formula begins.
    for (const int column : std::initializer_list<int>{Col::Quantity, Col::DesignQuantity, Col::DesignQuantity2,
                                                       Col::UnitPrice, Col::TotalPrice})
        m_bills.Fields().GetField(column)->AddValidChars(kExpressionCharacters);
    m_bills.Fields().GetField(Col::TotalPrice)->AddValidChars(u"=");

    // The view columns follow the order of the record's fields because ApplyDisplayFormats
    // addresses them by Col number. Further columns have to come after these.
    for (const FieldSpec& field : TKvBillsRecord::kFields)
        m_view.AddColumn(field.name.toString());
    m_view.AddColumn(u"CapsPrice"_s);
    m_view.AddColumn(u"LowerPrice"_s);

    // Bill data is removed with its record only while the project is open; at other times a
    // deletion touches the table alone.
    m_bills.AfterAddRecord = ForRecord<TKvBillsRecord>([this](TKvBillsRecord& bill) { InitNewBill(bill); });
    m_bills.AfterRecordUpdated = ForRecord<TKvBillsRecord>([this](TKvBillsRecord& bill) { NoteID(bill.ID()); });
    m_bills.AfterDeleteRecord = ForRecord<TKvBillsRecord>([this](TKvBillsRecord& bill) {
        if (IsProjectOpen())
            Project().BillsData().DeleteBillData(bill.ID());
    });
    m_view.AfterClose = [this] { m_tree.SetDataView(nullptr); };
    m_view.OnCurrentChanged = [this](TlmDataRecord*) { FollowCurrentRecord(); };
}

// Both callbacks use the tree, so they are dropped before any member is destroyed. Otherwise a
// view closing during destruction could call into a tree that is already gone.
TKvBillsModule::~TKvBillsModule()
{
    m_view.OnCurrentChanged = nullptr;
    m_view.AfterClose = nullptr;
}

TKvProject& TKvBillsModule::Project() const
{
    return *m_baseData.Project();
}

// False as well while a project exists but its bills data is not yet active. Project()
// dereferences its pointer, so code that may run without a project asks here first.
bool TKvBillsModule::IsProjectOpen() const
{
    return m_baseData.Project() && Project().BillsData().IsActive();
}

// Closing takes the view before the table it reads. Opening loads the table only if it is not open
// yet, so a repeated call just refreshes view, tree and selection.
void TKvBillsModule::SetActive(bool active)
{
    if (!active) {
        m_view.Close();
        m_bills.Close();
        return;
    }
    if (!IsOpen()) {
        OpenTable(m_bills, m_baseData.GetConnection(), u"Bills"_s);
        // Stored bills are upgraded and saved before the view opens, so view and tree only ever
        // see upgraded records.
        const EventsLock lock(*this);
        UpgradeStoredBills(m_bills, m_baseData);
        m_bills.Save();
    }
    m_view.Open();
    m_tree.SetDataView(&m_view);
    m_tree.SetActive(true);
    m_tree.SelectCurrentItem();
}

void TKvBillsModule::OpenAll()
{
    SetActive(true);
}

// While the project is not open, a record gets just the next free ID and no defaults, so nothing
// is asked of the bills data. In an open project the bills data hands out the ID.
void TKvBillsModule::InitNewBill(TKvBillsRecord& bill)
{
    if (!IsProjectOpen()) {
        bill.SetID(HighestID() + 1);
        return;
    }
    bill.SetID(Project().BillsData().NewBillID());
    bill.SetIsLeaf(true);
    bill.SetIsFTItem(false);
    bill.SetQuantity(0);
    bill.SetUnitPrice({});
    bill.SetTotalPrice({});
    bill.SetType(0);
    bill.SetIsCreatePriceAnalysis(true);
    bill.SetIsTender_Labour(true);
    bill.SetIsTender_Material(true);
    bill.SetIsTender_Machine(true);
    NoteID(bill.ID());
}

// During a bulk update the index cannot be relied on for the newest IDs, so the highest one is
// tracked here. A call outside an update resets it to 0.
void TKvBillsModule::NoteID(int id)
{
    m_highestUnindexedId = m_bills.IsUpdating() ? std::max(m_highestUnindexedId, id) : 0;
}

// If the index ends at 40 and a running update has added 41, the result is 41 and the next bill
// can take 42. An empty table gives 0, so the first ID is 1.
int TKvBillsModule::HighestID() const
{
    // A record that is just being added has no ID yet, and stands last.
    int position = m_byId.RecordCount() - 1;
    while (position >= 0 && m_byId.GetRecord(position)->IsNull(Col::ID))
        --position;
    const int indexed = position >= 0 ? m_byId.GetRecord(position)->ID() : 0;
    return m_bills.IsUpdating() ? std::max(indexed, m_highestUnindexedId) : indexed;
}

// The tree follows the view in any case, but the bills data hears of it only in a quiet, open
// project. During a replay the message is held back, and FinishReplay sends it once the tree has
// been repaired.
void TKvBillsModule::FollowCurrentRecord()
{
    m_tree.SelectCurrentItem();
    if (IsProjectOpen() && m_view.Active() && !Project().OpManager().IsReplaying() && !Project().RationData().IsBusy())
        Project().BillsData().CurrentBillChanged(TKvBillsItem::IdOf(m_tree.CurrentItem()));
}

// The inner block ends the bulk update and the events lock before the table is saved.
void TKvBillsModule::PrepareForSave()
{
    {
        const EventsLock lock(*this);
        const BulkUpdate bulk(m_bills);
        if (m_baseData.IsBudgetType()) {
            const BillFormulas& formulas = Project().BillsData().Formulas();
            for (TKvBillsRecord& bill : m_bills.Records()) {
                // Type 0 means that the formulas name none, and then the stored type stays.
                if (const int type = formulas.ProgressiveTypeOf(bill.ID()))
                    bill.SetType(type);
                CopyDesignFigures(bill);
            }
        }
        RefreshFlags();
    }
    m_bills.Save();
}

void TKvBillsModule::RefreshFlags()
{
    for (TKvBillsRecord& bill : m_bills.Records())
        StoreFlag(bill, m_baseData.GetProjType());
}

void TKvBillsModule::ApplyDisplayFormats()
{
    const TKvDigitManager& digits = Project().Digits();
    for (const int column :
         {Col::Quantity, Col::Quantity2, Col::DesignQuantity, Col::DesignQuantity2, Col::SourceQuantity})
        m_view.GetColumn(column)->SetDisplayFormat(digits.GetDisplayFormat(Digit::BillQuantity));
    for (const int column :
         std::initializer_list<int>{Col::UnitPrice, Col::DesignPrice, Col::TenderUnitPrice, Col::SourceUnitPrice})
        m_view.GetColumn(column)->SetDisplayFormat(digits.GetDisplayFormat(Digit::UnitPrice));
    for (const int column : {Col::QuantityPercent, Col::UnitPricePercent})
        m_view.GetColumn(column)->SetDisplayFormat(TKvDigitManager::GetDisplayFormat(kComparisonPercentDecimals));
    for (const Side side : {Side::Budget, Side::Tender}) {
        TlmViewColumn& column = *m_view.GetColumn(Col::TotalPrice[side]);
        column.SetDisplayFormat(digits.GetDisplayFormat(Digit::TotalPrice, NumberStyle::Thousands));
        // The edit format leaves out the thousands separators that the display format has.
        column.SetEditFormat(digits.GetDisplayFormat(Digit::TotalPrice));
    }
}

// Asks the tree first and falls back to the index for a bill that the tree lacks or holds only as
// a placeholder without a record.
TKvBillsRecord* TKvBillsModule::FindRecordByID(int id) const
{
    const TKvBillsItem* item = m_tree.FindItem(id);
    return item && item->GetRecord() ? item->GetRecord() : m_byId.FindRecord(id);
}

Currency TKvBillsModule::GetGrandTotal(Side side) const
{
    const TKvBillsRecord* bill = FindRecordByID(Project().GrandTotalBillID());
    return bill ? bill->TotalPrice(side) : Currency{};
}

// An unknown field name becomes -1 and gets the same warning as an unsupported column. An unknown
// bill or a null value is passed over in silence.
void TKvBillsModule::SetRecordValues(int id, TlmValue value)
{
    const int column =
        m_bills.FindField(value.GetFieldName()) ? m_bills.FindField(value.GetFieldName())->GetIndex() : -1;
    if (column != Col::Name && column != Col::Units && column != Col::Quantity)
        ShowWarningMessage(u"SetRecordValues do not support field '%1'"_s.arg(value.GetFieldName()));
    else if (const TKvBillsRecord* bill = FindRecordByID(id); bill && !value.GetIsNull())
        bill->GetValue(column).SetAsVariant(value.GetAsVariant());
}

// Bills whose quantity changes lose their quantity expression, which would no longer match the
// number, and are collected for later. The price is derived anew even where the quantity was
// already right.
void TKvBillsModule::SetQuantityWhenUnitIs(const QString& units, double quantity)
{
    std::vector<int> ids;
    {
        const BulkUpdate bulk(m_bills);
        for (const TKvBillsRecord& bill : m_byUnits.Range(units)) {
            const TKvBillsItem& item = *bill.GetBillsItem();
            if (item.GetCalcQuantity() != quantity) {
                const ExprKind kind = m_baseData.IsBillsProject() ? ExprKind::Quantity : ExprKind::DesignQuantity;
                Project().ExprsData().DeleteExpr({ExprOwner::Bill, kind, item.ID()});
                ids.push_back(item.ID());
            }
            SetQuantityOfAlike(item, quantity);
        }
    }
    // Rations follow only after the bulk update has ended, and before the recalculation, which
    // then works with their new quantities.
    for (const int id : ids)
        Project().RationData().FollowBillQuantity(*m_tree.FindItem(id));
    if (Project().IsRealTimeCalc())
        Project().BillsData().RecalcBills(ids);
}

void TKvBillsModule::RewriteChildCodes(TKvBillsItem& item, CodeColumn column)
{
    m_changeRules->RewriteChildCodes(item, column);
}

// An amount is cleared only if its formula is exactly "=@" and the number of the function paired
// with that bill. Any other formula there stays.
void TKvBillsModule::ClearReferenceFormulas()
{
    constexpr std::pair<int, int> kReferences[] = {
        {17, Function::OwnerManagementFee}, {18, Function::InformationFee}, {19, Function::SupervisionFee}};
    for (const auto& [id, function] : kReferences) {
        TKvBillsItem* item = m_tree.FindItem(id);
        if (item && Project().ExprsData().GetExpr(AmountFormulaKey(id)) == u"=@%1"_s.arg(function))
            m_textRules->ClearAmount(*item);
    }
}

// Each record is looked up right before its deletion, which fires the table's delete event and so
// removes the bill's other data in an open project.
void TKvBillsModule::DeleteBillsByIDs(std::span<const int> ids)
{
    for (const int id : ids)
        m_bills.DeleteRecord(FindRecordByID(id));
}

std::vector<OrphanBill> TKvBillsModule::RemoveOrphanBills()
{
    return RemoveOrphans(m_tree);
}

const QString& TKvBillsModule::LastInvalidExpression() const
{
    return m_textRules->LastInvalidExpression();
}

// Has to run before the first record is replayed, while the neighbours are still known. Their
// order is the order of preference afterwards: the bill itself, previous sibling, next sibling,
// parent.
void TKvBillsModule::BeforeReplayOperation()
{
    m_undoRepair->Begin();
    const TKvBillsItem* current = m_tree.CurrentItem();
    m_placeBeforeReplay =
        current ? std::array{current->ID(), current->PrevSiblingID(), current->NextSiblingID(), current->ParentID()}
                : std::array{kNoNode, kNoNode, kNoNode, kNoNode};
}

// Steps of other tables are ignored, told apart by the address of the data set.
void TKvBillsModule::AfterUndoRecord(const HistoryStep& step)
{
    if (&step.dataSet == &m_bills)
        m_undoRepair->Follow(step, BillsUndoRepair::Direction::Undo);
}

void TKvBillsModule::AfterRedoRecord(const HistoryStep& step)
{
    if (&step.dataSet == &m_bills)
        m_undoRepair->Follow(step, BillsUndoRepair::Direction::Redo);
}

void TKvBillsModule::AfterUndoOperation(const TlmOperationItem& operation)
{
    FinishReplay(u"撤销:"_s + operation.caption);
}

void TKvBillsModule::AfterRedoOperation(const TlmOperationItem& operation)
{
    FinishReplay(u"恢复:"_s + operation.caption);
}

// The tree is repaired first, because the bills data and the selection both rely on its structure.
// Without a change of structure the selection is left alone.
void TKvBillsModule::FinishReplay(const QString& operationName)
{
    if (!IsProjectOpen())
        return;
    TKvBillsData& bills = Project().BillsData();
    const bool structureChanged = m_undoRepair->Finish(operationName);
    bills.FollowHistory();
    if (structureChanged) {
        // If undoing an insertion removes the current bill 41, its previous sibling 40 is tried
        // next, and so on to the parent. If none is left, no bill is made current here and the
        // tree selects what it has.
        const auto stays = std::ranges::find_if(m_placeBeforeReplay, [this](int id) { return m_tree.FindItem(id); });
        if (stays != m_placeBeforeReplay.end())
            m_tree.FindItem(*stays)->MakeCurrent();
        m_tree.SelectCurrentItem();
        bills.CurrentBillChanged(bills.GetCurrentBillID());
    }
}

} // namespace kovalt
