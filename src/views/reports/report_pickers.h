#pragma once

#include "projects/catalogue/manage_projects.h"
#include "reporting/catalogue/report_manager.h"
#include "reporting/sources/work_datasets.h"

#include <optional>

class QWidget;

// The small dialogs of the reports window. Each gives nothing, or false, when the user cancels.

namespace kovalt {

std::optional<BillsLevel> SelectBillsLevel(QWidget& parent);
/// The user may also delete solutions in it.
std::optional<QString> SelectReportSolution(QWidget& parent);
bool ReorderReports(QWidget& parent, std::vector<ListedReport>& reports);
/// From the whole catalogue, those of the project's own type.
std::vector<TProjChapterSum> SelectSectionsToExport(QWidget& parent, TManageProjects& catalogue,
                                                    const TKvProject& project);
/// Ticks those of `sections` that the user chooses.
bool SelectPriceDiffSections(QWidget& parent, std::vector<TProjChapterSum>& sections);

} // namespace kovalt
