#pragma once

#include <QString>

namespace kovalt::bench {

void WriteReferenceProject(const QString& fileName, int scale);
/// Opens, calculates and saves the project, and prints the most memory that this process has held.
void ReportPeakMemory(const QString& fileName);

} // namespace kovalt::bench
