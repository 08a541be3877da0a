#pragma once

namespace kovalt {

class CommandTable;
class MainFrame;

/// actnGatherDsData, the consistency check of a construction project's sections and their export for the metering
/// system, and actnExpJSON_BillGLJQty, the bills with the materials that one unit of each takes.
void AddMeteringCommands(CommandTable& commands, MainFrame& main);

} // namespace kovalt
