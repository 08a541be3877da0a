#pragma once

#include "gather/compare/build_project_comparison.h"

#include <QDialog>

#include <memory>

class QLabel;

namespace kovalt {

class BuildProjectSide;
class GatherLevelBox;

/// "选择标段划分与批复概算": the budget of this stage, gathered over the sections of one construction project, beside
/// the approved estimate gathered over another, and then set against the report's own section. The reports window
/// keeps it, so it opens on the last choice.
class TKvReportSelectMultiProjectsForm : public QDialog
{
public:
    TKvReportSelectMultiProjectsForm(TManageProjects& catalogue, QWidget* parent);
    ~TKvReportSelectMultiProjectsForm() override;

    /// For the section with this catalogue record ID, of the construction project with that ID.
    void Setup(int projectId, int buildProjectId);
    /// Shows the dialog and runs the comparison. False when the user cancels, ticks nothing, or it fails.
    bool Run();

    TKvProjGatherDM& Gather() const { return *m_gather; }
    BuildProjectSide& Budget() const { return *m_budget; }
    BuildProjectSide& Approved() const { return *m_approved; }

private:
    void Confirm();

    TManageProjects& m_catalogue;
    std::unique_ptr<TKvProjGatherDM> m_gather;
    BuildProjectSide* m_budget;
    BuildProjectSide* m_approved;
    QLabel* m_project;
    GatherLevelBox* m_level;
    int m_projectId = -1;
};

} // namespace kovalt
