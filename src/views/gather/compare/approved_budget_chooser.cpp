/*
 * Asks for the sections to gather on two sides, a budget and an approved estimate, and runs the
 * comparison in a gather module that the dialog owns. Setup has to come before Run: it stores the
 * record ID that the comparison is set against and fills both sides, while Run only shows them.
 * The sides hold names and ticks themselves, so Run can read the choice after the dialog has
 * closed.
 */
#include "views/gather/compare/approved_budget_chooser.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "gather/gather_data.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/gather/compare/build_project_side.h"
#include "views/gather/compare/gather_level_box.h"
#include "views/gather/compare/picker_layout.h"

#include <QLabel>
#include <QPushButton>

namespace kovalt {

TKvReportSelectMultiProjectsForm::TKvReportSelectMultiProjectsForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_gather(std::make_unique<TKvProjGatherDM>(catalogue))
    , m_budget(new BuildProjectSide(u"标段划分预算"_s, catalogue, this))
    , m_approved(new BuildProjectSide(u"批复概算"_s, catalogue, this))
    , m_project(new QLabel(this))
    , m_level(new GatherLevelBox(this))
{
    setObjectName(u"TKvReportSelectMultiProjectsForm"_s);
    setWindowTitle(u"选择标段划分与批复概算"_s);
    for (BuildProjectSide* side : {m_budget, m_approved})
        side->SetTicks(BuildProjectSide::Ticks::Stored);
    QPushButton* ok = LayOutComparePicker(*this, *m_budget, *m_approved, *m_level, u"确定"_s, m_project);
    connect(ok, &QPushButton::clicked, this, &TKvReportSelectMultiProjectsForm::Confirm);
}

TKvReportSelectMultiProjectsForm::~TKvReportSelectMultiProjectsForm() = default;

void TKvReportSelectMultiProjectsForm::Setup(int projectId, int buildProjectId)
{
    m_projectId = projectId;
    // The name goes in before OfferAll and LoadSections, which both look the construction project
    // up by it. The approved side gets no name here: it keeps the user's last choice, and on the
    // first opening its section list is empty.
    m_budget->SetFullName(m_catalogue.GetNodeFullName(buildProjectId));
    m_budget->OfferAll();
    m_budget->LoadSections();
    m_approved->OfferAll();
    m_approved->LoadSections();
    m_project->setText(u"本阶段预算："_s + m_catalogue.GetProjectName(projectId));
    m_level->ShowSetting();
}

bool TKvReportSelectMultiProjectsForm::Run()
{
    if (exec() != QDialog::Accepted)
        return false;
    const ComparedBuildProject approved = m_approved->Chosen();
    const ComparedBuildProject budget = m_budget->Chosen();
    // These checks run after the dialog has closed, so an empty side ends the run with a hint
    // instead of returning the user to the ticks.
    if (approved.sections.empty()) {
        HintMessageBox(u"请选择批复概算项目文件！"_s, u"提示"_s);
        return false;
    }
    if (budget.sections.empty()) {
        HintMessageBox(u"请选择汇总预算项目文件！"_s, u"提示"_s);
        return false;
    }
    const TKvWaitCursor busy;
    return RunApprovedBudgetComparison(*m_gather, approved, budget, m_projectId);
}

void TKvReportSelectMultiProjectsForm::Confirm()
{
    m_level->StoreSetting();
    accept();
}

} // namespace kovalt
