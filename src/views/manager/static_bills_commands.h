#pragma once

class QToolBar;

namespace kovalt {

class MainFrame;

/// The four commands by which an owner hands his fixed bills to bidders and takes their priced copies back.
void AddStaticBillsCommands(MainFrame& main);

/// The "固化清单" drop-down that offers them.
void AddStaticBillsButton(MainFrame& main, QToolBar& bar);

} // namespace kovalt
