#pragma once

namespace kovalt {

class CommandTable;
class ProjectFrame;

/// The file of a quantity-takeoff program: imported in place of the bills, or brought into the selected bills.
void AddTakeoffCommands(CommandTable& commands);

/// Asks, lets the user choose the file and replaces the bills of the window's project with it.
void ImportQuantityXML(ProjectFrame& frame);

} // namespace kovalt
