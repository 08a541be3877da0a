#pragma once

#include "projects/catalogue/manage_projects.h"
#include "reporting/catalogue/report_manager.h"
#include "reporting/engine/page/output_data.h"

#include <QSet>

#include <functional>
#include <optional>

namespace kovalt {

enum class ExportFormat { Xlsx, Xls, Pdf };

struct PageRange
{
    int first = 1;
    int last = 1;
};

struct ExportOptions
{
    ExportFormat format = ExportFormat::Xlsx;
    /// One sheet for a report, not one for each of its pages.
    bool singleSheet = true;
    bool oneFile = false;
    /// Into a folder named after the project.
    bool autoFolder = false;
    /// Ignored for a report that does not have all its pages.
    std::optional<PageRange> range;
};

/// All their pages in one document, titled by its one report, or else by the file's name.
void SaveOutputsToPdf(const std::vector<TPrintComOutputData>& outputs, const QString& fileName);

/// One export command: asks where to, and writes reports of one project or of several sections. It asks before it
/// replaces a file. A cancel or a refusal ends it with Abort, and a failure with its error.
class ReportExport
{
public:
    using LayOut = std::function<TPrintComOutputData(TKvProject&, const ListedReport&)>;

    ReportExport(TKvProject& project, std::vector<ListedReport> reports, const ExportOptions& options, LayOut layOut);

    /// Gives the files that were written.
    QStringList ExportProject();
    /// Each into a folder of its own. Gives the files that were written.
    QStringList ExportSections(const std::vector<TProjChapterSum>& sections);

private:
    QString Extension() const;
    QString AskForTarget(const QString& projectTitle);
    void WriteReports(TKvProject& project, const QString& folder, const QString& firstName);
    void WriteFile(std::vector<TPrintComOutputData> outputs, const QString& path);
    void WriteInParts(const TPrintComOutputData& pages, const QString& folder, const QString& name);
    QString UnusedPath(const QString& folder, const QString& name, const QString& extension);
    bool TellOfEmptyReports() const;

    TKvProject& m_project;
    std::vector<ListedReport> m_reports;
    ExportOptions m_options;
    LayOut m_layOut;
    QString m_folder;
    bool m_mayReplace = false;
    QSet<QString> m_usedPaths;
    QStringList m_written;
    QStringList m_empty;
};

} // namespace kovalt
