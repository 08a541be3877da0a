#pragma once

#include "gather/compare/build_project_comparison.h"

#include <QDialog>

#include <memory>

namespace kovalt {

class BuildProjectSide;
class GatherLevelBox;

/// The dialog before a comparison report of two construction projects: the sections of each, gathered and compared in
/// its own gather module. One side is preset on the report's construction project, the user chooses the other. The
/// reports window keeps it, so it opens on the last choice.
class TKvReportBPCompareForm : public QDialog
{
public:
    TKvReportBPCompareForm(TManageProjects& catalogue, QWidget* parent);
    ~TKvReportBPCompareForm() override;

    /// Presets the audited side (right), which the user then compares with one of his choice.
    void SetCompareProject(const QString& fullName, GatherKind gatherKind);
    /// Presets the submitted side (left), as a stage comparison does with this stage.
    void SetSourceProject(const QString& fullName, GatherKind gatherKind);
    /// Shows the dialog and runs the comparison of that kind. False when the user cancels or it fails.
    bool Run(CompareReportKind kind);

    TKvProjGatherDM& Gather() const { return *m_gather; }
    /// Gathers the resources of the main-material sheet.
    TKvProjGLJGather& Resources() const { return *m_resources; }
    BuildProjectSide& Submitted() const { return *m_submitted; }
    BuildProjectSide& Audited() const { return *m_audited; }

private:
    void FillProjectLists();
    void Confirm();

    std::unique_ptr<TKvProjGatherDM> m_gather;
    std::unique_ptr<TKvProjGLJGather> m_resources;
    BuildProjectSide* m_submitted;
    BuildProjectSide* m_audited;
    GatherLevelBox* m_level;
    CompareReportKind m_kind = CompareReportKind::BuildProjectBills;
    GatherKind m_gatherKind = GatherKind::Whole;
};

} // namespace kovalt
