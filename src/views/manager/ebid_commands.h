#pragma once

namespace kovalt {

class MainFrame;

/// The construction project as a provincial e-bid package, and in and out as XML interchange files.
void AddEBidCommands(MainFrame& main);

} // namespace kovalt
