#pragma once

namespace kovalt {

class TKvMainForm;

/// Has every area of the program add its commands to the window's table.
void AddAllCommands(TKvMainForm& window);

} // namespace kovalt
