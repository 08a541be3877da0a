#pragma once

namespace kovalt {

class CommandTable;

/// The commands on the resource lines of the current ration, and on drawing quantities.
void AddAdjustCommands(CommandTable& table);

} // namespace kovalt
