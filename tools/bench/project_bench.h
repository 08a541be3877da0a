#pragma once

#include <QString>

namespace kovalt {
class TKvProject;
class Workspace;
} // namespace kovalt

namespace kovalt::bench {

void WriteReferenceProject(const QString& fileName, int scale);
/// Opens, calculates and saves the project, and prints the most memory that this process has held.
void ReportPeakMemory(const QString& fileName);
/// The most memory that this process has held.
double PeakMegabytes();
/// What the program holds on the heap now, without what it freed.
double HeapMegabytesInUse();
/// Copies the bills of all chapters and pastes them after the last, and prints the peak of memory.
void ReportWholeTreePaste(const QString& fileName);
/// Opens and calculates the project, saves it with its interface file, and prints the peak of memory.
void ReportInterfaceSavePeak(const QString& fileName);
/// Exports the project in the national standard and prints the time and the peak of memory; leaves the file beside the
/// project, with the bills' totals, and with a folder, there too.
void ReportNationalExport(const QString& fileName, int scale, const QString& keepFolder);
/// Reads that file back into a new section, which it leaves in the folder if there is one, and prints the time, the
/// peak of memory and how far the section's totals are from the exported project's.
void ReportNationalReimport(const QString& exported, const QString& keepFolder);
/// Times the full calculation of the project and prints its grand total; with a folder, leaves there every cell of
/// its bills and rations as `figures.txt`.
void ReportCalculation(const QString& fileName, const QString& keepFolder);

/// Makes every report listed for the project, on each of its sides, as a PDF and a workbook, and prints the pages, the
/// times and the peak of memory; with a folder, leaves the files there with a table of each report's figures.
void ReportEveryListedReport(const QString& fileName, const QString& keepFolder);

/// A new section made from a national-standard file, calculated and saved under the name.
TKvProject& ImportNationalSection(Workspace& workspace, const QString& exported, const QString& fileName);

} // namespace kovalt::bench
