#pragma once

#include "reporting/sources/compare_requests.h"

#include <map>
#include <memory>

class QWidget;

namespace kovalt {

class MainFrame;
class TKvProject;
class TKvReportBPCompareForm;
class TKvReportCompareForm;
class TKvReportSelectMultiProjectsForm;
class TManageProjects;

/// The pickers of one reports window, each made when a report first needs it and kept until the window closes, so
/// that each opens on the user's last choice.
class ComparePickers
{
public:
    /// `main` opens the files of a change audit in project windows; without it they open in the background.
    ComparePickers(QWidget& parent, TManageProjects& catalogue, MainFrame* main);
    ~ComparePickers();
    ComparePickers(const ComparePickers&) = delete;
    ComparePickers& operator=(const ComparePickers&) = delete;

    /// Presets the picker on the project, shows it and runs the comparison; what `CompareReportRequests` asks.
    std::optional<CompareOutcome> Run(const TKvProject& project, ComparePicker picker,
                                      std::optional<CompareReportKind> kind);

    /// Null until a report has needed it.
    TKvReportCompareForm* FilePicker(ComparePicker picker) const;

private:
    TKvReportCompareForm& MakeFilePicker(ComparePicker picker);
    std::optional<CompareOutcome> RunFilePicker(const TKvProject& project, ComparePicker picker,
                                                CompareReportKind kind);
    std::optional<CompareOutcome> RunBuildProjectPicker(const TKvProject& project, ComparePicker picker,
                                                        CompareReportKind kind);
    std::optional<CompareOutcome> RunApprovedBudgetPicker(const TKvProject& project);

    QWidget& m_parent;
    TManageProjects& m_catalogue;
    MainFrame* m_main;
    std::map<ComparePicker, std::unique_ptr<TKvReportCompareForm>> m_filePickers;
    std::map<ComparePicker, std::unique_ptr<TKvReportBPCompareForm>> m_buildProjectPickers;
    std::unique_ptr<TKvReportSelectMultiProjectsForm> m_approvedBudget;
};

} // namespace kovalt
