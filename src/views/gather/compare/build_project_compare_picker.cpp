/*
 * Prepares and runs a comparison of two construction projects, with one side fixed and the other
 * open to choice. A caller first names the fixed side through SetCompareProject or
 * SetSourceProject, then calls Run, which fills both sides, shows the dialog and hands the ticked
 * sections to the comparison. Confirm stands between the button and acceptance, so the comparison
 * starts only with sections on both sides.
 */
#include "views/gather/compare/build_project_compare_picker.h"

#include "foundation/messages/message_boxes.h"
#include "foundation/messages/progress.h"
#include "gather/gather_data.h"
#include "gather/resource_gather.h"
#include "platform/strings.h"
#include "views/gather/compare/build_project_side.h"
#include "views/gather/compare/gather_level_box.h"
#include "views/gather/compare/picker_layout.h"

#include <QPushButton>

namespace kovalt {

TKvReportBPCompareForm::TKvReportBPCompareForm(TManageProjects& catalogue, QWidget* parent)
    : QDialog(parent)
    , m_gather(std::make_unique<TKvProjGatherDM>(catalogue))
    , m_resources(std::make_unique<TKvProjGLJGather>(catalogue))
    , m_submitted(new BuildProjectSide(u"原报项目"_s, catalogue, this))
    , m_audited(new BuildProjectSide(u"审核项目"_s, catalogue, this))
    , m_level(new GatherLevelBox(this))
{
    setObjectName(u"TKvReportBPCompareForm"_s);
    QPushButton* run = LayOutComparePicker(*this, *m_submitted, *m_audited, *m_level, u"审核"_s);
    connect(run, &QPushButton::clicked, this, &TKvReportBPCompareForm::Confirm);
}

TKvReportBPCompareForm::~TKvReportBPCompareForm() = default;

void TKvReportBPCompareForm::SetCompareProject(const QString& fullName, GatherKind gatherKind)
{
    m_audited->SetFullName(fullName);
    // Both setters write the same gather kind, so the last call before Run decides it for the two
    // sides together.
    m_gatherKind = gatherKind;
}

void TKvReportBPCompareForm::SetSourceProject(const QString& fullName, GatherKind gatherKind)
{
    m_submitted->SetFullName(fullName);
    m_gatherKind = gatherKind;
}

bool TKvReportBPCompareForm::Run(CompareReportKind kind)
{
    // The kind is stored before the lists are filled, since FillProjectLists picks titles, ticks
    // and the fixed side by it, and Confirm reads it again while the dialog is open.
    m_kind = kind;
    FillProjectLists();
    if (exec() != QDialog::Accepted)
        return false;
    const TKvWaitCursor busy;
    return RunBuildProjectComparison(*m_gather, *m_resources, m_kind, m_gatherKind, m_audited->Chosen(),
                                     m_submitted->Chosen());
}

void TKvReportBPCompareForm::FillProjectLists()
{
    const bool stages = m_kind == CompareReportKind::Stages;
    setWindowTitle(stages ? u"选择对比项目(本阶段-上阶段)"_s : u"选择审核项目(原报－审核)"_s);
    m_submitted->setTitle(stages ? u"本阶段"_s : u"原报项目"_s);
    m_audited->setTitle(stages ? u"上阶段"_s : u"审核项目"_s);
    // A stage comparison starts from this stage on the left; the others from the audited project on the right.
    BuildProjectSide& preset = stages ? *m_submitted : *m_audited;
    BuildProjectSide& chosen = stages ? *m_audited : *m_submitted;
    // A stage comparison ticks every section whatever the catalogue stores; the other kinds do so
    // only when no tick is stored.
    const auto ticks = stages ? BuildProjectSide::Ticks::All : BuildProjectSide::Ticks::StoredOrAll;
    for (BuildProjectSide* side : {&preset, &chosen})
        side->SetTicks(ticks);
    preset.OfferOwnOnly();
    preset.LoadSections();
    // The open side keeps the name chosen last time, so its sections are listed again at once;
    // without a name the list stays empty.
    chosen.OfferAll();
    chosen.LoadSections();
    m_level->ShowSetting();
}

void TKvReportBPCompareForm::Confirm()
{
    m_level->StoreSetting();
    const ComparedBuildProject audited = m_audited->Chosen();
    const ComparedBuildProject submitted = m_submitted->Chosen();
    // A failed check returns without accept, which leaves the dialog open for another try. The
    // gather level has been stored by then.
    if (audited.sections.empty()) {
        HintMessageBox(u"请选择审核项目文件！"_s, u"提示"_s);
        return;
    }
    if (submitted.sections.empty()) {
        HintMessageBox(u"请选择原报项目文件！"_s, u"提示"_s);
        return;
    }
    // Each side is tested on its own, so this does not compare the type of one side with that of
    // the other.
    if (m_kind == CompareReportKind::Stages && (!IsOfOneType(audited.sections) || !IsOfOneType(submitted.sections))) {
        HintMessageBox(u"当前阶段请选择同类型项目，再进行对比"_s, u"提示"_s);
        return;
    }
    accept();
}

} // namespace kovalt
