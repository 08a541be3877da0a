#pragma once

namespace kovalt {

class CommandTable;

/// 执行分摊, 取消分摊 and 取消所有分摊.
void AddApportionmentCommands(CommandTable& table);

} // namespace kovalt
