#pragma once

namespace kovalt {

class MainFrame;
class TKvProject;

/// Lists the project's restore points. Restoring one closes the project and opens its file again.
void ShowHistoryProjectsForm(MainFrame& main, TKvProject& project);

} // namespace kovalt
