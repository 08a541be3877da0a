#pragma once

namespace kovalt {

class MainFrame;

/// The export of the selected construction project as a provincial e-bid package.
void AddEBidCommands(MainFrame& main);

} // namespace kovalt
