/*
 * Shows the current ration's adjustment rows in grids and turns each accepted edit into a
 * recalculation. An edit first passes BeforeValueChange, which refuses or announces it, then
 * AfterValueChanged, which tidies the value, and then AfterRecordChanged, which brings dependent
 * rows in line. That last handler ends in Adjust, which hands the ration and a sentence about the
 * edit to m_adjust. Variant ticks take another way, because they are computed and not stored.
 */
#include "model/adjustments/adjust_views.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/rounding.h"
#include "model/adjustments/adjust_texts.h"
#include "model/adjustments/line_values.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/ration_data.h"
#include "model/resources/project_glj.h"
#include "platform/number_format.h"

#include <algorithm>

namespace kovalt {
namespace {

const QString kByRation = u"idxRationID"_s;

constexpr int kProportionDigits = 2;
constexpr int kRateDigits = 4;
constexpr int kRateQuantityDigits = 3;

// The handler keeps copies of column and digits, so it can outlive this call. A null stays null,
// so an emptied cell does not turn into a number. With 4 digits, 0.05126 becomes 0.0513.
TlmValueEvent RoundTyped(FloatColumn column, int digits)
{
    return [=](TlmValue value) {
        if (value.GetFieldIndex() == column && !value.GetIsNull())
            value.SetAsFloat(RoundToDigits(value.GetAsFloat(), digits));
    };
}

} // namespace

// Members are built in the order of their declaration, not of this list. The views must stay
// declared ahead of m_lineRules, which is given lines.
AdjustViews::AdjustViews(TKvRAdjustData& adjust, TKvRationData& rations)
    : lines(rations.GLJData().lmsGLJ(), kByRation)
    , parameters(adjust.lmsFZAdjust(), kByRation)
    , coefficients(adjust.lmsXSAdjust(), kByRation)
    , proportions(adjust.lmsPBAdjust(), kByRation)
    , variants(adjust.lmsMultiMinorRation(), kByRation)
    , variantLines(adjust.lmsMultiMinorGLJ(), kByRation)
    , rates(adjust.lmsYSRate(), kByRation)
    , m_adjust(adjust)
    , m_rations(rations)
    , m_lineRules(adjust, lines)
{
    for (TlmDataView* view : All()) {
        view->ResetColumns();
        view->SetMasterField(u"ID"_s);
        view->SetKeyField(u"RationID"_s);
        view->SetMasterDataView(&rations.lmvRations());
    }
    // These come after the loop because some of them add computed columns, which must not be there
    // yet when the columns are reset.
    SetUpParameters();
    SetUpVariants();
    SetUpCoefficients();
    SetUpProportions();
    SetUpRates();
}

std::array<TlmDataView*, 7> AdjustViews::All()
{
    return {&lines, &parameters, &coefficients, &proportions, &variants, &variantLines, &rates};
}

void AdjustViews::SetActive(bool active)
{
    for (TlmDataView* view : All())
        view->SetActive(active);
}

// The names passed to format must be columns of the lines view, because the result of FindColumn
// is used directly.
void AdjustViews::ApplyDisplayFormats()
{
    const TKvDigitManager& digits = m_adjust.Project().Digits();
    const auto format = [&](std::initializer_list<QStringView> columns, Digit kind) {
        for (const QStringView name : columns)
            lines.FindColumn(name)->SetDisplayFormat(digits.GetDisplayFormat(kind));
    };
    format({u"RQuantity", u"OrgRQuantity", u"CustomQuantity", u"Quantity"}, Digit::GLJQuantity);
    format({u"RationPrice", u"BudgetPrice", u"TenderPrice"}, Digit::BudgetPrice);
}

// Sets the view's BeforeValueChange and replaces the handler that was there, so further checks
// have to be wrapped around it afterwards. Returning false refuses the edit.
template <typename Record>
void AdjustViews::Guard(RecordView<Record>& view, AdjustKind kind)
{
    view.BeforeValueChange = [this, kind](TlmValue value, const Variant&) {
        if (!m_adjust.CanEdit())
            return false;
        Record& row = RecordOf<Record>(value);
        // Sent before the new value is stored, so listeners still find the old one in the row.
        m_adjust.NotifyAdjustEdit(row.RationID(), &row, kind);
        return true;
    };
}

void AdjustViews::SetUpParameters()
{
    Guard(parameters, AdjustKind::Parameter);
    // An emptied cell falls back to the base value, which means zero steps: (base - base) / step.
    parameters.AfterValueChanged = [](TlmValue value) {
        auto& parameter = RecordOf<TKvFZAdjustRecord>(value);
        if (parameter.IsNull(TKvFZAdjustRecord::Col::NewValue))
            parameter.SetNewValue(parameter.BaseValue());
    };
    // The variant is selected first, so that both the recalculation and the text see the row as
    // the selection leaves it.
    parameters.AfterRecordChanged = ForRecord<TKvFZAdjustRecord>([this](const TKvFZAdjustRecord& parameter) {
        m_adjust.SelectMinorRationByValue(parameter);
        Adjust(parameter.RationID(), ParameterEntry(parameter.ParamName(), parameter.NewValue()));
    });
}

void AdjustViews::SetUpVariants()
{
    // The handlers recognise the column by its address, so it has to live as long as they do.
    const TlmViewColumn* tick = &variants.AddColumn(u"Selected"_s);
    // The tick is worked out from the current minor index whenever text is asked for. A variant
    // with several parameters has several rows, and they all show the same tick.
    variants.OnGetText = [this, tick](QString& text, TlmDataRecord& row, TlmValue, const TlmViewColumn& column,
                                      TextPurpose) {
        const int minorIndex = static_cast<const TKvMultiMinorRationRecord&>(row).MinorIndex();
        if (&column == tick)
            text = m_adjust.IsCurrentMinorIndex(minorIndex) ? u"True"_s : u"False"_s;
    };
    // The incoming text is not looked at: clearing a tick chooses the row's variant just as
    // setting one does.
    variants.OnSetText = [this, tick](QString&, TlmDataRecord& row, TlmValue, const TlmViewColumn& column) {
        if (&column == tick)
            m_adjust.ChooseMinorRation(static_cast<const TKvMultiMinorRationRecord&>(row));
        return false;
    };
}

void AdjustViews::SetUpCoefficients()
{
    const TlmViewColumn* name = &coefficients.AddColumn(u"Name"_s);
    const TlmViewColumn* content = &coefficients.AddColumn(u"Content"_s);
    coefficients.OnGetText = [this, name, content](QString& text, TlmDataRecord& record, TlmValue,
                                                   const TlmViewColumn& column, TextPurpose) {
        const auto& row = static_cast<const TKvXSAdjustRecord&>(record);
        if (&column == name)
            text = m_adjust.CoefName(row);
        else if (&column == content)
            text = m_adjust.CoefContent(row);
    };
    Guard(coefficients, AdjustKind::Coefficient);
    // Siblings are unticked before the recalculation, so that it does not meet two ticked
    // coefficients of one group.
    coefficients.AfterRecordChanged = ForRecord<TKvXSAdjustRecord>([this](const TKvXSAdjustRecord& row) {
        m_adjust.UncheckGroupSiblings(row);
        Adjust(row.RationID(), CoefficientEntry(row));
    });
}

void AdjustViews::SetUpProportions()
{
    const TlmViewColumn* name = &proportions.AddColumn(u"GLJName"_s);
    proportions.OnGetText = [this, name](QString& text, TlmDataRecord& row, TlmValue, const TlmViewColumn& column,
                                         TextPurpose) {
        if (&column == name)
            text = m_adjust.Project().ProjectGLJ().GetName(static_cast<const TKvPBAdjustRecord&>(row).GLJID());
    };
    proportions.OnCustomSort = [this](RecordList& rows) { SortLikeLines(rows); };
    Guard(proportions, AdjustKind::Proportion);
    // The capture copies the handler that Guard has just installed, so this must follow the Guard
    // call. The range is checked first, so a share that is out of range is not announced as an
    // edit.
    proportions.BeforeValueChange = [this, guard = proportions.BeforeValueChange](TlmValue value,
                                                                                  const Variant& newValue) {
        return AcceptsProportion(RecordOf<TKvPBAdjustRecord>(value), newValue) && guard(value, newValue);
    };
    proportions.AfterValueChanged = RoundTyped(TKvPBAdjustRecord::Col::Proportion, kProportionDigits);
    proportions.AfterRecordChanged = ForRecord<TKvPBAdjustRecord>([this](const TKvPBAdjustRecord& row) {
        // The row is passed by its position in this view, not by its ID. The text is built after
        // balancing and names the share that the row then holds.
        m_adjust.BalanceProportions(proportions.IndexOf(&row));
        Adjust(row.RationID(), ProportionEntry(row));
    });
}

// Puts the shares in the order in which their materials appear among the ration's lines. All rows
// must belong to one ration, since its ID is taken from the first of them.
void AdjustViews::SortLikeLines(RecordList& rows) const
{
    if (rows.size() < 2)
        return;
    const auto share = [](const TlmDataRecord* row) { return static_cast<const TKvPBAdjustRecord*>(row); };
    std::vector<int> resources;
    for (const TKvGLJRecord& line : m_rations.GLJData().GetLinesOfRation(share(rows.front())->RationID()))
        resources.push_back(line.GLJID());
    std::ranges::stable_sort(
        rows, {}, [&](const TlmDataRecord* row) { return std::ranges::find(resources, share(row)->GLJID()); });
}

void AdjustViews::SetUpRates()
{
    rates.AfterOpen = [this] { ReportRateRows(); };
    rates.OnCurrentChanged = [this](TlmDataRecord*) { ReportRateRows(); };
    Guard(rates, AdjustKind::Quantity);
    rates.AfterValueChanged = RoundTyped(TKvYSRateRecord::Col::YSRate, kRateDigits);
    rates.AfterRecordChanged = ForRecord<TKvYSRateRecord>([this](const TKvYSRateRecord& rate) {
        // The custom quantities must be set before Adjust, which recalculates the ration with
        // them. The rate has already been rounded to four decimals here.
        FollowRate(rate);
        Adjust(rate.RationID(), u"将油石比改为%1"_s.arg(FloatToStr(rate.YSRate())));
        ReportRateRows();
    });
}

// Scales from RQuantity and not from the previous custom quantity, so repeated edits do not build
// up. With a library ratio of 5, a typed 4.5 and an RQuantity of 10, the line gets 9. An emptied
// rate clears the custom quantity, and a library ratio of 0 leaves the line as it is.
void AdjustViews::FollowRate(const TKvYSRateRecord& rate)
{
    for (TKvGLJRecord& line : m_rations.GLJData().GetLinesOfRation(rate.RationID())) {
        if (!TKvRAdjustData::IsRateCode(line.Code()))
            continue;
        if (rate.IsNull(TKvYSRateRecord::Col::YSRate))
            line.Clear(TKvGLJRecord::Col::CustomQuantity);
        else if (rate.RYSRate() != 0)
            line.SetCustomQuantity(
                RoundToDigits(rate.YSRate() / rate.RYSRate() * line.RQuantity(), kRateQuantityDigits));
    }
}

void AdjustViews::ReportRateRows()
{
    emit m_adjust.RateRowsChanged(rates.RecordCount() > 0);
}

// The ration's own rows are described by their factors, library rows by whether they are ticked
// now.
QString AdjustViews::CoefficientEntry(const TKvXSAdjustRecord& row) const
{
    const QString name = m_adjust.CoefName(row);
    if (row.IsRationCoef())
        return u"将%1改为“%2”"_s.arg(name, m_adjust.CoefContent(row));
    return (row.Selected() ? u"选择附注条件“%1”"_s : u"取消附注条件“%1”"_s).arg(name);
}

QString AdjustViews::ProportionEntry(const TKvPBAdjustRecord& row) const
{
    return u"将[%1]的配合比改为%2"_s.arg(m_adjust.Project().ProjectGLJ().GetName(row.GLJID()),
                                         FloatToStr(row.Proportion()));
}

// A share of a mix is a part of a hundred.
bool AdjustViews::AcceptsProportion(const TKvPBAdjustRecord& row, const Variant& share) const
{
    if (share.IsNull())
        return true;
    const double percent = share.ToDouble();
    // Both ends are allowed. NaN fails the comparisons and is refused too.
    if (percent >= 0 && percent <= kWholeMix)
        return true;
    ShowWarningMessage(u"[%1]的配合比应在0到100之间。"_s.arg(m_adjust.Project().ProjectGLJ().GetName(row.GLJID())));
    return false;
}

// Does nothing if the ration can't be found.
void AdjustViews::Adjust(int rationId, const QString& entry)
{
    if (TKvRationRecord* ration = m_rations.FindRation(rationId))
        m_adjust.AdjustEntry(*ration, entry);
}

} // namespace kovalt
