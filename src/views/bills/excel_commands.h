#pragma once

namespace kovalt {

class CommandTable;

/// Excel import and export of bills, bill blocks and prices.
void AddExcelCommands(CommandTable& commands);

} // namespace kovalt
