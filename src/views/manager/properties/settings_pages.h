#pragma once

#include "model/project/project_type.h"

#include <optional>

class QWidget;

// The pages of the project's properties. The settings must outlive them.
namespace kovalt {

class PropertyGrid;
enum class Figure;
struct ProjectSettings;

QWidget* CreateGeneralPage(ProjectSettings& settings, ProjectType type);
QWidget* CreateRoadPage(ProjectSettings& settings);
QWidget* CreateCalculationPage(ProjectSettings& settings);
QWidget* CreateDigitsPage(ProjectSettings& settings, const QString& itemCaption);
QWidget* CreateEstimatePage(ProjectSettings& settings);
QWidget* CreateAdvancedPage(ProjectSettings& settings, ProjectType type);

PropertyGrid* CreateOtherFeesPage(ProjectSettings& settings);
/// The grid row of a figure on that page.
std::optional<int> OtherFeesRowOf(Figure figure);

} // namespace kovalt
