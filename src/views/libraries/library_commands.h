#pragma once

namespace kovalt {

class CommandTable;

/// The editors of the user's resources, of supply prices and of vehicle taxes, and the ration assistant's commands.
void AddLibraryCommands(CommandTable& table);

} // namespace kovalt
