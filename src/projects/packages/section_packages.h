#pragma once

#include "projects/packages/build_project_packages.h"
#include "projects/packages/package_places.h"

#include <vector>

// Single sections in and out of a construction project: section packages (.zvpx for tender sections, .zvbx for the
// others), plain copies of section files, and the import of either into the projects database.

namespace kovalt {

class TKvProjList;

// How a packed file stands against the construction project it is imported into. The numbers are those the files
// dialog keeps with each row.
enum class PackageFileStatus {
    New = 1,
    Exists = 2,
    Open = 3,
    SameInBuildProject = 4,
    SameInstalled = 5,
};

// The groups of the files dialog, in the order shown.
enum class PackageFileGroup { Sections, FeeRates, UnitPrices, RationLibs };

struct PackageFile
{
    QString path;
    QString title;
    PackedKind kind = PackedKind::Other;
    PackageFileStatus status = PackageFileStatus::New;
    bool ticked = false;

    PackageFileGroup Group() const;
    // What the dialog shows in its status column.
    QString StatusText() const;
    // Empty when the user may tick it, else the reason that the hint gives.
    QString RefusalToTick() const;
};

QString PackageFileGroupCaption(PackageFileGroup group);

// The unpacked files that can be imported, with their statuses; the others are left out. Files that are neither the
// same nor existing start ticked.
std::vector<PackageFile> DescribePackageFiles(const TManageProjects& catalogue, const TKvProjList& openFiles,
                                              int buildProjectId, const QStringList& unpacked);

// Lets the user tick which files to import; the list comes back reduced to the ticked ones. False when cancelled.
using PackageFilesChooser = std::function<bool(std::vector<PackageFile>& files)>;

// The section file, its extra data file, the library files recorded for it and the user's resource library, under
// the name and ID of its construction project.
void WriteSectionPackage(TManageProjects& catalogue, int sectionId, const QString& path);

// Asks for the file, saves the section if it is open, writes and verifies the package. False when the user stops it.
bool ExportSectionPackage(Workspace& workspace, int sectionId, const PackageSaveChooser& choose);

// Saves the section if it is open and copies its file, under the title of the new file's name.
bool ExportSectionCopy(Workspace& workspace, int sectionId, const PackageSaveChooser& choose);

// Adds a section file, or the chosen files of a section package, to the construction project. False when nothing
// was imported.
bool ImportSectionFile(TManageProjects& catalogue, const TKvProjList& openFiles, int buildProjectId,
                       const QString& path, const PackageFilesChooser& choose);

// What 导入 does with the chosen files: construction-project packages when the first is one, else sections into the
// selected construction project, or into a new one named after the first file when a folder is selected.
void ImportChosenFiles(TManageProjects& catalogue, const TKvProjList& openFiles, const QStringList& files,
                       const PackageFilesChooser& choose);

} // namespace kovalt
