#pragma once

#include "gather/gather_sections.h"

#include <QDir>

namespace kovalt {
class Workspace;
} // namespace kovalt

namespace kovalt::bench {

struct Placing
{
    QString buildProject;
    int sections = 0;
};

/// Copies of the reference project as the sections of one construction project, all ticked: in every copy after the
/// first a tenth of the groups are under new codes, so that the matching has work to do.
SectionList PlaceSections(Workspace& workspace, const QString& reference, const QDir& folder, const Placing& placing);

/// Gathers every section of the construction project of ten sections placed from the reference, and prints the time,
/// the rows and the peak of memory.
void ReportGather(const QString& fileName);
/// Opens the section, makes the gathered report that is `ordinal`th in its reports window, from 1, as a PDF and a
/// workbook beside it, and prints the pages, the time and the peak of memory. The exit code for a report past the list.
int ReportGatheredReport(const QString& fileName, int ordinal);

} // namespace kovalt::bench
