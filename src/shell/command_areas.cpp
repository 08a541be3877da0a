/*
 * Fills the main window's command table by calling one registration function per area. The
 * functions for the shell's own menus take the window and reach the table through it; those for
 * the views take the table itself, and two of them the window besides.
 */
#include "shell/command_areas.h"

#include "shell/commands/shell_commands.h"
#include "shell/main_window.h"
#include "shell/project_window/project_window_commands.h"
#include "views/apportionment/ft_commands.h"
#include "views/bills/bills_commands.h"
#include "views/blocks/block_commands.h"
#include "views/fees/fee_commands.h"
#include "views/gather/gather_commands.h"
#include "views/libraries/library_commands.h"
#include "views/loans/loan_commands.h"
#include "views/manager/manager_commands.h"
#include "views/rations/ration_commands.h"
#include "views/resources/resource_commands.h"
#include "views/tender/tender_commands.h"

namespace kovalt {

void AddAllCommands(TKvMainForm& window)
{
    AddFileCommands(window);
    AddEditCommands(window);
    AddWindowCommands(window);
    AddReportCommands(window);
    AddToolCommands(window);
    AddHelpCommands(window);

    // Has to be a reference: commands added to a copy of the table would never reach the window.
    CommandTable& commands = window.Commands();
    AddManagerCommands(commands, window);
    AddGatherCommands(commands, window);
    AddProjectWindowCommands(commands);
    AddLibraryCommands(commands);
    AddRationCommands(commands);
    AddResourceCommands(commands);
    AddFeeCommands(commands);
    AddTenderCommands(commands);
    AddBillsCommands(commands);
    AddApportionmentCommands(commands);
    AddLoanCommands(commands);
    AddBlockCommands(commands);
}

} // namespace kovalt
