#pragma once

namespace kovalt {

class CommandTable;

/// Saving and importing blocks, saving them into a library, and the clones of the bills view.
void AddBlockCommands(CommandTable& commands);

} // namespace kovalt
