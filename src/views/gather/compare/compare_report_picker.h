#pragma once

#include "gather/compare/compare_report_kind.h"

#include <QDialog>

namespace kovalt {

class CompareSidePanel;
class GatherLevelBox;
class TManageProjects;

/// "选择审核项目(原报－审核)": the dialog before a comparison report of two files. The user picks the audited and the
/// submitted file and the prices of each side; the dialog then runs the comparison that the report reads, in a module
/// of its own that the report takes its sheets from. The reports window keeps it, so it opens on the last choice.
class TKvReportCompareForm : public QDialog
{
public:
    TKvReportCompareForm(TManageProjects& catalogue, QWidget* parent);
    ~TKvReportCompareForm() override;

    /// The section of that name in the construction project of that full name becomes the audited file.
    void SetAuditedProject(const QString& buildProjectName, const QString& projectName);
    /// Shows the dialog and runs the comparison of that kind. False when the user cancels or the comparison fails; its
    /// sheets are then empty.
    bool Run(CompareReportKind kind);

    TKvProjectCompareDM& Module() const { return *m_compare; }
    CompareSidePanel& Submitted() const { return *m_submitted; }
    CompareSidePanel& Audited() const { return *m_audited; }

private:
    void Confirm();

    TManageProjects& m_catalogue;
    std::unique_ptr<TKvProjectCompareDM> m_compare;
    CompareSidePanel* m_submitted;
    CompareSidePanel* m_audited;
    GatherLevelBox* m_level;
};

} // namespace kovalt
