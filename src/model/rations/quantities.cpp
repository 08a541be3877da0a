/*
 * Keeps the quantities of rations and of the bill item above them consistent in both directions.
 * FollowBillQuantity carries a bill's quantity down to its rows, by expression or by coefficient,
 * and then recalculates them. GatherBillQuantity sums flagged rows up into the bill and hands over
 * to FollowBillQuantity. Row and bill units may carry a multiple, such as 1000m3, so the
 * conversions go through UnitMultiple and UnitRatioTo.
 */
#include "model/rations/quantities.h"

#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "foundation/settings/config_info.h"
#include "foundation/text/input_filters.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/calculation/row_calculator.h"
#include "model/rations/ration_data.h"
#include "platform/number_format.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QLocale>
#include <QScopedValueRollback>

#include <algorithm>

namespace kovalt {
namespace {

constexpr double kKilogramsPerTonne = 1000;

// A plain "t" must be the whole unit, so that a word containing the letter does not count; "1t",
// "10t" and "100t" are recognized by their ending digit.
bool IsTonnes(const QString& unit)
{
    const QString lower = unit.toLower();
    return lower == u"t" || lower.contains(u"1t") || lower.contains(u"0t");
}

// Converts a row's quantity for the sum: 2500 kg count as 2.5 in a bill in t, and 3 of 1000m3
// count as 3000. The bill unit has to be trimmed by the caller.
double QuantityInBillUnit(const TKvRationRecord& row, const QString& billUnit)
{
    const QString unit = Trim(row.Unit());
    if (SameText(unit, u"kg") && SameText(billUnit, u"t"))
        return row.Quantity() / kKilogramsPerTonne;
    if ((SameText(unit, u"t") || SameText(unit, u"1t")) && SameText(billUnit, u"kg"))
        return row.Quantity() * kKilogramsPerTonne;
    return row.Quantity() * UnitMultiple(unit);
}

bool ConfirmNewBillQuantity(const TKvProject& project)
{
    return ConfirmOkCancel(u"确定要替换%1工程量吗？"_s.arg(project.IsBudgetType() ? u"分项"_s : u"清单"_s), u"询问"_s);
}

void StoreGatheredQuantity(TKvProject& project, TKvBillsRecord& bill, double quantity)
{
    // Both formulas are deleted, since neither would describe the summed figure any more.
    for (const ExprKind kind : {ExprKind::Quantity, ExprKind::DesignQuantity})
        project.ExprsData().DeleteExpr({ExprOwner::Bill, kind, bill.ID()});
    const RecordEdit edit(bill);
    bill.Set(project.IsBudgetType() ? TKvBillsRecord::Col::DesignQuantity : TKvBillsRecord::Col::Quantity, quantity);
    // Makes the next gathering ask before it replaces the quantity, if its caller wants that.
    bill.SetAskQuest(1);
}

} // namespace

// Reads the leading digits and stops at the first other character, so "10m3" gives 10 and not 103.
// Without digits, or with 0, the result is 1, which makes it usable as a divisor.
double UnitMultiple(QStringView unit)
{
    double multiple = 0;
    for (const QChar character : unit.trimmed()) {
        if (character < u'0' || character > u'9')
            break;
        multiple = multiple * 10 + character.digitValue();
    }
    return multiple == 0 ? 1 : multiple;
}

// How many bill units one row unit holds: 1000m3 against 100m3 gives 10. Without a bill it is the
// row's own multiple.
double UnitRatioTo(const TKvRationRecord& row, const TKvBillsItem* bill)
{
    return UnitMultiple(row.Unit()) / (bill ? UnitMultiple(bill->Record().Units()) : 1);
}

// The row's share of the bill quantity, in bill units: 3 of 1000m3 in a bill of 6000 m3 gives 1000
// * 3 / 6000 = 0.5. A missing bill or a zero quantity gives 1 and avoids the division.
double ContentCoefficient(const TKvRationRecord& row, double quantity, const TKvBillsItem* bill)
{
    const double billQuantity = bill ? bill->GetCalcQuantity() : 0;
    if (billQuantity == 0)
        return 1;
    return RoundToDigits(UnitRatioTo(row, bill) * quantity / billQuantity, kCoefficientDigits);
}

bool MentionsBillQuantity(const QString& expression)
{
    return expression.contains(kBillQuantityWord, Qt::CaseInsensitive);
}

// Fixed notation with the fewest digits needed, so a very small number does not bring an exponent
// into the expression.
QString NumberInExpression(double number)
{
    return QString::number(ToDecimal(number), 'f', QLocale::FloatingPointShortest);
}

QString WithBillQuantity(QString expression, double billQuantity)
{
    // The brackets protect a negative quantity: with -5, "10-QDL" becomes "10-(-5)".
    return expression.replace(kBillQuantityWord.toString(), u'(' + NumberInExpression(billQuantity) + u')',
                              Qt::CaseInsensitive);
}

ExprKey TKvRationData::GetQuantityExprSlot(const TKvRationRecord& row)
{
    return ExprKeyOf(row, ExprKind::Quantity);
}

QuantityExpr TKvRationData::GetQuantityExpr(const TKvRationRecord& row) const
{
    const QString text = m_project.ExprsData().GetExpr(GetQuantityExprSlot(row));
    return {text, MentionsBillQuantity(text)};
}

void TKvRationData::ClearQuantityFormula(const TKvRationRecord& row)
{
    m_project.ExprsData().DeleteExpr(GetQuantityExprSlot(row));
}

void TKvRationData::DeleteRowExprs(const TKvRationRecord& row)
{
    // Goes by owner and row ID and not by kind, so it is not limited to the quantity expression.
    m_project.ExprsData().DeleteRecordExprs(GetQuantityExprSlot(row).owner, row.ID());
}

// The text is evaluated as it stands, without the substitution and normalizing that
// EvalQuantityExpr does first.
bool TKvRationData::IsValidExpression(const QString& text)
{
    return EvaluateExpression(text).IsValid();
}

// With a bill quantity of 12345.678 and three digits, "QDL*0.001" gives 12.346.
double TKvRationData::EvalQuantityExpr(const QString& text, int digits, double billQuantity)
{
    QString expression = WithBillQuantity(text, billQuantity);
    NormalizeFormulaText(expression);
    return RoundToDigits(CalcExpression(expression), digits);
}

AutoQuantity TKvRationData::MakeAutoQDL(const QString& rowUnit, const QString& billUnit, double billQuantity) const
{
    const int digits = m_project.Digits().GetRationQuantityDigit();
    // For 2500 kg the row gets "QDL*0.001" and 2.5, so text and value agree. Other pairs of units
    // take the bill quantity unconverted.
    if (SameText(billUnit, u"kg") && IsTonnes(rowUnit))
        return {u"QDL*0.001"_s, RoundToDigits(billQuantity / kKilogramsPerTonne, digits)};
    return {kBillQuantityWord.toString(), RoundToDigits(billQuantity, digits)};
}

// Works out quantity and coefficient from whichever one leads. An expression with the bill
// quantity comes first; otherwise the quantity or the coefficient is kept, as the caller asks.
// Equipment rows without such an expression always keep their quantity.
void TKvRationData::RefreshQuantityFromExpr(TKvRationRecord& row, KeepOnRefresh keep)
{
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(row.BillsItemID());
    const double billQuantity = bill ? bill->GetCalcQuantity() : 0;
    const double divisor = billQuantity == 0 ? 1 : billQuantity;
    const double ratio = UnitRatioTo(row, bill);
    const int digits = m_project.Digits().GetRationQuantityDigit();

    const RecordEdit edit(row);
    if (const QuantityExpr expression = GetQuantityExpr(row); expression.hasQDL) {
        // The expression yields bill units. "QDL*0.5" in a bill of 6000 m3 gives 3000, so a row in
        // 1000m3 gets quantity 3 and coefficient 0.5.
        const double value = EvalQuantityExpr(expression.text, digits, billQuantity);
        row.SetQuantity(RoundToDigits(value / ratio, digits));
        row.SetQuantityXS(RoundToDigits(value / divisor, kCoefficientDigits));
    } else if (keep == KeepOnRefresh::Quantity || row.IsEquipment()) {
        row.SetQuantity(RoundToDigits(row.Quantity(), digits));
        row.SetQuantityXS(RoundToDigits(ratio * row.Quantity() / divisor, kCoefficientDigits));
    } else if (row.QuantityXS() != 0) {
        // The coefficient leads: 0.5 * 6000 / 1000 = 3. A bill quantity of 0 makes the row 0 as
        // well.
        row.SetQuantity(RoundToDigits(row.QuantityXS() * billQuantity / ratio, digits));
    } else {
        // With a coefficient of 0 the formula above would wipe the quantity out, so it is only
        // rounded.
        row.SetQuantity(RoundToDigits(row.Quantity(), digits));
    }
}

// The opposite of scaling: the quantity stands and the coefficient is derived from it.
void TKvRationData::UpdateQuantityXS(TKvRationRecord& row)
{
    row.SetQuantityXS(ContentCoefficient(row, row.Quantity(), m_project.BillsTree().FindItem(row.BillsItemID())));
}

void TKvRationData::UpdateAllQuantityXS()
{
    const ControlsLock lock(m_rows);
    for (TKvRationRecord& row : m_rows.Records())
        UpdateQuantityXS(row);
}

void TKvRationData::UpdateCurrentQuantityXS()
{
    if (TKvRationRecord* row = CurrentRation())
        UpdateQuantityXS(*row);
}

void TKvRationData::FollowBillQuantity(const TKvBillsItem& bill)
{
    const Rows rows = ListBillRations(bill.Record().ID());
    if (rows.empty())
        return;
    // Once a row feeds the bill, rows without the bill quantity in their expression are not
    // refreshed, because the bill figure comes from the rows and must not change them in return.
    const bool gathered = std::ranges::any_of(rows, &TKvRationRecord::IsGatherQ);
    const bool scales = GetConfigInfo().GetAutoBillQuantity();

    RowCalculator calculator(m_project, Side::Budget);
    for (TKvRationRecord& row : rows) {
        const bool hasQDL = GetQuantityExpr(row).hasQDL;
        if (hasQDL || !gathered)
            RefreshQuantityFromExpr(row, scales ? KeepOnRefresh::Coefficient : KeepOnRefresh::Quantity);
        // The quantity now comes from the coefficient, so a plain formula would no longer match
        // it.
        if (scales && !hasQDL && !gathered)
            ClearQuantityFormula(row);
        // Needs the refreshed quantity, as does the resource data after it.
        calculator.Calculate(row);
        if (row.IsRation())
            m_gljData->SetRationItemQuantity(row.ID(), row.Quantity());
    }
    const auto apportioned = std::ranges::find_if(rows, &TKvRationRecord::IsApportioned);
    // The owner is recalculated once, after all rows are done. An apportioned row is preferred as
    // the starting point; front() relies on the check for an empty list above.
    RecalcOwnerOf(apportioned != rows.end() ? *apportioned : rows.front());
}

void TKvRationData::GatherBillQuantity(int billId, AskFirst ask)
{
    const TKvBillsItem* bill = m_project.BillsTree().FindItem(billId);
    if (m_gathering || !bill)
        return;
    // Blocks a nested call while the bill is being changed, and is reset on every way out.
    const QScopedValueRollback gathering(m_gathering, true);

    if (ask == AskFirst::Yes && bill->Record().AskQuest() != 0 && !ConfirmNewBillQuantity(m_project)) {
        // On refusal the current row loses its gather flag and the bill quantity stays as it is.
        if (TKvRationRecord* current = CurrentRation())
            current->SetIsGatherQ(false);
        return;
    }

    const QString billUnit = Trim(bill->Record().Units());
    // Tells "no row gathers" from "the rows add up to 0": the first leaves the bill alone, the
    // second stores 0. In a bill in t, rows of 2500 kg and 1.5 t give 4.
    std::optional<double> sum;
    for (const TKvRationRecord& row : ListBillRations(billId)) {
        if (row.IsGatherQ() && !row.IsEquipment())
            sum = sum.value_or(0) + QuantityInBillUnit(row, billUnit);
    }
    if (!sum)
        return;
    StoreGatheredQuantity(m_project, bill->Record(), *sum);
    // Comes after the new quantity is stored, since the rows are refreshed from the bill.
    FollowBillQuantity(*bill);
}

// Apportioned rows keep their flag. The bill's question mark is cleared only if some flag was
// really taken away.
void TKvRationData::ClearGatherFlags(int billId)
{
    bool cleared = false;
    for (TKvRationRecord& row : ListBillRations(billId)) {
        if (row.IsGatherQ() && !row.IsApportioned()) {
            row.SetIsGatherQ(false);
            cleared = true;
        }
    }
    if (cleared)
        m_project.BillsData().ClearAskQuest(billId);
}

} // namespace kovalt
