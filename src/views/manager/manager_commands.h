#pragma once

namespace kovalt {

class CommandTable;
class MainFrame;

/// For the main window's menus and bars: actnProjectProporties, actnHistoryProjects, actnBackUpManager,
/// actnFileRecycleBin and actnCalculateBP.
void AddManagerCommands(CommandTable& commands, MainFrame& main);

} // namespace kovalt
