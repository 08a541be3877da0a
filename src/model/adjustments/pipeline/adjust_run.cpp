/*
 * Works out the quantities of one ration's lines in memory and writes the results back at the end.
 * Each step of ApplyAll reads the rQuantity that the step before it left, so their order is part
 * of the result; the custom coefficient comes last and turns rQuantity, or the user's own
 * quantity, into the final one. Along the way the steps add their pieces to m_texts, which
 * ApplyAll joins into the adjust text. Changed figures are written only in Store, after the check
 * that may throw Abort.
 */
#include "model/adjustments/pipeline/adjust_run.h"

#include "foundation/codes/ration_code.h"
#include "foundation/messages/message_boxes.h"
#include "foundation/numbers/figure_limits.h"
#include "model/adjustments/adjust_texts.h"
#include "model/adjustments/line_values.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/project_ration_lib.h"
#include "model/rations/ration_record.h"
#include "platform/errors.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

// A mix is left out because its components are lines of the same ration, and pricing both would
// count the material twice. The base price line is left out because it holds the sum itself.
bool HasPrice(ResourceType type)
{
    using enum ResourceType;
    return type == Labour || type == Material || type == Equipment || type == Machine;
}

/// The last parts of the codes of the first, second and cross auxiliary ration.
std::array<QString, 3> MinorCodeTexts(const TKvProjectRationLib& lib, const QString& rationCode, int minorIndex)
{
    // Where the library gives no codes, three zeros take their place, so the result still has
    // three texts.
    const auto codes = lib.GetMinorCodes(rationCode, minorIndex).value_or(std::array<int, 3>{});
    std::array<QString, 3> texts;
    std::ranges::transform(codes, texts.begin(), [&](int code) {
        return RationCodeLastPart(QString::number(code), lib.CodeLength(), lib.LibType());
    });
    return texts;
}

} // namespace

bool IsPrescribed(const TKvGLJRecord& line, const ResourceKey& key)
{
    // The library's columns are compared, not the current ones, so a line is still found after the
    // user has replaced its resource. Units are compared by their keys and not as written.
    return SameText(line.RCode(), key.code) && SameText(line.RName(), key.name) && SameText(line.RSpecs(), key.specs) &&
           SameText(UnitKey(line.RUnit()), UnitKey(key.unit));
}

AdjustRun::AdjustRun(TKvRAdjustData& adjust, TKvRationRecord& ration)
    : m_adjust(adjust)
    , m_ration(ration)
    , m_digits(adjust.Project().Digits().GetGLJQuantityDigit())
{
    // ReplaceMixes keeps pointers to lines while ProvideComponentLine appends new ones. Appending
    // to a deque leaves those pointers valid; a vector could move its elements.
    for (TKvGLJRecord& record : adjust.Project().GLJData().GetLinesOfRation(ration.ID()))
        m_lines.push_back(CopyOf(record));
}

QString AdjustRun::ApplyAll(const TKvProjectRationLib& lib)
{
    ResetRationLines();
    ApplyRationCoef(RationCoef::Main);
    ApplyFZAdjust(lib);
    // A mix's old quantity is its rQuantity, so the main coefficient and the parameters must have
    // acted on it already. The components set here then go through the proportions and the
    // library's coefficients like other lines.
    ReplaceMixes();
    DescribeLineEdits();
    ApplyPBAdjust();
    ApplyXSAdjust(*lib.RationLib());
    // This also runs without a custom coefficient, since it is the step that fills `quantity`. It
    // must follow every step that changes rQuantity or the custom quantity.
    ApplyRationCoef(RationCoef::Custom);
    RefuseUnsoundQuantities();
    UpdateBasePriceLine();
    Store();
    return m_texts.join(kAdjustSeparator);
}

// Nothing is reset here: the stored rQuantity is the starting point, no line becomes spare, and so
// Store deletes none.
void AdjustRun::ApplyCustomCoefOnly()
{
    ApplyRationCoef(RationCoef::Custom);
    RefuseUnsoundQuantities();
    Store();
}

AdjustRun::Line AdjustRun::CopyOf(TKvGLJRecord& record)
{
    return {.record = &record,
            .rQuantity = record.RQuantity(),
            .quantity = record.Quantity(),
            .custom = CustomQuantityOf(record),
            .flag = record.IsNull(TKvGLJRecord::Col::Flag) ? std::nullopt : std::optional(record.Flag())};
}

// Starts the line again from the library's quantity, so that adjustments of an earlier run don't
// act twice. The user's custom quantity stays, and the flag goes until a mix sets it again.
AdjustRun::Line AdjustRun::FreshCopyOf(TKvGLJRecord& record)
{
    Line line = CopyOf(record);
    line.rQuantity = record.OrgRQuantity();
    line.flag.reset();
    return line;
}

double AdjustRun::Rounded(double quantity) const
{
    return RoundToDigits(quantity, m_digits);
}

QString AdjustRun::QuantityText(const QString& code, double quantity) const
{
    return code + u'量' + ShortNumber(quantity, m_digits);
}

AdjustRun::Line* AdjustRun::FindLineByRKey(const ResourceKey& key)
{
    return FindLine([&](const Line& line) { return IsPrescribed(*line.record, key); });
}

// Lines that a mix brought in are set aside, not deleted. ProvideComponentLine takes back those
// that are still needed, and Store deletes the rest. The exchange empties m_lines first, so that
// the loop can refill it.
void AdjustRun::ResetRationLines()
{
    for (const Line& line : std::exchange(m_lines, {})) {
        if (line.flag == LineFlag::FromAdjustment)
            m_spareLines.push_back(line.record);
        else
            m_lines.push_back(FreshCopyOf(*line.record));
    }
}

void AdjustRun::ApplyRationCoef(RationCoef coef)
{
    const TKvXSAdjustRecord* row = m_adjust.FindRationCoef(m_ration.ID(), coef);
    const bool selected = row && row->Selected();
    // Without a selected row the main coefficient has nothing to do, while the custom one goes on
    // with the default factors, because `quantity` has to be set anyway.
    if (selected ? row->Data().isEmpty() : coef == RationCoef::Main)
        return;

    const GLJFactors factors = selected ? ParseGLJFactors(row->Data()).factors : GLJFactors{};
    for (Line& line : m_lines) {
        // The main coefficient changes rQuantity for the steps to come. The custom one leaves it
        // alone and multiplies the wanted quantity: with rQuantity 2.5, a custom quantity of 3 and
        // a factor of 1.1, `quantity` becomes 3.3.
        const double factor = factors.For(line->GetResourceType());
        if (coef == RationCoef::Main)
            line.rQuantity = Rounded(factor * line.rQuantity);
        else
            line.quantity = Rounded(factor * line.Wanted());
    }
    // Equal factors are told as one for the whole ration, so labour's can stand for all; a common
    // factor of 1 adds no text.
    if (!factors.AreEqual())
        m_texts += ChangedFactorTexts(factors, m_digits);
    else if (factors.labour != 1)
        m_texts += FactorText(FactorPart::WholeRation, Rounded(factors.labour));
}

void AdjustRun::ApplyFZAdjust(const TKvProjectRationLib& lib)
{
    const TKvFZAdjustRecord* first = m_adjust.FindParameter(m_ration.ID(), 1);
    if (!first || m_ration.Code().isEmpty())
        return;
    const TKvFZAdjustRecord* second = m_adjust.FindParameter(m_ration.ID(), 2);

    // The second auxiliary ration is given for the first parameter's base value. Either a third ration prices both
    // differences together, or the second grows in proportion with the first parameter.
    const bool cross = second && second->RationCode().contains(u';');
    // A base value of 0 can't be divided by, so the second parameter then counts by its own steps.
    const bool scaled = second && !cross && first->BaseValue() != 0;
    const double k1 = first->StepCount();
    const double k2 = second ? second->StepCount() : 0;
    // With a base value of 20, a new value of 30 and k2 = 2, d is 30 / 20 × 2 = 3.
    const double d = scaled ? first->NewValue() / first->BaseValue() * k2 : k2;
    const double both = cross ? k1 * d : 0;
    if (k1 == 0 && d == 0)
        return;

    // With k1 = 2, d = 1 and a cross ration, `both` is 2. A line of 10 with auxiliary amounts of
    // 0.5, 0.3 and 0.1 becomes 10 + 1 + 0.3 + 0.2 = 11.5.
    for (Line& line : m_lines)
        line.rQuantity =
            Rounded(line.rQuantity + k1 * line->MinorRQ1() + d * line->MinorRQ2() + both * line->MinorRQ3());

    const auto codes = MinorCodeTexts(lib, m_ration.Code(), first->MinorIndex());
    const QString times = u"+%1×%2"_s;
    if (k1 != 0)
        m_texts += times.arg(codes[0], ShortNumber(k1));
    if (d != 0 && scaled)
        m_texts += u"+%1/%2×%3×%4"_s.arg(codes[1], ShortNumber(first->BaseValue()), ShortNumber(first->NewValue()),
                                         ShortNumber(k2));
    else if (d != 0)
        m_texts += times.arg(codes[1], ShortNumber(d));
    if (both != 0)
        m_texts += times.arg(codes[2], ShortNumber(both));
}

void AdjustRun::DescribeLineEdits()
{
    for (const Line& line : m_lines) {
        // At this point only ReplaceMixes has set flags, and DescribeMix tells of a changed mix.
        // Replaced mixes themselves are skipped below for the same reason.
        if (line.flag)
            continue;
        if (!line->IsReplaced()) {
            // The wanted quantity can differ from rQuantity only if there is a custom one, so
            // reading `custom` here is valid. 添 marks a line for which the library has no
            // quantity.
            if (line.Wanted() != line.rQuantity)
                m_texts += (line->OrgRQuantity() == 0 ? u"添"_s : QString()) + QuantityText(line->Code(), *line.custom);
        } else if (line->GetResourceType() != ResourceType::SemiFinished) {
            m_texts += line->RCode() + u'换' + line->Code();
            if (line.custom)
                m_texts += QuantityText(line->Code(), *line.custom);
        }
    }
}

void AdjustRun::ApplyPBAdjust()
{
    const auto shares = m_adjust.ProportionsOf(m_ration.ID());
    double sum = 0;
    bool changed = false;
    for (const TKvPBAdjustRecord& share : shares) {
        sum += share.Proportion();
        changed = changed || share.Proportion() != share.RProportion();
    }
    if (!changed)
        return;
    // The sum is rounded to a whole number first, so 33.3 + 33.3 + 33.3 = 99.9 passes and 33 + 33
    // + 33 = 99 does not. After the warning the run goes on with unscaled quantities and no text
    // for the mix.
    if (RoundToDigits(sum, 0) != kWholeMix) {
        ShowWarningMessage(u"配合比加起来不等于100%"_s);
        return;
    }

    for (const TKvPBAdjustRecord& share : shares) {
        for (Line& line : m_lines) {
            if (line->GLJID() == share.GLJID())
                line.rQuantity = share.Scale(line.rQuantity);
        }
    }
    m_texts += m_adjust.GetProportionText(m_ration.ID());
}

// A ration consumes its resources: a step below the standard, such as a thinner layer or a shorter haul, may take
// a quantity down to 0 but no further, as a mix's components stop at 0.
void AdjustRun::RefuseUnsoundQuantities() const
{
    // Only a run started by a user's entry is checked; others store what they work out.
    if (!m_entry)
        return;
    for (const Line& line : m_lines) {
        // This line holds a price, which UpdateBasePriceLine works out only after the check.
        if (line->GetResourceType() == ResourceType::RationBasePrice)
            continue;
        for (const double quantity : {line.rQuantity, line.quantity}) {
            if (!FitsAnAmount(quantity)) {
                RefuseOutOfRange();
                throw Abort();
            }
            if (quantity < 0) {
                ShowWarningMessage(NegativeQuantityText(*m_entry, line->Name(), quantity, m_digits));
                throw Abort();
            }
        }
    }
}

void AdjustRun::UpdateBasePriceLine()
{
    Line* basePrice = FindLine([](const Line& line) { return line->RCode() == kBasePriceCode; });
    if (!basePrice)
        return;
    // The pointer to member lets one sum serve both columns. Lines of 12.5 × 3 and 41 × 0.3 give
    // 37.5 + 12.3 = 49.8, stored as 50.
    const auto priceOf = [this](double Line::*quantity) {
        Currency sum;
        for (const Line& line : m_lines) {
            if (HasPrice(line->GetResourceType()))
                sum += line->RationPrice() * Currency::FromFloat(line.*quantity);
        }
        return RoundToDigits(sum.ToDouble(), 0);
    };
    basePrice->rQuantity = priceOf(&Line::rQuantity);
    basePrice->quantity = priceOf(&Line::quantity);
}

// A custom quantity is the user's and is never stored here: one that an expression has set would be taken for typed
// the next time, and outlive its coefficient.
void AdjustRun::Store()
{
    // What is still spare was needed by no mix in this run.
    for (TKvGLJRecord* spare : m_spareLines)
        spare->Delete();
    for (const Line& line : m_lines) {
        TKvGLJRecord& record = *line.record;
        const Line stored = CopyOf(record);
        if (stored.rQuantity == line.rQuantity && stored.quantity == line.quantity && stored.flag == line.flag)
            continue;
        const RecordEdit edit(record);
        record.SetRQuantity(line.rQuantity);
        record.SetQuantity(line.quantity);
        // Having no flag is stored as null, which CopyOf reads back as an empty optional; the next
        // comparison then finds no difference.
        if (line.flag)
            record.SetFlag(*line.flag);
        else
            record.Clear(TKvGLJRecord::Col::Flag);
    }
}

} // namespace kovalt
