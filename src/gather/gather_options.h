#pragma once

#include "gather/gather_sections.h"

#include <cstdint>

namespace kovalt {

/// The lowest level that a bills gather reaches: the option `GatherLevel`.
enum class GatherLevel : std::uint8_t { Xiang = 0, Mu = 1, Jie = 2, XiMu = 3, Lowest = 4, ProjectSection = 5 };

/// How two sections' items are taken for one: the options `GatherXMJRules` and `GatherBillsRules`.
enum class GatherRule : std::uint8_t { ByCode = 0, ByCodeAndName = 1 };

/// What a gather of a construction project builds, as the callers number it.
enum class GatherKind : std::uint8_t {
    Whole = 0,
    UnitPriceTotals = 1,
    UnitPriceDeviation = 2,
    DetailedDeviation = 3,
    Indicators = 5,
    UnitPrices = 6,
    UnitPricesWithoutApportioned = 7,
    Chapter21 = 8,
    Dayworks = 9,
    GroundCompensation = 11,
    ProjectItems = 12,
};

/// What the section dialog asks: 1 also the base unit price, 2 the level and rules, 3 the sections alone.
enum class SelectionMode : std::uint8_t { WithBasePrice = 1, WithLevel = 2, SectionsOnly = 3 };

/// Everything a run of a gather takes besides the construction project.
struct GatherRun
{
    GatherKind kind = GatherKind::Whole;
    GatherLevel level = GatherLevel::Xiang;
    GatherRule xmjRule = GatherRule::ByCode;
    GatherRule billsRule = GatherRule::ByCode;
    /// The section whose unit prices are the base of the deviations, -1 for the average.
    int baseSection = 0;

    /// The level and rules as the user last set them.
    static GatherRun FromSettings(GatherKind kind, int baseSection = 0);
};

SelectionMode SelectionModeOf(GatherKind kind);

/// The section dialog's rules, apart from its window.
class GatherSelection
{
public:
    GatherSelection(SectionList sections, SelectionMode mode);

    /// Every section is ticked when none was.
    const SectionList& Sections() const { return m_sections; }
    SelectionMode Mode() const { return m_mode; }
    void SetTicked(int index, bool ticked) { m_sections.at(index).selected = ticked; }
    SectionList Ticked() const { return TickedSections(m_sections); }
    /// The names that the base drop-down offers.
    QStringList TickedNames() const;

    /// Stores the ticks in the catalogue and the level in the settings; the base is the index among the ticked
    /// sections, -1 for the average.
    void Confirm(TManageProjects& catalogue, GatherLevel level, int base);
    int Base() const { return m_base; }

private:
    SectionList m_sections;
    SelectionMode m_mode;
    int m_base = 0;
};

/// Runs the section dialog: true on OK. Set by the window that shows it; a run never shows one itself.
using SelectSections = std::function<bool(GatherSelection& selection)>;

} // namespace kovalt
