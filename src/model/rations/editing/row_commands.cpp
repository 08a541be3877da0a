/*
 * Carries out the commands that add, replace, empty and delete rows, and keeps resource lines,
 * expressions and adjustments in step with them. Adding by code and replacing by code mark the
 * given values as entered and leave the consequences to RationEditor, with its command set for
 * that time. ReplaceRationFromLib does the loading, converting and calculating itself. Commands
 * that open an undo step cancel it if their row cannot be made or loaded. Deletion removes what
 * depends on a row before the row itself.
 */
#include "data/history/operation_manager.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/text_helpers.h"
#include "model/adjustments/adjust_data.h"
#include "model/bills/bills_item.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/editing/ration_editor.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/quantities.h"
#include "model/recycle/recycle_bin.h"
#include "platform/files.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QScopedValueRollback>

#include <cmath>

// The commands that add, replace and delete rows.

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;
using Row = TKvRationRecord;

// Calculated quantities can miss 0 by a rounding error: 1e-12 counts as none, 0.0001 does not.
constexpr double kNoQuantity = 1e-10;
// The coefficient of a row that has not been calculated yet.
constexpr double kUnknownCoefficient = -1;

// Also when the row holds that value already.
template <FieldType kType, typename Value>
void Enter(Row& row, TypedColumn<kType> column, const std::optional<Value>& value)
{
    // Without a value the column also stays unmarked, so the rules treat it as not entered.
    if (!value)
        return;
    row.Set(column, *value);
    MarkEntered(row, column);
}

Row* InsertAsStep(TKvRationData::View& view, int position, const std::function<void(Row&)>& fill, UndoStep& step)
{
    // No row comes back when the insertion failed, for example because the code could not be
    // loaded. The caller's step is then cancelled, so it leaves no entry behind.
    Row* row = view.InsertRecord(position, fill);
    if (!row)
        step.Cancel();
    return row;
}

int CurrentOrEnd(const TKvRationData::View& view)
{
    return view.CurrentRecord() ? view.GetCurrentIndex() : view.RecordCount();
}

} // namespace

Row* TKvRationData::AddRation(const QString& code, const RationOptions& options)
{
    UndoStep step(m_project.OpManager(), AddedRationCaption(code));
    // Under AsGiven the fee kind travels in the command, and LoadTypedCode sets it again after the
    // library's values are in. Under another rule it is just entered into the row, and nothing
    // restores it after the load.
    const std::optional<int> chosenFeeKind =
        options.feeKindRule == FeeKindRule::AsGiven ? options.feeKind : std::nullopt;
    // The previous command returns when the function is left, also by an exception. If it stayed
    // set, later typing by the user would neither name nor cancel its undo step.
    const QScopedValueRollback command(m_editor->command, {RationEditor::Command{options.libId, chosenFeeKind}});
    const auto fill = [&](Row& row) {
        row.SetType(RowType::Ration);
        row.Clear(Col::CountPriceType);
        // The mark on the code is what makes RationEditor load the ration.
        Enter(row, Col::Code, std::optional(code));
        Enter(row, Col::FTBillsItemID, options.ftBillId);
        Enter(row, Col::Quantity, options.quantity);
        Enter(row, Col::QuantityXS, options.quantityXS);
        Enter(row, Col::GetFeeKind, options.feeKind);
    };
    // Without a current row, beforeCurrent also means the end.
    const int position = options.beforeCurrent ? CurrentOrEnd(m_rationsView) : m_rationsView.RecordCount();
    return InsertAsStep(m_rationsView, position, fill, step);
}

Row* TKvRationData::AppendRation(const QString& code, std::optional<int> feeKind)
{
    return AddRation(code, {.feeKind = feeKind});
}

void TKvRationData::ReplaceCurrentRationCode(const QString& code)
{
    ReplaceRationCode(code, {});
}

void TKvRationData::ReplaceRationCode(const QString& code, const RationOptions& options)
{
    Row* row = CurrentRation();
    if (!row)
        return;
    UndoStep step(m_project.OpManager(), ReplacedRationCaption(code));
    const QScopedValueRollback command(m_editor->command, {RationEditor::Command{options.libId}});
    try {
        const RecordEdit edit(*row);
        Enter(*row, Col::Code, std::optional(code));
        Enter(*row, Col::GetFeeKind, options.feeKind);
        // The quantity is set without a mark, so LoadTypedCode converts it like an old one: 5
        // given at a multiple of 10 becomes 0.5 at a multiple of 100. A given 0 leads to the
        // automatic quantity.
        if (options.quantity)
            row->SetQuantity(*options.quantity);
        m_editor->RowChanged(*row);
    } catch (const Abort&) {
        // The edit has been unwound by now, since it was declared inside the try block.
        step.Cancel();
    }
}

void TKvRationData::ReapplyCurrentRation()
{
    const Row* row = CurrentRation();
    if (!row || !row->IsRation())
        return;
    // The same code can stand in several libraries.
    const bool attached = !row->IsNull(Col::LibID) && m_project.RationLibs().LibByID(row->LibID());
    // If the row's library is no longer in the project, none is named and one is chosen by the
    // code. The code is copied because the row it comes from is rewritten during the call.
    ReplaceRationCode(QString(row->Code()), {.libId = attached ? std::optional(row->LibID()) : std::nullopt});
}

bool TKvRationData::ReplaceRationFromLib(Row& row, const QString& code, int libId, const RationOptions& options)
{
    UndoStep step(m_project.OpManager(), ReplacedRationCaption(code));
    // Must be read before the load, which replaces the unit.
    const double oldMultiple = UnitMultiple(row.Unit());
    if (!LoadFromLibrary(m_project, row, code, libId)) {
        step.Cancel();
        return false;
    }
    if (options.feeKind)
        row.SetGetFeeKind(*options.feeKind);

    const double quantity = options.quantity.value_or(row.Quantity());
    const int digits = m_project.Digits().GetRationQuantityDigit();
    // A formula with QDL decides first. Otherwise, with conversion on, 3 at an old multiple of 10
    // becomes 0.3 at a new one of 100; with it off, the figure stays and the amount it stands for
    // changes with the unit.
    if (GetQuantityExpr(row).hasQDL)
        RefreshQuantityFromExpr(row, KeepOnRefresh::Quantity);
    else if (GetConfigInfo().GetAutoConvertAmount())
        row.SetQuantity(RoundToDigits(quantity * oldMultiple / UnitMultiple(row.Unit()), digits));
    else
        row.SetQuantity(quantity);
    // The resource lines hold the ration's quantity separately, so they need the final figure
    // before adjusting and calculating.
    m_gljData->SetRationItemQuantity(row.ID(), row.Quantity());

    m_adjustData->AdjustRation(row);
    CalculateRation(row, WithBill::Yes);
    return true;
}

Row* TKvRationData::InsertEmptyRow(EmptyRowKind kind)
{
    const bool ration = kind == EmptyRowKind::Ration;
    UndoStep step(m_project.OpManager(), ration ? u"插入空定额"_s : u"插入数量单价"_s);
    const auto fill = [ration](Row& row) {
        row.SetType(ration ? RowType::Ration : RowType::Item);
        if (!ration)
            row.SetCountPriceType(ItemKind::Material);
        row.SetIsUserRationName(false);
    };
    Row* row = InsertAsStep(m_rationsView, CurrentOrEnd(m_rationsView), fill, step);
    // The row can be null or not shown in this view; the view moves to it only if it is found
    // there.
    if (m_rationsView.IndexOf(row) >= 0)
        m_rationsView.GotoRecord(row);
    return row;
}

Row* TKvRationData::InsertEmptyEquipment()
{
    UndoStep step(m_project.OpManager(), u"插入空设备"_s);
    // The new row goes below the current one: with index 2 current it is inserted at 3, where
    // InsertEmptyRow would use 2.
    Row* row = InsertAsStep(
        m_equipmentView, CurrentOrEnd(m_equipmentView) + 1, [](Row&) {}, step);
    if (row)
        m_equipmentView.GotoRecord(row);
    return row;
}

void TKvRationData::AutoCreateEquipment(const TKvBillsItem& bill)
{
    if (!bill.IsLeaf())
        return;
    UndoStep step(m_project.OpManager(), u"自动建立设备"_s);
    const auto fill = [&](Row& row) {
        row.SetBillsItemID(bill.Record().ID());
        row.SetName(bill.GetName());
        row.SetUnit(Trim(bill.Record().Units()));
        // Otherwise the rules give it the automatic expression, like any new item.
        if (!GetConfigInfo().GetAutoRationQDL())
            Enter(row, Col::Quantity, std::optional(bill.GetCalcQuantity()));
    };
    // The signal is sent only if a row was made, and while the undo step is still open.
    if (InsertAsStep(m_equipmentView, m_equipmentView.RecordCount(), fill, step))
        emit EquipmentCreated();
}

Row* TKvRationData::NewItemRecord(const std::function<void(Row&)>& fill)
{
    const int id = NewRationID();
    // The record goes straight into m_rows, not through a view. The defaults are set before fill
    // runs, so fill can replace each of them, the ID included.
    return m_rows.AddRecord([&](Row& row) {
        row.SetID(id);
        row.SetType(RowType::Item);
        row.SetCountPriceType(ItemKind::Material);
        row.SetQuantity(1);
        row.SetQuantityXS(kUnknownCoefficient);
        row.SetFTItemFlag(static_cast<int>(RowOwner::Bill));
        fill(row);
    });
}

void TKvRationData::SetBillRowsNameUnitQuantity(int billId, const QString& name, double quantity, const QString& unit)
{
    // An empty name or unit and a quantity of 0 mean "leave as it is", so this function cannot set
    // a quantity to 0. It does not recalculate the rows either.
    for (Row& row : ListBillRations(billId)) {
        const RecordEdit edit(row);
        if (!name.isEmpty())
            row.SetName(name);
        if (!unit.isEmpty())
            row.SetUnit(unit);
        if (quantity != 0) {
            row.SetQuantity(quantity);
            m_gljData->SetRationItemQuantity(row.ID(), quantity);
        }
    }
}

void TKvRationData::SaveCodesToFile(const QString& fileName) const
{
    QString text;
    // One line for each row of the view, in its order; a row without a code gives an empty line.
    for (const Row& row : m_rationsView.Records())
        text += row.Code() + u"\r\n"_s;
    ReplaceFile(fileName, ToGbk(text));
}

void TKvRationData::DeleteRation(Row& row, KeepRecord keep)
{
    // What hangs on the row's ID is removed while the row still exists. KeepRecord::Yes stops
    // there and leaves the record in place.
    m_gljData->DeleteRationLines(row.ID());
    DeleteRowExprs(row);
    m_adjustData->DeleteRationAdjustments(row.ID(), Recycle::No);
    if (keep == KeepRecord::No)
        row.Delete();
}

void TKvRationData::DeleteBillRations(int billId, RowOwner owner)
{
    for (Row& row : ListBillRations(billId)) {
        // Rows of the same bill with another owner stay.
        if (row.FTItemFlag() != static_cast<int>(owner))
            continue;
        // The recycle bin takes the row first, while its lines, expressions and adjustments are
        // still there.
        m_project.RecycleBin().AddRation(row);
        m_gljData->DeleteRationLines(row.ID(), Recycle::Yes);
        DeleteRowExprs(row);
        m_adjustData->DeleteRationAdjustments(row.ID(), Recycle::Yes);
        row.Delete();
    }
}

void TKvRationData::DeleteZeroRations(std::span<const int> ids)
{
    for (const int id : ids) {
        // IDs without a row are skipped, and the quantity is tested again here, so a row that has
        // since received one is kept.
        if (Row* row = FindRation(id); row && row->Quantity() == 0)
            DeleteRation(*row);
    }
}

void TKvRationData::DeleteZeroQuantityRations()
{
    const Rows rows = m_rationsView.Records();
    // Going backwards keeps the positions still to be visited valid when a row is removed.
    // Deleting through the view also lets the rules for deleted rows run.
    for (int position = rows.size() - 1; position >= 0; --position) {
        if (std::abs(rows[position].Quantity()) < kNoQuantity)
            m_rationsView.DeleteRecord(&rows[position]);
    }
}

void TKvRationData::ClearBillsQuantities(std::span<const int> billIds)
{
    // The rows of all the bills are collected and calculated together once the quantities are set.
    // Apportioned rows keep their quantity.
    std::vector<Row*> cleared;
    for (const int billId : billIds) {
        for (Row& row : ListBillRations(billId)) {
            if (row.IsApportioned())
                continue;
            row.SetQuantity(0);
            m_gljData->SetRationItemQuantity(row.ID(), 0);
            cleared.push_back(&row);
        }
    }
    CalculateRations(cleared);
}

void TKvRationData::ZeroAllQuantities()
{
    // The bulk update spans the whole loop. The resource lines are then set to 0 in a single call
    // instead of row by row, and no calculation is started here.
    const BulkUpdate bulk(m_rows);
    for (Row& row : m_rows.Records())
        row.SetQuantity(0);
    m_gljData->SetAllRationItemQuantities(0);
}

} // namespace kovalt
