// Imported replacements and quantities. The components of a mix follow it.

#include "libraries/resources/custom_concrete.h"
#include "model/adjustments/adjust_texts.h"
#include "model/adjustments/texts/code_items.h"
#include "model/rations/ration_record.h"
#include "model/resources/project_glj.h"

namespace kovalt {
namespace {

// Less than this of a component is a remainder of rounding.
constexpr double kSmallestComponent = 0.04;
// Limit for the swaps in ApplyCodeReplaceByCode. It is finer than kSmallestComponent, so a
// component left at 0.02 survives a swap by code but not a change of the mix's quantity.
constexpr double kSmallestAfterSwap = 0.01;
// Used only where PutOnComponents adds a share through a new resource. Shares put on lines already
// in the ration follow the project's digits through Rounded().
constexpr int kNewComponentDigits = 3;

// Compares the size without the sign: with 0.04, both 0.02 and -0.02 become 0, while -0.5 stays. A
// limit of 0 changes nothing.
double ZeroBelow(double smallest, double quantity)
{
    return std::abs(quantity) < smallest ? 0 : quantity;
}

// Decides between two ways of replacing a mix: for such a product the mix line stays at quantity 0
// and the product gets a line of its own, otherwise the line itself changes its resource.
bool IsBoughtConcrete(const TKvProjectGLJRecord& resource)
{
    return resource.CalculateType() == static_cast<int>(MaterialCategory::ReadyMixedConcrete);
}

// Nested calls give an order of preference. The result is empty only if all the texts are.
QString FirstGiven(const QString& text, const QString& otherwise)
{
    return text.isEmpty() ? otherwise : text;
}

// Sets the current quantity along with the custom one, so that later items of the same import
// already read the new figure.
void SetOwnQuantity(TKvGLJRecord& line, double quantity)
{
    const RecordEdit edit(line);
    line.SetCustomQuantity(quantity);
    line.SetQuantity(quantity);
}

// For mix M1, product P2 and 10.2 it gives "M1量0; 添P2量10.2".
QString BoughtText(const QString& mixCode, const QString& productCode, double quantity)
{
    return u"%1量0; 添%2量%3"_s.arg(mixCode, productCode, FloatToStr(quantity));
}

} // namespace

// Looks in the project before the library, so a resource already there is not added again. Callers
// must test for null, which an empty name gives at once.
TKvProjectGLJRecord* CodeItemApplier::ProvideByName(const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    TKvProjectGLJRecord* known = m_resources.FindByName(name);
    return known ? known : m_resources.AddFromLibraryByName(m_options.libId, name);
}

// Answers with an empty text when nothing was replaced. If either resource cannot be had, the new
// name, or failing that its code, goes to FailedCodes.
QString CodeItemApplier::ApplyCodeReplace(const TResiveInfo& item)
{
    // The project may have several resources of that name: the ration's own is meant.
    const TKvGLJRecord* named = m_lines.FindLineByName(m_ration.ID(), item.Name);
    const TKvProjectGLJRecord* old = named ? m_resources.FindByID(named->GLJID()) : ProvideByName(item.Name);
    const TKvProjectGLJRecord* replacement = item.Text.isEmpty() ? nullptr : m_resources.FindByName(item.Text);
    if (!replacement) {
        const bool hasCode = !item.NewCode.isEmpty() && item.NewCode != u"0";
        // A code that is empty or "0" counts as none, and the library is then searched by name.
        replacement = hasCode ? m_resources.AddGLJByCode(m_options.libId, item.NewCode) : ProvideByName(item.Text);
    }
    if (!old || !replacement) {
        m_resources.FailedCodes() += FirstGiven(item.Text, item.NewCode);
        return {};
    }

    TKvGLJRecord& line = m_adjust.AddLineForGLJ(m_ration, *old, m_options.libId);
    if (IsBoughtConcrete(*replacement))
        return BuyInsteadOfMixing(line, *replacement);
    if (!m_adjust.ChangeLineResource(line, *replacement))
        return {};
    // Both calls come after the line has changed its resource: the old mix is found by the R
    // fields, the new one by the current fields. Limit 0 keeps even small remainders, as the new
    // mix may add to the same lines.
    TakeOffComponents(line, 0);
    PutOnComponents(line);
    RepriceBaseLine();
    const QString newName = FirstGiven(item.Text, FirstGiven(replacement->ShortName(), replacement->Name()));
    return FirstGiven(item.OldText, item.Name) + u'换' + FirstGiven(item.NewText, newName);
}

// The mix line is kept with quantity 0, and its amount moves to the product's line.
QString CodeItemApplier::BuyInsteadOfMixing(TKvGLJRecord& mix, const TKvProjectGLJRecord& product)
{
    TKvGLJRecord* line = m_adjust.AddGLJLineToRation(product.Key(), m_ration, AdjustMessages::Show, m_options.libId);
    // If the product's line is the mix line itself, going on would add its quantity to itself and
    // then clear it.
    if (!line || line == &mix)
        return {};
    SetOwnQuantity(*line, Rounded(line->Quantity() + mix.Quantity()));
    // Must run before the mix is set to 0, because the amounts to take off are worked out from its
    // quantity.
    TakeOffComponents(mix, kSmallestComponent);
    SetOwnQuantity(mix, 0);
    RepriceBaseLine();
    return BoughtText(mix.RCode(), line->Code(), line->Quantity());
}

// Each component loses mix quantity times its share: a mix of 10 with 0.35 of a component takes
// 3.5 off that line. Components without a line in the ration are passed over.
void CodeItemApplier::TakeOffComponents(const TKvGLJRecord& mix, double smallest)
{
    const QString key = MakeGLJKey(mix.RCode(), mix.RName(), mix.RSpecs(), mix.RUnit());
    for (const MixComponentRecord* component : GetCustomConcrete().GetMixByKey(key)) {
        if (TKvGLJRecord* line = m_lines.FindLineByCode(m_ration.ID(), component->GLJCode())) {
            const double inMix = Rounded(Rounded(mix.Quantity()) * Rounded(component->AMount()));
            line->SetQuantity(ZeroBelow(smallest, Rounded(line->Quantity()) - inMix));
        }
    }
}

// Counterpart of TakeOffComponents, but a component without a line gets one. One that cannot be
// added goes to FailedCodes, and the rest still follow.
void CodeItemApplier::PutOnComponents(const TKvGLJRecord& mix)
{
    const QString key = MakeGLJKey(mix.Code(), mix.Name(), mix.Specs(), mix.Unit());
    for (const MixComponentRecord* component : GetCustomConcrete().GetMixByKey(key)) {
        if (TKvGLJRecord* line = m_lines.FindLineByOrgCode(m_ration.ID(), component->GLJCode())) {
            line->SetQuantity(Rounded(Rounded(mix.Quantity()) * Rounded(component->AMount())) +
                              Rounded(line->Quantity()));
        } else if (const auto* resource = m_resources.AddGLJByCode(m_options.libId, component->GLJCode())) {
            TKvGLJRecord& added = ProvideComponentLine(*resource, mix.LibID());
            added.SetQuantity(added.Quantity() +
                              RoundToDigits(mix.Quantity() * component->AMount(), kNewComponentDigits));
        } else {
            m_resources.FailedCodes() += component->GLJCode();
        }
    }
}

// The base price line carries the sum of quantity times price of the other lines, so it must be
// left out of its own sum. Call this after the quantities have changed.
void CodeItemApplier::RepriceBaseLine()
{
    TKvGLJRecord* basePrice = nullptr;
    double sum = 0;
    for (TKvGLJRecord& line : Lines()) {
        if (line.GetResourceType() == ResourceType::RationBasePrice)
            basePrice = &line;
        else
            sum += line.Quantity() * line.RationPrice().ToDouble();
    }
    if (basePrice)
        basePrice->SetQuantity(sum);
}

// AddLineForGLJ may hand back a line that was there before. Comparing the line counts makes sure
// that only a new one is flagged.
TKvGLJRecord& CodeItemApplier::ProvideComponentLine(const TKvProjectGLJRecord& resource, int libId)
{
    const int linesBefore = m_lines.LineCount();
    TKvGLJRecord& line = m_adjust.AddLineForGLJ(m_ration, resource, libId);
    if (m_lines.LineCount() > linesBefore)
        line.SetFlag(LineFlag::FromAdjustment);
    return line;
}

QString CodeItemApplier::ApplyCodeReplaceByCode(const TResiveInfo& item)
{
    TKvGLJRecord* line = m_lines.FindLineByOrgCode(m_ration.ID(), item.Code);
    const TKvProjectGLJRecord* old = line ? m_resources.FindByID(line->RGLJID()) : nullptr;
    const TKvProjectGLJRecord* replacement = old ? m_resources.AddGLJByCode(m_options.libId, item.NewCode) : nullptr;
    if (!replacement) {
        // Reports the code at which the search stopped: the old one if its line or resource was
        // missing, otherwise the new one.
        m_resources.FailedCodes() += old ? item.NewCode : item.Code;
        return {};
    }
    const bool wasMix = old->Is(ResourceType::SemiFinished);
    const bool isMix = replacement->Is(ResourceType::SemiFinished);

    if (wasMix && IsBoughtConcrete(*replacement)) {
        // Read before the line is cleared, since the components and the product are both changed
        // by this amount.
        const double quantity = line->RQuantity();
        SetOwnQuantity(*line, 0);
        ApplyMixChange(old->Code(), -quantity, kSmallestAfterSwap);
        TKvGLJRecord& product = m_adjust.AddLineForGLJ(m_ration, *replacement, m_options.libId);
        SetOwnQuantity(product, product.Quantity() + quantity);
        if (isMix)
            ApplyMixChange(replacement->Code(), quantity, kSmallestAfterSwap);
        return BoughtText(old->Code(), replacement->Code(), line->OrgRQuantity());
    }

    if (!m_adjust.ChangeLineResource(*line, *replacement))
        return {};
    // The old mix comes off before the new one goes on. RQuantity is held at 0 or more, so the
    // order counts: a component at 2 that loses 3 and gains 4 ends at 4, but the other way round
    // at 3.
    if (wasMix)
        ApplyMixChange(old->Code(), -line->Quantity(), kSmallestAfterSwap);
    if (isMix)
        ApplyMixChange(replacement->Code(), line->Quantity(), kSmallestAfterSwap);
    if (wasMix && isMix)
        return FirstGiven(old->ShortName(), old->Name()) + u'换' +
               FirstGiven(replacement->ShortName(), replacement->Name());
    return item.Code + u'换' + item.NewCode;
}

QString CodeItemApplier::ApplyCodeQuantity(const TResiveInfo& item)
{
    TKvGLJRecord* line = item.Code.isEmpty() ? m_lines.FindLineByName(m_ration.ID(), item.Name)
                                             : m_lines.FindLineByCode(m_ration.ID(), item.Code);
    if (!line) {
        m_resources.FailedCodes() += FirstGiven(item.Code, item.Name);
        return {};
    }
    // A mix passes the difference on to its components, so this must precede setting the line.
    // Going from 10 to 12 with 0.4 of a component adds 0.8 to it.
    if (line->GetResourceType() == ResourceType::SemiFinished)
        ApplyMixChange(line->Code(), item.Value - line->Quantity(), kSmallestComponent);
    SetOwnQuantity(*line, item.Value);
    // "添" is put in front when the line's OrgRQuantity is 0.
    return (line->OrgRQuantity() == 0 ? u"添"_s : QString()) + line->Code() + u'量' + FloatToStr(item.Value);
}

// A positive change adds components and a negative one takes them off. A component that cannot be
// found is reported and does not stop the others.
void CodeItemApplier::ApplyMixChange(const QString& mixCode, double change, double smallest)
{
    for (const MixComponentRecord* component : GetCustomConcrete().GetMixByCode(mixCode)) {
        TKvGLJRecord* line = m_lines.FindLineByOrgCode(m_ration.ID(), component->GLJCode());
        if (!line) {
            const auto [resource, libId] =
                m_resources.AddGLJ(kActiveLibID, MakeGLJKey(component->KeyParts()), ResourceSearch::Everywhere);
            if (!resource) {
                m_resources.FailedCodes() += component->GLJCode();
                continue;
            }
            line = &ProvideComponentLine(*resource, libId);
        }
        const double difference = Rounded(change * component->AMount());
        const RecordEdit edit(*line);
        // A remainder below the limit is dropped: 5 less 4.995 leaves 0.005, which becomes 0 with
        // a limit of 0.01.
        line->SetRQuantity(ZeroBelow(smallest, std::max(Rounded(line->RQuantity() + difference), 0.0)));
        line->SetQuantity(ZeroBelow(smallest, Rounded(line->Quantity() + difference)));
    }
}

} // namespace kovalt
