#pragma once

namespace kovalt {

class CommandTable;

/// Switching pages, the tool pane, the side bars, bookmarks and the full calculation.
void AddProjectWindowCommands(CommandTable& commands);

} // namespace kovalt
