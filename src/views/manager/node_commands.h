#pragma once

namespace kovalt {

class CatalogueGrid;
class MainFrame;

/// The commands on the nodes of the manager's tree, and the tree's menu.
void AddNodeCommands(MainFrame& main, CatalogueGrid& grid);

} // namespace kovalt
