#pragma once

namespace kovalt {

class CommandTable;

/// The exports of the open section as city tender and bid files: Kunming, Wuhu and Chizhou.
void AddTenderFileCommands(CommandTable& table);

} // namespace kovalt
