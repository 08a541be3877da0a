#pragma once

namespace kovalt {

class CommandTable;

/// The commands of the resource page: material calculation, electricity, the unit-price file and the highlights.
void AddResourceCommands(CommandTable& commands);

} // namespace kovalt
