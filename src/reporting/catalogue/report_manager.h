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

// A template is kept in three folders: the working one, the originals and the confirmed copies. These ask before they
// replace a file, tell the user of each one that fails, and go on with the next.

QString ReservedTemplateFile(const QString& templateFile);
/// True when all that the user did not skip, and at least one, have been imported.
bool ImportTemplateFiles(const QStringList& files);
void CopyTemplatesToFolder(const QStringList& files, const QString& folder);
/// Into the trash.
void DeleteTemplateFile(const QString& file);

// Solutions are named sets of reports, which they know by title.

QStringList ListReportSolutions();
QStringList ReportsOfSolution(const QString& name);
/// False, after telling the user why, for a name that is taken or cannot be stored.
bool SaveReportSolution(const QStringList& titles, const QString& name);
void DeleteReportSolution(const QString& name);
/// Remembers the solution's reports as the checked ones.
void ApplyReportSolution(const QString& name);
QStringList LoadCheckedReports();
bool ListHoldsReport(const QStringList& list, const QString& title);

} // namespace kovalt
