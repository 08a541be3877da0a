#pragma once

#include <QStringList>

namespace kovalt {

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
