#pragma once

namespace kovalt {

class CommandTable;
class MainFrame;

/// The gathering and compare windows of the menu "造价审查(&G)" and the File menu.
void AddGatherCommands(CommandTable& commands, MainFrame& main);

} // namespace kovalt
