#pragma once

namespace kovalt {

class CommandTable;

/// The commands on rations, items, equipment, adjustments and drawing quantities.
void AddRationCommands(CommandTable& table);

} // namespace kovalt
