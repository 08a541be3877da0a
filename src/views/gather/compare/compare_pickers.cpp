/*
 * Chooses the dialog for a comparison report, presets it from the open project and returns
 * pointers to the results. Run splits the work three ways, and each branch makes its dialog on
 * first use and then reuses it. The outcome points into modules owned by those dialogs, so it is
 * valid only as long as this object lives, and a later run of the same picker works in the same
 * module.
 */
#include "views/gather/compare/compare_pickers.h"

#include "gather/gather_data.h"
#include "gather/resource_gather.h"
#include "model/project/project.h"
#include "model/project/project_base_data.h"
#include "projects/catalogue/manage_projects.h"
#include "views/common/main_frame.h"
#include "views/gather/compare/approved_budget_chooser.h"
#include "views/gather/compare/build_project_compare_picker.h"
#include "views/gather/compare/compare_report_picker.h"

#include <QWidget>

namespace kovalt {

ComparePickers::ComparePickers(QWidget& parent, TManageProjects& catalogue, MainFrame* main)
    : m_parent(parent)
    , m_catalogue(catalogue)
    , m_main(main)
{
}

// The dialogs are also Qt children of the parent widget. This destructor has to run before that
// widget deletes its children; a dialog deleted here first removes itself from its parent.
ComparePickers::~ComparePickers() = default;

TKvReportCompareForm* ComparePickers::FilePicker(ComparePicker picker) const
{
    const auto found = m_filePickers.find(picker);
    return found == m_filePickers.end() ? nullptr : found->second.get();
}

TKvReportCompareForm& ComparePickers::MakeFilePicker(ComparePicker picker)
{
    // The map's operator[] inserts a null pointer for a new picker, and the reference lets the
    // assignment below fill that same entry.
    std::unique_ptr<TKvReportCompareForm>& form = m_filePickers[picker];
    if (!form) {
        form = std::make_unique<TKvReportCompareForm>(m_catalogue, &m_parent);
        // The callback holds the main window's pointer for as long as the dialog lives, so the
        // main window has to outlive it.
        if (m_main)
            form->Module().SetOpenInWindow([main = m_main](const QString& file) { main->OpenProject(file); });
    }
    return *form;
}

std::optional<CompareOutcome> ComparePickers::Run(const TKvProject& project, ComparePicker picker,
                                                  std::optional<CompareReportKind> kind)
{
    // A request without a report kind stands for the approved-budget comparison, and the picker
    // value is then ignored.
    if (!kind)
        return RunApprovedBudgetPicker(project);
    // This relies on the order of the enum: values before BuildProjects1 go to the dialog for two
    // files, and that value and those after it to the dialog for construction projects.
    if (picker < ComparePicker::BuildProjects1)
        return RunFilePicker(project, picker, *kind);
    return RunBuildProjectPicker(project, picker, *kind);
}

std::optional<CompareOutcome> ComparePickers::RunFilePicker(const TKvProject& project, ComparePicker picker,
                                                            CompareReportKind kind)
{
    TKvReportCompareForm& form = MakeFilePicker(picker);
    // A file that the projects do not list leaves the audited side to the user.
    if (const TKvProjManagerRecord* record = m_catalogue.FindProjectByFileName(project.BaseData().FileName()))
        form.SetAuditedProject(m_catalogue.GetNodeFullName(m_catalogue.GetParentID(record->ID())), record->Name());
    const bool done = form.Run(kind);
    // The change audit opens both files in windows of their own, which leaves the reports behind them.
    if (kind == CompareReportKind::Changes) {
        // This comes before the result is looked at, so the reports window is brought forward
        // after a cancelled or failed run too.
        m_parent.window()->raise();
        m_parent.window()->activateWindow();
    }
    if (!done)
        return std::nullopt;
    return CompareOutcome{.compare = &form.Module()};
}

std::optional<CompareOutcome> ComparePickers::RunBuildProjectPicker(const TKvProject& project, ComparePicker picker,
                                                                    CompareReportKind kind)
{
    std::unique_ptr<TKvReportBPCompareForm>& form = m_buildProjectPickers[picker];
    if (!form)
        form = std::make_unique<TKvReportBPCompareForm>(m_catalogue, &m_parent);
    const QString buildProject = m_catalogue.GetNodeFullName(project.BaseData().BuildProjectID());
    // The bill items are compared at their unit prices, everything else in the bills gather.
    const GatherKind gatherKind =
        kind == CompareReportKind::BuildProjectBillsQuantity ? GatherKind::UnitPrices : GatherKind::Whole;
    // The stage comparison fixes the left side and the others the right, matching the side that
    // the dialog's Run offers without a choice.
    if (kind == CompareReportKind::Stages)
        form->SetSourceProject(buildProject, gatherKind);
    else
        form->SetCompareProject(buildProject, gatherKind);
    if (!form->Run(kind))
        return std::nullopt;
    return CompareOutcome{.compare = &form->Gather().CompareModule(),
                          .gatherHeader = &form->Gather().ProjData().View()};
}

std::optional<CompareOutcome> ComparePickers::RunApprovedBudgetPicker(const TKvProject& project)
{
    if (!m_approvedBudget)
        m_approvedBudget = std::make_unique<TKvReportSelectMultiProjectsForm>(m_catalogue, &m_parent);
    const TKvProjManagerRecord* record = m_catalogue.FindProjectByFileName(project.BaseData().FileName());
    // Setup needs the record's ID, so a project that the catalogue does not list ends here without
    // the dialog being shown.
    if (!record)
        return std::nullopt;
    m_approvedBudget->Setup(record->ID(), project.BaseData().BuildProjectID());
    if (!m_approvedBudget->Run())
        return std::nullopt;
    return CompareOutcome{.compare = &m_approvedBudget->Gather().CompareModule()};
}

} // namespace kovalt
