/*
 * Decides what a bill cell shows and what typed text does to the bill. Two handlers on the bills
 * view lead here: one turns a stored value into display or edit text, the other sorts typed text
 * by column. Plain fields are adjusted and left for the view to store, while quantities, prices
 * and amounts are checked, rounded and stored here, together with their expressions. After a
 * figure is stored, BillChangeRules carries the change on to whatever depends on it. Pricing on
 * the record remembers which kind of entry now sets the price.
 */
#include "model/bills/editing/text_rules.h"

#include "foundation/expressions/evaluator.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "foundation/numbers/money.h"
#include "foundation/text/text_helpers.h"
#include "model/bills/bills_data.h"
#include "model/bills/bills_module.h"
#include "model/bills/calculation/leaf_pricing.h"
#include "model/bills/editing/change_rules.h"
#include "model/formulas/bill_formulas.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_properties.h"
#include "platform/errors.h"
#include "platform/strings.h"
#include "platform/text_encoding.h"

#include <QRegularExpression>

#include <algorithm>

namespace kovalt {

namespace {

using Col = TKvBillsRecord::Col;

constexpr QStringView kInterimNames[] = {u"", u"材料", u"工程设备", u"专业工程"}; // by InterimKind
// The unit price, the amount and the design price are not in this list, so they can still be typed
// on a locked bill.
constexpr int kLockedColumns[] = {Col::Code,     Col::B_Code,         Col::Name,           Col::Units,
                                  Col::Quantity, Col::DesignQuantity, Col::DesignQuantity2};

/// A formula that cannot be read would count as 0 without a word. Its references stand in as their own numbers, so
/// only the spelling is judged, not the arithmetic.
bool IsWellFormed(const QString& storedFormula)
{
    // The mark goes only where a digit follows: "=@12+@7*2" is judged as "12+7*2".
    static const QRegularExpression kReferenceMark(u"@(?=[0-9])"_s);
    const ExpressionError error = EvaluateExpression(storedFormula.sliced(1).remove(kReferenceMark)).error;
    return error == ExpressionError::None || error >= ExpressionError::Factorial;
}

// The columns whose typed expression is kept beside the value. DesignPrice has no kind, which is
// why TakeText names it separately.
std::optional<ExprKind> ExprKindOf(int column)
{
    switch (column) {
    case Col::Quantity:
        return ExprKind::Quantity;
    case Col::UnitPrice:
        return ExprKind::UnitPrice;
    case Col::TotalPrice:
        return ExprKind::Amount;
    case Col::DesignQuantity:
        return ExprKind::DesignQuantity;
    case Col::DesignQuantity2:
        return ExprKind::DesignQuantity2;
    default:
        return {};
    }
}

// Turns an amount that money cannot hold into an empty result, so that callers can refuse it
// before they write.
std::optional<Currency> HeldAmount(double figure, int digits)
{
    try {
        return RoundMoney(figure, digits);
    } catch (const ArithmeticError&) {
        return std::nullopt;
    }
}

std::optional<Currency> IndicatorAmountOf(const TKvBillsItem& item, double indicator)
{
    try {
        return LeafPricing(item.Project(), false).IndicatorAmount(indicator, item.Record().DesignQuantity());
    } catch (const ArithmeticError&) {
        return std::nullopt;
    }
}

/// Whether every bill above this one can take the change of its amount.
bool BillsAboveHold(const TKvBillsItem& item, Currency amount)
{
    // A trial run on copies of the totals: nothing is stored, and an overflow shows itself as
    // ArithmeticError. If the amount goes from 100 to 150, 50 is added to a copy at each level up
    // to the root.
    try {
        const BillTotals change = BillTotals{amount, amount} - item.Totals();
        for (const TKvBillsItem* above = item.Parent(); above; above = above->Parent()) {
            BillTotals totals = above->Totals();
            totals += change;
        }
        return true;
    } catch (const ArithmeticError&) {
        return false;
    }
}

bool IsNumberOrEmpty(const QString& text)
{
    if (text.isEmpty() || TryStrToFloat(text))
        return true;
    ShowHintMessage(u"不能输入计算式，请直接输入数值。"_s);
    return false;
}

} // namespace

BillTextRules::BillTextRules(TKvBillsModule& module, BillChangeRules& changeRules)
    : m_module(module)
    , m_changeRules(changeRules)
{
    // Both handlers capture this, so the object must live as long as the view may call them.
    module.lmvBills().OnGetText = [this](QString& text, TlmDataRecord& record, TlmValue value,
                                         const TlmViewColumn& column, TextPurpose purpose) {
        // A column without a value behind it shows a price limit, which is worked out on the spot.
        const auto& bill = static_cast<const TKvBillsRecord&>(record);
        if (!value)
            text = LimitText(bill, column);
        else
            text = purpose == TextPurpose::Display ? DisplayText(text, bill, value) : EditText(text, bill, value);
    };
    module.lmvBills().OnSetText = [this](QString& text, TlmDataRecord& record, TlmValue value, const TlmViewColumn&) {
        return TakeText(text, static_cast<TKvBillsRecord&>(record), value);
    };
}

QString BillTextRules::DisplayText(const QString& text, const TKvBillsRecord& bill, TlmValue value) const
{
    switch (value.GetFieldIndex()) {
    case Col::InterimType:
        // The range is checked before the number is used as an index; a kind outside the table
        // keeps its raw text.
        return bill.InterimType() >= 0 && bill.InterimType() < std::ssize(kInterimNames)
                   ? kInterimNames[bill.InterimType()].toString()
                   : text;
    case Col::DeductGrade:
        // A grade of 2 shows as "+2", -1 keeps its own sign and 0 shows nothing.
        return bill.DeductGrade() == 0 ? QString() : bill.DeductGrade() > 0 ? u'+' + text : text;
    case Col::UnitPrice:
        // In a bills project a parent's unit price stays hidden unless parents may be edited.
        // Other cases fall through to the rule that hides zeros.
        if (const TKvBillsItem* item = bill.GetBillsItem(); item && item->HasChildren() &&
                                                            item->Project().IsBillsProject() &&
                                                            !item->Project().Property().GetAllowEditParent())
            return {};
        [[fallthrough]];
    case Col::Quantity:
    case Col::Quantity2:
    case Col::DesignQuantity:
    case Col::DesignQuantity2:
    case Col::DesignPrice:
        return value.GetAsFloat() == 0 ? QString() : text;
    default:
        return text;
    }
}

QString BillTextRules::EditText(const QString& text, const TKvBillsRecord& bill, TlmValue value) const
{
    if (value.GetFieldIndex() == Col::InterimType)
        return DisplayText(text, bill, value);
    // Editing brings back the expression as it was typed, not its result: a quantity entered as
    // "3*4" opens as "3*4". Amount formulas are kept in stored form and must be turned back into
    // display form first.
    const auto kind = ExprKindOf(value.GetFieldIndex());
    const QString typed =
        kind ? m_module.Project().ExprsData().GetExpr({ExprOwner::Bill, *kind, bill.ID()}) : QString();
    if (typed.isEmpty())
        return text;
    return kind == ExprKind::Amount ? m_module.Project().BillsData().Graph().StoredToDisplay(typed) : typed;
}

QString BillTextRules::LimitText(const TKvBillsRecord& bill, const TlmViewColumn& column) const
{
    const TKvBillsItem* item = bill.GetBillsItem();
    // Limits derive from the standard price of a leaf; without one, or on a parent, the cell stays
    // blank.
    if (!item || item->HasChildren() || bill.StandardPrice() == 0)
        return {};
    const TKvProjProperty& property = item->Project().Property();
    return FloatToStr(column.FieldName() == u"CapsPrice" ? item->GetUpperLimitPrice(property.GetLimitCaps())
                                                         : item->GetLowerLimitPrice(property.GetLimitLower()));
}

/// False when nothing is left for the view to store.
bool BillTextRules::TakeText(QString& text, TKvBillsRecord& bill, TlmValue value)
{
    m_lastInvalidExpression.clear();
    const int column = value.GetFieldIndex();
    TKvBillsItem* item = bill.GetBillsItem();
    if (!item || (bill.Locked() && std::ranges::count(kLockedColumns, column) > 0))
        return false;
    // Ideographic spaces are removed everywhere in the text, ordinary ones only at its ends.
    text = Trim(text.remove(u'　'));
    // TakeFigure stores the figure itself, rounded and with its expression. Returning false keeps
    // the view from writing the raw text over it.
    if (ExprKindOf(column) || column == Col::DesignPrice) {
        TakeFigure(text, *item, column);
        return false;
    }

    switch (column) {
    case Col::Code:
        // Must run before the view stores the text, while the record still holds the old code.
        m_changeRules.NoteCodeEdit(bill.Code(), text);
        break;
    case Col::InterimType:
        // A typed name becomes its index, so "工程设备" is stored as "2". Text that matches no name
        // goes on unchanged.
        if (const int kind = IndexOfText(text, kInterimNames); kind > 0)
            text = QString::number(kind);
        break;
    case Col::Locked:
        // The lock is passed down to the whole subtree here; the view stores it on the bill
        // itself. Any text other than "True", in whatever case, unlocks.
        for (TKvBillsItem* below : item->Descendants())
            below->Record().SetLocked(SameText(text, u"True"));
        break;
    case Col::StandardPrice:
        return IsNumberOrEmpty(text);
    }
    return true;
}

/// A figure counts as changed even when it stays the same, since the way in which the bill is priced may have changed.
void BillTextRules::TakeFigure(const QString& text, TKvBillsItem& item, int column)
{
    m_module.lmsBills().ClearEventRecord();
    {
        // The edit covers just this block, so it is closed before FollowFigure starts on the other
        // bills. A refused entry returns from inside and triggers no follow-up.
        const RecordEdit edit(item.Record());
        const bool stored = column == Col::TotalPrice    ? TakeAmount(text, item)
                            : column == Col::DesignPrice ? TakeDesignPrice(text, item)
                                                         : TakeQuantityOrPrice(text, item, column);
        if (!stored)
            return;
    }
    try {
        m_changeRules.FollowFigure(item, column);
    } catch (const ArithmeticError&) {
        // The figure fits, but a total that follows from it would not.
        RefuseOutOfRange();
        // The figure is already stored at this point, so the failure is passed on to the caller
        // instead of ending in a quiet return.
        throw Abort();
    }
    if (!text.isEmpty())
        OfferQuantityToSameUnits(item, column);
}

// "12.5" gives its value and an empty expression; "3*4" gives 12 and keeps "3*4". Callers take the
// empty expression as the sign that no expression belongs to the cell. Nothing is returned for
// text that does not work out.
std::optional<BillTextRules::Entry> BillTextRules::ReadEntry(const QString& text)
{
    if (const auto number = TryStrToFloat(text))
        return Entry{static_cast<double>(*number)};
    const ExpressionResult result = EvaluateExpression(text);
    return result.IsValid() ? std::optional(Entry{result.value, text}) : std::nullopt;
}

// Formulas must pass through here before they are stored or compared with a stored one, since the
// display form and the stored form differ.
QString BillTextRules::StoredForm(const QString& formula) const
{
    const TKvBillsExprsGraph& graph = m_module.Project().BillsData().Graph();
    return graph.ResolveRowReferences(graph.DisplayToStored(formula.toUpper()));
}

bool BillTextRules::MayChangeAmount(const QString& text, const TKvBillsItem& item) const
{
    if (item.HasOwnRations()) {
        ShowErrorMessage(u"该清单有子计算项，不能直接修改金额"_s);
        return false;
    }
    const TKvExprsData& store = item.Project().ExprsData();
    const QString present = store.GetExpr(AmountFormulaKey(item.ID()));
    // Asks only when a predefined bill has a formula and the new text would differ from it in
    // stored form; retyping the same formula raises no question.
    if (item.IsPreDefine() && !present.isEmpty() && !SameText(StoredForm(text), present) &&
        !ConfirmOkCancel(
            u"该项目是系统预定义项，不正确的设置该项目的计算式可能导致计算错误，\r确实要更改该项目的计算式吗？"_s,
            u"询问"_s))
        return false;
    // Counterpart of the test in MayChangePrice: an amount formula and a unit price expression
    // exclude each other, so neither can be typed over the other.
    if (store.HasExpr({ExprOwner::Bill, ExprKind::UnitPrice, item.ID()})) {
        ShowErrorMessage(u"该项目有单价计算式，不能直接修改金额。"_s);
        return false;
    }
    return true;
}

// Clearing comes before the test for children, so a parent's amount can be emptied but not typed.
// A lone "=" counts as empty.
bool BillTextRules::TakeAmount(const QString& text, TKvBillsItem& item)
{
    if (!MayChangeAmount(text, item))
        return false;
    if (text.isEmpty() || text == u"=") {
        ClearAmount(item);
        return true;
    }
    if (item.HasChildren())
        return false;
    return text.startsWith(u'=') ? TakeFormula(text, item) : TakePlainAmount(text, item);
}

// The design price is reset only where it sets the price; otherwise it is a mere figure beside the
// amount and stays.
void BillTextRules::ClearAmount(TKvBillsItem& item)
{
    TKvBillsRecord& bill = item.Record();
    const RecordEdit edit(bill);
    bill.SetType(0);
    SetAmount(item, {});
    bill.SetUnitPrice({});
    if (bill.Pricing() == BillPricing::DesignPrice)
        bill.SetDesignPrice(0);
    bill.Clear(Col::MemoStr);
    item.Project().BillsData().SetBillFormula(item.ID(), {});
}

bool BillTextRules::TakeFormula(const QString& text, TKvBillsItem& item)
{
    TKvBillsData& bills = item.Project().BillsData();
    const QString stored = StoredForm(text);
    if (!IsWellFormed(stored)) {
        ShowWarningMessage(u"非法表达式"_s + text.sliced(1));
        return false;
    }
    // Comes before the first change to the record, so a formula that is turned down leaves the
    // bill as it was.
    if (!bills.SetBillFormula(item.ID(), stored))
        return false;
    TKvBillsRecord& bill = item.Record();
    // The type is looked up after the formula is stored. The amount is not touched here: Derived
    // marks it as one that comes from the formula.
    bill.SetType(item.Project().IsBillsProject() ? 0 : bills.Formulas().ProgressiveTypeOf(item.ID()));
    bill.SetMemoStr(bills.Graph().StoredToDisplay(stored));
    bill.SetPricing(BillPricing::Derived);
    return true;
}

bool BillTextRules::TakePlainAmount(const QString& text, TKvBillsItem& item)
{
    const auto entry = ReadEntry(text);
    // Tells an expression with too large a result from one that cannot be read, because the user
    // gets a different message for each.
    if (!entry && WorksOutTooLarge(text))
        return RefuseOutOfRange();
    if (!entry) {
        // Remembered for LastInvalidExpression() until text is next typed into a bill cell.
        m_lastInvalidExpression = text;
        ShowErrorMessage(u"输入的计算式不正确, 请检查是否忘了在计算式前面输入等于号="_s);
        return false;
    }
    TKvProject& project = item.Project();
    const std::optional<Currency> held = HeldAmount(entry->value, project.Digits().GetTotalPriceDigit());
    // The last test before anything is written: both the amount itself and the totals above it
    // must fit.
    if (!held || !BillsAboveHold(item, *held))
        return RefuseOutOfRange();
    const Currency amount = *held;
    SetAmount(item, amount);

    project.BillsData().SetBillFormula(item.ID(), {});
    // The expression is kept with the rounded amount, unlike in TakeQuantityOrPrice, which keeps
    // the unrounded value.
    if (!entry->expression.isEmpty())
        project.ExprsData().SetExpr(AmountFormulaKey(item.ID()), entry->expression, amount.ToDouble());
    TKvBillsRecord& bill = item.Record();
    bill.SetType(0);
    bill.SetMemoStr(entry->expression);
    // No unit price times a quantity of 0 could give the amount; with 1 the two can agree.
    if (project.IsBillsProject() && bill.Quantity() == 0)
        bill.SetQuantity(1);
    bill.SetPricing(BillPricing::Amount);
    return true;
}

// The parent gets the difference from the old totals, so this must happen before the record takes
// the new amount. Going from 100 to 150 adds 50 above. The indirect fee is emptied because the
// whole amount is booked as ration price. Callers test the range beforehand, as nothing is caught
// here.
void BillTextRules::SetAmount(TKvBillsItem& item, Currency amount)
{
    if (TKvBillsItem* parent = item.Parent())
        parent->AddToTotals(Side::Budget, BillTotals{amount, amount} - item.Totals());
    TKvBillsRecord& bill = item.Record();
    bill.SetIndirectFee({});
    bill.SetRationTotalPrice(amount);
    bill.SetTotalPrice(amount);
}

bool BillTextRules::MayChangePrice(const TKvBillsItem& item, const QString& caption) const
{
    if (item.Project().ExprsData().HasExpr(AmountFormulaKey(item.ID())))
        ShowErrorMessage(u"该项目有金额计算式，不能直接修改单价。"_s);
    else if (item.HasOwnRations())
        ShowErrorMessage(u"该项目有子计算项，不能直接修改%1！"_s.arg(caption));
    else
        return true;
    return false;
}

bool BillTextRules::TakeQuantityOrPrice(const QString& text, TKvBillsItem& item, int column)
{
    const bool isPrice = column == Col::UnitPrice;
    if (isPrice && !MayChangePrice(item, u"单价"_s))
        return false;
    // Empty text is a valid entry of 0 without an expression: below, it clears the cell and
    // deletes the old expression.
    const auto entry = text.isEmpty() ? Entry() : ReadEntry(text);
    if (!entry && WorksOutTooLarge(text))
        return RefuseOutOfRange();
    if (!entry) {
        ShowErrorMessage(u"输入的计算式不正确！"_s);
        return false;
    }
    if (!FitsAnAmount(entry->value))
        return RefuseOutOfRange();

    TKvProject& project = item.Project();
    const int digits = project.Digits().GetDigit(isPrice ? Digit::UnitPrice : Digit::BillQuantity);
    const TlmValue cell = item.Record().GetValue(column);
    // The digits are negated because the rounding place is given as a power of ten: 2 decimals
    // become -2, hundredths.
    text.isEmpty() ? cell.Clear() : cell.SetAsFloat(RoundDoubleTo(-digits, RoundMode::Nearest, entry->value));
    if (isPrice)
        item.Record().SetPricing(BillPricing::UnitPrice);

    // Dereferencing is sound because TakeFigure sends only columns with an expression kind here. A
    // plain number must delete the old expression, or EditText would go on showing it.
    const ExprKey key{ExprOwner::Bill, *ExprKindOf(column), item.ID()};
    if (entry->expression.isEmpty())
        project.ExprsData().DeleteExpr(key);
    else
        project.ExprsData().SetExpr(key, entry->expression, entry->value);
    return true;
}

bool BillTextRules::TakeDesignPrice(const QString& text, TKvBillsItem& item)
{
    if (!IsNumberOrEmpty(text) || !MayChangePrice(item, u"经济指标"_s))
        return false;
    // Empty text counts as an indicator of 0.
    const double price = static_cast<double>(StrToFloatDef(text, 0));
    if (!FitsAnAmount(price))
        return RefuseOutOfRange();
    const double indicator = RoundToDigits(price, item.Project().Digits().GetUnitPriceDigit());
    // A leaf is priced by its indicator at once, as by a typed amount: the bills above it, the pages and the files
    // written before the next calculation see the amount that the indicator gives.
    std::optional<Currency> amount;
    // A parent stores just the indicator; its own amount is left alone.
    if (!item.HasChildren()) {
        // Uses the rounded indicator, so the amount agrees with the design price that the cell
        // will show.
        amount = IndicatorAmountOf(item, indicator);
        if (!amount || !BillsAboveHold(item, *amount))
            return RefuseOutOfRange();
    }
    item.Record().SetDesignPrice(indicator);
    item.Record().SetPricing(BillPricing::DesignPrice);
    if (amount)
        SetAmount(item, *amount);
    return true;
}

bool IsWholeLengthUnit(const QString& units)
{
    return units == u"公路公里" || units == u"桥长米";
}

// Runs after the follow-up, so the quantity offered is the one now in force. The column that
// counts depends on the project: Quantity in a bills project, DesignQuantity in a budget.
void BillTextRules::OfferQuantityToSameUnits(const TKvBillsItem& item, int column)
{
    const TKvProject& project = item.Project();
    const bool isWorkingQuantity = (project.IsBillsProject() && column == Col::Quantity) ||
                                   (project.IsBudgetType() && column == Col::DesignQuantity);
    const QString units = item.Record().Units();
    if (isWorkingQuantity && IsWholeLengthUnit(units) &&
        ConfirmOkCancel(u"是否将所有单位等于\"%1\"的项目的工程量都设为该值?"_s.arg(units), u"询问"_s))
        m_module.SetQuantityWhenUnitIs(units, item.GetCalcQuantity());
}

} // namespace kovalt
