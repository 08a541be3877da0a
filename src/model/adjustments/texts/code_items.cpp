/*
 * Applies the parsed items of an imported adjustment text to one ration and builds the text that
 * describes the result. ApplyCodeItems hands the items in order to a single CodeItemApplier, whose
 * Apply picks a handler by kind; the handler changes lines, shares, rates or coefficients and
 * returns its piece of text, or an empty one. Handlers read the quantities left by earlier items,
 * so the order of the items matters. After the last item the base price line is brought up to
 * date, and the ration is adjusted afresh if coefficients were involved. Names and codes that
 * cannot be resolved are collected for the user.
 */
#include "model/adjustments/texts/code_items.h"

#include "libraries/rations/ration_lib.h"
#include "model/adjustments/adjust_texts.h"
#include "model/adjustments/line_values.h"
#include "model/adjustments/pipeline/operators.h"
#include "model/project/digit_manager.h"
#include "model/project/project.h"
#include "model/rations/project_ration_libs.h"
#include "model/rations/ration_record.h"
#include "model/resources/project_glj.h"

#include <algorithm>

namespace kovalt {
namespace {

constexpr int kImportDigits = 3;
const QString kOldAsphaltCode = u"851"_s;

// An operator that gives no result leaves the line alone. A figure set with "=" is kept exactly as
// given, while a calculated one is rounded: 1.2345 times 1.1 becomes 1.358.
void Operate(TKvGLJRecord& line, QStringView sign, double figure)
{
    if (const std::optional<double> result = ApplyOperator(sign, line.Quantity(), figure))
        line.SetQuantity(sign == u"=" ? *result : RoundToDigits(*result, kImportDigits));
}

// Written from the item, not from the ration's shares, so a component that matched no material
// still appears. Shares of 96 and 4 give "96:4".
QString ProportionsText(const TResiveInfo& item)
{
    QStringList shares;
    for (const TPBRecord& component : item.Proportions)
        shares += FloatToStr(component.Proportion);
    return shares.join(u':');
}

} // namespace

QString TKvRAdjustData::ApplyCodeItems(std::span<const TResiveInfo> items, TKvRationRecord& ration,
                                       const CodeItemOptions& options)
{
    // One applier serves all the items, because it remembers the steps of an auxiliary ration and
    // whether a coefficient was selected.
    CodeItemApplier applier(*this, ration, options);
    QStringList texts;
    for (const TResiveInfo& item : items) {
        if (const QString text = applier.Apply(item); !text.isEmpty())
            texts += text;
    }
    applier.UpdateBasePriceLine();
    // Both tests are needed: a replacement item may turn out to be a coefficient, which only the
    // applier knows.
    if (std::ranges::count(items, ResiveKind::Coefficient, &TResiveInfo::Kind) > 0 || applier.SelectedCoefficient())
        AdjustRation(ration);
    return texts.join(kAdjustSeparator);
}

void TKvRAdjustData::AddUnresolvedMessage(const CodeItemOptions& source, const QString& rationCode, const QString& note)
{
    // The texts are filled in by one call of arg(), so a "%1" inside the imported text is not
    // taken for a place to fill.
    m_unresolved += u"【清单】第%1行　【定额】%2　【调整状态】%3　【未识别】%4"_s.arg(
        QString::number(source.billRow), rationCode, source.adjustText, note);
}

// The digits are read once here and hold for all the items of the ration.
CodeItemApplier::CodeItemApplier(TKvRAdjustData& adjust, TKvRationRecord& ration, const CodeItemOptions& options)
    : m_adjust(adjust)
    , m_lines(adjust.Project().GLJData())
    , m_resources(adjust.Project().ProjectGLJ())
    , m_ration(ration)
    , m_options(options)
    , m_digits(adjust.Project().Digits().GetGLJQuantityDigit())
{
}

// Fetched anew on each call, so lines added by earlier items are included.
TKvGLJData::Lines CodeItemApplier::Lines() const
{
    return m_lines.GetLinesOfRation(m_ration.ID());
}

double CodeItemApplier::Rounded(double quantity) const
{
    return RoundToDigits(quantity, m_digits);
}

// There is no default branch, so that a compiler can warn when a new kind has no case. An item of
// kind None gives no text.
QString CodeItemApplier::Apply(const TResiveInfo& item)
{
    switch (item.Kind) {
    case ResiveKind::ReplaceByName:
        // A coefficient may be named like a replacement: "用HPB300替换HRB400".
        if (QString named = SelectCoefficient([&](const TrlCoelistRecord& coefficient) {
                return coefficient.Content() == item.OldText + u'换' + item.NewText;
            });
            !named.isEmpty())
            return named;
        return ApplyCodeReplace(item);
    case ResiveKind::ReplaceByCode:
        return ApplyCodeReplaceByCode(item);
    case ResiveKind::Quantity:
        return ApplyCodeQuantity(item);
    case ResiveKind::Addition:
        return ApplyCodeAddGLJ(item);
    case ResiveKind::MinorRation:
        return ApplyCodeMinorRation(item);
    case ResiveKind::Factors:
        return ApplyCodeFactor(item);
    case ResiveKind::Proportions:
        return ApplyCodeProportions(item);
    case ResiveKind::Price:
        return ApplyCodePrice(item);
    case ResiveKind::Coefficient:
        return ApplyCodeCoef(item);
    case ResiveKind::AsphaltRate:
        return ApplyCodeRate(item);
    case ResiveKind::ProportionsByPosition:
        return ApplyCodeProportionsSorted(item);
    case ResiveKind::None:
        break;
    }
    return {};
}

// The sum is rounded to a whole number, 1234.56 to 1235. A ration without that line is left as it
// is.
void CodeItemApplier::UpdateBasePriceLine()
{
    if (TKvGLJRecord* line = m_lines.FindLineByCode(m_ration.ID(), kBasePriceCode))
        line->SetQuantity(RoundToDigits(m_lines.SumRationBasePrice(m_ration.ID()), 0));
}

// With a code, only the code is tried. Without one, the short name is looked up in the project
// first, then the name in the project and the library.
QString CodeItemApplier::ApplyCodeAddGLJ(const TResiveInfo& item)
{
    const bool byName = item.Code == TResiveInfo::kNoCode;
    const TKvProjectGLJRecord* resource = nullptr;
    if (!byName)
        resource = m_resources.AddGLJByCode(m_options.libId, item.Code);
    else if (!item.Name.isEmpty())
        resource = m_resources.FindByShortName(item.Name);
    if (!resource && byName)
        resource = ProvideByName(item.Name);
    if (!resource) {
        m_resources.FailedCodes() += byName ? item.Name : item.Code;
        return {};
    }
    m_adjust.AddLineForGLJ(m_ration, *resource, m_options.libId);
    // An item with value 0 still adds its line but leaves no text.
    return item.Value != 0 ? u'添' + resource->Code() : QString();
}

// A factor for the whole ration multiplies every line. Otherwise there are three factors by
// resource type, and lines of other types are multiplied by 1.
QString CodeItemApplier::ApplyCodeFactor(const TResiveInfo& item)
{
    const bool wholeRation = item.Code == TResiveInfo::kWholeRation;
    const GLJFactors factors = wholeRation ? GLJFactors{item.Factor, item.Factor, item.Factor}
                                           : GLJFactors{item.Factor, item.Value, item.Value2};
    for (TKvGLJRecord& line : Lines())
        Operate(line, u"*", factors.For(line.GetResourceType(), wholeRation ? item.Factor : 1));
    // The factors are also recorded as the ration's selected custom coefficient, so that they are
    // not held in the line quantities alone.
    m_adjust.SetRationCoefFactors(m_ration.ID(), RationCoef::Custom, factors).SetSelected(true);

    constexpr int kAsGiven = 8;
    return wholeRation ? FactorText(FactorPart::WholeRation, item.Factor)
                       : ChangedFactorTexts(factors, kAsGiven).join(u", ");
}

// Held to the resource-quantity digits, as adjusting the ration in its window holds it: the stone of a 96:4 mix is
// 299.116, not 299.1157894…, whichever way the mix was given.
void CodeItemApplier::SetProportion(TKvPBAdjustRecord& share, double proportion)
{
    // The share gets its new proportion before it scales the line. Without a line in the ration,
    // only the proportion is kept.
    share.SetProportion(proportion);
    if (TKvGLJRecord* line = m_lines.FindLineByGLJ(m_ration.ID(), share.GLJID()))
        line->SetQuantity(Rounded(share.Scale(line->Quantity())));
}

QString CodeItemApplier::ApplyCodeProportions(const TResiveInfo& item)
{
    // Among the ration's own materials: the project may have several of one name.
    for (const TPBRecord& component : item.Proportions) {
        for (TKvPBAdjustRecord& share : m_adjust.ProportionsOf(m_ration.ID())) {
            if (m_resources.GetName(share.GLJID()) == component.Name) {
                SetProportion(share, component.Proportion);
                // Only the first share of that name takes the proportion.
                break;
            }
        }
    }
    return ProportionsText(item);
}

// For proportions given without usable names: the first belongs to the material with the lowest
// code, and so on. Surplus shares or proportions are left out.
QString CodeItemApplier::ApplyCodeProportionsSorted(const TResiveInfo& item)
{
    std::vector<TKvPBAdjustRecord*> shares = m_adjust.ProportionsOf(m_ration.ID()).ToVector();
    // Sorts by the number before the first dash, so "5-1" comes before "12-1", which a comparison
    // of texts would reverse. Codes with equal numbers keep their order.
    std::ranges::stable_sort(shares, {}, [](const TKvPBAdjustRecord* share) {
        return StrToIntDef(share->GLJCode().section(u'-', 0, 0), 0);
    });
    for (std::size_t position = 0; position < std::min(shares.size(), item.Proportions.size()); ++position)
        SetProportion(*shares[position], item.Proportions[position].Proportion);
    return ProportionsText(item);
}

// The price is set on a variant of the resource, and only this line is moved to it. This kind of
// item never adds to the text.
QString CodeItemApplier::ApplyCodePrice(const TResiveInfo& item)
{
    TKvGLJRecord* line = m_lines.FindLineByCode(m_ration.ID(), item.Code);
    if (!line)
        return {};
    const Currency price = Currency::FromFloat(item.Value);
    const auto* variant = FillNewRecord(m_resources.AddVariant(line->GLJID(), EditState::Open),
                                        [&](TKvProjectGLJRecord& copy) { copy.SetBudgetPrice(price); });
    if (variant)
        m_adjust.ChangeLineResource(*line, *variant);
    return {};
}

QString CodeItemApplier::ApplyCodeRate(const TResiveInfo& item)
{
    TKvYSRateRecord* rate = m_adjust.FindYSRate(m_ration.ID());
    if (!rate || item.Proportions.empty())
        return {};
    // The line names the stone as well as the asphalt.
    const auto asphalt = std::ranges::find(item.Proportions, u"石油沥青"_s, &TPBRecord::Name);
    // Without a component of that name, the last one given is taken as the rate. It is stored even
    // if the ration has no line to scale.
    rate->SetYSRate((asphalt != item.Proportions.end() ? *asphalt : item.Proportions.back()).Proportion);

    TKvGLJRecord* line = m_lines.FindLineByCode(m_ration.ID(), kOldAsphaltCode);
    if (!line)
        return {};
    // Scales by new rate over library rate: from 5 to 4.5, a quantity of 10 becomes 9. A library
    // rate of 0 cannot be divided by, so the quantity then stays.
    if (rate->RYSRate() != 0)
        line->SetQuantity(line->Quantity() * rate->YSRate() / rate->RYSRate());
    return kOldAsphaltCode + u'量' + ShortNumber(line->Quantity());
}

QString CodeItemApplier::ApplyCodeCoef(const TResiveInfo& item)
{
    const QString selected = SelectCoefficient([&](const TrlCoelistRecord& coefficient) {
        if (m_options.exactCoefText)
            return coefficient.Content() == item.Text;
        const QString& name = coefficient.Name();
        // Every text contains the empty one, so a coefficient without a name would otherwise match
        // any item.
        return !name.isEmpty() && (item.Name.contains(name) || item.Text.contains(name));
    });
    if (selected.isEmpty())
        ReportUnresolved(item.Name, item.Text);
    return selected;
}

// Takes the first of the ration's coefficients that matches, applies it and returns its content.
// If the library is missing or not opened, nothing matches.
QString CodeItemApplier::SelectCoefficient(const std::function<bool(const TrlCoelistRecord&)>& matches)
{
    const TKvProjectRationLib* lib = m_adjust.Project().RationLibs().LibByID(m_options.libId);
    for (TKvXSAdjustRecord& row : m_adjust.CoefficientsOf(m_ration.ID())) {
        const auto* coefficient = lib && lib->IsOpened() ? lib->RationLib()->FindCoefficient(row.CoeID()) : nullptr;
        if (coefficient && matches(*coefficient)) {
            ApplyCoefficient(*coefficient, *lib->RationLib());
            row.SetSelected(true);
            // Makes ApplyCodeItems adjust the ration at the end, even if the item was not of the
            // coefficient kind.
            m_coefficientSelected = true;
            return coefficient->Content();
        }
    }
    return {};
}

// The ration is adjusted afresh in the end, but the items that follow read these quantities.
void CodeItemApplier::ApplyCoefficient(const TrlCoelistRecord& coefficient, const TKvRationLib& library)
{
    const GLJFactors figures{coefficient.G(), coefficient.L(), coefficient.J()};
    const auto rules = coefficient.ResourceRules();
    for (TKvGLJRecord& line : Lines()) {
        // Here 0 means that the coefficient has no figure for this type of resource, so the line
        // is skipped rather than cleared.
        if (const double figure = figures.For(line.GetResourceType(), 0); figure != 0)
            Operate(line, coefficient.Type(), figure);
        const auto own = std::ranges::find_if(rules, [&](const TrlCoelistRecord::ResourceRule& rule) {
            const TrlGLJListRecord* resource = rule.glj > 0 ? library.FindGLJByID(rule.glj) : nullptr;
            return resource && resource->Code() == line.Code();
        });
        // A resource's own rule works on top of the figure for its type: 10 times 1.1 and then
        // times 0.5 gives 5.5. Only the first rule for that code counts.
        if (own != rules.end())
            Operate(line, own->type, own->count);
    }
}

// Reports twice: a full message with the bill row and the adjustment text, and a short entry in
// FailedCodes with the ration's code and the name.
void CodeItemApplier::ReportUnresolved(const QString& name, const QString& note)
{
    m_adjust.AddUnresolvedMessage(m_options, m_ration.Code(), note);
    m_resources.FailedCodes() += m_ration.Code() + u"  "_s + name;
}

} // namespace kovalt
