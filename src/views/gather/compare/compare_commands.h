#pragma once

namespace kovalt {

class CommandTable;
class MainFrame;

/// "造价审核/比较" and the entries of "造价审查(&G)" that open the compare window.
void AddCompareCommands(CommandTable& commands, MainFrame& main);

} // namespace kovalt
