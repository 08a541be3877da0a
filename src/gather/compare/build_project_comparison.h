#pragma once

#include "gather/compare/compare_report_kind.h"
#include "gather/gather_options.h"

namespace kovalt {

class TKvProjGLJGather;
class TKvProjGatherDM;

/// One construction project of a comparison: its catalogue ID, its full name and the sections the user ticked.
struct ComparedBuildProject
{
    int id = -1;
    QString name;
    SectionList sections;
};

/// The design stage that a project type stands for, as a stage comparison names its sides; empty for the others.
QString StageText(ProjectType type);
/// A stage comparison takes each side's sections from one stage.
bool IsOfOneType(const SectionList& sections);

/// Gathers both construction projects into the gather module's comparison and runs there the comparison that a report
/// of this kind reads; the main-material sheet gathers their resources instead. The sides are those of the picker: in a
/// stage comparison `submitted` is this stage and `audited` the stage before, which the comparison then sets the other
/// way round. False when a gather or the comparison fails; the comparison's sheets are then empty.
bool RunBuildProjectComparison(TKvProjGatherDM& gather, TKvProjGLJGather& resources, CompareReportKind kind,
                               GatherKind gatherKind, const ComparedBuildProject& audited,
                               const ComparedBuildProject& submitted);

/// This stage's sections (`budget`) gathered beside the approved estimate, then set against the section with this
/// catalogue record ID. At the lowest level the gathers stop at the project sections, but the option stays as it was.
/// False when a gather or the comparison fails; the sheets are then empty.
bool RunApprovedBudgetComparison(TKvProjGatherDM& gather, const ComparedBuildProject& approved,
                                 const ComparedBuildProject& budget, int sectionRecordId);

} // namespace kovalt
