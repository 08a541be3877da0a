/*
 * Hooks the editing rules into the ration, item and equipment views and keeps serial numbers in
 * step as rows come, move and go. A new row passes MayAddRow, gets its defaults and owner in
 * InitNewRow, and is then placed and numbered by PlaceNewRow. A typed serial number is handled in
 * two halves, planned while the row still has its old number and finished afterwards. Several
 * handlers stand back while the rules are suspended, which lets the program change rows without
 * those changes counting as user entries.
 */
#include "foundation/messages/message_boxes.h"
#include "model/apportionment/ft_bills_data.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/rations/editing/cell_texts.h"
#include "model/rations/editing/ration_editor.h"
#include "platform/strings.h"

#include <algorithm>

// How rows enter a view, move within it and leave it.

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;
using Row = TKvRationRecord;

void InheritFeeKind(const TKvRationData::View& view, Row& row)
{
    // For the first row this asks for position -1 and relies on getting null, as AssignSerialNo
    // does.
    const Row* above = view.GetRecord(view.IndexOf(&row) - 1);
    if (above && !row.IsEquipment() && !above->IsNull(Col::GetFeeKind))
        row.SetGetFeeKind(above->GetFeeKind());
}

} // namespace

// The handlers capture this editor, so it must outlive any event the views can still raise.
RationEditor::RationEditor(TKvRationData& rations)
    : m_rations(rations)
    , m_project(rations.Project())
    , m_items(rations)
{
    View& rationsView = rations.lmvRations();
    View& equipmentView = rations.lmvMachineElectron();
    for (View* view : {&rationsView, &rations.sdvCountPrice(), &equipmentView})
        Connect(*view);

    rationsView.BeforeValueChange = [this](TlmValue value, const Variant& newValue) {
        return m_rations.IsSuspended() || AllowsValue(value, newValue);
    };
    rationsView.AfterRecordChanged = equipmentView.AfterRecordChanged = ForRecord<Row>([this](Row& row) {
        if (!m_rations.IsSuspended())
            RowChanged(row);
    });
    equipmentView.OnCurrentChanged = [this](const TlmDataRecord* row) { m_items.CurrentEquipmentChanged(row); };
}

void RationEditor::Connect(View& view)
{
    ConnectCellTexts(m_rations, view);
    view.BeforeAddRecord = [this, &view](TlmDataRecord&) { return MayAddRow(view); };
    view.AfterAddRecord = ForRecord<Row>([this, &view](Row& row) { InitNewRow(view, row); });
    view.BeforeSortAddedRecord = ForRecord<Row>([this, &view](Row& row) { PlaceNewRow(view, row); });
    view.BeforeDeleteRecord = ForRecord<Row>([this](Row& row) { return row.IsEquipment() || MayDeleteRow(row); });
    view.AfterDeleteRecord = ForRecord<Row>([this, &view](Row& row) { RowDeleted(view, row); });
    view.AfterValueChanged = [this, &view](TlmValue value) {
        if (m_rations.IsSuspended())
            return;
        // This mark is what IsEntered reads later, so it must be set before SettleKind looks at
        // the value.
        value.SetChanged(true);
        if (&view == &m_rations.lmvRations())
            SettleKind(value);
    };
}

bool RationEditor::MayAddRow(View& view) const
{
    if (!m_project.FTBillsData().PassesRationGuard())
        return false;
    const bool hasOwner = m_rations.IsApportionMode() ? m_project.FTBillsData().GetCurrentFTBillID() >= 0
                                                      : m_project.BillsData().CanAddRation(m_rations.CurrentBillID());
    // Equipment numbers are checked before the row goes in, because AssignSerialNo builds on the
    // existing ones.
    if (hasOwner && &view == &m_rations.lmvMachineElectron())
        TKvRationData::CheckSerialOrder(view);
    return hasOwner;
}

void RationEditor::InitNewRow(const View& view, Row& row) const
{
    if (m_rations.IsSuspended())
        return;
    const bool equipment = &view == &m_rations.lmvMachineElectron();
    row.SetID(m_rations.NewRationID());
    row.SetQuantityXS(1);
    row.SetIsMECalc(equipment);
    // A row added to the ration view under another filter gets no type here; LoadFromLibrary
    // supplies it if it is still null.
    if (&view != &m_rations.lmvRations() || m_rations.FilterMode() == RationFilter::QuantityPriceItems) {
        row.SetType(RowType::Item);
        row.SetCountPriceType(equipment ? ItemKind::Machine : ItemKind::Material);
    }
    if (equipment)
        row.SetIsCalcTax(true);

    const bool apportioned = m_rations.IsApportionMode();
    // The owner has to be known by now, since AssignSerialNo looks up the siblings by BillsItemID.
    row.SetBillsItemID(apportioned ? m_project.FTBillsData().GetCurrentFTBillID() : m_rations.CurrentBillID());
    row.SetFTItemFlag(static_cast<int>(apportioned ? RowOwner::Apportionment : RowOwner::Bill));
    if (apportioned)
        row.SetFTBillsItemID(row.BillsItemID());
}

void RationEditor::PlaceNewRow(const View& view, Row& row) const
{
    if (m_rations.IsSuspended())
        return;
    // Suspended until the end of the method, so that the inherited fee kind and the numbers are
    // not marked as entered.
    const TKvRationData::RuleSuspension notEntered(m_rations);
    InheritFeeKind(view, row);
    AssignSerialNo(view, row);
}

// Equipment is numbered apart from the other rows, of which a view may show only some.
void RationEditor::AssignSerialNo(const View& view, Row& row) const
{
    const int position = view.IndexOf(&row);
    const Row* above = view.GetRecord(position - 1);
    const Row* below = view.GetRecord(position + 1);
    // A copy, so that renumbering cannot disturb the sequence being walked.
    std::vector<Row*> siblings = m_rations.ListBillRations(row.BillsItemID()).ToVector();
    std::erase_if(siblings,
                  [&](const Row* other) { return other == &row || other->IsEquipment() != row.IsEquipment(); });
    // The new row goes directly after the one above it, even if hidden rows follow there. With
    // nothing below it in the view, it goes to the end of the siblings.
    auto next = below ? std::ranges::find(siblings, above ? above : below) : siblings.end();
    if (above && next != siblings.end())
        ++next;

    // With siblings 1, 2, 3 and a new row below the first, the new row takes 2 and the old 2 and 3
    // become 3 and 4. The first row of a bill gets 1.
    if (next != siblings.end())
        row.SetSerialNo((*next)->SerialNo());
    else
        row.SetSerialNo(siblings.empty() ? 1 : siblings.back()->SerialNo() + 1);
    // Runs from the last sibling back to the insertion point, so no later row is raised onto a
    // number that its successor still holds.
    std::for_each(siblings.rbegin(), std::reverse_iterator(next),
                  [](Row* later) { later->SetSerialNo(later->SerialNo() + 1); });
}

// Notes which rows the moved one will pass. It must run before the new number is stored, as the
// direction comes from comparing it with the old one. Moving 5 to 2 collects rows 2, 3 and 4 with
// a shift of 1; moving 2 to 5 collects 5, 4 and 3 with a shift of -1.
void RationEditor::PlanSerialMove(Row& row, int newNumber)
{
    m_serialMove = {.moved = &row, .shift = newNumber < row.SerialNo() ? 1 : -1};
    const View& all = m_rations.lmvAllRows();
    const int from = all.IndexOf(&row);
    const int to = all.IndexOf(m_rations.lmvRations().FindRecord(u"SerialNo", newNumber));
    // The plan then keeps its moved row but no passed rows, so finishing it renumbers nothing.
    if (from < 0 || to < 0)
        return;
    for (int position = to; position != from; position += to < from ? 1 : -1)
        m_serialMove.passed.push_back(all.GetRecord(position));
}

void RationEditor::FinishSerialMove(Row& row)
{
    // The plan is taken out before any number is set, so it cannot be applied twice. A plan made
    // for another row is dropped here too.
    const SerialMove move = std::exchange(m_serialMove, {});
    if (move.moved.get() != &row)
        return;
    for (Row& passed : move.passed)
        passed.SetSerialNo(passed.SerialNo() + move.shift);
    m_rations.lmvRations().GotoRecord(&row);
}

bool RationEditor::MayDeleteRow(const Row& row) const
{
    // Outside apportion mode there is no owner to look up, and deletion is allowed.
    const auto* owner = m_rations.IsApportionMode() ? m_project.FTBillsData().FindFTBill(row.FTBillsItemID()) : nullptr;
    if (!owner || !owner->AlreadyFT())
        return true;
    ShowWarningMessage(u"当前项已执行分摊，请先取消分摊再删除。"_s);
    return false;
}

void RationEditor::RowDeleted(View& view, Row& row) const
{
    const int billId = row.BillsItemID();
    // The record must survive this call, because its flags are still read below.
    m_rations.DeleteRation(row, KeepRecord::Yes);
    if (row.IsGatherQ())
        m_rations.GatherBillQuantity(billId, AskFirst::No);
    m_project.BillsData().RecalcBill(billId);
    if (row.IsApportioned() && m_project.IsRealTimeCalc())
        m_project.FTBillsData().CalcFTBillByID(billId);

    // Deleting from the other views leaves the remaining numbers as they are, gaps included.
    if (&view != &m_rations.lmvRations())
        return;
    // Numbering only the shown rows would shuffle them among the hidden ones.
    int number = 0;
    for (Row& other : m_rations.ListBillRations(billId)) {
        if (!other.IsEquipment())
            other.SetSerialNo(++number);
    }
}

} // namespace kovalt
