#pragma once

#include <QDateTime>

namespace kovalt {

class TKvProject;
class TManageProjects;

/// Keeps a project fit to be printed while it can still be edited. Its resource quantities do not follow an edit by
/// themselves, and without real-time calculation neither do its totals.
class ReportAmounts
{
public:
    /// The project is taken to be up to date with its file.
    explicit ReportAmounts(TKvProject& project);

    /// Does nothing unless the project has been changed or saved in the meantime.
    void CatchUp();

private:
    QDateTime SavedAt() const;

    TKvProject& m_project;
    QDateTime m_savedAt;
};

enum class FullCalculation { NotDue, Due };

/// Before the reports are opened; it may ask the user. A full calculation of the project is left to the caller.
FullCalculation UpdateAmountsForReports(TKvProject& project, TManageProjects& catalogue);

/// For a section that the user has not asked to see reports of, and whose file may hold old resource quantities.
void UpdateSectionAmounts(TKvProject& section);

} // namespace kovalt
