#pragma once

namespace kovalt {

class MainFrame;

/// The commands that carry construction projects in and out as packages.
void AddPackageCommands(MainFrame& main);

} // namespace kovalt
