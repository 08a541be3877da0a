// A ration lists both a concrete or mortar and what it is made of. When the mix changes, the components follow.

#include "libraries/resources/custom_concrete.h"
#include "model/adjustments/pipeline/adjust_run.h"
#include "model/project/project.h"
#include "model/resources/project_glj.h"
#include "platform/text_encoding.h"

namespace kovalt {
namespace {

// The library rounds its quantities otherwise than the mix table, so less than this is a remainder and no material.
constexpr double kSmallestComponent = 0.04;

// Older libraries list the sand of a mix under another code than the mix table.
constexpr QStringView kMixSandCode = u"899";
constexpr QStringView kRationSandCode = u"897";

QString ShortNameOf(const TKvProjectGLJRecord* resource, const QString& name)
{
    return resource && !resource->ShortName().isEmpty() ? resource->ShortName() : name;
}

} // namespace

void AdjustRun::ReplaceMixes()
{
    std::vector<Line*> reduced;
    for (const TKvConcreteAdjustInfo& mix : GetConcreteReplacements()) {
        TakeOffOldMix(mix, reduced);
        PutOnNewMix(mix);
        DescribeMix(mix);
    }
    for (Line* line : reduced)
        line->rQuantity = std::max(line->rQuantity, 0.0);
}

std::vector<AdjustRun::TKvConcreteAdjustInfo> AdjustRun::GetConcreteReplacements() const
{
    std::vector<TKvConcreteAdjustInfo> mixes;
    for (const Line& line : m_lines) {
        if (line->GetResourceType() == ResourceType::SemiFinished &&
            (line->IsReplaced() || line.Wanted() != line.rQuantity))
            mixes.push_back({line.record, line.rQuantity, line.Wanted()});
    }
    return mixes;
}

void AdjustRun::TakeOffOldMix(const TKvConcreteAdjustInfo& mix, std::vector<Line*>& reduced)
{
    const QString key = MakeGLJKey(mix.line->RCode(), mix.line->RName(), mix.line->RSpecs(), mix.line->RUnit());
    for (const MixComponentRecord* component : GetCustomConcrete().GetMixByKey(key)) {
        Line* line = FindLineByRKey(component->KeyParts());
        if (!line && component->GLJCode() == kMixSandCode)
            line = FindLine([](const Line& sand) { return sand->RCode() == kRationSandCode; });
        if (!line)
            continue;
        line->rQuantity -= Rounded(Rounded(mix.oldQuantity) * Rounded(component->AMount()));
        reduced.push_back(line);
    }
}

void AdjustRun::PutOnNewMix(const TKvConcreteAdjustInfo& mix)
{
    const QString key = MakeGLJKey(mix.line->Code(), mix.line->Name(), mix.line->Specs(), mix.line->Unit());
    for (const MixComponentRecord* component : GetCustomConcrete().GetMixByKey(key)) {
        Line* line = ProvideComponentLine(component->KeyParts());
        if (!line)
            continue;
        const double quantity = Rounded(mix.newQuantity) * Rounded(component->AMount()) + Rounded(line->rQuantity);
        line->rQuantity = quantity < kSmallestComponent ? 0 : quantity;
        // Only a line that a mix has brought in goes when the mix does.
        line->flag = line->flag.value_or(LineFlag::ChangedByMix);
    }
}

AdjustRun::Line* AdjustRun::ProvideComponentLine(const ResourceKey& key)
{
    if (Line* line = FindLineByRKey(key))
        return line;

    const auto spare = std::ranges::find_if(m_spareLines, [&](const auto* line) { return IsPrescribed(*line, key); });
    TKvGLJRecord* record =
        spare != m_spareLines.end()
            ? *spare
            : m_adjust.AddGLJLineToRation(MakeGLJKey(key), m_ration, AdjustMessages::Silent, kActiveLibID);
    if (!record)
        return nullptr;
    // The user may have put this very resource in the place of another.
    if (Line* line = FindLine([&](const Line& known) { return known.record == record; }))
        return line;

    std::erase(m_spareLines, record);
    Line& added = m_lines.emplace_back(FreshCopyOf(*record));
    added.flag = LineFlag::FromAdjustment;
    return &added;
}

void AdjustRun::DescribeMix(const TKvConcreteAdjustInfo& mix)
{
    const TKvGLJRecord& line = *mix.line;
    if (SameText(line.RCode(), line.Code()))
        return;
    const TProjectGLJ& resources = m_adjust.Project().ProjectGLJ();
    m_texts += ShortNameOf(resources.FindByID(line.RGLJID()), line.RName()) + u'换' +
               ShortNameOf(resources.FindByID(line.GLJID()), line.Name());
    if (mix.newQuantity != mix.oldQuantity)
        m_texts += QuantityText(line.Code(), mix.newQuantity);
}

} // namespace kovalt
