#include "views/gather/compare/compare_report_picker.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "platform/strings.h"
#include "projects/catalogue/manage_projects.h"
#include "views/gather/compare/compare_side_panel.h"
#include "views/gather/compare/gather_level_box.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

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
    setWindowTitle(u"选择审核项目(原报－审核)"_s);
    auto* sides = new QHBoxLayout;
    sides->addWidget(m_submitted);
    sides->addWidget(m_audited);

    auto* run = new QPushButton(QIcon::fromTheme(u"dialog-ok"_s), u"审核"_s, this);
    auto* cancel = new QPushButton(QIcon::fromTheme(u"dialog-cancel"_s), u"取消"_s, this);
    run->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(run);
    buttons->addWidget(cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(sides, 1);
    layout->addWidget(m_level);
    layout->addLayout(buttons);
    resize(720, 420);

    connect(run, &QPushButton::clicked, this, &TKvReportCompareForm::Confirm);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

TKvReportCompareForm::~TKvReportCompareForm() = default;

void TKvReportCompareForm::SetAuditedProject(const QString& buildProjectName, const QString& projectName)
{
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
    const ComparePrices prices{.sourceAdjusted = m_submitted->TakesAdjustedPrices(),
                               .compareAdjusted = m_audited->TakesAdjustedPrices()};
    return RunFileComparison(*m_compare, kind, m_audited->FileName(), m_submitted->FileName(), prices);
}

void TKvReportCompareForm::Confirm()
{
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
