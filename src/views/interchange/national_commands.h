#pragma once

namespace kovalt {

class CommandTable;

/// The export of the open section in the national highway cost data standard.
void AddNationalExchangeCommands(CommandTable& table);

} // namespace kovalt
