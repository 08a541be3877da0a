#pragma once

#include "projects/catalogue/manage_projects.h"

#include <functional>
#include <optional>

// Whole construction projects in and out of the projects database as packages (.zbp).

namespace kovalt {

class Workspace;

// Offers a file to write, starting from the suggested path; nothing when the user cancels.
using PackageSaveChooser = std::function<std::optional<QString>(const QString& suggestedPath)>;

// Saves the open sections of the construction project, found by its ID. False when one could not be saved.
bool SaveOpenSections(Workspace& workspace, int buildProjectId);

// Writes the construction project's sections, their extra data files, its library files and the user's resource
// library with its settings, through a sibling. The user hears of keyed properties too long to travel. Save the
// open sections first.
void WriteBuildProjectPackage(TManageProjects& catalogue, int buildProjectId, const QString& name, const QString& path);

// Whether the package reads back, names an existing construction project, and carries its section files unchanged.
bool VerifyPackage(TManageProjects& catalogue, const QString& fullName, const QString& path);

enum class PackageExport {
    // From the current folder; the extension is added and an overlong path refused.
    Chosen,
    // From the output folder, under the name as it is chosen.
    ToOutputFolder,
};

// The export of one construction project: asks for the file, writes and verifies the package, and writes it once
// more when the check fails. A second failure throws EManageProjects. False when the user stops it.
bool ExportBuildProjectPackage(Workspace& workspace, int buildProjectId, const PackageSaveChooser& choose,
                               PackageExport kind = PackageExport::Chosen);

// Picks, from the full names of all construction projects, those to export; an empty list stops the export.
using BuildProjectsChooser = std::function<QStringList(const QStringList& fullNames)>;
// Offers a folder, starting from the suggested one; nothing when the user cancels.
using FolderChooser = std::function<std::optional<QString>(const QString& suggestedFolder)>;

// Writes a package of each chosen construction project into the chosen folder, under the last part of its full name,
// after saving its open sections. An existing package is replaced only when the user agrees. Returns how many were
// written.
int ExportBuildProjects(Workspace& workspace, const BuildProjectsChooser& chooseProjects,
                        const FolderChooser& chooseFolder);

// Creates a construction project from a package: asks for another name while the name is taken, unpacks, places
// the files and takes over the settings. Nothing is created when the package cannot be read. Null when it stops.
TManageProjects::Node* ImportBuildProjectPackage(TManageProjects& catalogue, const QString& path);

} // namespace kovalt
