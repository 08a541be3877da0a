#pragma once

namespace kovalt {

class CommandTable;

/// The commands on the project's fee-rate file.
void AddFeeCommands(CommandTable& table);

} // namespace kovalt
