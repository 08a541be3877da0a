#pragma once

namespace kovalt {

class CommandTable;

/// 建设期贷款利息设置...
void AddLoanCommands(CommandTable& table);

} // namespace kovalt
