#pragma once

#include "projects/catalogue/manage_projects.h"

#include <optional>

// What the project manager does with the nodes of its tree. A refusal is told to the user; a change is saved.
namespace kovalt {

using CatalogueNode = TManageProjects::Node;

/// The selected construction project, or the one that holds the selected section; else -1.
int GetBuildProjectID(TManageProjects& catalogue);
/// The construction project that holds the section file; -1 when the catalogue has it under none.
int GetSectionBuildProjectID(const TManageProjects& catalogue, const QString& fileName);
/// The type of the construction project's last section; nothing when it has none.
std::optional<ProjectType> GetLastSectionProjectType(TManageProjects& catalogue, int buildProjectId);
/// Whether a fee of the construction project is levied on the sum of several of its sections, so that each section's
/// figures wait for the others.
bool NeedsGatheredBase(const TManageProjects& catalogue, int buildProjectId);

/// The first node from that position on whose name contains the text, in any case.
CatalogueNode* FindNodeContaining(TManageProjects& catalogue, const QString& text, int firstIndex);

enum class ExpandLevel { Folders = 0, BuildProjects = 1, Sections = 2 };
/// A selection that goes out of sight moves up to the node that hides it.
void ApplyExpandLevel(TManageProjects& catalogue, ExpandLevel level);

/// A null parent is the top level.
void NewFolder(TManageProjects& catalogue, CatalogueNode* parent, const QString& name);
void NewBuildProject(TManageProjects& catalogue, const QString& name);
/// Asks first.
void DeleteNode(TManageProjects& catalogue, CatalogueNode& node);
/// Asks only when fixed bills have been exported from the node's file.
bool ConfirmRename(const CatalogueNode& node);
void CalculateSelectedBuildProject(TManageProjects& catalogue);

/// Without the blanks around its names, empty names and trailing dots.
QString CleanBuildProjectPath(const QString& path);
/// Why no section of that name can be made there; empty when it can. The construction project need not exist yet.
QString ReasonAgainstNewSection(const TManageProjects& catalogue, const QString& buildProjectPath, const QString& name);

/// An edit of a section's summary, which reaches an open project at once and a closed one when it is next opened.
void EditSectionValue(TManageProjects& catalogue, int sectionId, SummaryColumn column, const QString& text);

enum class GatheredFee { OtherFees, SiteConstruction };
// Each also marks the construction project's sections for recalculation.
void SetGatheredBase(TManageProjects& catalogue, int buildProjectId, GatheredFee fee, bool gathered);
void ChooseProgressiveScale(TManageProjects& catalogue, int buildProjectId, int scaleId);
/// A text that is no number changes nothing.
void EditGatherCoe(TManageProjects& catalogue, int buildProjectId, const QString& text);

} // namespace kovalt
