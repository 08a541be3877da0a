/*
 * Compares two construction projects by gathering both into the gather module and then running its
 * comparison module on what was gathered. RunBuildProjectComparison turns away a side without
 * sections and leaves the rest to Compare, which chooses the gather and the comparison by report
 * kind. RunApprovedBudgetComparison sets this stage beside the approved estimate and changes the
 * gather level option for the time of the run. In both, the side names are set after the gathers
 * and before the comparison, and a failure ends in ClearSheets, so that no half-filled sheet stays
 * behind.
 */
#include "gather/compare/build_project_comparison.h"

#include "foundation/settings/config_info.h"
#include "gather/compare/material_hand_over.h"
#include "gather/gather_data.h"
#include "gather/resource_gather.h"
#include "platform/strings.h"

#include <QScopeGuard>

namespace kovalt {
namespace {

constexpr bool kFromGather = true;

bool GatherBoth(TKvProjGatherDM& gather, const GatherRun& run, const ComparedBuildProject& audited,
                const ComparedBuildProject& submitted)
{
    // The audited side goes first, and when it fails the submitted side is not gathered at all.
    return gather.GatherForCompare(audited.id, audited.sections, run, GatherSide::Audited) &&
           gather.GatherForCompare(submitted.id, submitted.sections, run, GatherSide::Submitted);
}

bool CompareMainMaterials(TKvProjGLJGather& resources, TKvProjectCompareDM& compare,
                          const ComparedBuildProject& audited, const ComparedBuildProject& submitted)
{
    for (const auto& [project, side] :
         {std::pair{&audited, GatherSide::Audited}, std::pair{&submitted, GatherSide::Submitted}}) {
        // One resource gather serves both sides, so each side's materials are handed over before
        // the next side is gathered.
        if (!resources.GatherResourceColumns(project->id, project->sections))
            return false;
        HandOverMainMaterials(resources, compare, side);
    }
    compare.SetGatherNames(audited.name, submitted.name);
    return compare.CompareMaterials(audited.name, submitted.name, kFromGather);
}

bool Compare(TKvProjGatherDM& gather, TKvProjGLJGather& resources, CompareReportKind kind, GatherKind gatherKind,
             const ComparedBuildProject& audited, const ComparedBuildProject& submitted)
{
    TKvProjectCompareDM& compare = gather.CompareModule();
    const GatherRun run = GatherRun::FromSettings(gatherKind);
    switch (kind) {
    case CompareReportKind::BuildProjectBills:
    case CompareReportKind::BuildProjectWeights:
    case CompareReportKind::BuildProjectPercentages:
        if (!GatherBoth(gather, run, audited, submitted))
            return false;
        compare.SetGatherNames(audited.name, submitted.name);
        return compare.CompareProjects(audited.name, submitted.name, false, kFromGather, {});
    case CompareReportKind::BuildProjectBillsQuantity:
        if (!GatherBoth(gather, run, audited, submitted))
            return false;
        compare.SetGatherNames(audited.name, submitted.name);
        // With kFromGather, FillBillsQuantity reads the gathered sheets and opens no file; the
        // names only fill the places of the two file paths.
        return compare.CompareBillsQuantity(audited.name, submitted.name, kFromGather);
    case CompareReportKind::BuildProjectMaterials:
        return CompareMainMaterials(resources, compare, audited, submitted);
    case CompareReportKind::Stages: {
        // The picker's left side is this stage, which the comparison sets on its audited side.
        const ComparedBuildProject& thisStage = submitted;
        const ComparedBuildProject& stageBefore = audited;
        // The sides are crossed here: `submitted` is gathered as GatherSide::Audited and `audited`
        // as GatherSide::Submitted. The names below must follow the same order.
        if (!GatherBoth(gather, run, thisStage, stageBefore))
            return false;
        // The first section speaks for its whole side, which needs sections of one type. front()
        // relies on RunBuildProjectComparison having refused empty lists.
        const QString current = u"本阶段"_s + StageText(thisStage.sections.front().projectType);
        const QString earlier = u"上阶段"_s + StageText(stageBefore.sections.front().projectType);
        compare.SetGatherNames(current, earlier);
        return compare.CompareProjects(current, earlier, false, kFromGather, {});
    }
    // A kind without a case of its own counts as a failure, so the caller clears the sheets.
    default:
        return false;
    }
}

} // namespace

QString StageText(ProjectType type)
{
    switch (type) {
    case ProjectType::Budget:
        return u"施工图预算"_s;
    case ProjectType::BudgetEstimate:
        return u"设计概算"_s;
    case ProjectType::FeasibilityEstimate:
        return u"工可估算"_s;
    default:
        return {};
    }
}

bool IsOfOneType(const SectionList& sections)
{
    // front() is read only while an element is being tested, so an empty list never reaches it and
    // counts as of one type.
    return std::ranges::all_of(
        sections, [&](const TProjChapterSum& section) { return section.projectType == sections.front().projectType; });
}

bool RunBuildProjectComparison(TKvProjGatherDM& gather, TKvProjGLJGather& resources, CompareReportKind kind,
                               GatherKind gatherKind, const ComparedBuildProject& audited,
                               const ComparedBuildProject& submitted)
{
    const bool done = !audited.sections.empty() && !submitted.sections.empty() &&
                      Compare(gather, resources, kind, gatherKind, audited, submitted);
    if (!done)
        gather.CompareModule().ClearSheets();
    return done;
}

bool RunApprovedBudgetComparison(TKvProjGatherDM& gather, const ComparedBuildProject& approved,
                                 const ComparedBuildProject& budget, int sectionRecordId)
{
    // The comparison reads the level from the option, so the option itself stands at the project sections for the run.
    TKvConfigInfo& config = GetConfigInfo();
    const int level = config.GetGatherLevel();
    const auto restore = qScopeGuard([&] { config.SetGatherLevel(level); });
    const GatherRun run = GatherRun::FromSettings(GatherKind::Whole).ForStageComparison();
    // The run is built before this line because the level written here comes from it; the guard
    // above puts the old level back on every way out.
    config.SetGatherLevel(static_cast<int>(run.level));

    TKvProjectCompareDM& compare = gather.CompareModule();
    // As a lambda, an early return still leads to the clearing below. CompareThreeStages runs only
    // after CompareProjects has succeeded.
    const auto compareAll = [&] {
        if (!GatherBoth(gather, run, approved, budget))
            return false;
        compare.SetGatherNames(approved.name, budget.name);
        return compare.CompareProjects(approved.name, budget.name, false, kFromGather, {}) &&
               compare.CompareThreeStages(sectionRecordId);
    };
    const bool done = compareAll();
    if (!done)
        compare.ClearSheets();
    return done;
}

} // namespace kovalt
