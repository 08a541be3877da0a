/*
 * Calculates sections and then lets the fees that depend on the whole construction project settle.
 * CalculateSections first opens, calculates and saves each section, then twice gathers the
 * ancestors' sums and recalculates the dependent bills from them, and saves the catalogue last.
 * With few projects open, keptOpen holds the sections so that later OpenForCalculation calls find
 * them loaded; otherwise each is closed after use and opened again in every pass.
 */
#include "projects/catalogue/manage_projects.h"

#include "data/archive/file_probes.h"
#include "data/history/operation_manager.h"
#include "foundation/files/file_names.h"
#include "foundation/messages/progress.h"
#include "model/bills/bills_data.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "model/project/project_summary.h"
#include "platform/strings.h"

#include <algorithm>

namespace kovalt {
namespace {

using Node = TManageProjects::Node;

constexpr int kStepsPerSection = 10;
/// From this many projects on, each is closed as soon as it has been used.
constexpr int kTooManyOpenProjects = 10;

const QString kUndoName = u"造价计算"_s;

// A section whose file is in the list already is counted once, through Count. With 6 files listed,
// 4 sections not among them make 10, so each is closed at once; 3 make 9, and they stay open.
bool MustCloseAtOnce(std::span<Node* const> sections)
{
    const auto closed = std::ranges::count_if(
        sections, [](const Node* section) { return !GetProjList().FindByFileName(section->FileName()); });
    return closed + GetProjList().Count() >= kTooManyOpenProjects;
}

// A failed save ends the whole run by exception; sections saved before it stay saved.
void SaveSection(const BackgroundSection& section)
{
    if (!section.File().Save())
        throw Abort();
}

void CalculateSection(const BackgroundSection& section, const QString& name)
{
    const QString calculating = u"正在计算[%1]"_s.arg(name);
    StepProgress(2, calculating);
    {
        // The inner block ends the undo step before the section is saved.
        UndoStep step(section.Project().OpManager(), kUndoName);
        section.Project().Calculate();
    }
    StepProgress(5, calculating);
    StepProgress(2, u"正在保存[%1]"_s.arg(name));
    SaveSection(section);
}

/// The progressive fees depend on the bases of the whole construction project.
void FollowGatheredBases(TKvProject& project)
{
    UndoStep step(project.OpManager(), kUndoName);
    project.BillsData().CalcFormulaBills(Side::Budget);
    project.BillsData().CalcFixedSummaryBills(Side::Budget);
}

} // namespace

BackgroundSection TManageProjects::OpenForCalculation(const QString& fileName)
{
    const Node* section = FindNodeByFileName(fileName);
    return section ? BackgroundSection(fileName, section->ParentID(), section->Name())
                   : BackgroundSection(fileName, kNoNode, ExtractFileTitle(fileName));
}

void TManageProjects::CalculateBuildProject(const Node& buildProject)
{
    std::vector<Node*> sections;
    std::ranges::copy_if(buildProject.Children(), std::back_inserter(sections), &Node::IsProjectFile);
    if (!sections.empty())
        CalculateSections(sections);
}

void TManageProjects::CalculateSections(std::span<Node* const> sections)
{
    const int count = static_cast<int>(sections.size());
    const bool closeAtOnce = MustCloseAtOnce(sections);
    std::vector<BackgroundSection> keptOpen;
    // The share beyond the count is for the gathering: 3 sections give 40 steps. CalculateSection
    // uses 2 + 5 + 2 = 9 of a section's 10.
    const ProgressScope progress(kStepsPerSection * (count + 1), u"开始造价计算"_s);

    for (int i = 0; i < count; ++i) {
        SetProgress(kStepsPerSection * i, u"正在打开[%1]"_s.arg(sections[i]->Name()));
        BackgroundSection section = OpenForCalculation(sections[i]->FileName());
        CalculateSection(section, sections[i]->Name());
        if (!closeAtOnce)
            keptOpen.push_back(std::move(section));
    }

    // A section passes its new bases on to the others, and those before it only see them in the second pass.
    StepProgress(5, u"正在汇总"_s);
    for (const bool isLastPass : {false, true}) {
        // The sums of all sections are gathered before the first one is recalculated, so that it
        // already works with the bases of the last.
        for (Node* node : sections)
            RecalcAncestorSums(*node);
        for (const Node* node : sections) {
            const BackgroundSection section = OpenForCalculation(node->FileName());
            FollowGatheredBases(section.Project());
            // A section closed at once is saved in both passes, because closing discards its
            // changes; one kept open is saved only in the last.
            if (closeAtOnce || isLastPass)
                SaveSection(section);
            else
                section.Project().Summary().UpdateManagerSummary();
        }
    }
    Save();
}

} // namespace kovalt
