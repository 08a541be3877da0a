/*
 * Takes one file for each side from two panels and compares them in a module that the dialog owns.
 * SetAuditedProject only stores the file in its panel; Run then refills both lists, so the preset
 * has to come first. The panels still hold files and price choices after the dialog closes, and
 * Run reads them from there.
 */
#include "views/gather/compare/compare_report_picker.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/gather/compare/compare_side_panel.h"
#include "views/gather/compare/gather_level_box.h"
#include "views/gather/compare/picker_layout.h"

#include <QPushButton>

namespace kovalt {

TKvReportCompareForm::TKvReportCompareForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_catalogue(catalogue)
    , m_compare(std::make_unique<TKvProjectCompareDM>())
    , m_submitted(new CompareSidePanel(u"原报项目"_s, catalogue, this))
    , m_audited(new CompareSidePanel(u"审核项目"_s, catalogue, this))
    , m_level(new GatherLevelBox(this))
{
    setObjectName(u"TKvReportCompareForm"_s);
    // Each panel knows the other so that browsing on a side without a project can start from the
    // other side's construction project.
    m_submitted->SetOtherSide(m_audited);
    m_audited->SetOtherSide(m_submitted);
    setWindowTitle(u"选择审核项目(原报－审核)"_s);
    QPushButton* run = LayOutComparePicker(*this, *m_submitted, *m_audited, *m_level, u"审核"_s);
    connect(run, &QPushButton::clicked, this, &TKvReportCompareForm::Confirm);
}

TKvReportCompareForm::~TKvReportCompareForm() = default;

void TKvReportCompareForm::SetAuditedProject(const QString& buildProjectName, const QString& projectName)
{
    // The display name joins both parts with a backslash, the form that the panel later splits to
    // get the construction project back.
    m_audited->SetFile(m_catalogue.GetSectionFileName(buildProjectName, projectName),
                       buildProjectName + u'\\' + projectName);
}

bool TKvReportCompareForm::Run(CompareReportKind kind)
{
    m_audited->Refill();
    m_submitted->Refill();
    m_level->ShowSetting();
    if (exec() != QDialog::Accepted)
        return false;
    const TKvWaitCursor busy;
    // The submitted file is the source and the audited file the compared one, while the call below
    // takes the audited file first.
    const ComparePrices prices{.sourceAdjusted = m_submitted->TakesAdjustedPrices(),
                               .compareAdjusted = m_audited->TakesAdjustedPrices()};
    return RunFileComparison(*m_compare, kind, m_audited->FileName(), m_submitted->FileName(), prices);
}

void TKvReportCompareForm::Confirm()
{
    // With a file missing, the dialog stays open and the gather level is not stored yet.
    if (m_audited->FileName().isEmpty()) {
        HintMessageBox(u"请选择审核项目文件！"_s, u"提示"_s);
        return;
    }
    if (m_submitted->FileName().isEmpty()) {
        HintMessageBox(u"请选择原报项目文件！"_s, u"提示"_s);
        return;
    }
    m_level->StoreSetting();
    accept();
}

} // namespace kovalt
