/*
 * Declares the one function that registers the bills commands.
 */
#pragma once

namespace kovalt {

class CommandTable;

void AddBillsCommands(CommandTable& commands);

} // namespace kovalt
