/*
 * Turns the values entered into a row into their consequences: loading a ration by its code,
 * setting quantities, passing prices on, and recalculating the row and its bill. Single values are
 * checked on entry, while RowChanged handles the marked values of the row together. The order
 * matters: the code is loaded first because it brings the unit, quantities come next, prices after
 * them, and calculation follows when the row's edit is done. While command is set, the undo step
 * belongs to the caller, and this code neither names nor cancels it.
 */
#include "model/rations/editing/ration_editor.h"

#include "data/history/operation_manager.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "foundation/numbers/rounding.h"
#include "foundation/numbers/variant_values.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/text_helpers.h"
#include "model/adjustments/adjust_data.h"
#include "model/adjustments/ration_expert.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/quantities.h"
#include "model/resources/project_glj.h"
#include "platform/errors.h"
#include "platform/strings.h"

#include <QScopeGuard>

// What follows from a value entered into a row.

namespace kovalt {
namespace {

using Col = TKvRationRecord::Col;
using Row = TKvRationRecord;

void ClearMarks(Row& row)
{
    for (int index = 0; index < row.ValueCount(); ++index)
        MarkEntered(row, {index}, false);
}

} // namespace

bool RationEditor::AllowsValue(TlmValue value, const Variant& newValue)
{
    Row& row = RecordOf<Row>(value);
    switch (value.GetFieldIndex()) {
    // The move is only planned at this point; FollowEntries finishes it after the row has been
    // calculated.
    case Col::SerialNo:
        if (!row.IsInserting())
            PlanSerialMove(row, VariantToInt(newValue));
        break;
    case Col::Code:
        // A new row takes any code, and disappears if that cannot be loaded.
        return row.IsInserting() || !row.IsRation() || AcceptsCode(Trim(newValue.ToString()));
    case Col::BuildingUnitPrice:
        // A building unit price typed into an item counts as its unit price. The mark is set by
        // hand so that ItemRules treats UnitDirectFee as entered.
        if (row.IsQuantityPriceItem()) {
            row.SetUnitDirectFee(VariantToCurrency(newValue));
            MarkEntered(row, Col::UnitDirectFee);
        }
        break;
    default:
        break;
    }
    return true;
}

bool RationEditor::AcceptsCode(const QString& code) const
{
    // The check uses the library that LoadTypedCode will choose when no command names one.
    const RationCodeCheck check = m_rations.RationExpert().CheckRationCode(code, m_rations.ChooseLibForCode(code));
    if (check == RationCodeCheck::Found)
        return true;
    CancelUndoStep();
    ShowWarningMessage(TKvRationSQLExpert::RefusalText(check, code));
    return false;
}

// A row becomes a ration only when its first entry is a code.
void RationEditor::SettleKind(TlmValue value) const
{
    Row& row = RecordOf<Row>(value);
    if (value.GetFieldIndex() == Col::Name)
        row.SetIsUserRationName(true);
    if (!row.IsNull(Col::Type))
        return;
    const bool isRation = value.GetFieldIndex() == Col::Code;
    row.SetType(isRation ? RowType::Ration : RowType::Item);
    // A kind that is being typed at this moment must not be replaced by the default.
    if (!isRation && value.GetFieldIndex() != Col::CountPriceType)
        row.SetCountPriceType(ItemKind::Material);
}

void RationEditor::RowChanged(Row& row)
{
    try {
        // By the time the handler below runs, FollowEntries has already cleared the marks.
        FollowEntries(row);
    } catch (const ArithmeticError&) {
        // Each figure fits, but a fee of the ration or a total above it would not.
        RefuseOutOfRange();
        throw Abort();
    }
}

void RationEditor::FollowEntries(Row& row)
{
    // Covers the early returns and the exceptions too. A mark left behind would make the next edit
    // treat an old value as newly typed.
    const auto forgetEntries = qScopeGuard([&] { ClearMarks(row); });
    // Both facts are read before ApplyEntries edits the row, because the steps after it still
    // depend on them.
    const bool isNew = row.IsInserting();
    const bool codeEntered = IsEntered(row, Col::Code);
    if (!ApplyEntries(row, isNew)) {
        // A command cancels its own step: ReplaceRationCode does so on Abort, and AddRation when
        // it gets no row back.
        if (!command)
            CancelUndoStep();
        if (isNew)
            return;
        throw Abort();
    }
    // The bill's own price has to go before the calculation below, which includes the bill.
    PriceBillByRows(row);

    if (row.IsEquipment()) {
        m_rations.CalculateRation(row, WithBill::Yes);
        return;
    }
    // Gathering comes before the calculation, so the row and the bill are worked out from the
    // gathered quantity. It runs when the setting itself was changed, or when a quantity was typed
    // into a row that has it on.
    if (IsEntered(row, Col::IsGatherQ) || (IsEntered(row, Col::Quantity) && row.IsGatherQ()))
        m_rations.GatherBillQuantity(row.BillsItemID(), AskFirst::Yes);
    m_rations.CalculateRation(row, WithBill::Yes);
    if (isNew || codeEntered)
        m_rations.AdjustData().AdjustRation(row);
    FinishSerialMove(row);
}

// False when the code cannot be loaded; a new row is then gone.
bool RationEditor::ApplyEntries(Row& row, bool isNew)
{
    const RecordEdit edit(row);
    // Loading comes first because the quantity steps below rely on the unit it brings.
    if (row.IsRation() && IsEntered(row, Col::Code) && !LoadTypedCode(row, isNew)) {
        row.Cancel();
        return false;
    }
    // Rations are left out here, as LoadTypedCode fills in their quantity.
    if (isNew && row.IsItem() && !IsEntered(row, Col::Quantity))
        FillAutoQuantity(row, UnitRatioTo(row, BillOfEntry(m_project, row)));
    ApplyQuantityEntries(row);
    if (IsEntered(row, Col::IsEvaluate) && row.IsBound())
        m_project.ProjectGLJ().SetIsEvaluate(row.GLJID(), row.IsEvaluate());
    m_items.Apply(row, isNew);
    return true;
}

bool RationEditor::LoadTypedCode(Row& row, bool isNew) const
{
    // Read before the load replaces the unit; the conversion below needs the old one.
    const double oldMultiple = UnitMultiple(row.Unit());
    const QString code = Trim(row.Code());
    const int libId = command && command->libId ? *command->libId : m_rations.ChooseLibForCode(code);
    if (!LoadFromLibrary(m_project, row, code, libId))
        return false;
    if (!command)
        NameUndoStep(code, isNew);
    else if (command->feeKind)
        row.SetGetFeeKind(*command->feeKind);

    const double multiple = UnitMultiple(row.Unit());
    // The quantity is filled automatically for an apportioned row, for a new row without a typed
    // quantity, and for an existing row whose quantity is 0. Otherwise, an existing quantity is
    // converted: 5 at a multiple of 10 becomes 0.5 at a multiple of 100, which is 50 in both
    // cases. A quantity typed into a new row stays as typed.
    if (row.IsApportioned() || (isNew ? !IsEntered(row, Col::Quantity) : row.Quantity() == 0)) {
        FillAutoQuantity(row, multiple);
    } else if (!isNew) {
        // The natural quantity stays the same across the change of unit.
        row.SetQuantity(row.Quantity() * oldMultiple / multiple);
        m_rations.RefreshQuantityFromExpr(row, KeepOnRefresh::Quantity);
    }
    m_rations.GLJData().SetRationItemQuantity(row.ID(), row.Quantity());
    return true;
}

// A code that is one of many, as in a paste, neither ends nor names the step of them all.
void RationEditor::CancelUndoStep() const
{
    if (TlmOperationManager& history = m_project.OpManager(); !history.IsInJoinedStep())
        history.CancelOperation();
}

void RationEditor::NameUndoStep(const QString& code, bool isNew) const
{
    TlmOperationManager& history = m_project.OpManager();
    if (history.IsInJoinedStep())
        return;
    // The step is committed first, so that the caption read next is that of this entry. A caption
    // that already speaks of replacing or inserting a ration is kept.
    history.CommitOperation();
    const QString caption = history.GetUndoCaption();
    if (!caption.contains(ReplacedRationCaption({})) && !caption.contains(u"插入定额"))
        history.SetOperationCaption(isNew ? AddedRationCaption(code) : ReplacedRationCaption(code));
}

void RationEditor::FillAutoQuantity(Row& row, double divisor) const
{
    const TKvBillsItem* bill = BillOfEntry(m_project, row);
    // Without a bill, for an apportioned row or with the setting off, the quantity becomes 0 and
    // an old formula must go too, as it would no longer match.
    if (!bill || row.IsApportioned() || !GetConfigInfo().GetAutoRationQDL()) {
        row.SetQuantity(0);
        m_rations.ClearQuantityFormula(row);
        return;
    }
    const AutoQuantity automatic =
        m_rations.MakeAutoQDL(Trim(row.Unit()), Trim(bill->Record().Units()), bill->GetCalcQuantity());
    // The expression keeps the undivided value, and only the row's quantity is divided: a value of
    // 250 with a divisor of 100 gives 2.5.
    m_project.ExprsData().SetExpr(ExprKeyOf(row, ExprKind::Quantity), automatic.expression, automatic.value);
    row.SetQuantity(RoundToDigits(automatic.value / divisor, m_project.Digits().GetRationQuantityDigit()));
}

// The coefficient itself follows when the row is calculated.
void RationEditor::ApplyQuantityEntries(Row& row) const
{
    // A typed quantity wins over a coefficient typed in the same edit.
    if (IsEntered(row, Col::Quantity)) {
        row.SetQuantity(RoundToDigits(row.Quantity(), m_project.Digits().GetRationQuantityDigit()));
    } else if (IsEntered(row, Col::QuantityXS)) {
        const TKvBillsItem* bill = BillOfEntry(m_project, row);
        // For a bill quantity of 200 and a coefficient of 0.5 this is 100; with a unit ratio of 10
        // the row's quantity becomes 10. Without a bill it is 0.
        const double inBillUnits = (bill ? bill->GetCalcQuantity() : 0) * row.QuantityXS();
        row.SetQuantity(RoundToDigits(inBillUnits / UnitRatioTo(row, bill), kCoefficientDigits));
        // A formula that refers to QDL is rewritten with the new coefficient, a negative one in
        // brackets. Another formula would contradict the new quantity and is cleared.
        if (m_rations.GetQuantityExpr(row).hasQDL) {
            const QString number = NumberInExpression(row.QuantityXS());
            const QString expression = (row.QuantityXS() < 0 ? u"QDL*(%1)"_s : u"QDL*%1"_s).arg(number);
            m_project.ExprsData().SetExpr(ExprKeyOf(row, ExprKind::Quantity), expression, row.Quantity());
        } else {
            m_rations.ClearQuantityFormula(row);
        }
    } else {
        return;
    }
    m_rations.GLJData().SetRationItemQuantity(row.ID(), row.Quantity());
}

// From its first row on, a bill has no price or formula of its own.
void RationEditor::PriceBillByRows(const Row& row) const
{
    const TKvBillsItem* item = row.IsApportioned() ? nullptr : BillOfEntry(m_project, row);
    if (!item)
        return;
    TKvBillsRecord& bill = item->Record();
    // Columns that are already 0 are left alone.
    for (const IntegerColumn column : {TKvBillsRecord::Col::Flag, TKvBillsRecord::Col::CalcFlag}) {
        if (bill.Get(column) != 0)
            bill.Clear(column);
    }
    m_project.BillsData().DeleteBillPriceFormulas(bill.ID());
}

} // namespace kovalt
