/*
 * Fills the templates one after another through ProjectReport and keeps only their pages, in list
 * order.
 */
#include "reporting/sources/package_reports.h"

#include "reporting/sources/project_report.h"

#include <QFile>

namespace kovalt {

std::vector<TPrintComOutputData> BuildTemplateOutputs(TKvProject& project, const QStringList& templateFiles,
                                                      const std::function<TlmDataView*(int number)>& otherViews)
{
    constexpr FrameLines kFrame{.Horizontal = true, .Vertical = true, .Width = 2};
    std::vector<TPrintComOutputData> outputs;
    for (const QString& file : templateFiles) {
        // The report is a temporary, so its pages are copied out before the frame is set. Skipped
        // files leave no placeholder: result positions need not match those of the list.
        if (QFile::exists(file))
            outputs.emplace_back(ProjectReport(project, file, {.keepFormat = true, .otherViews = otherViews}).Pages())
                .SetFrameLines(kFrame);
    }
    return outputs;
}

} // namespace kovalt
