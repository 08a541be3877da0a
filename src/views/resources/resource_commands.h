#pragma once

class QWidget;

namespace kovalt {

class CommandTable;

/// The commands of the resource page: material calculation, electricity, the unit-price file and the highlights.
void AddResourceCommands(CommandTable& commands);

enum class ResourceMenu { Resources, Materials, TransRows, TransRations, OrgRows, OrgRations, Machines };

/// Gives a grid of the page its context menu.
void AttachResourceMenu(CommandTable& commands, QWidget& grid, ResourceMenu menu);

} // namespace kovalt
