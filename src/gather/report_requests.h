#pragma once

#include "gather/gather_data.h"
#include "gather/resource_gather.h"

#include <map>
#include <memory>

namespace kovalt {

class TlmDataView;

/// What the user chose in a section dialog.
struct SectionChoice
{
    SectionList sections;
    /// Among the ticked sections, -1 for the average; only the dialog with a base price sets it.
    int base = 0;
};

/// The dialogs behind a report's gathers. Each gives nothing when the user cancels, which ends the report.
struct GatherChoosers
{
    std::function<std::optional<SectionChoice>(const SectionList& offered, SelectionMode mode)> sections;
    /// The three design stages of indicator sheet 04: each entry's `columnKind` is its stage.
    std::function<std::optional<SectionList>(int buildProjectId, bool twoStages)> stages;
    /// The side of the resource list that the reports window's "调价后" asks for.
    std::function<Side()> side;
};

/// Answers a template's requests for gathered views by number. Each group of numbers is gathered once in a report,
/// with one dialog, however many of its numbers the template asks for. One gather serves several groups, and what a
/// dialog set for it (the base section of the deviation sheets) lives as long as this object, so that it holds for the
/// next report of any of them: the reports window keeps one for its project while it is open. The gathered sheets
/// themselves are the report's alone.
class GatherReportRequests
{
public:
    GatherReportRequests(TManageProjects& catalogue, const TKvProject& project, GatherChoosers choosers);
    ~GatherReportRequests();

    /// The next request of each group gathers again.
    void StartReport();
    /// The report has read what it asked for: the gathered sheets are let go of, and the views given for them with
    /// them. Ten sections of a large construction project gather into rows that would otherwise stay beside the
    /// report's own copy while it is laid out and written.
    void FinishReport();
    /// Null for a number that no gather answers.
    TlmDataView* Answer(int number);

    struct Request;

private:
    void Run(const Request& request);
    /// A bills gather offers the sections of one family; the sheets that build no bills tree offer all.
    enum class Families { One, Both };
    std::optional<SectionChoice> Choose(SelectionMode mode, Families families) const;
    TKvProjGatherDM& Module(int group);
    TKvProjGLJGather& ResourceGather(int group);

    TManageProjects& m_catalogue;
    const TKvProject& m_project;
    GatherChoosers m_choosers;
    int m_buildProjectId;
    std::map<int, std::unique_ptr<TKvProjGatherDM>> m_modules;
    std::map<int, std::unique_ptr<TKvProjGLJGather>> m_resources;
    /// The base section of each gather that a report has finished with.
    std::map<int, int> m_baseSections;
    std::set<int> m_done;
    int m_firstResourceNumber = 0;
};

} // namespace kovalt
