#pragma once

#include "data/history/operation_manager.h"

class QMenu;

// The commands that belong to the main window itself.

namespace kovalt {

class TKvMainForm;

void AddFileCommands(TKvMainForm& window);
/// They act on the grid that has the focus, and on the history of the project in front.
void AddEditCommands(TKvMainForm& window);
void AddWindowCommands(TKvMainForm& window);
void AddReportCommands(TKvMainForm& window);
// A command whose program, file or address is missing is not added.
void AddToolCommands(TKvMainForm& window);
void AddHelpCommands(TKvMainForm& window);

using HistoryDirection = TlmOperationManager::Direction;
/// Lists the steps that can be undone or redone, the nearest first. Choosing one goes as far as that.
void FillHistoryMenu(TKvMainForm& window, QMenu& menu, HistoryDirection direction);

} // namespace kovalt
