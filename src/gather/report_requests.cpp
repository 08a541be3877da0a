/*
 * Answers a report template's numbered requests with views of gathered sheets. A number is looked
 * up in a fixed table that gives its group and its sheet; the first request of a group in a report
 * runs the group's gather, with its dialog if it has one, and later requests only pick a view.
 * Groups map to shared gather objects, which are made on first use and dropped by FinishReport,
 * while the base sections chosen for them are carried over. The calls for a report go StartReport,
 * Answer as often as needed, then FinishReport; a cancelled dialog leaves Answer by throwing
 * Abort.
 */
#include "gather/report_requests.h"

#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "platform/errors.h"

#include <set>

namespace kovalt {

/// One number a template may ask for: the group it belongs to, and which sheet of the group answers it.
struct GatherReportRequests::Request
{
    int number;
    int group;
    // The order matters: Answer treats ResourceList and whatever follows it as sheets of the
    // resource gather, and what stands before it as sheets of the bills gather. A new bills sheet
    // has to go above ResourceList.
    enum Sheet {
        Report,
        Header,
        Properties,
        Gathered,
        StandardOne,
        FileTotals,
        FileTotalsHeader,
        ZB,
        ZB03A,
        ZB03B,
        ZB04,
        FeeSplit,
        FeeSplitHeader,
        ResourceList,
        ResourceReport,
        ResourceHeader
    } sheet;
};

namespace {

// A group is what one run of a gather fills. The enum is unscoped so that its values serve
// directly as the int keys of ModuleOf and m_done. A new group needs a line in ModuleOf, a case in
// Run and its numbers in Requests.
enum Group {
    WholeGather,
    Deviations,
    TenderList,
    FileNames,
    FileTotalsGroup,
    IndicatorGather,
    UnitPriceGather,
    UnitPriceWithoutApportioned,
    Chapter21,
    StandardOneWith,
    StandardOneWithout,
    Ground,
    Dayworks,
    Indicators00,
    Indicators00OwnFile,
    Indicators03A,
    Indicators03B,
    Indicators04,
    Indicators04TwoStages,
    Resources,
    ResourcesByPrice,
    ResourceReportGroup,
    FeeSplitGroup,
};

} // namespace

static const std::vector<GatherReportRequests::Request>& Requests()
{
    using Q = GatherReportRequests::Request;
    // Numbers with the same group are answered from one run: 3, 101 and 155 are the report, header
    // and properties of a single WholeGather. The list is a function-local constant, built on
    // first use and never changed, so the pointers FindRequest hands out stay valid.
    static const std::vector<Q> requests{
        {3, WholeGather, Q::Report},
        {101, WholeGather, Q::Header},
        {155, WholeGather, Q::Properties},
        {12, Deviations, Q::Report},
        {107, Deviations, Q::Header},
        {51, TenderList, Q::Gathered},
        {52, TenderList, Q::Header},
        {170, FileNames, Q::FileTotals},
        {172, FileNames, Q::FileTotalsHeader},
        {171, FileTotalsGroup, Q::FileTotals},
        {173, FileTotalsGroup, Q::FileTotalsHeader},
        {14, IndicatorGather, Q::Report},
        {109, IndicatorGather, Q::Header},
        {16, Chapter21, Q::Report},
        {123, Chapter21, Q::Header},
        {15, UnitPriceGather, Q::Report},
        {120, UnitPriceGather, Q::Header},
        {115, UnitPriceWithoutApportioned, Q::Report},
        {121, UnitPriceWithoutApportioned, Q::Header},
        {17, StandardOneWith, Q::StandardOne},
        {124, StandardOneWith, Q::Header},
        {117, StandardOneWithout, Q::StandardOne},
        {224, StandardOneWithout, Q::Header},
        {18, Ground, Q::Report},
        {125, Ground, Q::Header},
        {19, Dayworks, Q::Report},
        {126, Dayworks, Q::Header},
        {152, Indicators00, Q::ZB},
        {153, Indicators00, Q::Header},
        {158, Indicators00OwnFile, Q::ZB},
        {159, Indicators00OwnFile, Q::Header},
        {162, Indicators03A, Q::ZB03A},
        {163, Indicators03A, Q::Header},
        {160, Indicators03B, Q::ZB03B},
        {161, Indicators03B, Q::Header},
        {156, Indicators04, Q::ZB04},
        {157, Indicators04, Q::Header},
        {164, Indicators04TwoStages, Q::ZB04},
        {165, Indicators04TwoStages, Q::Header},
        {5, Resources, Q::ResourceList},
        {102, Resources, Q::ResourceHeader},
        {168, ResourcesByPrice, Q::ResourceList},
        {169, ResourcesByPrice, Q::ResourceHeader},
        {9, ResourceReportGroup, Q::ResourceReport},
        {106, ResourceReportGroup, Q::ResourceHeader},
        {6, FeeSplitGroup, Q::FeeSplit},
        {103, FeeSplitGroup, Q::FeeSplitHeader},
    };
    return requests;
}

/// The gather that answers a group: groups that share one also share its section list and base section.
int ModuleOf(int group)
{
    // The numbers are only keys for sharing. Groups 3, 12 and 51 of the request table belong to,
    // for instance, all meet in gather 1. Resources is 1 as well, but resource gathers are kept in
    // m_resources and bills gathers in m_modules, so the same key there names a different object.
    static const std::map<int, int> modules{
        {WholeGather, 1},
        {Deviations, 1},
        {TenderList, 1},
        {FileNames, 1},
        {FileTotalsGroup, 1},
        {FeeSplitGroup, 2},
        {IndicatorGather, 3},
        {UnitPriceGather, 3},
        {UnitPriceWithoutApportioned, 3},
        {Chapter21, 4},
        {StandardOneWith, 5},
        {StandardOneWithout, 5},
        {Ground, 6},
        {Dayworks, 7},
        {Indicators00, 8},
        {Indicators00OwnFile, 8},
        {Indicators03A, 9},
        {Indicators03B, 10},
        {Indicators04, 11},
        {Indicators04TwoStages, 11},
        {Resources, 1},
        {ResourcesByPrice, 1},
        {ResourceReportGroup, 2},
    };
    // Throws std::out_of_range for a group without an entry, so a forgotten line shows up at the
    // group's first request.
    return modules.at(group);
}

static const GatherReportRequests::Request* FindRequest(int number)
{
    const auto& requests = Requests();
    // A linear search that returns the first match; each number stands in the table once.
    const auto found = std::ranges::find(requests, number, &GatherReportRequests::Request::number);
    return found == requests.end() ? nullptr : &*found;
}

// The catalogue and the project are held by reference and must outlive this object. The build
// project's id is read once here, so every gather of this object works on the same build project.
GatherReportRequests::GatherReportRequests(TManageProjects& catalogue, const TKvProject& project,
                                           GatherChoosers choosers)
    : m_catalogue(catalogue)
    , m_project(project)
    , m_choosers(std::move(choosers))
    , m_buildProjectId(project.BaseData().BuildProjectID())
{
}

GatherReportRequests::~GatherReportRequests() = default;

void GatherReportRequests::StartReport()
{
    // With m_done empty, the next Answer of each group runs its gather again. The first resource
    // number is forgotten too, since it decides the filter for one report only.
    m_done.clear();
    m_firstResourceNumber = 0;
}

void GatherReportRequests::FinishReport()
{
    // The base sections must be read before the modules are destroyed, for Module() hands them to
    // the successors. m_done is left as it is, so StartReport has to come before the next Answer;
    // otherwise a group would count as gathered although its gather is gone.
    for (const auto& [gather, module] : m_modules)
        m_baseSections[gather] = module->BaseSection();
    m_modules.clear();
    m_resources.clear();
}

TKvProjGatherDM& GatherReportRequests::Module(int group)
{
    // Makes the gather on first use and gives it the base section kept from an earlier report. If
    // base section 2 was chosen for the deviation sheets, the module made for the next report
    // under the same key starts with 2. The reference stays valid while other modules are added,
    // because std::map does not move its elements.
    const int gather = ModuleOf(group);
    std::unique_ptr<TKvProjGatherDM>& module = m_modules[gather];
    if (!module) {
        module = std::make_unique<TKvProjGatherDM>(m_catalogue);
        if (const auto base = m_baseSections.find(gather); base != m_baseSections.end())
            module->SetBaseSection(base->second);
    }
    return *module;
}

TKvProjGLJGather& GatherReportRequests::ResourceGather(int group)
{
    // Works like Module() but has no base section to restore.
    std::unique_ptr<TKvProjGLJGather>& gather = m_resources[ModuleOf(group)];
    if (!gather)
        gather = std::make_unique<TKvProjGLJGather>(m_catalogue);
    return *gather;
}

// A bills gather keeps to the family of the section whose report it is: a budget's summary gathers the budgets.
std::optional<SectionChoice> GatherReportRequests::Choose(SelectionMode mode, Families families) const
{
    // The sections are read from the catalogue at each call, so a dialog offers them as they stand
    // now. Without a section chooser the sections that GatherSelection has ticked for the mode are
    // taken, with base 0, and the result is never empty; with one, an empty result means that the
    // user cancelled.
    SectionList offered = CollectSections(m_catalogue, m_buildProjectId);
    if (families == Families::One)
        offered = KeepOneFamily(std::move(offered), m_project.GetProjType());
    if (!m_choosers.sections)
        return SectionChoice{GatherSelection(offered, mode).Ticked()};
    return m_choosers.sections(offered, mode);
}

TlmDataView* GatherReportRequests::Answer(int number)
{
    const Request* request = FindRequest(number);
    if (!request)
        return nullptr;
    // Noted before Run, which reads it to choose the filter. Zero means that neither 5 nor 102 has
    // been asked for in this report.
    if (request->group == Resources && !m_firstResourceNumber)
        m_firstResourceNumber = number;
    // insert() reports true only for the group's first request. The group is marked before the
    // gather runs, so after an Abort it is gathered again only once StartReport has been called.
    if (m_done.insert(request->group).second)
        Run(*request);

    // Relies on the order of the Sheet enum. The default below stands for ResourceHeader, the one
    // value left.
    if (request->sheet >= Request::ResourceList) {
        TKvProjGLJGather& resources = ResourceGather(request->group);
        switch (request->sheet) {
        case Request::ResourceList:
            return &resources.ResourceList().View();
        case Request::ResourceReport:
            return &resources.Report().View();
        default:
            return &resources.ProjData().View();
        }
    }
    TKvProjGatherDM& module = Module(request->group);
    switch (request->sheet) {
    case Request::Report:
        return &module.ProjGatherForReport().View();
    case Request::Header:
        return &module.ProjData().View();
    case Request::Properties:
        return &module.ProjProperty().View();
    case Request::Gathered:
        return &module.ProjGather().View();
    case Request::StandardOne:
        return &module.StandardOneForReport().View();
    case Request::FileTotals:
        return &module.WqGather().View();
    case Request::FileTotalsHeader:
        return &module.WqProjData().View();
    case Request::ZB:
        return &module.ZB().View();
    case Request::ZB03A:
        return &module.ZB03A().View();
    case Request::ZB03B:
        return &module.ZB03B().View();
    case Request::FeeSplit:
        return &module.DWFForReport().View();
    case Request::FeeSplitHeader:
        return &module.ProjDataDWF().View();
    default:
        // The only bills sheet without a case of its own is ZB04.
        return &module.ZB04().View();
    }
}

// Fills the sheets of the request's group; Answer then reads the one it wants. The lambdas hold
// what several groups share, and each of them that may be cancelled throws Abort, so the cases
// below can use the choice directly.
void GatherReportRequests::Run(const Request& request)
{
    const auto choose = [&](SelectionMode mode, Families families = Families::Both) {
        std::optional<SectionChoice> choice = Choose(mode, families);
        if (!choice)
            throw Abort();
        return *std::move(choice);
    };
    const auto gather = [&](GatherKind kind) {
        // The kind of gather decides which dialog is shown, and the list is kept to the project's
        // own family.
        const SectionChoice choice = choose(SelectionModeOf(kind), Families::One);
        TKvProjGatherDM& module = Module(request.group);
        // Only the dialog with a base price fills choice.base. In the other modes it is the
        // default 0, which would overwrite a choice kept from before. It has to be set ahead of
        // the gather, whose settings read it back through BaseSection().
        if (SelectionModeOf(kind) == SelectionMode::WithBasePrice)
            module.SetBaseSection(choice.base);
        module.Gather(m_buildProjectId, choice.sections, GatherRun::FromSettings(kind, module.BaseSection()));
        // The groups that come this way are answered from the report, header and property sheets,
        // not from ProjGather. TenderList, whose number 51 is answered by ProjGather itself, makes
        // no such call.
        module.ReleaseGatheredRows();
    };
    const auto resources = [&] { return &ResourceGather(request.group); };
    // Finds the open project's own section by file name and ticks it here, as no dialog does so.
    // The list is empty when no section has that file name.
    const auto ownFile = [&] {
        SectionList own;
        for (TProjChapterSum& section : m_catalogue.ListSectionSums(m_buildProjectId)) {
            if (section.fileName == m_project.BaseData().FileName()) {
                section.selected = true;
                own.push_back(section);
            }
        }
        return own;
    };
    // A missing stage chooser counts as a cancel, unlike in Choose, which can fall back on ticked
    // sections.
    const auto stages = [&](bool twoStages) {
        std::optional<SectionList> chosen =
            m_choosers.stages ? m_choosers.stages(m_buildProjectId, twoStages) : std::optional<SectionList>();
        if (!chosen)
            throw Abort();
        return *chosen;
    };
    TKvProjGatherDM& module = Module(request.group);
    switch (request.group) {
    case WholeGather:
        return gather(GatherKind::Whole);
    case Deviations:
        return gather(GatherKind::DetailedDeviation);
    case IndicatorGather:
        return gather(GatherKind::Indicators);
    case UnitPriceGather:
        return gather(GatherKind::UnitPrices);
    case UnitPriceWithoutApportioned:
        return gather(GatherKind::UnitPricesWithoutApportioned);
    case Chapter21:
        return gather(GatherKind::Chapter21);
    case Ground:
        return gather(GatherKind::GroundCompensation);
    case Dayworks:
        return gather(GatherKind::Dayworks);
    case TenderList:
        // The dialog runs while the arguments are evaluated, so a cancel throws before the gather
        // is entered. The same holds for the cases below that call choose() or stages() in place.
        module.GatherTenderList(m_buildProjectId, choose(SelectionMode::WithLevel).sections);
        return;
    case FileNames:
    case FileTotalsGroup:
        module.GatherFileTotals(m_buildProjectId, request.group == FileNames);
        return;
    case StandardOneWith:
    case StandardOneWithout:
        // Requests 17 and 124 pass true and 117 and 224 pass false. The bills rule is the one set
        // for the whole gather.
        module.GatherStandardOne(m_buildProjectId, choose(SelectionMode::WithLevel).sections,
                                 request.group == StandardOneWith,
                                 GatherRun::FromSettings(GatherKind::Whole).billsRule);
        return;
    case Indicators00:
        module.GatherIndicators00(m_buildProjectId, choose(SelectionMode::SectionsOnly).sections);
        return;
    case Indicators00OwnFile:
        module.GatherIndicators00(m_buildProjectId, ownFile());
        return;
    case Indicators03A:
        module.GatherIndicators03A(m_buildProjectId, choose(SelectionMode::SectionsOnly).sections);
        return;
    case Indicators03B:
        module.GatherIndicators03B(m_buildProjectId, choose(SelectionMode::SectionsOnly).sections);
        return;
    case Indicators04:
    case Indicators04TwoStages:
        module.GatherIndicators04(m_buildProjectId, stages(request.group == Indicators04TwoStages));
        return;
    case Resources:
        // The group runs once, so the number asked for first settles the list for both. With 102
        // first, semi-finished resources are left out, and a later 5 shows the same shortened
        // list; with 5 first they are kept.
        resources()->GatherResources(
            m_buildProjectId, choose(SelectionMode::WithLevel).sections,
            m_firstResourceNumber == 102 ? ResourceFilter::WithoutSemiFinished : ResourceFilter::All, Side::Budget);
        return;
    case ResourcesByPrice:
        // Without a chooser for the side, the budget side is listed.
        resources()->GatherResources(m_buildProjectId, choose(SelectionMode::WithLevel).sections,
                                     ResourceFilter::ByPrice, m_choosers.side ? m_choosers.side() : Side::Budget);
        return;
    case FeeSplitGroup:
        module.GatherLabourMaterialMachine(m_buildProjectId, choose(SelectionMode::WithLevel).sections);
        module.ReleaseGatheredRows();
        return;
    case ResourceReportGroup:
        resources()->GatherResourceReport(m_buildProjectId, choose(SelectionMode::WithLevel).sections);
        return;
    }
}

} // namespace kovalt
