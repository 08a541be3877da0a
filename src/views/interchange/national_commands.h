#pragma once

#include <QString>

namespace kovalt {

class CommandTable;

/// The export of the open section in the national highway cost data standard.
void AddNationalExchangeCommands(CommandTable& table);

/// Where interchange files are exported to at first, created when missing.
QString InterfaceFolder();

} // namespace kovalt
