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
/// Copies the bills of all chapters and pastes them after the last, and prints the peak of memory.
void ReportWholeTreePaste(const QString& fileName);
/// Opens and calculates the project, saves it with its interface file, and prints the peak of memory.
void ReportInterfaceSavePeak(const QString& fileName);
/// Exports the project in the national standard and prints the time and the peak of memory; with a folder, leaves the
/// file there and a new section made from it.
void ReportNationalExport(const QString& fileName, int scale, const QString& keepFolder);
/// Times the full calculation of the project and prints its grand total; with a folder, leaves there every cell of
/// its bills and rations as `figures.txt`.
void ReportCalculation(const QString& fileName, const QString& keepFolder);

/// A new section made from a national-standard file, calculated and saved under the name.
TKvProject& ImportNationalSection(Workspace& workspace, const QString& exported, const QString& fileName);

} // namespace kovalt::bench
