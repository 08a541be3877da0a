#pragma once

namespace kovalt {

class CommandTable;

/// The commands of the tender page's bar.
void AddTenderCommands(CommandTable& table);

} // namespace kovalt
