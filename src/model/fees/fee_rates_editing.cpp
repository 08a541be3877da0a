// What typing on the fee page does.

#include "model/fees/fee_rates.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "foundation/text/text_helpers.h"
#include "libraries/fee_rates/fee_defaults.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/project/project_summary.h"
#include "platform/number_format.h"
#include "platform/strings.h"

namespace kovalt {
namespace {

using Col = FeeRecord::Col;

constexpr int kMultipliedDigits = 3;
constexpr int kComparedDigits = 10;
constexpr int kLabelLength = 2;
// With a label of two characters in front, just four characters are read: "利润10.255" gives 10.2,
// while the same number typed without a label keeps all its digits.
constexpr int kLabelledNumberLength = 4;

/// On either side.
bool HoldsRate(int field)
{
    // Works by position: Value101 must stay the first rate field, with nothing but rates behind
    // it.
    return field >= Col::Value101;
}

// The whole text is tried as a number first, so an unlabelled one is never cut. The second attempt
// needs a letter in front; text such as "7x" therefore gives nothing instead of a number from its
// middle.
std::optional<Extended> ReadLabelledNumber(const QString& typed)
{
    const QString text = Trim(typed);
    if (const std::optional<Extended> number = TryStrToFloat(text))
        return number;
    if (text.isEmpty() || !text.front().isLetter())
        return {};
    return TryStrToFloat(text.mid(kLabelLength, kLabelledNumberLength));
}

} // namespace

void TKvFeeRates::InstallEditRules()
{
    // One column per field, in field order. ApplyDisplayFormats relies on this when it uses
    // Col::Value101 as a column number.
    for (const FieldSpec& field : ProjectFeeRecord::kFields)
        m_view.AddColumn(field.name.toString());

    m_view.OnGetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn& column,
                              TextPurpose purpose) {
        if (!FeeRecord::IsRateColumn(value.GetFieldIndex()))
            return;
        // The text for editing is rounded like the displayed one, so the user edits the figure
        // that was on the screen. The stored value is not touched.
        const double rate = ShownRate(value.GetAsFloat());
        text = purpose == TextPurpose::Display ? FormatFloat(column.DisplayFormat(), rate) : FloatToStr(rate);
    };
    m_view.OnSetText = [this](QString& text, TlmDataRecord&, TlmValue value, const TlmViewColumn&) {
        if (HoldsRate(value.GetFieldIndex())) {
            // An emptied cell means a rate of 0.
            const Extended rate = Trim(text).isEmpty() ? 0 : StrToFloat(text);
            text = FloatToStr(RoundExtendedTo(-RateDigits(), RoundMode::Nearest, rate));
        }
        return true;
    };
    m_view.BeforeValueChange = [this](TlmValue value, const Variant& newValue) {
        // Other columns may change freely. A code may change only if the old one is not a standard
        // kind's and the new one is positive and not in use.
        if (value.GetFieldIndex() != Col::Code)
            return true;
        // Rations name their kind by its code, and the standards give their rates by it.
        return !IsStandardFeeKind(value.GetAsInteger()) && newValue.ToInt() > 0 && !FindFeeKind(newValue.ToInt());
    };
    m_view.AfterValueChanged = [](TlmValue value) {
        // Sum columns are left out, so a sum that is typed itself is not overwritten at once by
        // its parts.
        if (FeeRecord::IsRateColumn(value.GetFieldIndex()) && !FeeRecord::IsSumColumn(value.GetFieldIndex()))
            RecordOf<FeeRecord>(value).UpdateSums();
    };
    m_view.AfterAddRecord = ForRecord<FeeRecord>([this](FeeRecord& added) {
        // One above the highest code, so gaps are not filled: after 1, 2 and 9 comes 10. In an
        // empty table the first kind gets 1.
        int highest = 0;
        for (const ProjectFeeRecord& kind : m_fees.Records())
            highest = std::max(highest, kind.Code());
        added.SetCode(highest + 1);
    });
    m_view.BeforeDeleteRecord = ForRecord<FeeRecord>([](FeeRecord& kind) { return !IsStandardFeeKind(kind.Code()); });
}

double TKvFeeRates::ShownRate(double rate) const
{
    // The rounding takes a power of ten, hence the minus sign: two digits are passed as -2, which
    // means hundredths.
    return static_cast<double>(RoundSingleTo(-RateDigits(), RoundMode::Nearest, static_cast<float>(rate)));
}

void TKvFeeRates::ApplyDisplayFormats()
{
    const QString format = m_project.Digits().GetDisplayFormat(Digit::Rate);
    for (int column = Col::Value101; column < m_view.ColumnCount(); ++column)
        m_view.GetColumn(column)->SetDisplayFormat(format);
    // The digits may be new, and the calculation uses the rates as they are shown.
    LoadAllRateArrays();
}

bool TKvFeeRates::DiffersFromStandard(const ProjectFeeRecord& kind, int field) const
{
    // A column without rates, or a kind that the cache does not hold, has nothing to compare with
    // and counts as not different.
    const FeeRecord* standard = FeeRecord::IsRateColumn(field) ? m_stdCache.Locate(u"Code", kind.Code()) : nullptr;
    const FloatColumn column{{field}};
    // Rounding both sides hides binary noise: 0.30000000000000004 and 0.3 count as equal.
    return standard &&
           RoundToDigits(kind.Get(column), kComparedDigits) != RoundToDigits(standard->Get(column), kComparedDigits);
}

void TKvFeeRates::MultiplyRates(int firstRow, int lastRow, std::span<const int> columns, double coefficient)
{
    bool skipped = false;
    for (const int column : columns) {
        for (int row = firstRow; row <= lastRow && row < m_view.RecordCount(); ++row) {
            // A cell without a rate, such as a name, is passed over and the others are still
            // multiplied. The hint waits until after the loops, so it appears once however many
            // cells were skipped.
            if (!HoldsRate(m_view.GetCellValue(row, column).GetFieldIndex())) {
                skipped = true;
                continue;
            }
            // Starts from the edit text, which is the rounded rate, not from the stored figure.
            // Text that is no number counts as 0.
            const Extended rate = StrToFloatDef(m_view.GetCellEditText(row, column), 0) * coefficient;
            m_view.SetCellText(row, column, FloatToStr(RoundExtendedTo(-kMultipliedDigits, RoundMode::Nearest, rate)));
        }
    }
    if (skipped)
        ShowHintMessage(u"某些单元格的数据有问题，可能没有正确的完成计算。"_s);
}

bool TKvFeeRates::SetOtherRateText(RateType type, const QString& text)
{
    const std::optional<Extended> percent = ReadLabelledNumber(text);
    if (!percent)
        return false;
    SetOtherRate(type, Currency::FromFloat(*percent));
    // SetOtherRate has just loaded the arrays, so m_ratesChanged is up to date here. The mark is
    // only added to: one set by an earlier edit stays.
    m_ratesWaiting |= m_ratesChanged;
    m_project.Summary().UpdateManagerSummary();
    return true;
}

bool TKvFeeRates::SetRationPriceRatioText(const QString& text)
{
    const std::optional<Extended> ratio = ReadLabelledNumber(text);
    // A typed 0 is accepted, but GetRationPriceCoef takes 0 for no ratio and falls back on
    // altitude and composite rate.
    if (ratio)
        SetRationPriceRatio(RequireFinite(*ratio));
    return ratio.has_value();
}

} // namespace kovalt
