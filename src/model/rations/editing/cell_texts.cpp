/*
 * Turns the values of ration cells into text and typed text back into values. ConnectCellTexts
 * hangs one CellTexts on the two callbacks of a view: Show prepares a text for display or editing,
 * and Accept normalizes an entry or turns it down. Number cells may also have an expression in the
 * project's store, so that editing brings back the formula instead of its result. In the items
 * view quantities and direct fees go through AcceptItemNumber; elsewhere AcceptNumber handles
 * them, with bill quantities, unit conversion and signals.
 */
#include "model/rations/editing/cell_texts.h"

#include "foundation/codes/ration_code.h"
#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "foundation/numbers/number_texts.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_item.h"
#include "model/fees/fee_rates.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/editing/row_entries.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/quantities.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {

// An unknown kind gives an empty text, so its cell stays blank. ItemKindOf compares entries with
// these same names, so changing one also changes what can be typed.
QString ItemKindName(int kind)
{
    switch (kind) {
    case ItemKind::Labour:
        return u"人工"_s;
    case ItemKind::Material:
        return u"材料"_s;
    case ItemKind::Machine:
        return u"机械"_s;
    default:
        return {};
    }
}

namespace {

using Col = TKvRationRecord::Col;
using Row = TKvRationRecord;

// By name or by number; 0 for anything else.
int ItemKindOf(const QString& text)
{
    for (const int kind : {ItemKind::Labour, ItemKind::Material, ItemKind::Machine}) {
        if (text == ItemKindName(kind) || text == QString::number(kind))
            return kind;
    }
    return 0;
}

// A ration's prices are results, so they keep no expression.
std::optional<ExprKey> SlotOf(const Row& row, int column)
{
    // Every row has a place for a quantity expression. The two price columns share a single one,
    // and only in rows that are not rations.
    if (column == Col::Quantity)
        return ExprKeyOf(row, ExprKind::Quantity);
    return row.IsRation() ? std::nullopt : std::optional(ExprKeyOf(row, ExprKind::UnitPrice));
}

// Holds nothing but references, so copies are cheap and all work on the same data. The methods are
// const and still change rows and stored expressions through these references.
class CellTexts
{
public:
    CellTexts(TKvRationData& rations, TKvRationData::View& view)
        : m_rations(rations)
        , m_project(rations.Project())
        , m_view(view)
    {
    }

    void Show(QString& text, const Row& row, int field, const TlmViewColumn& column, TextPurpose purpose) const;
    bool Accept(QString& text, Row& row, int field, const TlmViewColumn& column) const;

private:
    bool IsItemsView() const { return &m_view == &m_rations.sdvCountPrice(); }
    QString CodeText(const Row& row, TextPurpose purpose) const;
    void ShowForEditing(QString& text, const Row& row, int field) const;
    void EnterFeeKind(const QString& text, Row& row) const;
    bool AcceptNumber(QString& text, Row& row, int field, const TlmViewColumn& column) const;
    bool AcceptItemNumber(QString& text, const Row& row, int field) const;
    bool RefuseTooLarge() const;
    void ReportFaultyExpression(const QString& entry, Row& row, const TlmViewColumn& column) const;

    TKvRationData& m_rations;
    TKvProject& m_project;
    TKvRationData::View& m_view;
};

void CellTexts::Show(QString& text, const Row& row, int field, const TlmViewColumn& column, TextPurpose purpose) const
{
    switch (field) {
    case Col::Code:
        text = CodeText(row, purpose);
        break;
    case Col::Unit:
        text = FormatUnitText(text);
        break;
    case Col::BuildingUnitPrice:
        // Such an item shows its direct fee in this column. The fall through then lets a stored
        // expression take its place when the cell is edited.
        if (row.IsQuantityPriceItem())
            text = column.FormatValue(row.GetValue(Col::UnitDirectFee), purpose);
        [[fallthrough]];
    case Col::Quantity:
    case Col::UnitDirectFee:
        if (purpose == TextPurpose::Edit)
            ShowForEditing(text, row, field);
        break;
    case Col::CountPriceType:
        if (purpose == TextPurpose::Display)
            text = ItemKindName(row.CountPriceType());
        break;
    case Col::SerialNo:
        // Unless real serial numbers are shown, the cell gives the row's position in the view,
        // counted from 1. Accept translates a typed position back.
        if (!GetConfigInfo().GetShowRationRealSN())
            text = QString::number(m_view.IndexOf(&row) + 1);
        break;
    default:
        if (column.FieldName() == u"Custom")
            text = !row.IsRation() && !row.IsBound() ? u"True"_s : u"False"_s;
        else if (column.FieldName() == u"FeeKindName" && !row.IsNull(Col::GetFeeKind))
            text = m_project.FeeRates().GetFeeKindText(row.GetFeeKind());
    }
}

// The stored code is shown as it is when the row is not a ration, its library is not found or the
// code cannot be parsed. The library prefix is for display only, so it does not get into the text
// being edited.
QString CellTexts::CodeText(const Row& row, TextPurpose purpose) const
{
    const TKvProjectRationLib* lib = row.IsRation() ? m_project.RationLibs().LibByID(row.LibID()) : nullptr;
    const auto code = lib ? ParseRationCode(row.Code(), lib->CodeLength(), lib->LibType()) : std::nullopt;
    if (!code)
        return row.Code();
    const QString text = GetConfigInfo().GetUseOldRationCode() ? QString::number(code->code) : code->text;
    return purpose == TextPurpose::Display ? lib->GetCodePrefix() + text : text;
}

// A stored expression wins. Otherwise, where amounts are converted, the quantity is shown in
// natural units: 2.5 with a unit multiple of 10 appears as 25, the reverse of the division in
// AcceptNumber.
void CellTexts::ShowForEditing(QString& text, const Row& row, int field) const
{
    const std::optional<ExprKey> slot = SlotOf(row, field);
    if (const QString expression = slot ? m_project.ExprsData().GetExpr(*slot) : QString(); !expression.isEmpty())
        text = expression;
    else if (field == Col::Quantity && m_rations.ConvertsAmounts() && !row.IsNull(Col::Quantity))
        text = NumberInExpression(row.Quantity() * UnitMultiple(row.Unit()));
}

bool CellTexts::Accept(QString& text, Row& row, int field, const TlmViewColumn& column) const
{
    // While the rules are suspended the text passes untouched, with no trimming, check or message.
    if (m_rations.IsSuspended())
        return true;
    text = Trim(text);
    switch (field) {
    case Col::Code:
        text = text.toUpper();
        break;
    case Col::Unit:
        text = FormatUnitText(text);
        break;
    case Col::CountPriceType:
        // An emptied cell stays empty, while a text that is no known kind becomes "0".
        if (!text.isEmpty())
            text = QString::number(ItemKindOf(text));
        break;
    // Typing 3 looks up the row at index 2 and takes over its serial number. If no row is there,
    // or real serial numbers are shown, the number stays as typed.
    case Col::SerialNo:
        // Every row has its place: an emptied cell keeps it, where an empty number would send the row to the end.
        if (text.isEmpty())
            return false;
        // Typing a position moves the row there.
        if (const Row* there = m_view.GetRecord(StrToIntDef(text, 0) - 1);
            there && !GetConfigInfo().GetShowRationRealSN())
            text = QString::number(there->SerialNo());
        break;
    case Col::BuildingUnitPrice:
        return IsItemsView() || AcceptNumber(text, row, field, column);
    case Col::Quantity:
    case Col::UnitDirectFee:
        return IsItemsView() ? AcceptItemNumber(text, row, field) : AcceptNumber(text, row, field, column);
    default:
        if (column.FieldName() == u"FeeKindName") {
            EnterFeeKind(text, row);
            // EnterFeeKind has already written the code into its own column, so the view has
            // nothing left to store under this one.
            return false;
        }
    }
    return true;
}

// By number or as the list shows it; any other text leaves the row without one.
void CellTexts::EnterFeeKind(const QString& text, Row& row) const
{
    const std::vector<FeeKindEntry> kinds = m_project.FeeRates().GetFeeKindList();
    const auto listed = std::ranges::find(kinds, text, &FeeKindEntry::text);
    // A text from the list is tried first, so an entry that happens to look like a number still
    // gets the code belonging to it.
    const std::optional<int> code = listed != kinds.end() ? listed->code : TryStrToInt(text);
    const RecordEdit edit(m_view, row);
    if (code)
        row.SetGetFeeKind(*code);
    else
        row.Clear(Col::GetFeeKind);
}

bool CellTexts::AcceptNumber(QString& text, Row& row, int field, const TlmViewColumn& column) const
{
    // An emptied cell counts as 0.
    const QString entry = text.isEmpty() ? u"0"_s : text.toUpper();
    const TKvBillsItem* bill = BillOfEntry(m_project, row);
    // The formula has the bill's quantity filled in, or 0 without a bill, and serves the
    // calculation only. The entry keeps its reference to that quantity, and it is the entry that
    // gets stored.
    QString formula = WithBillQuantity(entry, bill ? bill->GetCalcQuantity() : 0);
    const bool wellFormed = NormalizeFormulaText(formula);
    // A plain number needs no evaluation. Whether there is one also decides below if an expression
    // is stored or removed.
    const std::optional<Extended> number = TryStrToFloat(formula);
    const ExpressionResult result =
        number ? ExpressionResult{static_cast<double>(*number)} : EvaluateExpression(formula);
    if (!wellFormed || !result.IsValid()) {
        // A sound formula too large to work out is refused for its size, as the figure typed would be.
        if (wellFormed && result.error == ExpressionError::Overflow)
            return RefuseTooLarge();
        // Nothing in the row has changed up to here, so a refused entry leaves a new row without a
        // type.
        ReportFaultyExpression(entry, row, column);
        return false;
    }
    if (!FitsAnAmount(result.value))
        return RefuseTooLarge();

    // A number makes a new row an item. That decides where its expression and its price are kept.
    if (row.IsNull(Col::Type)) {
        row.SetType(RowType::Item);
        row.SetCountPriceType(ItemKind::Material);
    }
    const int quantityDigits = m_project.Digits().GetRationQuantityDigit();
    // A typed number keeps its digits at this point, while a calculated one is rounded. Quantities
    // and building prices of quantity price items are rounded again below.
    double value = number ? result.value : RoundToDigits(result.value, quantityDigits);
    if (const std::optional<ExprKey> slot = SlotOf(row, field); slot && number) {
        // Otherwise ShowForEditing would bring the old formula back over the new number. Without a
        // slot, as for a ration's price, neither branch runs.
        m_project.ExprsData().DeleteExpr(*slot);
    } else if (slot) {
        // The result goes in unrounded; only the cell gets the rounded value.
        m_project.ExprsData().SetExpr(*slot, entry, result.value);
        if (!row.IsEquipment())
            emit m_rations.ExpressionEntered(false, entry, column.FieldName(), &row);
    }

    if (field == Col::Quantity) {
        // An entry that mentions the bill's quantity is in natural units even where amounts are
        // not converted. With a unit multiple of 10 a natural 25 is stored as 2.5; any other entry
        // of 25 stays 25.
        const bool natural = m_rations.ConvertsAmounts() || MentionsBillQuantity(entry);
        value = RoundToDigits(natural ? value / UnitMultiple(row.Unit()) : value, quantityDigits);
    } else if (field == Col::BuildingUnitPrice && row.IsQuantityPriceItem()) {
        value = RoundToDigits(value, m_project.Digits().GetRationBuildPriceDigit());
        // The cell shows UnitDirectFee. An old entry under it must not make the new one look like no change.
        if (row.BuildingUnitPrice() != row.UnitDirectFee()) {
            // Lasts to the end of this block, so that clearing the old value does not set off the
            // rules for an entry.
            const TKvRationData::RuleSuspension notEntered(m_rations);
            row.Clear(Col::BuildingUnitPrice);
        }
    }
    text = NumberInExpression(value);
    return true;
}

// A figure that no amount can hold would leave no total that could be worked out.
bool CellTexts::RefuseTooLarge() const
{
    // The result is false in every case, so callers can return the call itself.
    RefuseOutOfRange();
    emit m_rations.EntryRefused();
    return false;
}

void CellTexts::ReportFaultyExpression(const QString& entry, Row& row, const TlmViewColumn& column) const
{
    // Equipment rows get a message box. For other rows the signal carries true as its first
    // argument, where AcceptNumber sends false for a sound expression.
    if (row.IsEquipment())
        ShowWarningMessage(u"输入的计算式不正确，请重新输入。"_s);
    else
        emit m_rations.ExpressionEntered(true, entry, column.FieldName(), &row);
}

// Evaluates the text as typed, without a bill quantity and without converting units. The key is
// built here and not by SlotOf, so a price has one whatever the kind of the row.
bool CellTexts::AcceptItemNumber(QString& text, const Row& row, int field) const
{
    const ExprKey slot = ExprKeyOf(row, field == Col::Quantity ? ExprKind::Quantity : ExprKind::UnitPrice);
    if (text.isEmpty())
        text = u"0"_s;
    if (IsFloatText(text)) {
        // The size is checked before the stored expression goes, so a refused number leaves that
        // expression in place.
        if (!FitsAnAmount(StrToFloatDef(text, 0)))
            return RefuseTooLarge();
        m_project.ExprsData().DeleteExpr(slot);
        return true;
    }
    const ExpressionResult result = EvaluateExpression(text);
    // An overflow is asked for by its error, since it yields no valid value whose size could be
    // tested.
    if (result.error == ExpressionError::Overflow || (result.IsValid() && !FitsAnAmount(result.value)))
        return RefuseTooLarge();
    if (!result.IsValid()) {
        m_project.ExprsData().DeleteExpr(slot);
        ShowWarningMessage(u"输入的计算式不正确！"_s);
        return false;
    }
    m_project.ExprsData().SetExpr(slot, text, result.value);
    text = NumberInExpression(RoundToDigits(result.value, m_project.Digits().GetRationQuantityDigit()));
    return true;
}

} // namespace

void ConnectCellTexts(TKvRationData& rations, TKvRationData::View& view)
{
    // Copied into both callbacks, so it lives on after this function. The ration data and the view
    // it refers to must exist for as long as the callbacks can run.
    const CellTexts texts(rations, view);
    view.OnGetText = [texts](QString& text, TlmDataRecord& row, TlmValue value, const TlmViewColumn& column,
                             TextPurpose purpose) {
        // The cast is unchecked, so the view may hold no other records than rations.
        texts.Show(text, static_cast<Row&>(row), value.GetFieldIndex(), column, purpose);
    };
    view.OnSetText = [texts](QString& text, TlmDataRecord& row, TlmValue value, const TlmViewColumn& column) {
        return texts.Accept(text, static_cast<Row&>(row), value.GetFieldIndex(), column);
    };
}

} // namespace kovalt
