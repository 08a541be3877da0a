#pragma once

#include "data/dataset/column.h"
#include "model/project/project_type.h"
#include "reporting/catalogue/template_file.h"

#include <QStringList>

#include <vector>

namespace kovalt {

class TKvProject;

/// A template under the title that it has in one project.
struct ListedReport
{
    ReportEntry entry;
    QString title;
    /// From the top down; at most three.
    QStringList folders;
};

/// The templates in the reports folder, as it is now, that fit one type of project.
class TKvReportManager
{
public:
    /// Tells the user of each file that cannot be read, and leaves it out.
    void Scan(ProjectType type);
    /// In the order of their titles.
    std::vector<ListedReport> List(const TKvProject& project, Side side) const;

private:
    std::vector<ReportEntry> m_entries;
};

/// Whether such a project has reports of its prices after adjustment.
bool HasTenderReports(ProjectType type);

} // namespace kovalt
