/*
 * Turns the stored settings into a run's options and holds a user's choice of sections. Ticks
 * change only a private copy of the list until `Confirm` writes them to the catalogue.
 */
#include "gather/gather_options.h"

#include "foundation/settings/config_info.h"
#include "platform/paths.h"

#include <QFileInfo>

namespace kovalt {

GatherRun GatherRun::FromSettings(GatherKind kind, int baseSection)
{
    const TKvConfigInfo& config = GetConfigInfo();
    return {.kind = kind,
            .level = static_cast<GatherLevel>(std::clamp(config.GetGatherLevel(), 0, 5)),
            .xmjRule = config.GetGatherXMJRules() == 1 ? GatherRule::ByCodeAndName : GatherRule::ByCode,
            .billsRule = config.GetGatherBillsRules() == 1 ? GatherRule::ByCodeAndName : GatherRule::ByCode,
            .baseSection = baseSection};
}

SelectionMode SelectionModeOf(GatherKind kind)
{
    return kind == GatherKind::UnitPriceDeviation || kind == GatherKind::DetailedDeviation
               ? SelectionMode::WithBasePrice
               : SelectionMode::WithLevel;
}

GatherSelection::GatherSelection(SectionList sections, SelectionMode mode)
    : m_sections(std::move(sections))
    , m_mode(mode)
{
    if (std::ranges::none_of(m_sections, &TProjChapterSum::selected)) {
        for (TProjChapterSum& section : m_sections)
            section.selected = true;
    }
}

QStringList GatherSelection::TickedNames() const
{
    QStringList names;
    // Keeps list order, as `Ticked` does, so a name's index is also the base index: with the first
    // and third sections ticked, 1 means the third.
    for (const TProjChapterSum& section : m_sections) {
        if (section.selected)
            names << section.name;
    }
    return names;
}

void GatherSelection::Confirm(TManageProjects& catalogue, GatherLevel level, int base)
{
    for (const TProjChapterSum& section : m_sections) {
        // A section whose ID the catalogue doesn't find is passed over.
        if (TKvProjManagerRecord* record = catalogue.FindProjectByID(section.id))
            record->SetSelected(section.selected);
    }
    catalogue.Save();
    TKvConfigInfo& config = GetConfigInfo();
    config.SetGatherLevel(static_cast<int>(level));
    config.Save();
    // The base stays in this object; only the level goes to the settings.
    m_base = base;
}

} // namespace kovalt
