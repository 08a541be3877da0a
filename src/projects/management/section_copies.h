#pragma once

#include "projects/management/node_operations.h"

#include <functional>

// Copies of section files as they are on disk. A refusal or a failed copy is told to the user.
namespace kovalt {

/// With the fee-rate and unit-price files that the target lacks.
void CopySectionTo(TManageProjects& catalogue, const CatalogueNode& section, int buildProjectId);
/// Copies the section's fee-rate and unit-price files from there, unless its own construction project has them.
void FetchLinkedFiles(TManageProjects& catalogue, const CatalogueNode& section, int formerBuildProjectId);
/// Gives the file to copy of a kind and title, or none.
using LinkedFileSource = std::function<QString(RelatedFileType type, const QString& title)>;
void FetchLinkedFiles(TManageProjects& catalogue, const CatalogueNode& section, const LinkedFileSource& source);

/// Whether its fee-rate file and its unit-price file both exist.
bool HasLinkedFiles(const TManageProjects& catalogue, const CatalogueNode& section);

enum class LinkedFileUse { Share, Copy };
/// A new section beside the old one. Copied fee-rate and unit-price files take its name.
void SaveSectionAs(TManageProjects& catalogue, const CatalogueNode& section, const QString& name, LinkedFileUse use);

/// Its sections and library files, under their own file names. Asks before replacing one.
void CopyBuildProjectFiles(const TManageProjects& catalogue, int buildProjectId, const QString& folder);

/// Adds those that are section files to the construction project of the selection, where they lie.
void AddSectionFiles(TManageProjects& catalogue, const QStringList& fileNames);

} // namespace kovalt
